// The record's functions that work on scene objects: timer panels, models on bones, renderer and
// layer switches, the head-start lock, "+N" pop-ups, the run reset and the saved track position.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/frame.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/store/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/item_add_hero.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/progression/button_item_buy.h"
#include "game/runner/panel_show_use_item.h"
#include "support/engine_test.h"

using engine::Handle;
using engine::Object;
using engine::Vector3;

namespace {

class ModulesSceneTest : public vxtest::EngineTest {
 protected:
  // A timer-panel template as content builds it: icon, bar and number children and an animator.
  static Handle<Object> PanelTemplate(const char* name) {
    auto t = engine::World::Get().CreateTemplate(name);
    t->AddComponent<engine::Animator>();
    engine::CreateObject("Icon", t)->AddComponent<engine::Image>();
    // The 0.3 fill here and the "?" below are marks that a fresh panel must not keep:
    // SetPanelShowItem has to turn them into a full bar and its own text.
    engine::CreateObject("RunTime", t)->AddComponent<engine::Image>()->SetFillAmount(0.3f);
    engine::CreateObject("Number", t)->AddComponent<engine::Text>()->SetText("?");
    return t;
  }
  // Has to run before the first SetPanelShowItem, which clones one of the two templates under
  // containMesItems. Their names differ so that a clone's name tells which side it came from.
  void RegisterPanels() {
    Modules::containMesItems = engine::CreateObject("ContainMesItems");
    Modules::panelShowEatItemsLeft = PanelTemplate("PanelLeft");
    Modules::panelShowEatItemsRight = PanelTemplate("PanelRight");
  }
  // Pairs slot number and local position, in child order. PanelTemplate puts no PanelShowUseItem
  // on its object, so the component read here has to come from the SetPanelShowItem call.
  static std::vector<std::pair<int, Vector3>> Panels() {
    std::vector<std::pair<int, Vector3>> out;
    for (Object* c : Modules::containMesItems->ChildrenView()) {
      out.emplace_back(c->GetComponentPtr<PanelShowUseItem>()->numberSlot, c->LocalPosition());
    }
    return out;
  }
};

TEST(ChoosePanelSlot, FirstFreeSlotTable) {
  struct Row {
    std::vector<int> used;
    bool oddOnly;
    int slot;
  };
  const Row rows[] = {
      {{}, false, 0},     {{0}, false, 1},   {{0, 1}, false, 2}, {{1}, false, 0},
      {{0, 2}, false, 1}, {{}, true, 1},     {{1}, true, 3},     {{1, 3}, true, 5},
      {{3}, true, 1},     {{0, 1}, true, 3}, {{5, 1}, true, 3},  {{2, 0, 1}, false, 3},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Modules::ChoosePanelSlot(r.used, r.oddOnly), r.slot)
        << "used " << ::testing::PrintToString(r.used) << " oddOnly " << r.oddOnly;
  }
}

// Even slots stand in the left column at x -490, odd ones in the right at x 250, and each pair of
// slots is one row, 60 units above the last. The third panel has slot 2, row 2 / 2 = 1, hence y 60
// on the left.
TEST_F(ModulesSceneTest, TimerPanelsFillBothColumnsWithoutBuyButtons) {
  RegisterPanels();
  Modules::totalHeadStart = 0;
  Modules::totalScoreBooster = 0;
  Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
  Modules::SetPanelShowItem(TypeItems::sneaker, nullptr);
  Modules::SetPanelShowItem(TypeItems::jetpack, nullptr);
  auto panels = Panels();
  ASSERT_EQ(panels.size(), 3u);
  EXPECT_EQ(panels[0], std::make_pair(0, Vector3(-490, 0, 0)));
  EXPECT_EQ(panels[1], std::make_pair(1, Vector3(250, 0, 0)));
  EXPECT_EQ(panels[2], std::make_pair(2, Vector3(-490, 60, 0)));
  Object* first = Modules::containMesItems->ChildrenView()[0];
  EXPECT_EQ(first->Name(), "PanelLeft(Clone)");
  EXPECT_EQ(first->FindChild("RunTime")->GetComponentPtr<engine::Image>()->FillAmount(), 1.0f);
  EXPECT_EQ(first->FindChild("Number")->GetComponentPtr<engine::Text>()->GetText(), "");
  EXPECT_TRUE(first->GetComponentPtr<engine::Animator>()->IsTriggerSet("TriOpen"));
  EXPECT_EQ(Modules::containMesItems->ChildrenView()[1]->Name(), "PanelRight(Clone)");
}

