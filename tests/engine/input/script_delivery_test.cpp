// The player through real frames: lines reach the UI in the first frame whose unscaled time has
// come, as screen-pixel touches the full-screen touch area hears; gestures move every frame and
// end exactly on their end point; keys and the back press go the same way a player's do.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "input_fixture.h"

namespace {

using engine::Vector2;
using vxtest::HeardTouch;

// 1/64 s frames: sums of them are exact, so "the first frame at or after" is unambiguous.
constexpr float kDt = 1.0f / 64;

class ScriptDelivery : public vxtest::InputTest {};

TEST_F(ScriptDelivery, ATapIsDownAndUpInOneFrameAtTheConvertedPointWithTheFramesTime) {
  engine::Device::SetScreenSize(1080, 1920);
  MakeScreenTouchArea();
  Play("0.5 tap 100 50\n");
  Frames(40, kDt);  // the frame at 0.5 s is the 33rd
  ASSERT_EQ(Phases(), "du");
  const Vector2 want{540 + (100 - 240) * 2.4f, (800 - 50) * 2.4f};
  for (const HeardTouch& h : heard_) {
    EXPECT_FLOAT_EQ(h.position.x, want.x);
    EXPECT_FLOAT_EQ(h.position.y, want.y);
    EXPECT_EQ(h.frame, 33);
    EXPECT_DOUBLE_EQ(h.timestamp, 0.5);
  }
  EXPECT_TRUE(script_.Done());
}

struct DueCase {
  const char* what;
  double lineTime;
  int64_t frame;  // the first frame whose unscaled time >= lineTime, at 1/64 s frames
};
void PrintTo(const DueCase& c, std::ostream* os) { *os << c.what; }

class LineIsDue : public ScriptDelivery, public ::testing::WithParamInterface<DueCase> {};

TEST_P(LineIsDue, InTheFirstFrameWhoseUnscaledTimeHasCome) {
  MakeScreenTouchArea();
  Play(std::to_string(GetParam().lineTime) + " tap 240 400\n");
  Frames(80, kDt);
  ASSERT_EQ(Phases(), "du") << GetParam().what;
  EXPECT_EQ(heard_[0].frame, GetParam().frame) << GetParam().what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, LineIsDue,
                         ::testing::Values(DueCase{"at the start", 0, 1},
                                           DueCase{"exactly on a frame", 0.25, 17},
                                           DueCase{"just after a frame", 0.2501, 18},
                                           DueCase{"just before a frame", 0.2499, 17},
                                           DueCase{"a second in", 1.0, 65}));
// clang-format on

TEST_F(ScriptDelivery, LinesGoOnWhileTheGameIsPaused) {
  MakeScreenTouchArea();
  engine::Time::SetTimeScale(0);
  Play("0.25 tap 240 400\n0.5 key back\n");
  int backs = 0;
  class Back : public engine::ComponentT<Back> {
   public:
    const char* TypeName() const override { return "Back"; }
    bool OnBackKey() override { return ++*n, true; }
    int* n = nullptr;
  };
  engine::CreateObject("Back")->AddComponent<Back>()->n = &backs;
  Frames(40, kDt);
  ASSERT_EQ(Phases(), "du");
  EXPECT_EQ(heard_[0].frame, 17);
  EXPECT_EQ(engine::Time::TimeSinceStart(), 0.0);  // game time stood still all along
  EXPECT_EQ(backs, 1);
}

struct SwipeCase {
  const char* line;
  Vector2 end;  // screen px of a 1080 x 1920 screen (k = 2.4): 150 reference px are 360
};
void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.line; }

