// The small presentation components: the random animation trigger, the win/lose colours, the
// object copied in at creation and the two that hide their object.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/core/modules.h"
#include "game/ui/presentation_components.h"
#include "support/engine_test.h"

using engine::Handle;
using engine::Object;

namespace {

using PresentationTest = vxtest::EngineTest;

TEST_F(PresentationTest, RandomTriggerFiresOnlyWhileTheMainPageShows) {
  Modules::containMainGame = engine::CreateObject("ContainMainGame");
  Handle<Object> panel = engine::CreateObject("Panel", Modules::containMainGame);
  Handle<Object> icon = engine::CreateObject("Icon", panel);
  auto* animator = icon->AddComponent<engine::Animator>();
  auto* random = icon->AddComponent<CallAniRandom>();
  random->myAnimator = engine::HandleOf(animator);

  Modules::containMainGame->SetActive(false);  // the page is hidden: the icon is too
  Seconds(12);
  EXPECT_FALSE(animator->IsTriggerSet("TriPlay"));
  EXPECT_TRUE(random->IsInvoking("PlayAnimation")) << "it keeps rescheduling itself";

  Modules::containMainGame->SetActive(true);
  Seconds(6);  // longer than the longest wait
  EXPECT_TRUE(animator->IsTriggerSet("TriPlay"));
}

TEST_F(PresentationTest, WinLoseColoursChangeTheSharedMaterials) {
  auto* bg = engine::CreateObject("ResultBG")->AddComponent<ColorBGWinLose>();
  bg->matBackground = engine::Material::Create();
  bg->matGlow = engine::Material::Create();
  bg->winBackground = {0, 1, 0, 1};
  bg->loseBackground = {1, 0, 0, 1};
  bg->winGlow = {0.5f, 1, 0.5f, 1};
  bg->loseGlow = {1, 0.5f, 0.5f, 1};
  // A second reference to the same material. Reading the colour through it shows that SetColor
  // changes the material in place and does not swap in a new one, which would leave other users
  // with the old colour.
  engine::MaterialRef shared = bg->matBackground;
  bg->SetColor(true);
  EXPECT_EQ(shared->GetColor(), engine::Color(0, 1, 0, 1));
  EXPECT_EQ(bg->matGlow->GetColor(), engine::Color(0.5f, 1, 0.5f, 1));
  bg->SetColor(false);
  EXPECT_EQ(shared->GetColor(), engine::Color(1, 0, 0, 1));
}

TEST_F(PresentationTest, ObjectCopiedInAndObjectsThatHideThemselves) {
  auto tpl = engine::World::Get().CreateTemplate("Glow");
  tpl->SetLocalPosition({0, 2, 0});
  // Configured as a scene build does it: fields set before the batch wakes the component.
  engine::World::Get().BeginBatch();
  Handle<Object> holder = engine::CreateObject("Holder");
  holder->SetPosition({5, 0, 0});
  holder->AddComponent<AddChangeMesh>()->objectCheck = tpl;
  engine::World::Get().EndBatch();
  ASSERT_EQ(holder->ChildCount(), 1);
  EXPECT_EQ(holder->Child(0)->LocalPosition(), engine::Vector3(0, 2, 0)) << "the template's local placement";

  Handle<Object> fx = engine::CreateObject("Fx");
  fx->AddComponent<DisableMe>();
  engine::SendMessage(fx, "DisableObjects");
  EXPECT_FALSE(fx->ActiveSelf());

  Handle<Object> loading = engine::CreateObject("LoadingAvatar");
  auto* avatar = engine::CreateObject("Avatar")->AddComponent<engine::Image>();
  loading->AddComponent<AutoDisableMe>()->imageCheck = engine::HandleOf(avatar);
  Seconds(1);
  EXPECT_TRUE(loading->ActiveSelf()) << "no picture yet: it stays";
  auto picture = engine::Picture::Create(4, 4);
  avatar->SetSprite(engine::Sprite::Create(picture, {0, 0, 4, 4}, {0.5f, 0.5f}));
  Seconds(0.05);
  EXPECT_FALSE(loading->ActiveSelf());
}

}  // namespace