TEST_F(ModulesSceneTest, TimerPanelsKeepToTheRightWhileBuyButtonsShow) {
  RegisterPanels();
  Modules::totalHeadStart = 2;
  for (TypeItems k : {TypeItems::magnet, TypeItems::sneaker, TypeItems::xpoint}) Modules::SetPanelShowItem(k, nullptr);
  auto panels = Panels();
  ASSERT_EQ(panels.size(), 3u);
  EXPECT_EQ(panels[0], std::make_pair(1, Vector3(250, 0, 0)));
  EXPECT_EQ(panels[1], std::make_pair(3, Vector3(250, 60, 0)));
  EXPECT_EQ(panels[2], std::make_pair(5, Vector3(250, 120, 0)));
}

// The second call must find the panel already shown for that kind and reuse it. The pointers taken
// after the first call are read again after the second, which relies on the panel not being
// replaced.
TEST_F(ModulesSceneTest, TakingAPowerUpAgainRestartsItsPanel) {
  RegisterPanels();
  Modules::totalSkis = 4;
  Modules::SetPanelShowItem(TypeItems::hoverboard, nullptr);
  Object* panel = Modules::containMesItems->ChildrenView()[0];
  EXPECT_EQ(panel->FindChild("Number")->GetComponentPtr<engine::Text>()->GetText(), "3") << "hoverboards left";
  auto* timer = panel->GetComponentPtr<PanelShowUseItem>();
  auto* animator = panel->GetComponentPtr<engine::Animator>();
  // Brings the panel to the point of closing, with steps counted and TriClose waiting, so that the
  // restart has something to undo in each of the three values.
  timer->runTimeCool = 100;
  animator->SetTrigger("TriClose");
  animator->ResetTrigger("TriOpen");

  Modules::SetPanelShowItem(TypeItems::hoverboard, nullptr);
  EXPECT_EQ(Modules::containMesItems->ChildCount(), 1) << "no second panel for the same kind";
  EXPECT_EQ(timer->runTimeCool, 0);
  EXPECT_FALSE(animator->IsTriggerSet("TriClose"));
  EXPECT_TRUE(animator->IsTriggerSet("TriOpen"));
  // Hoverboard range (10, 12) drawn in whole seconds, counted in 0.02 s steps.
  EXPECT_GE(timer->totalTime, 500);
  // The draw is random, so only bounds can be checked: 10 / 0.02 = 500 and 12 / 0.02 = 600 steps.
  EXPECT_LE(timer->totalTime, 600);
}

// SetModelUseItem picks the entry of listSetup whose code matches, finds the named bone anywhere
// below the hero, and hangs a clone of the template there with the entry's offset, rotation and
// scale. The other calls find the model again by the name given to it here.
TEST_F(ModulesSceneTest, ModelsHangFromTheBoneTheirSetupNames) {
  auto hero = engine::CreateObject("Hero");
  auto hips = engine::CreateObject("Hips", hero);
  hips->SetLocalPosition({0, 1, 0});
  auto spine = engine::CreateObject("Spine", hips);
  spine->SetLocalPosition({0, 0.5f, 0});
  auto jetpack = engine::World::Get().CreateTemplate("Jetpack");
  jetpack->SetLocalScale({2, 2, 2});
  auto* setup = jetpack->AddComponent<ItemAddHero>();
  // The wanted entry comes second, so a lookup that took the first one would land on Hips. Its
  // scale multiplies the template's axis by axis: (2, 2, 2) times (1, 2, 3) is (2, 4, 6).
  setup->listSetup = {{"002", "Hips", {}, {}, {1, 1, 1}}, {"001", "Spine", {0, 0.1f, -0.3f}, {0, 180, 0}, {1, 2, 3}}};

  Handle<Object> worn = Modules::SetModelUseItem(hero, "001", jetpack, "itemRocket", true);
  ASSERT_TRUE(worn);
  EXPECT_EQ(worn->Name(), "itemRocket");
  EXPECT_EQ(worn->Parent(), spine);
  EXPECT_NEAR(glm::distance(worn->LocalPosition(), Vector3(0, 0.1f, -0.3f)), 0, 1e-5);
  EXPECT_NEAR(worn->LocalEulerAngles().y, 180, 1e-3);
  EXPECT_NEAR(glm::distance(worn->LocalScale(), Vector3(2, 4, 6)), 0, 1e-5) << "scaled per axis";
  EXPECT_EQ(Modules::GetChildGameObject(hero, "itemRocket"), worn) << "found depth first";

  EXPECT_TRUE(Modules::SetModelUseItem(hero, "009", jetpack, "x", true).IsNull()) << "no setup for that body";
  // Entry 0 is the one for "002", so the code matches this time and only the bone lookup can fail.
  // Both failures give a null handle.
  setup->listSetup[0].nameBoneAdd = "Tail";
  EXPECT_TRUE(Modules::SetModelUseItem(hero, "002", jetpack, "x", true).IsNull()) << "no such bone";

  EXPECT_EQ(Modules::HideModelUseItem(hero, "itemRocket"), worn);
  EXPECT_FALSE(worn->ActiveSelf());
  // The model is inactive by now, so the removal has to find hidden children as well.
  Modules::RemoveModelUseItem(hero, "itemRocket");
  EXPECT_TRUE(Modules::GetChildGameObject(hero, "itemRocket").IsNull()) << "off the hero";
  EXPECT_FALSE(worn && worn->ActiveInHierarchy()) << "and not shown (back in its pool)";
  EXPECT_TRUE(Modules::HideModelUseItem(hero, "itemRocket").IsNull());
}

