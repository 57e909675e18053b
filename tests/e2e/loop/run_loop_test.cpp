// The playable loop through the real binary: scripted touches and keys in (--input), the game
// record out (--dump, --dump-every). A fresh install plays the tutorial, whose track has no
// obstacles, so the lane and gesture cases are exact; a returning player (tutorial done) meets
// obstacles and crashes, for the revive and game-over cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/scenario_run.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The menu is up about 3.6 s after the start; the tap at 5 s, the run about 2.5 s later.
constexpr double kTapToPlay = 5.0;
constexpr double kRunning = 9.0;
// Reference-pixel centres of the dialog buttons the scripts press (content/ui/run_dialogs.cpp).
constexpr int kSaveMeButtonX = 240, kSaveMeButtonY = 520;
// The gift dialog's "OKAY" (y 555-633); the leaderboard's "PLAY" is pressed by name.
constexpr int kOkayAndPlayX = 240, kOkayAndPlayY = 594;

class RunLoop : public vxtest::ScenarioRun {};

using vxtest::At;
using vxtest::Held;

int Lane(const json& dump) { return dump["hero"]["numberLaneNew"].get<int>(); }

TEST_F(RunLoop, TapToPlayStartsARunAfterTheIntro) {
  json d = Play(At(kTapToPlay, "tap 240 400"), kRunning);
  EXPECT_EQ(d["modules"]["statusGame"], "play");
  ASSERT_FALSE(d["hero"].is_null());
  EXPECT_EQ(d["hero"]["statusHero"], "run");
  EXPECT_EQ(Lane(d), 0);
}

TEST_F(RunLoop, SwipesMoveTheHeroBetweenLanes) {
  struct Case {
    const char* name;
    std::string gestures;
    int lane;
  };
  const Case cases[] = {
      {"one left", At(kRunning, "swipe left"), -1},
      {"one right", At(kRunning, "swipe right"), 1},
      {"left then right", At(kRunning, "swipe left") + At(kRunning + 1, "swipe right"), 0},
      // Exactly the threshold (48 reference px at the default sensitivity) is not yet a swipe.
      // The finger rests a moment at the end, as the swipe is read while it is held.
      {"left by the threshold", Held(kRunning, "192 400"), 0},
      {"left by one pixel more", Held(kRunning, "191 400"), -1},
      // Equal legs count as vertical: a jump up and to the right stays in its lane.
      {"diagonal with equal legs", At(kRunning, "drag 240 400 300 340 0.1"), 0},
      // One command per touch: the finger swept left, then on to the right without lifting.
      {"second swipe without lifting",
       At(kRunning, "down 240 400") + At(kRunning + 0.05, "move 140 400") + At(kRunning + 0.1, "move 400 400") +
           At(kRunning + 0.15, "up 400 400"),
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Data());
    json d = Play(At(kTapToPlay, "tap 240 400") + c.gestures, kRunning + 2);
    ASSERT_FALSE(d["hero"].is_null()) << last_.output;
    EXPECT_EQ(Lane(d), c.lane);
  }
}

TEST_F(RunLoop, DiagonalWithEqualLegsJumps) {
  Play(At(kTapToPlay, "tap 240 400") + At(kRunning, "drag 240 400 300 340 0.1"), kRunning + 1, 0.1);
  bool jumped = false;
  for (const auto& [t, d] : periodic_) {
    if (t > kRunning && t < kRunning + 0.6 && !d["hero"].is_null() && d["hero"]["statusHero"] == "jump") jumped = true;
  }
  EXPECT_TRUE(jumped);
}

// A roll throws the hero down hard; the track's ground must hold him at any speed.
TEST_F(RunLoop, ARollKeepsTheHeroOnTheTrack) {
  json d =
      Play(At(kTapToPlay, "tap 240 400") + At(kRunning, "swipe down") + At(kRunning + 1, "swipe down"), kRunning + 3);
  ASSERT_FALSE(d["hero"].is_null());
  EXPECT_EQ(d["modules"]["statusGame"], "play");
  EXPECT_NEAR(d["hero"]["position"][1].get<double>(), 0.0, 0.05);
}

// A returning player (the tutorial lends the board only at its own step) with the five boards
// of a first install: a double tap rides one.
TEST_F(RunLoop, TwoQuickTapsRideABoardAndSlowOnesDoNot) {
  struct Case {
    double gap;
    bool board;
  };
  for (const Case c : {Case{0.2, true}, Case{0.3, false}}) {
    SCOPED_TRACE(c.gap);
    fs::remove_all(Data());
    ReturningPlayer();
    // Early in the run, before the first obstacle.
    const double t = 6.6;
    json d = Play(At(kTapToPlay, "tap 240 400") + At(t, "tap 240 400") + At(t + c.gap, "tap 244 404"), t + 0.6);
    EXPECT_EQ(d["modules"]["useSkis"], c.board) << last_.output;
    EXPECT_EQ(d["modules"]["totalSkis"], c.board ? 4 : 5);
  }
}

