// The touch rules without a page: a swipe's command from its start, its current point, the
// thresholds and the screen scale; a double tap from the last tap and its window; the screen
// scale from the screen and reference sizes. Each row names the fault it guards against.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/core/touch_rules.h"

namespace {

using engine::Vector2;

const char* Name(TouchCommand c) {
  switch (c) {
    case TouchCommand::none: return "none";
    case TouchCommand::left: return "left";
    case TouchCommand::right: return "right";
    case TouchCommand::up: return "up";
    case TouchCommand::down: return "down";
    case TouchCommand::board: return "board";
  }
  return "?";
}

// ---- Swipes -----------------------------------------------------------------------------------

struct SwipeCase {
  const char* fault;  // what a wrong rule would do, as the row's name
  Vector2 start, now;
  SwipeRule rule;
  TouchCommand expected;
};
void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.fault; }

// The default sensitivity's thresholds (48 reference px) on the reference screen.
constexpr SwipeRule kReference{48, 48, 1, 1};
// A 1080 × 1920 phone: 2.25 screen px per reference px across, 2.4 up.
constexpr SwipeRule kPhone{48, 48, 2.25f, 2.4f};

const SwipeCase kSwipes[] = {
    // The threshold itself is not yet a swipe, in every direction; one pixel beyond it is.
    {"LeftBelowThresholdIsIgnored", {240, 400}, {193, 400}, kReference, TouchCommand::none},
    {"LeftAtThresholdIsIgnored", {240, 400}, {192, 400}, kReference, TouchCommand::none},
    {"LeftAboveThresholdMovesLeft", {240, 400}, {191, 400}, kReference, TouchCommand::left},
    {"RightBelowThresholdIsIgnored", {240, 400}, {287, 400}, kReference, TouchCommand::none},
    {"RightAtThresholdIsIgnored", {240, 400}, {288, 400}, kReference, TouchCommand::none},
    {"RightAboveThresholdMovesRight", {240, 400}, {289, 400}, kReference, TouchCommand::right},
    {"UpBelowThresholdIsIgnored", {240, 400}, {240, 447}, kReference, TouchCommand::none},
    {"UpAtThresholdIsIgnored", {240, 400}, {240, 448}, kReference, TouchCommand::none},
    {"UpAboveThresholdJumps", {240, 400}, {240, 449}, kReference, TouchCommand::up},
    {"DownBelowThresholdIsIgnored", {240, 400}, {240, 353}, kReference, TouchCommand::none},
    {"DownAtThresholdIsIgnored", {240, 400}, {240, 352}, kReference, TouchCommand::none},
    {"DownAboveThresholdRolls", {240, 400}, {240, 351}, kReference, TouchCommand::down},
    {"AFingerThatDidNotMoveIsNoSwipe", {240, 400}, {240, 400}, kReference, TouchCommand::none},
    // Equal legs go to the vertical rule, in all four corners, and so does its threshold.
    {"TieUpRightIsAJumpNotALaneChange", {0, 0}, {60, 60}, kReference, TouchCommand::up},
    {"TieUpLeftIsAJumpNotALaneChange", {0, 0}, {-60, 60}, kReference, TouchCommand::up},
    {"TieDownRightIsARollNotALaneChange", {0, 0}, {60, -60}, kReference, TouchCommand::down},
    {"TieDownLeftIsARollNotALaneChange", {0, 0}, {-60, -60}, kReference, TouchCommand::down},
    {"TieAtTheVerticalThresholdIsIgnored", {0, 0}, {48, 48}, kReference, TouchCommand::none},
    {"TieJudgedByTheVerticalThresholdNotTheAcross", {0, 0}, {50, 50}, SwipeRule{60, 40, 1, 1}, TouchCommand::up},
    // Just off the diagonal the longer leg wins.
    {"AcrossLongerByAPixelChangesLane", {0, 0}, {61, 60}, kReference, TouchCommand::right},
    {"UpLongerByAPixelJumps", {0, 0}, {60, 61}, kReference, TouchCommand::up},
    // The longer leg must pass its own threshold: the other axis's does not count.
    {"AcrossJudgedByTheAcrossThreshold", {0, 0}, {55, 0}, SwipeRule{60, 40, 1, 1}, TouchCommand::none},
    {"UpJudgedByTheUpThreshold", {0, 0}, {0, 45}, SwipeRule{40, 50, 1, 1}, TouchCommand::none},
    // Thresholds are reference px, scaled to the screen: 108 screen px across, 115.2 up.
    {"PhoneAcrossAtScaledThresholdIsIgnored", {0, 0}, {108, 0}, kPhone, TouchCommand::none},
    {"PhoneAcrossAboveScaledThresholdChangesLane", {0, 0}, {-109, 0}, kPhone, TouchCommand::left},
    {"PhoneReferenceThresholdIsTooShort", {0, 0}, {60, 0}, kPhone, TouchCommand::none},
    {"PhoneUpUsesTheUpScaleNotTheAcross", {0, 0}, {0, 115}, kPhone, TouchCommand::none},
    {"PhoneUpAboveScaledThresholdJumps", {0, 0}, {0, 116}, kPhone, TouchCommand::up},
    {"SmallScreenScalesTheThresholdDown", {0, 0}, {25, 0}, SwipeRule{48, 48, 0.5f, 0.5f}, TouchCommand::right},
};