// Deck sits below Skis to tell skipping one object from skipping a branch: if only the named child
// were passed over, deckRenderer would be switched off.
TEST_F(ModulesSceneTest, RendererAndLayerSwitchesWalkTheSubtree) {
  engine::World::Get().SetLayerName(10, "RNX-Hero");
  auto root = engine::CreateObject("Hero");
  root->AddComponent<engine::Renderer>();
  auto body = engine::CreateObject("Body", root);
  auto* bodyRenderer = body->AddComponent<engine::Renderer>();
  auto board = engine::CreateObject("Skis", root);
  auto* boardRenderer = board->AddComponent<engine::Renderer>();
  auto deck = engine::CreateObject("Deck", board);
  auto* deckRenderer = deck->AddComponent<engine::Renderer>();

  Modules::SetAllRenderer(root, {"Skis"}, false);
  EXPECT_FALSE(root->GetComponentPtr<engine::Renderer>()->Enabled());
  EXPECT_FALSE(bodyRenderer->Enabled());
  EXPECT_TRUE(boardRenderer->Enabled()) << "a named child is skipped";
  EXPECT_TRUE(deckRenderer->Enabled()) << "with its whole subtree";

  // The last argument chooses between the object alone and its whole subtree, so Body keeps layer
  // 0 until the second call.
  Modules::SetLayer(root, "RNX-Hero", false);
  EXPECT_EQ(root->Layer(), 10);
  EXPECT_EQ(body->Layer(), 0);
  Modules::SetLayer(root, "RNX-Hero", true);
  EXPECT_EQ(deck->Layer(), 10);
  Modules::SetLayer(root, "NoSuchLayer", true);
  EXPECT_EQ(deck->Layer(), 10) << "an unknown layer changes nothing";
}

// The button is recognised by its codeItem "headStart", not by its place: the booster button is
// created first and has a lock of its own that must stay as it was.
TEST_F(ModulesSceneTest, HeadStartLockFollowsTheAllowance) {
  Modules::containButtonBuy = engine::CreateObject("ContainButtonBuy");
  auto other = engine::CreateObject("Booster", Modules::containButtonBuy);
  other->AddComponent<ButtonItemBuy>()->codeItem = "scoreBooster";
  auto otherLock = engine::CreateObject("IconLock", other);
  auto* otherImage = otherLock->AddComponent<engine::Image>();
  auto button = engine::CreateObject("HeadStart", Modules::containButtonBuy);
  button->AddComponent<ButtonItemBuy>()->codeItem = "headStart";
  auto lock = engine::CreateObject("IconLock", button);
  auto* lockImage = lock->AddComponent<engine::Image>();
  auto chain = engine::CreateObject("Chain", lock);

  Modules::allowUseHoverbike = true;
  lockImage->SetEnabled(false);
  Modules::SetAllowHoverbike(true);
  EXPECT_FALSE(lockImage->Enabled()) << "the same value changes nothing";

  Modules::SetAllowHoverbike(false);
  EXPECT_FALSE(Modules::allowUseHoverbike);
  EXPECT_TRUE(lockImage->Enabled());
  EXPECT_TRUE(chain->ActiveSelf());
  EXPECT_TRUE(otherImage->Enabled()) << "other buttons untouched";
  Modules::SetAllowHoverbike(true);
  EXPECT_FALSE(lockImage->Enabled());
  EXPECT_FALSE(chain->ActiveSelf());
}

TEST_F(ModulesSceneTest, AddPointPopUpShowsTheAmountAndGoesAway) {
  Modules::panelEffectAddPoint = engine::World::Get().CreateTemplate("EffectAddPoint");
  engine::CreateObject("TextXPoint", Modules::panelEffectAddPoint)->AddComponent<engine::Text>();
  auto parent = engine::CreateObject("ContainEffectAddPoint");
  parent->SetPosition({100, 0, 0});
  Modules::ShowPanelEffectAddPoint(5, {10, 20, 0}, parent, 0.5f);
  ASSERT_EQ(parent->ChildCount(), 1);
  Handle<Object> popUp = parent->Child(0);
  EXPECT_EQ(popUp->LocalPosition(), Vector3(10, 20, 0)) << "placed in the parent's space";
  EXPECT_EQ(popUp->FindChild("TextXPoint")->GetComponentPtr<engine::Text>()->GetText(), "+5");
  vxtest::Frames(31);
  EXPECT_EQ(parent->ChildCount(), 0);
  EXPECT_FALSE(popUp && popUp->ActiveInHierarchy()) << "not shown (back in its pool)";
}

