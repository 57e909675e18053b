// The board the hero carries on its back: every hero template watches its board bone and owns a
// drawn board on its back bone, and a run copy shows it exactly while boards are owned and none
// is being ridden.
#include <gtest/gtest.h>

#include "content/characters/character_kit.h"
#include "content/characters/hero_setup.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/modules.h"
#include "game/runner/check_use_skis.h"
#include "game/runner/hero_controller.h"
#include "support/engine_test.h"

namespace {

using engine::Handle;
using engine::Object;

// Reads the templates' components as built, without running a frame, then steps a live copy
// through four mixes of owned boards and riding. Both tests go through CheckUseSkis, which holds
// the bone to watch and the board to show, and both clean the engine before and after themselves.
bool IsUnder(const Object* o, const Object* ancestor) {
  for (; o; o = o->ParentPtr()) {
    // The object counts as being under itself, and a null start gives false.
    if (o == ancestor) return true;
  }
  return false;
}

TEST(HeroBackBoard, EveryHeroWatchesItsBoardBoneAndCarriesABoardOnItsBack) {
  vxtest::ResetProcess();
  const auto& heroes = content::HeroUseTemplates();
  ASSERT_FALSE(heroes.empty());
  for (Handle<Object> t : heroes) {
    SCOPED_TRACE(t->Name());
    const auto* model = t->GetComponentPtr<content::CharacterModel>();
    const auto* check = t->GetComponentPtr<CheckUseSkis>();
    ASSERT_NE(model, nullptr);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->boneControllSkis, model->boneBoard);
    ASSERT_TRUE(check->meshShowSkis);
    EXPECT_TRUE(IsUnder(check->meshShowSkis.Get(), model->boneBack.Get()));
    EXPECT_NE(check->meshShowSkis->GetComponentPtr<engine::MeshRenderer>(), nullptr);
    EXPECT_NE(check->meshShowSkis->Name(), "Skis") << "never mistaken for the ridden board";
    EXPECT_EQ(model->boneBoard->ChildCount(), 0) << "no board is ridden on a template";
  }
  vxtest::ResetProcess();
}

TEST(HeroBackBoard, ARunCopyShowsItWhileBoardsAreOwnedAndNoneIsRidden) {
  vxtest::ResetProcess();
  Modules::statusGame = StatusGame::stop;  // the hero itself stands still
  const auto& heroes = content::HeroUseTemplates();
  ASSERT_FALSE(heroes.empty());
  Handle<Object> copy = engine::Instantiate(heroes.front());
  auto* hero = copy->GetComponentPtr<HeroController>();
  auto* check = copy->GetComponentPtr<CheckUseSkis>();
  ASSERT_NE(check, nullptr);
  const auto boards = content::SkisUseTemplates();
  ASSERT_FALSE(boards.empty());
  struct Case {
    int boards;
    bool riding;
    bool shown;
  };
  const Case cases[] = {{1, false, true}, {0, false, false}, {2, true, false}, {3, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.boards) + (c.riding ? " riding" : ""));
    Modules::totalSkis = c.boards;
    Handle<Object> ridden;
    if (c.riding) {
      ridden = Modules::SetModelUseItem(copy, hero->codeBody, boards.front(), "Skis", true);
      ASSERT_TRUE(ridden);
    }
    vxtest::Frames(3);
    EXPECT_EQ(check->meshShowSkis->ActiveSelf(), c.shown);
    if (ridden) engine::Destroy(ridden);
  }
  vxtest::ResetProcess();
}

}  // namespace
