// press lines through real frames: the tap lands on the centre of the topmost shown element of
// that name or label, looked up when the line is due; a press that finds nothing says so in one
// INPUT line and the script goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "input_fixture.h"

namespace {

class PressDelivery : public vxtest::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    engine::SetLogSink([this](engine::LogLevel, std::string_view line) {
      if (line.starts_with("INPUT:")) inputLines_.emplace_back(line);
    });
  }
  void TearDown() override {
    engine::SetLogSink({});
    InputTest::TearDown();
  }
  // A button centred (x, y) reference px from the canvas centre that counts its clicks under its
  // name, with a label child when `label` is given.
  engine::Button* Button(engine::Handle<engine::Object> canvas, const char* name, float x, float y,
                         const char* label = nullptr) {
    auto o = engine::CreateObject(name, canvas);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {120, 60};
    o->AddComponent<engine::Image>();
    auto* b = o->AddComponent<engine::Button>();
    b->OnClick([this, name] { clicked_ += std::string(clicked_.empty() ? "" : " ") + name; });
    if (label) {
      auto l = engine::CreateObject("Label", o);
      l->AddComponent<engine::RectTransform>()->Stretch();
      l->AddComponent<engine::Text>()->SetText(label);
    }
    return b;
  }
  static engine::Handle<engine::Object> Canvas(int sortOrder) {
    auto c = engine::CreateObject("Canvas");
    c->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    return c;
  }

  std::string clicked_;
  std::vector<std::string> inputLines_;
};

TEST_F(PressDelivery, ByNameAndByLabelTapTheirOwnButtonOnceAtTheLinesTime) {
  engine::Device::SetScreenSize(1080, 1920);  // the look-up is in screen px whatever the size
  auto c = Canvas(0);
  Button(c, "ButtonShop", -100, 0, "SHOP");
  Button(c, "ButtonHero", 100, 0, "HERO");
  Button(c, "ButtonRanking", 0, -200, "TOP RUN");
  Play("0.5 press ButtonShop\n0.75 press \"HERO\"\n1 press \"TOP RUN\"\n");
  constexpr float kDt = 1.0f / 64;  // sums of these are exact: frame 33 is at 0.5 s
  Frames(32, kDt);
  EXPECT_EQ(clicked_, "");
  Frames(1, kDt);
  EXPECT_EQ(clicked_, "ButtonShop");
  Frames(40, kDt);
  EXPECT_EQ(clicked_, "ButtonShop ButtonHero ButtonRanking");
  EXPECT_TRUE(inputLines_.empty());
  EXPECT_TRUE(script_.Done());
}

TEST_F(PressDelivery, TheTopmostOfTwoWithOneNameIsTheOnePressed) {
  auto low = Canvas(0);
  auto high = Canvas(10);
  Button(low, "ButtonClose", 0, 0, "X");
  Button(high, "ButtonClose", 150, 300, "X");  // a dialog's, somewhere else on the screen
  int lowClicks = 0, highClicks = 0;
  low->ChildrenView()[0]->GetComponent<engine::Button>()->OnClick([&] { ++lowClicks; });
  high->ChildrenView()[0]->GetComponent<engine::Button>()->OnClick([&] { ++highClicks; });
  Play("0.1 press ButtonClose\n0.2 press \"X\"\n");
  Frames(20);
  EXPECT_EQ(highClicks, 2);
  EXPECT_EQ(lowClicks, 0);
}

TEST_F(PressDelivery, TheLabelIsReadWhenTheLineIsDueAsItIsShownThen) {
  auto c = Canvas(0);
  engine::Button* b = Button(c, "ButtonShop", 0, 0, "SHOP");
  Play("0.5 press \"ЛАВКА\"\n");
  Frames(10);
  b->GetObject().ChildrenView()[0]->GetComponent<engine::Text>()->SetText("ЛАВКА");  // the language changed
  Frames(30);
  EXPECT_EQ(clicked_, "ButtonShop");
  EXPECT_TRUE(inputLines_.empty());
}

TEST_F(PressDelivery, NothingShownGivesOneInputLineNamingItAndTheScriptGoesOn) {
  auto c = Canvas(0);
  Button(c, "ButtonShop", 0, 0, "SHOP");
  engine::Button* hidden = Button(c, "ButtonHero", 0, 200, "HERO");
  hidden->GetObject().SetActive(false);
  Play("0.1 press ButtonHero\n0.2 press \"Shop\"\n0.3 press ButtonShop\n");
  Frames(30);
  EXPECT_EQ(clicked_, "ButtonShop");  // the line after the misses still played
  ASSERT_EQ(inputLines_.size(), 2u);
  EXPECT_EQ(inputLines_[0], "INPUT: press ButtonHero (line 1, 0.1 s): nothing shown by that name, the script goes on");
  EXPECT_EQ(inputLines_[1], "INPUT: press \"Shop\" (line 2, 0.2 s): nothing shown with that label, the script goes on");
}

// A press is a finger on the element's centre, not a call of its handler: a greyed-out button takes
// the tap and does nothing (the button under it hears nothing either), and whatever is drawn over
// the centre takes the tap instead.
TEST_F(PressDelivery, TheTapGoesWhereAFingerWouldGo) {
  auto low = Canvas(0);
  auto high = Canvas(10);
  Button(low, "Under", 0, 0, "UNDER");
  Button(low, "ButtonGreyed", 0, 0, "GREY")->SetInteractable(false);
  Button(low, "ButtonCovered", 0, -200, "COVERED");
  Button(high, "Cover", 0, -200);  // a dialog's button right over it
  Play("0.1 press ButtonGreyed\n0.2 press ButtonCovered\n");
  Frames(20);
  EXPECT_EQ(clicked_, "Cover");
  EXPECT_TRUE(inputLines_.empty());
}

TEST_F(PressDelivery, APressDuringASwipeIsASecondFingerTheUiIgnores) {
  auto c = Canvas(0);
  Button(c, "ButtonShop", 0, 0, "SHOP");
  Play("0.1 swipe left\n0.12 press ButtonShop\n0.5 press ButtonShop\n");
  Frames(40);
  EXPECT_EQ(clicked_, "ButtonShop");  // only the press after the swipe
}

}  // namespace
