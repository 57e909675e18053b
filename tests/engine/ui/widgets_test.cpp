// Scroll lists, sliders, toggles and falling bodies: what a finger or a step does to each.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/frame.h"
#include "engine/ui/widgets.h"
#include "ui_fixture.h"

namespace {

using engine::PointerPhase;
using engine::Ui;
using engine::Vector2;

class Scroll : public vxtest::UiTest {
 protected:
  void SetUp() override {
    vxtest::UiTest::SetUp();
    engine::Ui::InstallFrameHook();
    canvas_ = MakeCanvas();
    auto view = MakeRect("View", canvas_, 0, 0, 300, 400);
    view->AddComponent<engine::Image>();
    list_ = view->AddComponent<engine::ScrollList>();
    auto content = engine::CreateObject("Content", view);
    auto* rt = content->AddComponent<engine::RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, 1200};  // three viewports tall, resting with its top at the view's top
    list_->content = engine::HandleOf(rt);
    button_ = MakeButton("Row", content, 0, -100, 280, 80, &clicks_);
    auto* row = button_->GetObject().GetComponentPtr<engine::RectTransform>();
    row->anchorMin = row->anchorMax = {0.5f, 1};  // 100 below the content's top
  }
  void Drag(float fromY, float toY, int steps) {
    Ui::Pointer(PointerPhase::Down, 240, fromY);
    for (int i = 1; i <= steps; ++i) {
      Frames(1);
      Ui::Pointer(PointerPhase::Move, 240, fromY + (toY - fromY) * static_cast<float>(i) / static_cast<float>(steps));
    }
    Ui::Pointer(PointerPhase::Up, 240, toY);
  }
  engine::Handle<engine::Object> canvas_;
  engine::ScrollList* list_ = nullptr;
  engine::Button* button_ = nullptr;
  int clicks_ = 0;
};

TEST_F(Scroll, ADragOverTenPixelsTakesTheTouchFromTheButtonUnderIt) {
  // The row sits at y 400 + 200 − 100 = 500 on a 480 × 800 screen.
  ASSERT_EQ(Ui::HitTest({240, 500}), &button_->GetObject());
  Drag(500, 560, 6);
  EXPECT_EQ(clicks_, 0);
  EXPECT_FALSE(button_->IsPressed());
  // Half of the 60 pixel drag is enough here, which leaves room for the distance spent before the
  // list takes the touch.
  EXPECT_GT(list_->ContentPosition().y, 30.0f);
}

TEST_F(Scroll, ASmallWobbleStillClicksTheButton) {
  // Six pixels in steps of two stay under the ten pixel limit, so the press remains the button's
  // and the list must not have moved at all.
  Drag(500, 506, 3);
  EXPECT_EQ(clicks_, 1);
  EXPECT_FLOAT_EQ(list_->ContentPosition().y, 0);
}

TEST_F(Scroll, ReleasedBeyondTheStartItSpringsBack) {
  Drag(500, 400, 5);  // pulled down: the top edge leaves the view's top
  EXPECT_LT(list_->ContentPosition().y, -10.0f);
  // Two seconds of frames for the spring to close the gap.
  Frames(120);
  EXPECT_NEAR(list_->ContentPosition().y, 0, 0.05f);
}

TEST_F(Scroll, AFlingCoastsThenStopsInsideTheBounds) {
  // Fifty pixels a frame, about 3000 a second. The drag starts at 300, below the row (460 to 540),
  // so it begins on the view itself.
  Drag(300, 500, 4);
  const float atRelease = list_->ContentPosition().y;
  Frames(2);
  EXPECT_GT(list_->ContentPosition().y, atRelease);  // still moving the way it was thrown
  // Ten seconds are ample for the coasting to die out; the ten frames after them prove that the
  // list rests and is not merely slow.
  Frames(600);
  const float rest = list_->ContentPosition().y;
  Frames(10);
  EXPECT_FLOAT_EQ(list_->ContentPosition().y, rest);
  EXPECT_GE(rest, 0.0f);
  EXPECT_LE(rest, 800.0f + 0.05f);  // content 1200 in a 400 view
}

