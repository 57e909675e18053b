// The bonus road through the real binary: the bot plays a fresh install headless, and with seed 6
// it takes the way onto a bonus road some thirty seconds in, runs the road to its reward box and
// drops back onto the scene it left. Read back through the periodic dumps.
#include <gtest/gtest.h>

#include <string>

#include "support/scenario_run.h"

namespace {

using nlohmann::json;

// If the track's pieces, the bot or the order of the random draws change, the seed needs finding
// again: run with --autoplay --seed 1..10 --dump-every 0.5 and look for "useBonus": true followed
// by a gain of 15 keys, 15 boards, 10 head starts or 7 boosters.
constexpr int kSeed = 6;
constexpr double kEnd = 50.0;
constexpr double kEvery = 0.25;

int Prize(const json& before, const json& after) {
  const char* counts[] = {"totalKey", "totalSkis", "totalHeadStart", "totalScoreBooster"};
  for (const char* c : counts) {
    const int gained = after["modules"][c].get<int>() - before["modules"][c].get<int>();
    if (gained != 0) return gained;
  }
  return 0;
}

class BonusRoadRun : public vxtest::ScenarioRun {};

TEST_F(BonusRoadRun, TheBotFliesInRunsToTheRewardBoxAndLandsBackOnItsScene) {
  Play("", kEnd, kEvery, "--autoplay --seed " + std::to_string(kSeed));
  int sceneLeft = -1;
  const json* beforeRoad = nullptr;
  double flownBack = -1, runForward = -1, boxTaken = -1, back = -1, landed = -1;
  for (const auto& [t, d] : periodic_) {
    if (d["hero"].is_null() || d["track"].is_null()) continue;
    const json& track = d["track"];
    const std::string status = d["modules"]["statusGame"];
    if (!track["bonus"].get<bool>() && flownBack < 0) {
      sceneLeft = track["scene"].get<int>();
      beforeRoad = &d;
    }
    if (track["bonus"].get<bool>() && track["runFront"].get<int>() == -1 && flownBack < 0) flownBack = t;
    if (track["bonus"].get<bool>() && track["runFront"].get<int>() == 1 && status == "play" && runForward < 0) {
      runForward = t;
    }
    if (runForward >= 0 && boxTaken < 0 && status == "bonusEffect") {
      boxTaken = t;
      EXPECT_EQ(d["hero"]["mesAniRunNow"], "idleMenu") << "the road ended another way at " << t;
    }
    if (boxTaken >= 0 && back < 0 && !track["bonus"].get<bool>()) {
      back = t;
      EXPECT_EQ(track["scene"].get<int>(), sceneLeft) << "not the scene the road was entered from";
      EXPECT_FALSE(d["modules"]["useBonus"].get<bool>());
    }
    if (back >= 0 && landed < 0 && d["hero"]["position"][1].get<float>() < 1.0f) landed = t;
  }
  ASSERT_GE(flownBack, 0) << "the bot no longer takes a bonus road with seed " << kSeed << "\n" << last_.output;
  ASSERT_GE(runForward, flownBack) << "the road was never run forwards";
  ASSERT_GE(boxTaken, runForward) << "the road never reached its reward box";
  ASSERT_GE(back, boxTaken);
  ASSERT_GE(landed, back) << "the hero never came down on the track";
  ASSERT_NE(beforeRoad, nullptr);
  const int prize = Prize(*beforeRoad, periodic_.at(back));
  EXPECT_TRUE(prize == 15 || prize == 10 || prize == 7) << "the box paid " << prize;
  // The run goes on (the bot takes a trampoline soon after, so the hero is not always on the
  // ground): at the end still playing, forwards, on a normal scene.
  const json& after = periodic_.rbegin()->second;
  EXPECT_EQ(after["modules"]["statusGame"], "play");
  EXPECT_EQ(after["track"]["runFront"].get<int>(), 1);
  EXPECT_FALSE(after["track"]["bonus"].get<bool>());
}

}  // namespace
