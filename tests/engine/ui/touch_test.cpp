// Touch routing: the topmost interactable element under the finger takes the touch, its nearest
// handler owns it until release, and a click needs the press and the release on the same button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/frame.h"
#include "ui_fixture.h"

namespace {

using engine::PointerPhase;
using engine::Ui;

// Positions are offsets from the canvas centre. Lower spans x -100 to 50 and Upper 0 to 100, so x
// 25 hits both, -80 only Lower and 80 only Upper.
class Touch : public vxtest::UiTest {
 protected:
  void SetUp() override {
    vxtest::UiTest::SetUp();
    canvas_ = MakeCanvas();
    // Two buttons overlapping in x 0..50; "Upper" is created later, so drawn on top.
    lower_ = MakeButton("Lower", canvas_, -25, 0, 150, 100, &lowerClicks_);
    upper_ = MakeButton("Upper", canvas_, 50, 0, 100, 100, &upperClicks_);
  }
  engine::Handle<engine::Object> canvas_;
  engine::Button* lower_ = nullptr;
  engine::Button* upper_ = nullptr;
  // The buttons are given the addresses of these counters, so a test reads clicks here without
  // adding handlers.
  int lowerClicks_ = 0, upperClicks_ = 0;
};

TEST_F(Touch, TheTopmostOfOverlappingButtonsTakesTheTap) {
  Tap(Screen(25, 0), Screen(25, 0));
  EXPECT_EQ(upperClicks_, 1);
  EXPECT_EQ(lowerClicks_, 0);
  Tap(Screen(-80, 0), Screen(-80, 0));
  EXPECT_EQ(lowerClicks_, 1);
  EXPECT_EQ(upperClicks_, 1);
}

TEST_F(Touch, AHigherSortOrderCanvasIsOnTopWhateverTheCreationOrder) {
  auto dialog = MakeCanvas(5);
  int dialogClicks = 0;
  // Spans x 5 to 45, inside the overlap, so all three buttons lie under the tap at 25.
  MakeButton("Dialog", dialog, 25, 0, 40, 40, &dialogClicks);
  // Raises the older canvas from below the dialog's 5 to above it; the later-created dialog must
  // now lose the tap.
  canvas_->GetComponentPtr<engine::Canvas>()->sortOrder = 10;
  Tap(Screen(25, 0), Screen(25, 0));
  EXPECT_EQ(upperClicks_, 1);
  EXPECT_EQ(dialogClicks, 0);
}

// A group that is not interactable takes its subtree out of hit testing, so the touch falls to
// Lower. Compare the next test, where the button itself is switched off and still blocks.
TEST_F(Touch, ANonInteractableGroupLetsTouchesThroughToWhatLiesBelow) {
  auto* group = upper_->GetObject().AddComponent<engine::UiGroup>();
  group->interactable = false;
  Tap(Screen(25, 0), Screen(25, 0));
  EXPECT_EQ(lowerClicks_, 1);
  EXPECT_EQ(upperClicks_, 0);
}

TEST_F(Touch, ANonInteractableButtonTakesTheTouchAndDoesNothing) {
  upper_->SetInteractable(false);
  Tap(Screen(25, 0), Screen(25, 0));
  EXPECT_EQ(lowerClicks_, 0);
  EXPECT_EQ(upperClicks_, 0);
}

// Run in both directions, so neither the button pressed first nor the one under the release gets a
// click.
TEST_F(Touch, APressThatEndsOnAnotherButtonClicksNeither) {
  Tap(Screen(-80, 0), Screen(80, 0));
  Tap(Screen(80, 0), Screen(-80, 0));
  EXPECT_EQ(lowerClicks_, 0);
  EXPECT_EQ(upperClicks_, 0);
}

TEST_F(Touch, SlidingOffAndBackOnBeforeTheReleaseStillClicks) {
  Ui::Pointer(PointerPhase::Down, Screen(80, 0).x, Screen(80, 0).y);
  EXPECT_TRUE(upper_->IsPressed());
  // This point is outside both buttons. The pressed look goes away, but Upper still owns the touch
  // and can get it back.
  Ui::Pointer(PointerPhase::Move, Screen(200, 300).x, Screen(200, 300).y);
  EXPECT_FALSE(upper_->IsPressed());
  Ui::Pointer(PointerPhase::Move, Screen(80, 10).x, Screen(80, 10).y);
  Ui::Pointer(PointerPhase::Up, Screen(80, 10).x, Screen(80, 10).y);
  EXPECT_EQ(upperClicks_, 1);
}

// The last argument is the finger's id. While finger 1 is down, finger 2's whole tap is dropped
// and not queued: Upper stays at 0 after finger 1 lifts and counts only the later tap.
TEST_F(Touch, OtherFingersAreIgnoredUntilTheFirstLifts) {
  Ui::Pointer(PointerPhase::Down, Screen(-80, 0).x, Screen(-80, 0).y, 1);
  Tap(Screen(80, 0), Screen(80, 0), 2);
  EXPECT_EQ(upperClicks_, 0);
  Ui::Pointer(PointerPhase::Up, Screen(-80, 0).x, Screen(-80, 0).y, 1);
  EXPECT_EQ(lowerClicks_, 1);
  Tap(Screen(80, 0), Screen(80, 0), 2);
  EXPECT_EQ(upperClicks_, 1);
}

TEST_F(Touch, AChildGraphicHandsItsTouchToTheButtonAboveIt) {
  auto icon = MakeRect("Icon", upper_->GetObject().Self(), 0, 0, 20, 20);
  icon->AddComponent<engine::Image>();
  // The hit test reports the graphic itself, the icon; finding the button that handles it is a
  // separate step up through the parents.
  EXPECT_EQ(Ui::HitTest(Screen(50, 0)), icon.Get());
  Tap(Screen(50, 0), Screen(50, 0));
  EXPECT_EQ(upperClicks_, 1);
}

// Both covers span x 30 to 130 and are created after Upper, so they are drawn over it at x 80 and
// would take the tap if they were targets.
TEST_F(Touch, LabelsAndGraphicsThatAreNotTargetsDoNotBlock) {
  auto label = MakeRect("Label", canvas_, 80, 0, 100, 100);
  label->AddComponent<engine::Text>()->SetText("Go");  // raycastTarget false by default
  auto cover = MakeRect("Cover", canvas_, 80, 0, 100, 100);
  cover->AddComponent<engine::Image>()->raycastTarget = false;
  Tap(Screen(80, 0), Screen(80, 0));
  EXPECT_EQ(upperClicks_, 1);
}

TEST_F(Touch, InactiveAndDisabledElementsAreNotHit) {
  upper_->GetObject().SetActive(false);
  EXPECT_EQ(Ui::HitTest(Screen(25, 0)), &lower_->GetObject());
  upper_->GetObject().SetActive(true);
  // The object and its button stay active here; without an enabled graphic there is nothing to
  // hit.
  upper_->GetObject().GetComponentPtr<engine::Image>()->SetEnabled(false);
  EXPECT_EQ(Ui::HitTest(Screen(25, 0)), &lower_->GetObject());
  // Far from both buttons, where the result is null and not the canvas.
  EXPECT_EQ(Ui::HitTest(Screen(230, 390)), nullptr);
}

TEST_F(Touch, ATouchAreaHearsDownHeldEveryFrameAndUpWithScreenPositions) {
  auto area = MakeRect("Area", canvas_, 0, 300, 200, 100);
  area->AddComponent<engine::Image>();
  auto* t = area->AddComponent<engine::TouchArea>();
  std::vector<char> seen;
  std::vector<engine::Vector2> at;
  t->OnDown([&](const engine::PointerEvent& e) {
    seen.push_back('d');
    at.push_back(e.position);
  });
  t->OnHeld([&](const engine::PointerEvent&) { seen.push_back('h'); });
  t->OnUp([&](const engine::PointerEvent& e) {
    seen.push_back('u');
    at.push_back(e.position);
  });
  // Held calls come from the frame loop and not from pointer events, so the hook is installed
  // before any frame runs.
  engine::Ui::InstallFrameHook();
  Ui::Pointer(PointerPhase::Down, 240, 700);
  engine::Frame::Run(1.0f / 60);
  engine::Frame::Run(1.0f / 60);
  Ui::Pointer(PointerPhase::Up, 300, 100);  // released far away: still its touch
  // A frame after the release must add no further 'h'.
  engine::Frame::Run(1.0f / 60);
  // Two frames ran between press and release, which gives two held calls.
  EXPECT_EQ(seen, (std::vector<char>{'d', 'h', 'h', 'u'}));
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(at[0], engine::Vector2(240, 700));
  EXPECT_EQ(at[1], engine::Vector2(300, 100));
}

}  // namespace