TEST_F(Scroll, ItMovesWhileTheGameIsPaused) {
  engine::Time::SetTimeScale(0);
  Frames(1);
  // The pull leaves the content beyond its start, so coming back to 0 with a time scale of 0 takes
  // a spring that runs on unscaled time.
  Drag(500, 400, 5);
  Frames(120);
  EXPECT_NEAR(list_->ContentPosition().y, 0, 0.05f);
}

TEST_F(Scroll, TheWheelMovesTheListUnderThePointerANotchAtATimeAndStopsAtItsEnds) {
  // Over the row: the list above it takes the wheel. Towards the user shows what is below.
  ASSERT_TRUE(Ui::Wheel(240, 500, -2));
  EXPECT_FLOAT_EQ(list_->ContentPosition().y, 2 * list_->wheelStep);
  EXPECT_EQ(clicks_, 0);
  Ui::Wheel(240, 500, -100);
  EXPECT_FLOAT_EQ(list_->ContentPosition().y, 800);  // content 1200 in a 400 view
  Ui::Wheel(240, 500, 1);
  EXPECT_FLOAT_EQ(list_->ContentPosition().y, 800 - list_->wheelStep);
  Ui::Wheel(240, 500, 100);
  EXPECT_FLOAT_EQ(list_->ContentPosition().y, 0);
  Frames(30);
  EXPECT_FLOAT_EQ(list_->ContentPosition().y, 0) << "no spring or coasting after a notch";
  // Outside the view nothing scrolls; while a finger drags the wheel is ignored.
  EXPECT_FALSE(Ui::Wheel(10, 10, -1));
  Ui::Pointer(PointerPhase::Down, 240, 500);
  Frames(1);
  Ui::Pointer(PointerPhase::Move, 240, 540);
  Ui::Wheel(240, 500, -3);
  EXPECT_NEAR(list_->ContentPosition().y, 40, 0.01f);
  Ui::Pointer(PointerPhase::Up, 240, 540);
}

class Widgets : public vxtest::UiTest {};

TEST_F(Widgets, ASliderNotifiesOnlyRealChangesAndFollowsTheFinger) {
  auto canvas = MakeCanvas();
  auto o = MakeRect("Slider", canvas, 0, 0, 200, 40);
  o->AddComponent<engine::Image>();
  auto* s = o->AddComponent<engine::Slider>();
  auto fill = engine::CreateObject("Fill", o);
  auto* frt = fill->AddComponent<engine::RectTransform>();
  frt->Stretch();
  s->fillRect = engine::HandleOf(frt);
  std::vector<float> seen;
  s->OnValueChanged([&](float v) { seen.push_back(v); });
  // Of these four calls two notify: 0.5 is new, the second 0.5 changes nothing, 7 is clamped to 1
  // and reported as 1, and the last one moves the value silently.
  s->SetValue(0.5f);
  s->SetValue(0.5f);
  s->SetValue(7);
  s->SetValueWithoutNotify(0.2f);
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f}));
  // The fill shows the value through its right anchor, and it follows a silent change too.
  EXPECT_FLOAT_EQ(frt->anchorMax.x, 0.2f);
  // Pressing three quarters along: x = 240 − 100 + 150.
  Ui::Pointer(PointerPhase::Down, 290, 400);
  EXPECT_FLOAT_EQ(s->Value(), 0.75f);
  // x 100 is 40 left of the slider's start at 140, which would give −0.2; the value is clamped to
  // 0. The finger is outside the rectangle by then, yet the slider that took the press still
  // follows it.
  Ui::Pointer(PointerPhase::Move, 100, 400);  // dragged past the start
  EXPECT_FLOAT_EQ(s->Value(), 0.0f);
  Ui::Pointer(PointerPhase::Up, 100, 400);
}

