// The power-up timer panels in a running frame loop: which slot a new panel takes, how long a
// panel lasts and when its bar runs, the close that ends its power-up (once, and not when the
// power-up was taken again meanwhile), the column closing up, the game over; and the count-up
// on a number label.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/frame.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "engine/ui/widgets.h"
#include "game/core/modules.h"
#include "game/runner/effect_up_score.h"
#include "game/runner/hero_controller.h"
#include "game/runner/panel_show_use_item.h"
#include "panel_column.h"
#include "support/engine_test.h"

using engine::Handle;
using engine::Object;

namespace {

constexpr float kStep = 0.02f;  // one fixed step a frame: the panels count their time in steps

class Panels : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Ui::InstallFrameHook();
    Modules::statusGame = StatusGame::play;
    engine::RandomSeed(7);
    vxtest::BuildPanelColumn(/*animated=*/false);
    // The hero only needs to answer the end calls: it does not run.
    Handle<Object> hero = engine::CreateObject("Hero");
    hero->AddComponent<HeroController>()->SetEnabled(false);
    Modules::mainCharacter = hero;
  }

  // The timers come in the order of the container's children. The slot test relies on this being
  // the order in which the panels were taken.
  static std::vector<PanelShowUseItem*> All() {
    std::vector<PanelShowUseItem*> out;
    for (Object* c : Modules::containMesItems->ChildrenView()) {
      // A child without a timer is passed over, so a copy whose timer has been destroyed does not
      // count as a panel.
      if (auto* p = c->GetComponentPtr<PanelShowUseItem>()) out.push_back(p);
    }
    return out;
  }
  // Null means that no panel of this kind is up, which is how the tests see that a close has
  // finished. The other helpers take the pointer unchecked.
  static PanelShowUseItem* Of(TypeItems kind) {
    for (PanelShowUseItem* p : All()) {
      if (p->codeItemNow == kind) return p;
    }
    return nullptr;
  }
  // Needs the child named RunTime that the template gives each panel; 1 is a full bar and 0 an
  // empty one.
  static float Fill(PanelShowUseItem* p) {
    return p->GetObject().FindChild("RunTime")->GetComponentPtr<engine::Image>()->FillAmount();
  }
  static float RowY(PanelShowUseItem* p) {
    return p->GetObject().GetComponentPtr<engine::RectTransform>()->LocalPosition().y;
  }
  // A whole-second duration so a test knows the steps: the range (s, s).
  static void FixDuration(TypeItems kind, int seconds) {
    // ResetTime also sets the count back to 0, so the steps are counted from this call. A failed
    // ASSERT_NE leaves only this helper and the calling test goes on.
    PanelShowUseItem* p = Of(kind);
    ASSERT_NE(p, nullptr);
    p->ResetTime({static_cast<float>(seconds), static_cast<float>(seconds)});
  }
};

// ---- Slots -------------------------------------------------------------------------------------