class Swipes : public ScriptDelivery, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(Swipes, GoDownAtTheCentreMoveEveryFrameAndLiftOnThe150PxEndAfterATenthOfASecond) {
  engine::Device::SetScreenSize(1080, 1920);
  MakeScreenTouchArea();
  Play(GetParam().line);
  Frames(30, kDt);
  // Down at 1 (t = 0), moves at t = 1/64 ... 6/64, then 7/64 >= 0.1: the last move and the up.
  ASSERT_EQ(Phases(), "dmmmmmmmu");
  const Vector2 start{540, 960};
  const Vector2 end = GetParam().end;
  EXPECT_FLOAT_EQ(heard_[0].position.x, start.x);
  EXPECT_FLOAT_EQ(heard_[0].position.y, start.y);
  EXPECT_EQ(heard_[0].frame, 1);
  for (size_t i = 1; i + 2 < heard_.size(); ++i) {
    const HeardTouch& h = heard_[i];
    EXPECT_EQ(h.frame, static_cast<int64_t>(i + 1)) << "one move every frame";
    const float a = static_cast<float>(i) * kDt / 0.1f;  // linear in time
    EXPECT_NEAR(h.position.x, start.x + (end.x - start.x) * a, 1e-3) << i;
    EXPECT_NEAR(h.position.y, start.y + (end.y - start.y) * a, 1e-3) << i;
  }
  const HeardTouch& last = heard_[heard_.size() - 2];
  const HeardTouch& up = heard_.back();
  EXPECT_FLOAT_EQ(last.position.x, end.x) << "the last move lands exactly on the end";
  EXPECT_FLOAT_EQ(last.position.y, end.y) << "the last move lands exactly on the end";
  EXPECT_EQ(up.position, last.position);
  EXPECT_EQ(up.frame, 8);
  EXPECT_EQ(last.frame, 8);
  EXPECT_GE(up.timestamp, 0.1);
  EXPECT_TRUE(script_.Done());
}

INSTANTIATE_TEST_SUITE_P(Table, Swipes,
                         ::testing::Values(SwipeCase{"0 swipe left", {180, 960}},
                                           SwipeCase{"0 swipe right", {900, 960}},
                                           SwipeCase{"0 swipe up", {540, 1320}},  // screen y grows upwards
                                           SwipeCase{"0 swipe down", {540, 600}}));

TEST_F(ScriptDelivery, ASwipeAt60FramesASecondTakesSixFramesOfMoves) {
  // The game's own frame length: float sums of 1/60 must not add a seventh move.
  MakeScreenTouchArea();
  Play("1 swipe right\n");
  Frames(120);
  EXPECT_EQ(Phases(), "dmmmmmmu");
  EXPECT_EQ(heard_.back().frame - heard_.front().frame, 6);
}

TEST_F(ScriptDelivery, ADragFollowsItsLineOverItsTime) {
  MakeScreenTouchArea();
  Play("0 drag 100 100 300 500 0.25\n");  // 16 frames of 1/64 s
  Frames(40, kDt);
  ASSERT_EQ(Phases(), "d" + std::string(16, 'm') + "u");
  EXPECT_EQ(heard_.front().position, Vector2(100, 700));
  EXPECT_EQ(heard_[8].position, Vector2(200, 500));  // half way in time, half way along
  EXPECT_EQ(heard_.back().position, Vector2(300, 300));
  EXPECT_EQ(heard_.back().frame, 17);
}

TEST_F(ScriptDelivery, DownMoveUpAreSeparateTouchesAndTheUiHoldsInBetween) {
  MakeScreenTouchArea(/*recordHeld=*/true);
  Play("0 down 240 400\n0.03125 move 200 400\n0.0625 up 180 400\n");
  Frames(10, kDt);
  // Frames 1 (down), 3 (move), 5 (up); held once a frame after the frame's touches, until the up.
  ASSERT_EQ(Phases(), "dhhmhhu");
  EXPECT_EQ(heard_[3].position, Vector2(200, 400));
  EXPECT_EQ(heard_[3].frame, 3);
  EXPECT_EQ(heard_[4].position, Vector2(200, 400)) << "held where the finger is now";
  EXPECT_EQ(heard_[6].position, Vector2(180, 400));
  EXPECT_EQ(heard_[6].frame, 5);
  EXPECT_TRUE(script_.Done());
}