// ResetGame works on objects as well as values, so the scene is first filled with things that
// differ from the expected result: a timer panel, a buy button, a hidden guide text, a turned
// arrow.
TEST_F(ModulesSceneTest, ResetGameClearsTheRunsLeftovers) {
  RegisterPanels();
  Modules::containButtonBuy = engine::CreateObject("ContainButtonBuy");
  engine::CreateObject("HeadStart", Modules::containButtonBuy);
  Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
  Modules::panelHighScoreNow = engine::CreateObject("PanelHighScoreNow");
  Modules::panelCrackGlass = engine::CreateObject("PanelCrackGlass");
  Modules::panelGameGuide = engine::CreateObject("PanelGameGuide");
  auto guideText = engine::CreateObject("TextGuide", Modules::panelGameGuide);
  guideText->AddComponent<engine::Text>()->SetText("Swipe up");
  guideText->SetActive(false);
  auto arrow = engine::CreateObject("ArrowGuide", Modules::panelGameGuide);
  arrow->SetEulerAngles({0, 0, 90});
  auto* icon = engine::CreateObject("IconItemBuy", Modules::panelGameGuide)->AddComponent<engine::Image>();
  // The label gets no text here, so the "x1" checked at the end must have been written by the
  // reset, from a multiplier back at 1.
  Modules::textXPointPlay = engine::HandleOf(engine::CreateObject("TextXPoint")->AddComponent<engine::Text>());
  Modules::statusGame = StatusGame::over;
  Modules::scorePlayer = 1234;
  Modules::xPointPlayer = 3;
  Modules::stepGuide = 4;

  Modules::ResetGame();
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  EXPECT_EQ(Modules::scorePlayer, 0);
  EXPECT_EQ(Modules::containButtonBuy->ChildCount(), 0);
  EXPECT_EQ(Modules::containMesItems->ChildCount(), 0);
  EXPECT_FALSE(Modules::panelHighScoreNow->ActiveSelf());
  EXPECT_FALSE(Modules::panelCrackGlass->ActiveSelf());
  EXPECT_EQ(Modules::stepGuide, 0);
  EXPECT_TRUE(guideText->ActiveSelf());
  EXPECT_EQ(guideText->GetComponentPtr<engine::Text>()->GetText(), "Swipe left");
  EXPECT_NEAR(glm::distance(arrow->EulerAngles(), Vector3(0, 0, 0)), 0, 1e-4);
  EXPECT_FALSE(icon->Enabled());
  EXPECT_EQ(Modules::textXPointPlay->GetText(), "x1");
}

// The second component decides whether anything is saved: -0.6 rounds to -1, which is no piece. A
// valid position has its first two components rounded to whole indices and its third stored in
// thousandths, -1.5 as "-1500".
TEST_F(ModulesSceneTest, TrackPositionIsSavedOnlyForARealPiece) {
  Modules::SaveRunTerrainPosition({1, -0.6f, 5, 2}, "A;B");
  EXPECT_EQ(Modules::indexRunTerrain, 0) << "a piece index rounding below zero saves nothing";
  EXPECT_FALSE(engine::Settings().HasKey("SaveIndexRunTerrain"));

  Modules::SaveRunTerrainPosition({1.4f, 2.5f, -1.5f, 0.25f}, "001;002");
  EXPECT_EQ(Modules::indexTypeTerrain, 1);
  EXPECT_EQ(Modules::indexRunTerrain, 2) << "2.5 rounds to even";
  EXPECT_EQ(SaveLoadData::LoadData("SavePointRunTerrain", true), "-1500");
  EXPECT_EQ(SaveLoadData::LoadData("SaveCodeRunTerrain", true), "001;002");
}

}  // namespace

namespace {
// Unlike ResetGame, which goes back to the menu with a score of 0, a revive continues in play with
// the 500 points.
TEST_F(ModulesSceneTest, ReviveHidesTheCrackedScreenAndKeepsTheRunsScore) {
  Modules::panelCrackGlass = engine::CreateObject("PanelCrackGlass");
  Modules::scorePlayer = 500;
  Modules::statusGame = StatusGame::over;
  Modules::RebornGame();
  EXPECT_FALSE(Modules::panelCrackGlass->ActiveSelf());
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_EQ(Modules::scorePlayer, 500);
  EXPECT_EQ(Modules::distanceEnemy, 2);
}
}  // namespace
