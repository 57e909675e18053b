// The in-run head-start and score-booster buttons: what a press uses, when it is refused, and
// the tutorial's last lesson, which only the head-start button ends.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/store/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "engine/ui/widgets.h"
#include "game/core/modules.h"
#include "game/progression/button_item_buy.h"
#include "game/runner/hero_controller.h"
#include "game/runner/hero_fixture.h"

namespace {

using engine::Handle;
using engine::Object;

class ButtonItemBuyTest : public herotest::HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    Ground();
    MakeHero();
    Modules::mainCharacter = hero->GetObject().Self();
    hero->ReStart();
    Modules::statusGame = StatusGame::play;
    Modules::gameGuide = "NO";
    Modules::allowUseHoverbike = true;
    Modules::totalHeadStart = 2;
    Modules::totalScoreBooster = 1;
    guide = engine::CreateObject("PanelGameGuide");
    engine::CreateObject("TextGuide", guide)->AddComponent<engine::Text>();
    guideIcon = engine::CreateObject("IconItemBuy", guide)->AddComponent<engine::Image>();
    Modules::panelGameGuide = guide;
  }
  ButtonItemBuy& Button(const char* code) {
    Handle<Object> b = engine::CreateObject(code);
    number = engine::CreateObject("Number", b)->AddComponent<engine::Text>();
    auto* use = b->AddComponent<ButtonItemBuy>();
    use->codeItem = code;
    return *use;
  }

  Handle<Object> guide;
  engine::Image* guideIcon = nullptr;
  engine::Text* number = nullptr;
};

TEST_F(ButtonItemBuyTest, APressUsesOneSavesItAndShowsWhatIsLeft) {
  ButtonItemBuy& headStart = Button("headStart");
  headStart.ClickButton();
  EXPECT_EQ(Modules::totalHeadStart, 1);
  EXPECT_EQ(engine::Settings().GetText("SaveHeadStart"), "1") << "not saved";
  EXPECT_EQ(number->GetText(), "1");
  EXPECT_TRUE(Modules::useCable) << "a head start rides the hoverbike";

  ButtonItemBuy& booster = Button("scoreBooster");
  // Read just before the press, because what counts is the rise by one and not the starting value.
  const int multiplier = Modules::xPointPlayer;
  booster.ClickButton();
  EXPECT_EQ(Modules::totalScoreBooster, 0);
  EXPECT_EQ(Modules::xPointPlayer, multiplier + 1) << "a booster used in the run raises the multiplier";
  EXPECT_EQ(number->GetText(), "0");
}

TEST_F(ButtonItemBuyTest, RefusedPressesChangeNothing) {
  struct Case {
    const char* name;
    const char* code;
    void (*prepare)();
  };
  // Each `prepare` spoils one condition. The last case spoils none and relies on the code matching
  // no known item.
  const Case cases[] = {
      {"outside a run", "headStart", [] { Modules::statusGame = StatusGame::menu; }},
      {"head start while locked (tunnel)", "headStart", [] { Modules::allowUseHoverbike = false; }},
      {"head start with none left", "headStart", [] { Modules::totalHeadStart = 0; }},
      {"head start in the tutorial before its step", "headStart",
       [] { Modules::gameGuide = "YES", Modules::stepGuide = 3; }},
      {"score booster in the tutorial", "scoreBooster", [] { Modules::gameGuide = "YES", Modules::stepGuide = 5; }},
      {"an unknown code", "rocket", [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The totals and flags are global and `prepare` changes them, so they are set afresh before
    // each case.
    Modules::statusGame = StatusGame::play;
    Modules::gameGuide = "NO";
    Modules::allowUseHoverbike = true;
    Modules::totalHeadStart = 2;
    Modules::totalScoreBooster = 1;
    c.prepare();
    // Taken after `prepare`, since one case sets the head starts to 0 and that value has to stay.
    const int headStarts = Modules::totalHeadStart, boosters = Modules::totalScoreBooster;
    Button(c.code).ClickButton();
    EXPECT_EQ(Modules::totalHeadStart, headStarts);
    EXPECT_EQ(Modules::totalScoreBooster, boosters);
    EXPECT_FALSE(Modules::useCable);
  }
}

TEST_F(ButtonItemBuyTest, TheLastOneClosesTheButton) {
  Modules::totalHeadStart = 1;
  ButtonItemBuy& headStart = Button("headStart");
  // Added before the press, so that the button has an animator to send the closing trigger to when
  // the count goes from 1 to 0.
  auto* animator = headStart.GetObject().AddComponent<engine::Animator>();
  headStart.ClickButton();
  EXPECT_EQ(Modules::totalHeadStart, 0);
  EXPECT_TRUE(animator->IsTriggerSet("TriClose"));
}

// Step 5 is the one tutorial step tried here at which the head start works; at step 3 the same
// press is refused above. The press ends the tutorial, saves that and still uses one head start, 2
// to 1.
TEST_F(ButtonItemBuyTest, TheHeadStartAtItsStepEndsTheTutorialForGood) {
  Modules::gameGuide = "YES";
  Modules::stepGuide = 5;  // the board was ridden; the guide points at the button
  guideIcon->SetEnabled(true);
  Button("headStart").ClickButton();
  // The tutorial flag and the icon change with the press itself. The panel alone waits, which is
  // why frames are run before it is checked.
  EXPECT_EQ(Modules::gameGuide, "NO");
  EXPECT_NE(engine::Settings().GetText("SaveGameGuide"), "") << "the tutorial's end was not saved";
  EXPECT_FALSE(guideIcon->Enabled());
  EXPECT_EQ(Modules::totalHeadStart, 1) << "the lesson's press also uses the head start";
  EXPECT_TRUE(Modules::useCable);
  Frames(70);  // the guide panel goes a second later
  EXPECT_FALSE(guide->ActiveSelf());
}

}  // namespace

namespace {

class ButtonItemBuyForce : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Ui::InstallFrameHook();  // the bodies' fixed steps
  }
};

TEST_F(ButtonItemBuyForce, AddForeDownPushesEveryOtherButtonOfTheColumnDownAndLeavesItself) {
  Handle<Object> column = engine::CreateObject("ContainButtonBuy");
  column->AddComponent<engine::RectTransform>();
  Modules::containButtonBuy = column;
  auto make = [&](const char* code) {
    Handle<Object> b = engine::CreateObject(code, column);
    b->AddComponent<engine::RectTransform>();
    auto* use = b->AddComponent<ButtonItemBuy>();
    use->codeItem = code;
    return use;
  };
  ButtonItemBuy* headStart = make("headStart");
  ButtonItemBuy* booster = make("scoreBooster");
  headStart->AddForeDown();
  EXPECT_EQ(headStart->GetObject().GetComponentPtr<engine::UiBody>(), nullptr);
  const auto* body = booster->GetObject().GetComponentPtr<engine::UiBody>();
  ASSERT_NE(body, nullptr);
  // One step's push of (1, -7000): already falling, and falling on.
  EXPECT_LT(body->velocity.y, -100);
  EXPECT_GT(body->velocity.x, 0);
  const auto* place = booster->GetObject().GetComponentPtr<engine::RectTransform>();
  const float before = place->LocalPosition().y;
  Steps(30);
  EXPECT_LT(place->LocalPosition().y, before - 300) << "gone below the column within 0.6 s";
}

}  // namespace