namespace {

// Takes the back press when `takes` is set and records who was asked.
class BackListener : public engine::ComponentT<BackListener> {
 public:
  const char* TypeName() const override { return "BackListener"; }
  // Logs before it answers, so a listener that refuses still shows up in the order.
  bool OnBackKey() override {
    log->push_back(name);
    return takes;
  }
  // Must be set before a back press arrives, since OnBackKey writes through it unchecked; Listen
  // does so.
  std::vector<std::string>* log = nullptr;
  std::string name;
  bool takes = false;
};

class BackKey : public vxtest::UiTest {
 protected:
  BackListener* Listen(engine::Handle<engine::Object> o, const char* name, bool takes) {
    auto* l = o->AddComponent<BackListener>();
    l->log = &log_;
    l->name = name;
    l->takes = takes;
    return l;
  }
  std::vector<std::string> log_;
};

// Languages is a child of Settings and is asked before it; both refuse, so the press moves on to
// the canvas with the lower sort order. Page takes it, and "game", which lies outside any canvas,
// is not asked.
TEST_F(BackKey, TheTopmostDialogIsAskedFirstAndThePageOnlyWhenNothingAboveTakesIt) {
  auto world = engine::CreateObject("Game");
  Listen(world, "game", true);
  auto pages = MakeCanvas(0);
  auto dialogs = MakeCanvas(5);
  Listen(MakeRect("Page", pages, 0, 0, 10, 10), "page", true);
  auto settings = MakeRect("Settings", dialogs, 0, 0, 10, 10);
  Listen(settings, "settings", false);
  Listen(MakeRect("Languages", settings, 0, 0, 10, 10), "languages", false);
  EXPECT_TRUE(engine::Ui::DeliverBackKey());
  EXPECT_EQ(log_, (std::vector<std::string>{"languages", "settings", "page"}));

  log_.clear();
  // With the page inactive nothing on the canvases takes the press, so it reaches the listener in
  // the world last.
  pages->SetActive(false);
  EXPECT_TRUE(engine::Ui::DeliverBackKey());
  EXPECT_EQ(log_.back(), "game");
}

}  // namespace