TEST_F(Panels, NewPanelsTakeTheFirstFreeSlotOfTheColumnsInUse) {
  struct Case {
    const char* name;
    int headStart, scoreBooster;
    std::vector<int> slots;  // for a sneaker, a magnet and a jetpack taken in turn
  };
  const Case cases[] = {
      {"no buy buttons: both columns", 0, 0, {0, 1, 2}},
      {"head starts owned: the right column only", 1, 0, {1, 3, 5}},
      {"score boosters owned: the right column only", 0, 3, {1, 3, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Modules::totalHeadStart = c.headStart;
    Modules::totalScoreBooster = c.scoreBooster;
    for (TypeItems k : {TypeItems::sneaker, TypeItems::magnet, TypeItems::jetpack})
      Modules::SetPanelShowItem(k, nullptr);
    Steps(1);
    std::vector<int> slots;
    for (PanelShowUseItem* p : All()) slots.push_back(p->numberSlot);
    EXPECT_EQ(slots, c.slots);
    for (PanelShowUseItem* p : All()) {
      EXPECT_FLOAT_EQ(RowY(p), static_cast<float>(p->numberSlot / 2) * PanelShowUseItem::kRowHeight)
          << "slot " << p->numberSlot << " rests on its row";
    }
  }
}

TEST_F(Panels, AClosedPanelsPlaceIsTakenAgainAndTheColumnAboveDropsIntoTheGap) {
  Modules::totalHeadStart = 1;
  for (TypeItems k : {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint}) Modules::SetPanelShowItem(k, nullptr);
  Steps(2);
  Of(TypeItems::sneaker)->RemovePanel(true);
  Seconds(0.8f, kStep);  // the close, then the fall
  ASSERT_EQ(Of(TypeItems::sneaker), nullptr);
  EXPECT_EQ(Of(TypeItems::magnet)->numberSlot, 1);
  EXPECT_EQ(Of(TypeItems::xpoint)->numberSlot, 3);
  EXPECT_FLOAT_EQ(RowY(Of(TypeItems::magnet)), 0) << "dropped a row";
  EXPECT_FLOAT_EQ(RowY(Of(TypeItems::xpoint)), 60);
  Modules::SetPanelShowItem(TypeItems::hoverboard, nullptr);
  EXPECT_EQ(Of(TypeItems::hoverboard)->numberSlot, 5) << "the next free slot of the closed-up column";
}

TEST_F(Panels, OnlyTheClosingPanelsOwnColumnDrops) {
  for (TypeItems k : {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint, TypeItems::hoverboard})
    Modules::SetPanelShowItem(k, nullptr);
  Steps(2);
  // Left: sneaker 0, xpoint 2; right: magnet 1, hoverboard 3.
  Of(TypeItems::magnet)->RemovePanel(true);
  Seconds(0.8f, kStep);
  EXPECT_EQ(Of(TypeItems::hoverboard)->numberSlot, 1);
  EXPECT_EQ(Of(TypeItems::sneaker)->numberSlot, 0);
  EXPECT_EQ(Of(TypeItems::xpoint)->numberSlot, 2) << "the other column keeps its rows";
  EXPECT_FLOAT_EQ(RowY(Of(TypeItems::xpoint)), 60);
}

// ---- Duration and bar --------------------------------------------------------------------------

TEST_F(Panels, TheDurationIsAWholeNumberOfSecondsCountedInSteps) {
  struct Case {
    engine::Vector2 range;
    int steps;
  };
  // Seconds are rounded first and then multiplied by 50: 10.4 gives 10 s and 500 steps, 2.5 gives
  // 2 s and 100, and 3.5 gives 4 s and 200. Rounding halves up would make 2.5 into 150 steps.
  const Case cases[] = {
      {{12, 12}, 600},
      {{2.5f, 2.5f}, 100},  // halves round to even
      {{3.5f, 3.5f}, 200},
      {{10.4f, 10.4f}, 500},
  };
  Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
  Steps(1);
  PanelShowUseItem* p = Of(TypeItems::magnet);
  for (const Case& c : cases) {
    // No frame runs between this call and the checks, so both the new total and the zero count
    // have to be in place when it returns.
    p->ResetTime(c.range);
    EXPECT_EQ(p->totalTime, c.steps) << c.range.x;
    EXPECT_EQ(p->runTimeCool, 0);
  }
  // A real range: every draw is a whole second between its ends, and the ends come out too.
  std::vector<bool> seen(16, false);
  // The seed from SetUp fixes these draws, so the search for a missing second below cannot fail by
  // chance in one run and pass in the next.
  for (int i = 0; i < 400; ++i) {
    p->ResetTime({10, 15});
    ASSERT_EQ(p->totalTime % 50, 0) << p->totalTime;
    const int s = p->totalTime / 50;
    // The two bounds are asserted before the value is used as an index: `seen` has 16 places, just
    // enough for 15.
    ASSERT_GE(s, 10);
    ASSERT_LE(s, 15);
    seen[static_cast<size_t>(s)] = true;
  }
  for (int s = 10; s <= 15; ++s) EXPECT_TRUE(seen[static_cast<size_t>(s)]) << s << " s never drawn";
}

TEST_F(Panels, ANewPanelDrawsItsDurationFromTheUpgradedRange) {
  // The level has to be raised before the panel is asked for, since the test wants the new panel
  // itself to start with the upgraded range.
  Modules::levelUpgradeMagnet = 10;
  Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
  Steps(1);
  const engine::Vector2 range = Modules::GetTimeItemUse(TypeItems::magnet);
  PanelShowUseItem* p = Of(TypeItems::magnet);
  EXPECT_EQ(p->timeUseItem, range);
  // The range is in seconds and totalTime in steps, so the ends are converted before they are
  // compared.
  EXPECT_GE(p->totalTime, Modules::SecondsToTimePerFrame(static_cast<int>(range.x)));
  EXPECT_LE(p->totalTime, Modules::SecondsToTimePerFrame(static_cast<int>(range.y)));
}

TEST_F(Panels, TheBarShowsTheShareOfTimeLeft) {
  Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
  Steps(1);
  FixDuration(TypeItems::magnet, 2);  // 100 steps
  PanelShowUseItem* p = Of(TypeItems::magnet);
  struct Case {
    int steps;
    float fill;
  };
  // The steps add up from case to case: 1, 25, 50, 99 and 100 steps of 100, which leave 0.99,
  // 0.75, 0.5, 0.01 and 0 of the bar.
  const Case cases[] = {{1, 0.99f}, {24, 0.75f}, {25, 0.5f}, {49, 0.01f}, {1, 0.0f}};
  for (const Case& c : cases) {
    Steps(c.steps);
    EXPECT_NEAR(Fill(p), c.fill, 1e-5f) << "after " << p->runTimeCool << " steps";
  }
  EXPECT_EQ(p->runTimeCool, 100);
  EXPECT_FALSE(p->GetObject().GetComponentPtr<engine::Animator>()->IsTriggerSet("TriClose")) << "not yet closing";
  // The bar is empty at step 100, but the timer only finds that it has run out at the start of the
  // next one, so a duration of 100 steps closes on step 101.
  Steps(1);
  EXPECT_TRUE(p->GetObject().GetComponentPtr<engine::Animator>()->IsTriggerSet("TriClose"));
  EXPECT_FLOAT_EQ(Fill(p), 0);
}

TEST_F(Panels, WhichTimersRunInWhichState) {
  struct Case {
    const char* name;
    StatusGame status;
    bool rocket, jumper, cable;
    // jetpackSteps is expected of the hoverbike's panel too: the flight timers go on in these
    // states, while the magnet's counts only in plain play with no flight or jump flag set.
    int magnetSteps, jetpackSteps;  // counted over 10 steps
  };
  const Case cases[] = {
      {"running", StatusGame::play, false, false, false, 10, 10},
      {"a jetpack flight", StatusGame::play, true, false, false, 0, 10},
      {"a trampoline jump", StatusGame::play, false, true, false, 0, 10},
      {"a hoverbike flight", StatusGame::play, false, false, true, 0, 10},
      {"a balloon flight", StatusGame::flyScene, false, false, false, 0, 10},
      {"a bonus road transition", StatusGame::bonusEffect, false, false, false, 0, 10},
      {"the intro walk", StatusGame::start, false, false, false, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
    Modules::SetPanelShowItem(TypeItems::jetpack, nullptr);
    Modules::SetPanelShowItem(TypeItems::hoverbike, nullptr);
    Steps(1);
    // The panels have had their first frame in plain play. Whatever it counted is wiped before the
    // state changes, so that the ten steps are measured from 0.
    for (PanelShowUseItem* p : All()) p->runTimeCool = 0;
    Modules::statusGame = c.status;
    Modules::useRocket = c.rocket;
    Modules::useJumper = c.jumper;
    Modules::useCable = c.cable;
    Steps(10);
    EXPECT_EQ(Of(TypeItems::magnet)->runTimeCool, c.magnetSteps);
    EXPECT_EQ(Of(TypeItems::jetpack)->runTimeCool, c.jetpackSteps);
    EXPECT_EQ(Of(TypeItems::hoverbike)->runTimeCool, c.jetpackSteps);
  }
}

TEST_F(Panels, AJetpackFlightLastsExactlyAsLongAsItsPanel) {
  // Set before the panels are asked for, so that the magnet's timer is held back from its first
  // frame and its count can be expected to be exactly 0 at the end.
  Modules::useRocket = true;
  Modules::SetPanelShowItem(TypeItems::jetpack, nullptr);
  Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
  Steps(1);
  FixDuration(TypeItems::jetpack, 3);  // 150 steps
  PanelShowUseItem* jetpack = Of(TypeItems::jetpack);
  // The timer, not the panel object: a closed panel goes back to its pool, its timer is destroyed.
  const Handle<PanelShowUseItem> panel = engine::HandleOf(jetpack);
  int steps = 0, counted = 0;
  // The handle goes empty when the timer is destroyed. The limit of 1000 ends the loop if the
  // panel never closes, and the step checks below then fail.
  while (panel && steps < 1000) {
    // Read before the frame, while the handle still shows the timer alive; after the last frame
    // the raw pointer is no longer valid.
    counted = jetpack->runTimeCool;
    Steps(1);
    ++steps;
    ASSERT_EQ(HeroController::HasPanelOfKind(TypeItems::jetpack), static_cast<bool>(panel))
        << "the hero hovers exactly while the panel is there, step " << steps;
  }
  // The last reading was taken near the end of the close, some 15 steps after the time ran out, so
  // 150 also shows that the count stands still while the panel closes.
  EXPECT_EQ(counted, 150) << "its own timer ran through the flight";
  // 150 counted steps, one to see it has run out, then the 0.3 s close (due on game time, which
  // may land a frame later in 0.02 s frames).
  EXPECT_GE(steps, 150 + 1 + 15);
  EXPECT_LE(steps, 150 + 1 + 16);
  PanelShowUseItem* magnet = Of(TypeItems::magnet);
  ASSERT_NE(magnet, nullptr);
  EXPECT_EQ(magnet->runTimeCool, 0) << "the magnet waits out the flight";
  Modules::useRocket = false;  // the hero has come down
  Steps(5);
  EXPECT_EQ(magnet->runTimeCool, 5);
}

// ---- Close -------------------------------------------------------------------------------------

TEST_F(Panels, TheCloseEndsItsPowerUpAfterTheClosingAnimation) {
  struct Case {
    TypeItems kind;
    bool* flag;
  };
  const Case cases[] = {
      {TypeItems::sneaker, &Modules::usePower},
      {TypeItems::magnet, &Modules::useMagnet},
      {TypeItems::xpoint, &Modules::useXPoint},
      {TypeItems::hoverboard, &Modules::useSkis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TypeItemsName(c.kind));
    TearDown();
    SetUp();
    *c.flag = true;
    Modules::SetPanelShowItem(c.kind, nullptr);
    Steps(1);
    Of(c.kind)->RemovePanel(true);
    Steps(1);  // sees it has run out: the closing animation starts
    Seconds(0.28f, kStep);
    EXPECT_TRUE(*c.flag) << "still closing";
    ASSERT_NE(Of(c.kind), nullptr);
    Seconds(0.04f, kStep);
    EXPECT_FALSE(*c.flag);
    EXPECT_EQ(Of(c.kind), nullptr);
  }
}

TEST_F(Panels, AClosingPanelEndsItsPowerUpOnceAndDropsTheColumnOneRowEvenInALongFrame) {
  Modules::totalHeadStart = 1;
  Modules::useXPoint = true;
  Modules::numberXpoint = 2;
  Modules::xPointPlayer = 3;
  for (TypeItems k : {TypeItems::xpoint, TypeItems::magnet, TypeItems::sneaker}) Modules::SetPanelShowItem(k, nullptr);
  Steps(1);
  Of(TypeItems::xpoint)->RemovePanel(true);
  // A slow phone: five steps a frame, so several expired steps and their close requests fall
  // into the frame in which the close is due.
  vxtest::Frames(8, 0.1f);
  EXPECT_EQ(Of(TypeItems::xpoint), nullptr);
  EXPECT_EQ(Modules::xPointPlayer, 1) << "the multiplier's bonus taken back once";
  EXPECT_EQ(Of(TypeItems::magnet)->numberSlot, 1);
  EXPECT_EQ(Of(TypeItems::sneaker)->numberSlot, 3);
}

TEST_F(Panels, TakingThePowerUpAgainWhileItsPanelClosesKeepsItRunning) {
  Modules::useMagnet = true;
  Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
  Steps(1);
  PanelShowUseItem* p = Of(TypeItems::magnet);
  p->RemovePanel(true);
  Steps(3);  // closing, its end due 0.3 s after the first of these
  auto* animator = p->GetObject().GetComponentPtr<engine::Animator>();
  ASSERT_TRUE(animator->IsTriggerSet("TriClose"));

  Modules::SetPanelShowItem(TypeItems::magnet, nullptr);  // a second magnet
  EXPECT_EQ(All().size(), 1u) << "the same panel, restarted";
  EXPECT_EQ(p->runTimeCool, 0);
  EXPECT_TRUE(animator->IsTriggerSet("TriOpen"));
  EXPECT_FALSE(animator->IsTriggerSet("TriClose"));
  Seconds(1, kStep);
  EXPECT_EQ(Of(TypeItems::magnet), p) << "the pending close was called off";
  EXPECT_TRUE(Modules::useMagnet);
  EXPECT_EQ(p->runTimeCool, 50);
}

TEST_F(Panels, TheGameOverRemovesEveryPanelAtOnceWithoutEndingAnything) {
  Modules::useMagnet = true;
  Modules::usePower = true;
  Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
  Modules::SetPanelShowItem(TypeItems::sneaker, nullptr);
  Steps(1);
  Of(TypeItems::sneaker)->RemovePanel(true);
  Steps(1);  // the sneakers' panel is closing
  Modules::statusGame = StatusGame::over;
  Steps(1);
  EXPECT_TRUE(All().empty());
  Seconds(0.5f, kStep);
  EXPECT_TRUE(Modules::useMagnet);
  EXPECT_TRUE(Modules::usePower) << "the close under way died with its panel";
}

TEST_F(Panels, APanelWhoseHeroIsGoneClosesWithoutEndingAnything) {
  engine::Destroy(Modules::mainCharacter);
  Modules::useMagnet = true;
  Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
  Steps(1);
  Of(TypeItems::magnet)->RemovePanel(true);
  Seconds(0.5f, kStep);
  EXPECT_EQ(Of(TypeItems::magnet), nullptr);
  EXPECT_TRUE(Modules::useMagnet);
}

TEST_F(Panels, AnExpiryWithoutItsEffectLeavesThePowerUpOn) {
  Modules::useSkis = true;
  Modules::SetPanelShowItem(TypeItems::hoverboard, nullptr);
  Steps(1);
  Of(TypeItems::hoverboard)->RemovePanel(false);
  Seconds(0.5f, kStep);
  EXPECT_EQ(Of(TypeItems::hoverboard), nullptr);
  EXPECT_TRUE(Modules::useSkis);
}

// ---- Count-up ----------------------------------------------------------------------------------

class CountUp : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    label_ = engine::CreateObject("TextHighScore");
    text_ = label_->AddComponent<engine::Text>();
    text_->SetColor({0.2f, 0.4f, 1, 1});
    text_->SetFontSize(30);
    text_->SetText("0");
    effect_ = label_->AddComponent<EffectUpScore>();
    engine::Frame::Run(kStep);  // started: the label's own colour and size taken
  }

  // The label object carries both components, so the two raw pointers hold until TearDown cleans
  // the engine.
  Handle<Object> label_;
  engine::Text* text_ = nullptr;
  EffectUpScore* effect_ = nullptr;
};

TEST_F(CountUp, ClimbsInStepsSwellingAndSettlesOnTheExactValue) {
  effect_->StartEffect(1000);
  struct Step {
    const char* text;
    float size;
  };
  const Step steps[] = {
      {"100", 31}, {"200", 32}, {"300", 33}, {"400", 34},  {"500", 35},  {"600", 35},
      {"700", 34}, {"800", 33}, {"900", 32}, {"1000", 31}, {"1100", 30}, {"1000", 30},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    engine::Frame::Run(kStep);
    EXPECT_EQ(text_->GetText(), steps[i].text) << "step " << i + 1;
    EXPECT_FLOAT_EQ(text_->FontSize(), steps[i].size) << "step " << i + 1;
    if (i == 4) {
      const engine::Color peak = text_->GetColor();
      EXPECT_NEAR(peak.r, 1, 1e-4f);
      EXPECT_NEAR(peak.g, 0.92f, 1e-4f);
      EXPECT_NEAR(peak.b, 0.016f, 1e-4f);
    }
  }
  EXPECT_FALSE(effect_->mesEffect);
  EXPECT_EQ(text_->GetColor(), engine::Color(0.2f, 0.4f, 1, 1)) << "its own colour again";
  engine::Frame::Run(kStep);
  EXPECT_EQ(text_->GetText(), "1000") << "idle";
}

TEST_F(CountUp, ANewCountUpStartsAgainFromZero) {
  effect_->StartEffect(500);
  Steps(7);
  effect_->StartEffect(80);
  engine::Frame::Run(kStep);
  EXPECT_EQ(text_->GetText(), "8");
  Steps(11);
  EXPECT_EQ(text_->GetText(), "80");
  EXPECT_FALSE(effect_->mesEffect);
}

TEST_F(CountUp, WithoutALabelNothingHappens) {
  Handle<Object> bare = engine::CreateObject("Bare");
  auto* effect = bare->AddComponent<EffectUpScore>();
  engine::Frame::Run(kStep);
  effect->StartEffect(100);
  Steps(15);
  EXPECT_TRUE(effect->mesEffect) << "stays waiting, no crash";
}

}  // namespace
