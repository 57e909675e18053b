// Reference pixels of the script (480 x 800, origin top left, y down) to the screen pixels the UI
// routes (origin lower left, y up), scaled by k = H / 800 and centred horizontally, and back.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/input/input_script.h"

namespace {

struct Conversion {
  const char* what;
  int w, h;
  engine::Vector2 reference, screen;
};
void PrintTo(const Conversion& c, std::ostream* os) { *os << c.what; }

class ReferenceToScreen : public ::testing::TestWithParam<Conversion> {};

TEST_P(ReferenceToScreen, FollowsTheCanvasScaleAndCentring) {
  const Conversion& c = GetParam();
  const engine::Vector2 got = engine::ReferenceToScreen(c.reference, c.w, c.h);
  EXPECT_FLOAT_EQ(got.x, c.screen.x) << c.what;
  EXPECT_FLOAT_EQ(got.y, c.screen.y) << c.what;
}

// The way back, for what the dump reports and what press lines aim at: the same table read from
// right to left.
TEST_P(ReferenceToScreen, IsUndoneByScreenToReference) {
  const Conversion& c = GetParam();
  const engine::Vector2 got = engine::ScreenToReference(c.screen, c.w, c.h);
  EXPECT_NEAR(got.x, c.reference.x, 1e-3) << c.what;
  EXPECT_NEAR(got.y, c.reference.y, 1e-3) << c.what;
}

TEST(ScreenRectToReference, GivesTheTopLeftCornerAndTheSizeInReferencePixels) {
  // A 1080 x 1920 screen, k = 2.4: a box 240 x 120 screen px whose top edge is 480 px below the
  // screen's top, left edge at 540 (the centre).
  const engine::ReferenceRect r = engine::ScreenRectToReference({540, 1320, 780, 1440}, 1080, 1920);
  EXPECT_NEAR(r.x, 240, 1e-3);
  EXPECT_NEAR(r.y, 200, 1e-3);
  EXPECT_NEAR(r.w, 100, 1e-3);
  EXPECT_NEAR(r.h, 50, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReferenceToScreen,
    ::testing::Values(
        // The reference screen itself: only y flips.
        Conversion{"480x800 centre", 480, 800, {240, 400}, {240, 400}},
        Conversion{"480x800 top left", 480, 800, {0, 0}, {0, 800}},
        Conversion{"480x800 bottom right", 480, 800, {480, 800}, {480, 0}},
        Conversion{"480x800 near the top", 480, 800, {100, 50}, {100, 750}},
        // A 9:16 phone, k = 2.4: its canvas is 450 reference px wide, so the reference corners lie
        // 15 px off each side; the centre stays the centre.
        Conversion{"1080x1920 centre", 1080, 1920, {240, 400}, {540, 960}},
        Conversion{"1080x1920 top left", 1080, 1920, {0, 0}, {-36, 1920}},
        Conversion{"1080x1920 the screen's left edge", 1080, 1920, {15, 800}, {0, 0}},
        Conversion{"1080x1920 swipe-left end", 1080, 1920, {90, 400}, {180, 960}},
        Conversion{"1080x1920 bottom right", 1080, 1920, {480, 800}, {1116, 0}},
        // A wide screen, k = 1.35: the 480 px canvas sits in the middle of 1920, x = 960 + (rx - 240)·k.
        Conversion{"1920x1080 centre", 1920, 1080, {240, 400}, {960, 540}},
        Conversion{"1920x1080 left edge of the reference", 1920, 1080, {0, 0}, {636, 1080}},
        Conversion{"1920x1080 right edge of the reference", 1920, 1080, {480, 800}, {1284, 0}},
        Conversion{"1920x1080 past the reference width", 1920, 1080, {1000, 400}, {1986, 540}},
        // A narrow phone, k = 1: the canvas is wider than the screen, so x 0 lies off it.
        Conversion{"360x800 left edge", 360, 800, {0, 400}, {-60, 400}}));

}  // namespace
