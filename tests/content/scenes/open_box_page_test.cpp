// The mystery-box page as the main scene builds it: a prize template for each kind with its own
// name and note and an amount range the limits can take, the box and aura copied in when a box is
// prepared, the touch area bound to the tap, the box gone and a turning prize with its aura after
// it, and the stage shown only while the page is.
#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "content/scenes/main_scene.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "game/core/modules.h"
#include "game/progression/item_bonus_information.h"
#include "game/progression/page_open_mystery_box.h"
#include "support/engine_test.h"

namespace {

using engine::Handle;
using engine::Object;

class OpenBoxPage : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The pops and the aura are clips: the animation phase runs as the game's.
    engine::Animation::Install();
    content::RegisterAll();
    content::BuildMainSceneWithReadyPool(false);
    Frames(2);
    Object* root = Modules::containOpenBox.Get();
    ASSERT_NE(root, nullptr);
    page = root->FindChild("MainCamera")->GetComponentPtr<PageOpenMysteryBox>();
    ASSERT_NE(page, nullptr);
  }

  static int Renderers(Handle<Object> o) {
    int n = o->GetComponentPtr<engine::MeshRenderer>() ? 1 : 0;
    for (Handle<Object> child : o->Children()) n += Renderers(child);
    return n;
  }

  PageOpenMysteryBox* page = nullptr;
};

TEST_F(OpenBoxPage, EachPrizeKindHasATemplateWithItsTextsAndAnAmountRangeItsLimitTakes) {
  ASSERT_EQ(page->listItemBonus.size(), 5u);
  for (size_t kind = 0; kind < page->listItemBonus.size(); ++kind) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    Object* t = page->listItemBonus[kind].Get();
    ASSERT_NE(t, nullptr);
    const auto* info = t->GetComponentPtr<ItemBonusInformation>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->codeItem, static_cast<int>(kind));
    EXPECT_EQ(info->indexInfo, static_cast<int>(kind)) << "its own name and note";
    EXPECT_GE(info->valueItem.x, 1);
    EXPECT_LE(info->valueItem.x, info->valueItem.y);
    EXPECT_GT(Renderers(page->listItemBonus[kind]), 0) << "a model to turn";
  }
  EXPECT_LE(page->listItemBonus[3].Get()->GetComponentPtr<ItemBonusInformation>()->valueItem.y, Modules::maxHeadstart);
  EXPECT_LE(page->listItemBonus[4].Get()->GetComponentPtr<ItemBonusInformation>()->valueItem.y,
            Modules::maxScorebooster);
}

TEST_F(OpenBoxPage, ATapPopsTheBoxAndThePrizeTurnsInItsPlaceWithItsAura) {
  Modules::totalMysteryBox = 2;
  Modules::nextPageOpenBox = "ShowAchievement";
  ASSERT_TRUE(PageOpenMysteryBox::Open(Modules::containMainGame));
  Frames(1);
  Object* stage = page->stage.Get();
  ASSERT_NE(stage, nullptr);
  EXPECT_TRUE(stage->ActiveSelf()) << "the camera draws while the page shows";
  Handle<Object> box = page->mysteryBoxUse;
  ASSERT_FALSE(box.IsNull());
  EXPECT_EQ(box->Parent(), page->containMysteryBox);
  ASSERT_FALSE(page->effectAuraUse.IsNull());
  EXPECT_EQ(page->effectAuraUse->LocalScale().x, 0) << "the aura waits for the prize";

  // The page's own touch area takes the tap.
  Object* tap = engine::World::Get().Find("TapScene").Get();
  ASSERT_NE(tap, nullptr);
  tap->GetComponentPtr<engine::Button>()->Click();
  Seconds(0.6);
  EXPECT_TRUE(box.IsNull()) << "the box is gone once popped";
  ASSERT_FALSE(page->itemBonus.IsNull());
  EXPECT_EQ(page->itemBonus->Parent(), page->containItemBonus);
  EXPECT_GT(Renderers(page->itemBonus), 0);
  Seconds(0.5);
  EXPECT_GT(page->effectAuraUse->LocalScale().x, 0.9f);
  const engine::Quaternion turned = page->itemBonus->FindChild("Model")->Child(0)->LocalRotation();
  Seconds(0.5);
  EXPECT_NE(page->itemBonus->FindChild("Model")->Child(0)->LocalRotation(), turned) << "the prize turns";
  EXPECT_EQ(Modules::totalMysteryBox, 1);

  // The next box replaces the prize and the aura.
  const Handle<Object> prize = page->itemBonus;
  page->TapScene();
  Frames(1);
  EXPECT_TRUE(prize.IsNull());
  EXPECT_FALSE(page->mysteryBoxUse.IsNull());

  // The last one leads to the leaderboard page, and the stage goes with the page.
  page->TapScene();
  Seconds(1.1);
  page->TapScene();
  Frames(1);
  EXPECT_FALSE(Modules::containOpenBox->ActiveSelf());
  EXPECT_TRUE(Modules::containAchievement->ActiveSelf());
  EXPECT_FALSE(stage->ActiveSelf());
}

}  // namespace
