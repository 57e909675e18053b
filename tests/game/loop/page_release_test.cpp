// The main page's swipe at the finger's release: a flick that passes the threshold and lifts
// before a held frame saw it still gives its command, with the held rule's threshold and scale,
// and never a second command for a touch that already swiped or was ended by a pause.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/time.h"
#include "engine/device/device.h"
#include "game/runner/hero_controller.h"
#include "page_fixture.h"

namespace pagetest {
namespace {

using PageRelease = PageInRun;

struct ReleaseCase {
  const char* fault;
  int width, height;
  float heldX, heldY;  // where the held frame last saw the finger (screen px from the start)
  float upX, upY;      // where it lifted
  int lane;            // the lane the hero heads for
  bool jumped, rolled;
};
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.fault; }

class ReleaseTable : public PageRelease, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseTable, TheReleasePointGetsTheHeldRule) {
  const ReleaseCase c = GetParam();
  engine::Device::SetScreenSize(c.width, c.height);
  HeroController& h = *Hero();
  Down(0, 0);
  Held(c.heldX, c.heldY);
  Up(c.upX, c.upY);
  EXPECT_EQ(h.numberLaneNew, c.lane);
  EXPECT_EQ(h.statusHero == StatusHero::jump, c.jumped);
  EXPECT_EQ(h.isDown, c.rolled);
  EXPECT_EQ(page->oldSwipe, "") << "the release ends the touch";
  EXPECT_FALSE(page->firstSwipe);
}

// Sensitivity 60: thresholds of 48 reference px; 108 screen px across a 1080-wide screen.
INSTANTIATE_TEST_SUITE_P(
    Flicks, ReleaseTable,
    ::testing::Values(
        ReleaseCase{"FlickLeftLiftedPastTheThreshold", 480, 800, 0, 0, -60, 0, -1, false, false},
        ReleaseCase{"FlickRightLiftedPastTheThreshold", 480, 800, 20, 0, 60, 0, 1, false, false},
        ReleaseCase{"FlickUpLiftedPastTheThreshold", 480, 800, 0, 10, 0, 60, 0, true, false},
        ReleaseCase{"FlickDownLiftedPastTheThreshold", 480, 800, 0, 0, 0, -60, 0, false, true},
        ReleaseCase{"LiftedAtExactlyTheThreshold", 480, 800, 0, 0, -48, 0, 0, false, false},
        ReleaseCase{"LiftedOnePixelPastTheThreshold", 480, 800, 0, 0, -49, 0, -1, false, false},
        ReleaseCase{"LiftedWithEqualLegsJumps", 480, 800, 0, 0, 60, 60, 0, true, false},
        ReleaseCase{"WideScreenReleaseShortOfTheScaledThreshold", 1080, 1920, 0, 0, 100, 0, 0, false, false},
        ReleaseCase{"WideScreenReleasePastTheScaledThreshold", 1080, 1920, 0, 0, 109, 0, 1, false, false}),
    [](const auto& row) { return std::string(row.param.fault); });

TEST_F(PageRelease, ATouchThatSwipedWhileHeldGivesNoSecondCommandAtTheRelease) {
  HeroController& h = *Hero();
  Down(0, 0);
  Held(60, 0);
  ASSERT_EQ(h.numberLaneNew, 1);
  Up(0, 200);  // lifted far up: the touch has had its command
  EXPECT_EQ(h.numberLaneNew, 1);
  EXPECT_NE(h.statusHero, StatusHero::jump);
  EXPECT_EQ(h.addMoreMove, 0) << "not even buffered";
}

TEST_F(PageRelease, AFingerHeldThroughAPauseDoesNotSwipeWhenItLifts) {
  Down(0, 0);
  engine::Time::SetTimeScale(0);
  Frames(1);
  engine::Time::SetTimeScale(1);
  Frames(1);
  Up(-60, 0);
  EXPECT_EQ(Hero()->numberLaneNew, 0);
}

TEST_F(PageRelease, ATapIsNoSwipe) {
  Down(200, 300);
  Up(200, 300);
  EXPECT_EQ(Hero()->numberLaneNew, 0);
  EXPECT_NE(Hero()->statusHero, StatusHero::jump);
  EXPECT_FALSE(Hero()->isDown);
}

}  // namespace
}  // namespace pagetest