TEST_F(ScriptDelivery, LinesDueTogetherArriveInFileOrderInOneFrame) {
  MakeScreenTouchArea();
  Play("0.5 tap 10 10\n0.5 tap 20 20\n0.75 tap 30 30\n");
  Frames(30, kDt);  // from 0.5 only; a script starting late catches up in one frame
  Frames(30, kDt);
  ASSERT_EQ(Phases(), "dududu");
  EXPECT_EQ(heard_[0].position, Vector2(10, 790));
  EXPECT_EQ(heard_[2].position, Vector2(20, 780));
  EXPECT_EQ(heard_[0].frame, heard_[2].frame);
  EXPECT_EQ(heard_[4].frame, 49);
}

TEST_F(ScriptDelivery, ATapDuringASwipeIsASecondFingerTheUiIgnores) {
  MakeScreenTouchArea();
  Play("0 swipe left\n0.03125 tap 10 10\n");
  Frames(30, kDt);
  // The swipe goes on undisturbed: the tap neither lifts it nor reaches the area.
  EXPECT_EQ(Phases(), "dmmmmmmmu");
  EXPECT_EQ(heard_.back().position, Vector2(90, 400));
  EXPECT_TRUE(script_.Done());
}

TEST_F(ScriptDelivery, ATapOnTheFrameASwipeEndsFindsTheFingerFree) {
  MakeScreenTouchArea();
  Play("0 swipe left\n0.109375 tap 10 10\n");  // 7/64: the frame of the swipe's up
  Frames(30, kDt);
  EXPECT_EQ(Phases(), "dmmmmmmmudu");
  EXPECT_EQ(heard_[9].position, Vector2(10, 790));
}

TEST_F(ScriptDelivery, AKeyLineIsPressedForTheOneFrameItIsDue) {
  Play("0.25 key space\n");
  std::vector<int64_t> pressedFrames;
  class Reader : public engine::ComponentT<Reader> {
   public:
    const char* TypeName() const override { return "Reader"; }
    void Update() override {
      if (engine::Input::KeyPressed(engine::Key::Space)) out->push_back(engine::Time::FrameCount());
    }
    std::vector<int64_t>* out = nullptr;
  };
  engine::CreateObject("Reader")->AddComponent<Reader>()->out = &pressedFrames;
  Frames(40, kDt);
  EXPECT_EQ(pressedFrames, (std::vector<int64_t>{17}));
}

TEST_F(ScriptDelivery, KeyBackReachesOnBackKeyOnceAndTwoBacksTakeTwoFrames) {
  std::vector<int64_t> backFrames;
  class Back : public engine::ComponentT<Back> {
   public:
    const char* TypeName() const override { return "Back"; }
    bool OnBackKey() override {
      out->push_back(engine::Time::FrameCount());
      return true;
    }
    std::vector<int64_t>* out = nullptr;
  };
  engine::CreateObject("Back")->AddComponent<Back>()->out = &backFrames;
  Play("0.25 key back\n1 key back\n1 key back\n");
  Frames(80, kDt);
  EXPECT_EQ(backFrames, (std::vector<int64_t>{17, 65, 66}));
}

TEST_F(ScriptDelivery, TouchesFollowTheScreenSizeOfTheFrameThatDeliversThem) {
  MakeScreenTouchArea();
  Play("0 down 240 400\n0.25 up 240 400\n");
  Frames(2, kDt);
  engine::Device::SetScreenSize(1920, 1080);  // the window was resized mid-touch
  Frames(20, kDt);
  ASSERT_EQ(Phases(), "du");
  EXPECT_EQ(heard_[0].position, Vector2(240, 400));
  EXPECT_EQ(heard_[1].position, Vector2(960, 540));
}

}  // namespace