TEST_F(Widgets, AToggleFlipsOnATapAndShowsItsCheckmark) {
  auto canvas = MakeCanvas();
  auto o = MakeRect("Toggle", canvas, 0, 0, 60, 60);
  o->AddComponent<engine::Image>();
  auto* t = o->AddComponent<engine::Toggle>();
  auto mark = MakeRect("Check", o, 0, 0, 40, 40);
  t->checkmark = mark;
  // A known off state, set before the listener is attached, so that the list of notifications
  // starts with the first tap.
  t->SetIsOnWithoutNotify(false);
  std::vector<bool> seen;
  t->OnValueChanged([&](bool on) { seen.push_back(on); });
  Tap(Screen(0, 0), Screen(0, 0));
  EXPECT_TRUE(t->IsOn());
  EXPECT_TRUE(mark->ActiveSelf());
  Tap(Screen(0, 0), Screen(100, 100));  // released outside: no change
  EXPECT_TRUE(t->IsOn());
  Tap(Screen(0, 0), Screen(0, 0));
  EXPECT_FALSE(mark->ActiveSelf());
  // Three taps, two notifications: the one released outside neither flips nor reports.
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(Widgets, ABodyFallsUnderGravityAndStopsOnItsFloor) {
  auto canvas = MakeCanvas();
  auto o = MakeRect("Label", canvas, 0, 100, 50, 20);
  auto* b = o->AddComponent<engine::UiBody>();
  b->floorY = 0;
  b->Step(0.02f);
  // The default gravity is 2000 px/s² downwards: 2000 × 0.02 = 40. The speed is updated before the
  // position, so the first step already moves the body by 40 × 0.02 = 0.8.
  EXPECT_FLOAT_EQ(b->velocity.y, -40);
  EXPECT_FLOAT_EQ(o->GetComponentPtr<engine::RectTransform>()->LocalPosition().y, 100 - 0.8f);
  // Four seconds, while a fall of 100 takes about a third of one. The body must hold still on the
  // floor for the rest, with its pivot, not its lower edge, at floorY.
  for (int i = 0; i < 200; ++i) b->Step(0.02f);
  EXPECT_FLOAT_EQ(o->GetComponentPtr<engine::RectTransform>()->LocalPosition().y, 0);
  EXPECT_EQ(b->velocity, Vector2(0, 0));
}

TEST_F(Widgets, AForceActsOnceScaledByMass) {
  auto canvas = MakeCanvas();
  auto o = MakeRect("Label", canvas, 0, 0, 50, 20);
  auto* b = o->AddComponent<engine::UiBody>();
  b->mass = 2;
  b->gravity = 0;
  b->AddForce({1000, 500});
  // The force turns into speed at once, before any step: 1000 / 2 × 0.02 = 10 and 500 / 2 × 0.02 =
  // 5. The steps that follow must not apply it again; they only move the body, 2 × 10 × 0.02 =
  // 0.4.
  EXPECT_EQ(b->velocity, Vector2(10, 5));
  b->Step(0.02f);
  b->Step(0.02f);
  EXPECT_EQ(b->velocity, Vector2(10, 5));
  EXPECT_NEAR(o->GetComponentPtr<engine::RectTransform>()->LocalPosition().x, 0.4f, 1e-5f);
}

TEST_F(Widgets, BodiesStepInTheFixedStepsAndStopWhenPaused) {
  engine::Ui::InstallFrameHook();
  auto canvas = MakeCanvas();
  auto o = MakeRect("Label", canvas, 0, 0, 50, 20);
  auto* b = o->AddComponent<engine::UiBody>();
  b->gravity = 0;
  b->velocity = {0, -100};
  Frames(6);  // five steps in six frames
  EXPECT_NEAR(o->GetComponentPtr<engine::RectTransform>()->LocalPosition().y, -10, 1e-3f);
  engine::Time::SetTimeScale(0);
  Frames(6);
  EXPECT_NEAR(o->GetComponentPtr<engine::RectTransform>()->LocalPosition().y, -10, 1e-3f);
}

}  // namespace

