// Anchored rectangles land where the canvas rules put them on phones of different sizes: the
// canvas is 800 reference px tall, scaled by k = H / 800, and as wide as the screen allows.
#include <gtest/gtest.h>

#include <string>

#include "ui_fixture.h"

namespace {

using engine::Vector2;

struct ScreenRect {
  float xMin, yMin, xMax, yMax;
};

// Only two opposite corners are mapped, which gives the true edges as long as nothing between the
// canvas and the object is rotated. The result is in device pixels, y upwards.
ScreenRect OnScreen(const engine::Object& o) {
  const engine::ui::Frame f = engine::ui::FrameOf(o);
  const Vector2 a = f.toScreen.Apply({f.rect.xMin, f.rect.yMin}), b = f.toScreen.Apply({f.rect.xMax, f.rect.yMax});
  return {a.x, a.y, b.x, b.y};
}

// The expected k and refWidth are written out by hand rather than computed: 540x960 gives k = 960
// / 800 = 1.2 and refWidth = 540 / 1.2 = 450.
struct Screen {
  int w, h;
  float k, refWidth;
};

class Layout : public vxtest::UiTest, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    vxtest::UiTest::SetUp();
    engine::Device::SetScreenSize(GetParam().w, GetParam().h);
  }
  // Takes the edges in reference pixels and scales them by k, so one set of numbers serves every
  // screen: 730 becomes 1752 at k = 2.4. The tolerance is in device pixels.
  void ExpectRect(const engine::Object& o, float xMin, float yMin, float xMax, float yMax) {
    const float k = GetParam().k;
    const ScreenRect r = OnScreen(o);
    EXPECT_NEAR(r.xMin, xMin * k, 0.01f) << o.Name();
    EXPECT_NEAR(r.yMin, yMin * k, 0.01f) << o.Name();
    EXPECT_NEAR(r.xMax, xMax * k, 0.01f) << o.Name();
    EXPECT_NEAR(r.yMax, yMax * k, 0.01f) << o.Name();
  }
};

TEST_P(Layout, TheCanvasIsEightHundredReferencePixelsTallAndAsWideAsTheScreen) {
  EXPECT_FLOAT_EQ(engine::ui::CanvasScale(), GetParam().k);
  EXPECT_FLOAT_EQ(engine::ui::ReferenceWidth(), GetParam().refWidth);
  auto canvas = MakeCanvas();
  const float w = GetParam().refWidth;
  ExpectRect(*canvas, 0, 0, w, 800);
}

TEST_P(Layout, ACornerAnchorKeepsItsMarginsFromThatCorner) {
  auto canvas = MakeCanvas();
  auto o = engine::CreateObject("TopRight", canvas);
  auto* rt = o->AddComponent<engine::RectTransform>();
  // With the pivot in the same corner as the anchors, anchoredPosition is the offset of the
  // rectangle's own upper right corner: top 800 - 20 = 780, bottom 780 - 50 = 730.
  rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
  rt->anchoredPosition = {-10, -20};
  rt->sizeDelta = {100, 50};
  const float w = GetParam().refWidth;
  ExpectRect(*o, w - 110, 730, w - 10, 780);
}

TEST_P(Layout, StretchedAnchorsFollowTheParentMinusTheSizeDelta) {
  auto canvas = MakeCanvas();
  auto panel = engine::CreateObject("Panel", canvas);
  auto* rt = panel->AddComponent<engine::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  // Between spread anchors the delta is added to the parent's size, so a negative one leaves
  // margins, split evenly about the centre: 40 gives 20 each side, 100 gives 50.
  rt->sizeDelta = {-40, -100};
  const float w = GetParam().refWidth;
  ExpectRect(*panel, 20, 50, w - 20, 750);

  // Bottom strip of the panel, 60 tall, from the panel's lower edge.
  auto strip = engine::CreateObject("Strip", panel);
  auto* s = strip->AddComponent<engine::RectTransform>();
  s->anchorMin = {0, 0};
  // The anchors meet vertically, so the height is sizeDelta's 60 alone, while the width still
  // follows the panel.
  s->anchorMax = {1, 0};
  s->pivot = {0.5f, 0};
  s->sizeDelta = {0, 60};
  ExpectRect(*strip, 20, 50, w - 20, 110);
}

TEST_P(Layout, LocalPositionIsThePivotFromTheParentsPivot) {
  auto canvas = MakeCanvas();
  auto parent = MakeRect("Parent", canvas, 0, 0, 200, 200);
  auto child = engine::CreateObject("Child", parent);
  auto* rt = child->AddComponent<engine::RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 1};  // the parent's upper left
  rt->sizeDelta = {40, 40};
  rt->anchoredPosition = {30, -30};
  // Upper-left corner of the parent is (-100, 100) from its pivot.
  EXPECT_FLOAT_EQ(rt->LocalPosition().x, -70);
  EXPECT_FLOAT_EQ(rt->LocalPosition().y, 70);
  // Timer panels are placed by local position, whatever their anchors.
  rt->SetLocalPosition({-490, 120});
  EXPECT_FLOAT_EQ(rt->LocalPosition().x, -490);
  EXPECT_FLOAT_EQ(rt->LocalPosition().y, 120);
  // The parent's pivot sits at the canvas centre, (cx, 400). On these screens the child ends up
  // left of the screen edge, and the layout must not clamp it.
  const float cx = GetParam().refWidth / 2;
  ExpectRect(*child, cx - 490 - 20, 400 + 120 - 20, cx - 490 + 20, 400 + 120 + 20);
}

TEST_P(Layout, ScaleOnTheObjectShrinksTheSubtreeAboutThePivot) {
  auto canvas = MakeCanvas();
  auto dialog = MakeRect("Dialog", canvas, 0, 0, 200, 100);
  dialog->SetLocalScale({0.5f, 0.5f, 1});
  // The parent's scale halves the offset as well as the size: 50 becomes 25, and 20 becomes 10.
  auto inner = MakeRect("Inner", dialog, 50, 0, 20, 20);
  const float cx = GetParam().refWidth / 2;
  ExpectRect(*dialog, cx - 50, 400 - 25, cx + 50, 400 + 25);
  ExpectRect(*inner, cx + 25 - 5, 400 - 5, cx + 25 + 5, 400 + 5);
}

TEST_P(Layout, AChangedParentIsSeenByTheNextRead) {
  auto canvas = MakeCanvas();
  auto parent = MakeRect("Parent", canvas, 0, 0, 200, 200);
  auto child = engine::CreateObject("Child", parent);
  child->AddComponent<engine::RectTransform>()->Stretch();
  // Resized after the child was stretched: a size kept from that moment would still read 200 by
  // 200.
  parent->GetComponentPtr<engine::RectTransform>()->sizeDelta = {300, 100};
  EXPECT_FLOAT_EQ(child->GetComponentPtr<engine::RectTransform>()->Size().x, 300);
  EXPECT_FLOAT_EQ(child->GetComponentPtr<engine::RectTransform>()->Size().y, 100);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique,
// hence "480x800".
std::string Name(const ::testing::TestParamInfo<Screen>& info) {
  return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

// The last two screens share a shape, so their reference width is equal and only k differs.
INSTANTIATE_TEST_SUITE_P(Phones, Layout,
                         ::testing::Values(Screen{480, 800, 1.0f, 480}, Screen{540, 960, 1.2f, 450},
                                           Screen{1080, 1920, 2.4f, 450}),
                         Name);

}  // namespace
