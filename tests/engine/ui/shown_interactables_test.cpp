// Ui::ShownInteractables: the elements a finger could reach now, topmost first (the order a touch
// looks for its target), with their labels, their screen rectangles and whether they take touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_script.h"
#include "engine/ui/widgets.h"
#include "ui_fixture.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::ShownElement;

class ShownInteractables : public vxtest::UiTest {
 protected:
  std::vector<ShownElement> Shown() {
    std::vector<ShownElement> out;
    engine::Ui::ShownInteractables(out);
    return out;
  }
  std::string Names() {
    std::string s;
    for (const ShownElement& e : Shown()) s += (s.empty() ? "" : " ") + e.object->Name();
    return s;
  }
  static engine::Text* Label(Handle<Object> parent, const char* name, const char* text) {
    auto o = MakeRect(name, parent, 0, 0, 10, 10);
    auto* t = o->AddComponent<engine::Text>();
    t->SetText(text);
    return t;
  }
  int clicks_ = 0;
};

TEST_F(ShownInteractables, ListTopmostFirstAcrossCanvasesAndWithinOne) {
  auto low = MakeCanvas(0);
  auto high = MakeCanvas(5);
  MakeButton("Back", low, 0, 0, 100, 100, &clicks_);
  MakeButton("Front", low, 0, 0, 50, 50, &clicks_);  // drawn later on the same canvas: above Back
  MakeButton("Dialog", high, 0, 0, 20, 20, &clicks_);
  EXPECT_EQ(Names(), "Dialog Front Back");
  // The order is the touch's: the first listed at a point is what a touch there reaches.
  const ShownElement first = Shown()[0];
  const engine::Vector2 centre{(first.screen.xMin + first.screen.xMax) / 2,
                               (first.screen.yMin + first.screen.yMax) / 2};
  EXPECT_EQ(engine::Ui::HitTest(centre), first.object);
}

TEST_F(ShownInteractables, EveryKindOfTouchTargetIsListedAndPlainPicturesAreNot) {
  auto canvas = MakeCanvas();
  MakeRect("Picture", canvas, 0, 0, 10, 10)->AddComponent<engine::Image>();
  MakeRect("Toggle", canvas, 0, 0, 10, 10)->AddComponent<engine::Toggle>();
  MakeRect("Slider", canvas, 0, 0, 10, 10)->AddComponent<engine::Slider>();
  MakeRect("Area", canvas, 0, 0, 10, 10)->AddComponent<engine::TouchArea>();
  auto list = MakeRect("List", canvas, 0, 0, 10, 10);
  list->AddComponent<engine::ScrollList>();
  MakeButton("Row", list, 0, 0, 10, 10, &clicks_);
  EXPECT_EQ(Names(), "Row List Area Slider Toggle");
}

TEST_F(ShownInteractables, LeaveOutWhatIsNotShown) {
  auto canvas = MakeCanvas();
  auto off = MakeCanvas(3);
  MakeButton("OnAnOffCanvas", off, 0, 0, 10, 10, &clicks_);
  off->GetComponent<engine::Canvas>()->SetEnabled(false);
  auto hidden = MakeRect("Hidden", canvas, 0, 0, 10, 10);
  MakeButton("UnderHidden", hidden, 0, 0, 10, 10, &clicks_);
  hidden->SetActive(false);
  MakeButton("Inactive", canvas, 0, 0, 10, 10, &clicks_)->GetObject().SetActive(false);
  MakeButton("ButtonOff", canvas, 0, 0, 10, 10, &clicks_)->SetEnabled(false);
  MakeButton("Shown", canvas, 0, 0, 10, 10, &clicks_);
  EXPECT_EQ(Names(), "Shown");
}

TEST_F(ShownInteractables, EnabledIsFalseForAGreyedButtonAndUnderAGroupThatLetsTouchesThrough) {
  auto canvas = MakeCanvas();
  MakeButton("Greyed", canvas, 0, 0, 10, 10, &clicks_)->SetInteractable(false);
  auto group = MakeRect("Group", canvas, 0, 0, 10, 10);
  group->AddComponent<engine::UiGroup>()->interactable = false;
  MakeButton("InGroup", group, 0, 0, 10, 10, &clicks_);
  MakeRect("Toggle", canvas, 0, 0, 10, 10)->AddComponent<engine::Toggle>()->interactable = false;
  MakeButton("Live", canvas, 0, 0, 10, 10, &clicks_);
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].object->Name(), "Live");
  EXPECT_TRUE(shown[0].enabled);
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_FALSE(shown[i].enabled) << shown[i].object->Name();
}