TEST_F(RunLoop, BackKeyPausesARunAndTheCountDownResumesIt) {
  Play(At(kTapToPlay, "tap 240 400") + At(kRunning, "key back") + At(kRunning + 2, "key back"), kRunning + 6, 0.5);
  auto scaleAt = [this](double t) { return periodic_.at(t)["engine"]["timeScale"].get<double>(); };
  EXPECT_EQ(scaleAt(kRunning - 0.5), 1);
  EXPECT_EQ(scaleAt(kRunning + 1), 0) << "paused by the back key";
  EXPECT_EQ(scaleAt(kRunning + 3), 0) << "still stopped while the count-down shows 3, 2, 1";
  EXPECT_EQ(scaleAt(kRunning + 5.5), 1) << "running again after the count-down";
  EXPECT_EQ(periodic_.at(kRunning + 5.5)["modules"]["statusGame"], "play");
}

// The first time a run ends at the revive offer the player gets 5000 coins and board "002".
TEST_F(RunLoop, FirstCrashWithoutKeysEndsWithTheBonus) {
  ReturningPlayer({{"SaveKey", "0"}});
  json d = Play(At(kTapToPlay, "tap 240 400"), 80, 1);
  bool crashed = false;
  for (const auto& [t, dump] : periodic_) {
    if (dump["modules"]["statusGame"] == "over") crashed = true;
  }
  ASSERT_TRUE(crashed) << "the run in the middle lane should meet an obstacle within a minute";
  const json& m = d["modules"];
  EXPECT_EQ(m["bonusFirst"], 1);
  EXPECT_GE(m["totalCoin"].get<int>(), 5000);
  const auto& boards = m["listSkisUnlock"];
  EXPECT_NE(std::find(boards.begin(), boards.end(), "002"), boards.end());
}

// Revives bought in one run cost 1 key, then 2.
TEST_F(RunLoop, RevivesCostOneThenTwoKeys) {
  ReturningPlayer({{"SaveKey", "5"}});
  std::string script = At(kTapToPlay, "tap 240 400");
  // The save-me button is pressed every half second: during the run those taps land on the
  // touch area, too far apart to be a double tap.
  for (double t = kRunning + 1; t < 118; t += 0.5) {
    script += At(t, "tap " + std::to_string(kSaveMeButtonX) + " " + std::to_string(kSaveMeButtonY));
  }
  Play(script, 120, 0.5);
  std::vector<int> keys;
  for (const auto& [t, dump] : periodic_) {
    const int k = dump["modules"]["totalKey"].get<int>();
    if (keys.empty() || keys.back() != k) keys.push_back(k);
  }
  ASSERT_GE(keys.size(), 3u) << "two crashes were expected in two minutes";
  EXPECT_EQ(keys[0], 5);
  EXPECT_EQ(keys[1], 4);
  EXPECT_EQ(keys[2], 2);
}

// The whole loop: run, crash, the offer runs out, the gift, the results, play again.
TEST_F(RunLoop, ACrashedRunEndsOnTheResultsAndPlayAgainStartsTheNextRun) {
  ReturningPlayer({{"SaveKey", "0"}});
  std::string script = At(kTapToPlay, "tap 240 400");
  for (double t = kRunning + 1; t < 88; t += 0.5) {
    script += At(t, "tap " + std::to_string(kOkayAndPlayX) + " " + std::to_string(kOkayAndPlayY));
    script += At(t + 0.25, "press ButtonPlayAgain");  // the leaderboard's play, at the bottom
  }
  json d = Play(script, 90, 0.5);
  std::vector<std::string> states;
  std::string story;  // what the run went through, for a failure message
  for (const auto& [t, dump] : periodic_) {
    const std::string s = dump["modules"]["statusGame"];
    if (states.empty() || states.back() != s) {
      states.push_back(s);
      story += std::to_string(t) + " " + s + " score " + dump["modules"]["scorePlayer"].dump() + "; ";
    }
  }
  SCOPED_TRACE(story);
  // menu, start, play, over (offer, gift, results), then the next run's start and play.
  const auto over = std::find(states.begin(), states.end(), "over");
  ASSERT_NE(over, states.end()) << "no crash in the run";
  EXPECT_NE(std::find(over, states.end(), "play"), states.end()) << "play again did not start a run";
  EXPECT_GE(std::count(states.begin(), states.end(), "over"), 2) << "the second run ends as the first did";
  EXPECT_EQ(d["modules"]["bonusFirst"], 1);
  EXPECT_GE(d["modules"]["totalCoin"].get<int>(), 5000);
}

}  // namespace