namespace {

class Layouts : public vxtest::UiTest {};

TEST_F(Layouts, AVerticalGroupStacksActiveChildrenAndFitsAroundThem) {
  auto canvas = MakeCanvas();
  auto box = MakeRect("Box", canvas, 0, 0, 200, 50);
  auto* g = box->AddComponent<engine::LayoutGroup>();
  g->spacing = 10;
  // The order is left, right, top, bottom: 20 above and below, 5 at each side.
  g->padding = {5, 5, 20, 20};
  g->childAlignment = engine::TextAnchor::UpperCenter;
  g->fitContent = true;
  auto a = MakeRect("A", box, 0, 0, 100, 40);
  // So tall that counting it by mistake would show at once in the fitted height.
  auto hidden = MakeRect("Hidden", box, 0, 0, 100, 999);
  hidden->SetActive(false);
  auto b = MakeRect("B", box, 0, 0, 60, 30);
  g->Rebuild();
  // 20 + 40 + 10 + 30 + 20.
  EXPECT_FLOAT_EQ(box->GetComponentPtr<engine::RectTransform>()->Size().y, 120);
  // Pivots (centres) from the box's centre: A at 60 − 20 − 20 = 20, B at 20 − 20 − 10 − 15 = −25.
  EXPECT_FLOAT_EQ(a->GetComponentPtr<engine::RectTransform>()->LocalPosition().y, 20);
  EXPECT_FLOAT_EQ(b->GetComponentPtr<engine::RectTransform>()->LocalPosition().y, -25);
  EXPECT_FLOAT_EQ(b->GetComponentPtr<engine::RectTransform>()->LocalPosition().x, 0);

  // A row grows: the next UI pass reflows the rest.
  a->GetComponentPtr<engine::RectTransform>()->sizeDelta.y = 80;
  (void)engine::Ui::BuildDrawList();
  // BuildDrawList is called for its layout pass alone. The box becomes 20 + 80 + 10 + 30 + 20 =
  // 160 tall, so its top is now 80 above the centre and B lands at −45.
  EXPECT_FLOAT_EQ(box->GetComponentPtr<engine::RectTransform>()->Size().y, 160);
  EXPECT_FLOAT_EQ(b->GetComponentPtr<engine::RectTransform>()->LocalPosition().y, 80 - 20 - 80 - 10 - 15);
}

TEST_F(Layouts, AHorizontalGroupRunsLeftToRightFromItsPadding) {
  auto canvas = MakeCanvas();
  auto row = MakeRect("Row", canvas, 0, 0, 300, 60);
  auto* g = row->AddComponent<engine::LayoutGroup>();
  g->direction = engine::LayoutGroup::Direction::Horizontal;
  g->spacing = 4;
  g->padding = {10, 0, 0, 0};
  g->childAlignment = engine::TextAnchor::MiddleLeft;
  auto a = MakeRect("A", row, 0, 0, 50, 20);
  auto b = MakeRect("B", row, 0, 0, 30, 20);
  g->Rebuild();
  // Counted from the row's left edge at −150: A's centre at −115, then B's at −71 after A's width
  // and the spacing of 4. The row keeps its width of 300.
  EXPECT_FLOAT_EQ(a->GetComponentPtr<engine::RectTransform>()->LocalPosition().x, -150 + 10 + 25);
  EXPECT_FLOAT_EQ(b->GetComponentPtr<engine::RectTransform>()->LocalPosition().x, -150 + 10 + 50 + 4 + 15);
  EXPECT_FLOAT_EQ(b->GetComponentPtr<engine::RectTransform>()->LocalPosition().y, 0);
}

}  // namespace