TEST_F(ShownInteractables, TheLabelIsTheFirstActiveTextOfTheElementsOwnSubtreeWithoutColourTags) {
  auto canvas = MakeCanvas();
  auto* withOwn = MakeButton("Own", canvas, 0, 0, 10, 10, &clicks_);
  withOwn->GetObject().AddComponent<engine::Text>()->SetText("SELF");
  Label(withOwn->GetObject().Self(), "Child", "CHILD");

  auto deep = MakeButton("Deep", canvas, 0, 0, 10, 10, &clicks_)->GetObject().Self();
  Label(deep, "Off", "HIDDEN")->GetObject().SetActive(false);
  auto frame = MakeRect("Frame", deep, 0, 0, 10, 10);
  Label(frame, "Inner", "<color=#ff0000>SH</color>OP");

  // A list's label is not its first row's: the row is an element with a label of its own.
  auto list = MakeRect("List", canvas, 0, 0, 10, 10);
  list->AddComponent<engine::ScrollList>();
  auto row = MakeButton("Row", list, 0, 0, 10, 10, &clicks_)->GetObject().Self();
  Label(row, "RowLabel", "English");

  auto* plain = MakeButton("Plain", canvas, 0, 0, 10, 10, &clicks_);
  auto* raw = Label(plain->GetObject().Self(), "Raw", "<color=#ff0000>as written</color>");
  raw->richText = false;

  MakeButton("Bare", canvas, 0, 0, 10, 10, &clicks_);

  std::vector<std::string> got;
  for (const ShownElement& e : Shown()) got.push_back(e.object->Name() + "=" + e.text);
  EXPECT_EQ(got, (std::vector<std::string>{"Bare=", "Plain=<color=#ff0000>as written</color>", "Row=English",
                                           "List=", "Deep=SHOP", "Own=SELF"}));
}

struct RectCase {
  const char* what;
  int w, h;
  float x, y, width, height, scale, turn;  // the element from the canvas centre, reference px
  float refX, refY, refW, refH;            // what a script sees: top left, y down
};
void PrintTo(const RectCase& c, std::ostream* os) { *os << c.what; }

class ShownRects : public ShownInteractables, public ::testing::WithParamInterface<RectCase> {};

TEST_P(ShownRects, ReadInReferencePixelsAsTheInputFileWritesThem) {
  const RectCase& c = GetParam();
  engine::Device::SetScreenSize(c.w, c.h);
  auto canvas = MakeCanvas();
  auto* b = MakeButton("B", canvas, c.x, c.y, c.width, c.height, &clicks_);
  b->GetObject().SetLocalScale({c.scale, c.scale, 1});
  b->GetObject().SetEulerAngles({0, 0, c.turn});
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  const engine::ReferenceRect r = engine::ScreenRectToReference(shown[0].screen, c.w, c.h);
  EXPECT_NEAR(r.x, c.refX, 1e-3) << c.what;
  EXPECT_NEAR(r.y, c.refY, 1e-3) << c.what;
  EXPECT_NEAR(r.w, c.refW, 1e-3) << c.what;
  EXPECT_NEAR(r.h, c.refH, 1e-3) << c.what;
  // A tap written at the rectangle's centre in the input file lands on the element.
  const engine::Vector2 centre =
      engine::ReferenceToScreen({r.x + r.w / 2, r.y + r.h / 2}, engine::Device::ScreenWidth(),
                                engine::Device::ScreenHeight());
  EXPECT_EQ(engine::Ui::HitTest(centre), &b->GetObject()) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, ShownRects,
    ::testing::Values(
        RectCase{"the reference screen, centred", 480, 800, 0, 0, 100, 50, 1, 0, 190, 375, 100, 50},
        RectCase{"up and right of the centre", 480, 800, 100, 200, 40, 20, 1, 0, 320, 190, 40, 20},
        RectCase{"a 9:16 phone keeps reference px", 1080, 1920, 100, 200, 40, 20, 1, 0, 320, 190, 40, 20},
        RectCase{"a wide screen keeps reference px", 1920, 1080, -100, -200, 40, 20, 1, 0, 120, 590, 40, 20},
        RectCase{"scaled twice, about its centre", 480, 800, 0, 0, 40, 20, 2, 0, 200, 380, 80, 40},
        RectCase{"a quarter turn: the box it covers", 480, 800, 0, 0, 40, 20, 1, 90, 230, 380, 20, 40}));
// clang-format on

}  // namespace