class Swipe : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(Swipe, GivesTheCommandOfTheLongerLegPastItsThreshold) {
  const SwipeCase& c = GetParam();
  EXPECT_STREQ(Name(SwipeCommand(c.start, c.now, c.rule)), Name(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, Swipe, ::testing::ValuesIn(kSwipes),
                         [](const auto& row) { return std::string(row.param.fault); });

// ---- Double tap -------------------------------------------------------------------------------

struct TapCase {
  const char* fault;
  LastTap last;
  Vector2 tap;
  float scaleX;
  TouchCommand expected;
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.fault; }

const TapCase kTaps[] = {
    {"CloseTapInTheWindowRidesTheBoard", {{200, 300}, true}, {208, 300}, 1, TouchCommand::board},
    {"ExactlyTheDistanceStillCounts", {{200, 300}, true}, {210, 300}, 1, TouchCommand::board},
    {"JustBeyondTheDistanceIsATapAgain", {{200, 300}, true}, {210.5f, 300}, 1, TouchCommand::none},
    {"DistanceIsAStraightLineNotPerAxis", {{200, 300}, true}, {208, 308}, 1, TouchCommand::none},
    {"StraightLineOfExactlyTheDistanceCounts", {{200, 300}, true}, {206, 308}, 1, TouchCommand::board},
    {"SameSpotTwiceRidesTheBoard", {{200, 300}, true}, {200, 300}, 1, TouchCommand::board},
    // Outside the time: the window ran out (or a double tap used the last tap).
    {"CloseTapAfterTheWindowIsATapAgain", {{200, 300}, false}, {200, 300}, 1, TouchCommand::none},
    {"NoTapYetIsNoDoubleTap", LastTap{}, {0, 0}, 1, TouchCommand::none},
    // The distance is reference px, scaled across: 22.5 screen px on a 1080-wide screen.
    {"WideScreenScalesTheDistanceUp", {{200, 300}, true}, {222, 300}, 2.25f, TouchCommand::board},
    {"WideScreenBeyondTheScaledDistance", {{200, 300}, true}, {223, 300}, 2.25f, TouchCommand::none},
    {"SmallScreenScalesTheDistanceDown", {{200, 300}, true}, {208, 300}, 0.5f, TouchCommand::none},
};

class DoubleTap : public ::testing::TestWithParam<TapCase> {};

TEST_P(DoubleTap, RidesTheBoardOnlyCloseToAnOpenTap) {
  const TapCase& c = GetParam();
  EXPECT_STREQ(Name(TapCommand(c.last, c.tap, c.scaleX)), Name(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, DoubleTap, ::testing::ValuesIn(kTaps),
                         [](const auto& row) { return std::string(row.param.fault); });

// ---- Screen scale -----------------------------------------------------------------------------

TEST(ReferenceScale, ScreenPixelsPerReferencePixelWithTheFallbackForAnUnsetSize) {
  struct Case {
    const char* fault;
    int screen;
    float reference, fallback, expected;
  };
  const Case cases[] = {
      {"the reference screen is one to one", 480, 480, 480, 1.0f},
      {"a wide phone scales up", 1080, 480, 480, 2.25f},
      {"a tall phone scales up", 1920, 800, 800, 2.4f},
      {"the scene's reference size wins over the fallback", 1080, 540, 480, 2.0f},
      {"an unset reference size uses the fallback", 1080, 0, 480, 2.25f},
      {"a negative reference size uses the fallback", 1920, -1, 800, 2.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    EXPECT_FLOAT_EQ(ReferenceScale(c.screen, c.reference, c.fallback), c.expected);
  }
}

}  // namespace
