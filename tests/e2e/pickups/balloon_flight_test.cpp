// A balloon flight through the real binary: the bot plays a fresh install headless, and with
// seed 3 it meets a balloon some seventy seconds in and runs into it. Read back through the
// periodic dumps: the climb to the balloon's height, the track switched to another normal scene
// while the hero is up there, the fall, and the hero running on the new scene afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/scenario_run.h"

namespace {

using nlohmann::json;

// If the track's pieces, the bot or the order of the random draws change, the seed and times
// need finding again: run with --autoplay --seed 1..10 --dump-every 0.5 and look for
// "statusGame": "flyScene".
constexpr int kSeed = 3;
constexpr double kEnd = 95.0;
constexpr double kEvery = 0.5;

class BalloonFlight : public vxtest::ScenarioRun {};

TEST_F(BalloonFlight, TheHeroFloatsUpTheTrackChangesSceneAndTheHeroLandsAndRunsOn) {
  Play("", kEnd, kEvery, "--autoplay --seed " + std::to_string(kSeed));
  double taken = -1, top = -1, landed = -1;
  int sceneBefore = -1, sceneAtTop = -1;
  float highest = 0, balloonHeight = 0, timeFlying = 0;
  for (const auto& [t, d] : periodic_) {
    const std::string status = d["modules"]["statusGame"];
    if (d["hero"].is_null() || d["track"].is_null()) continue;
    const float y = d["hero"]["position"][1].get<float>();
    if (taken < 0 && status == "flyScene") {
      taken = t;
    } else if (taken < 0) {
      sceneBefore = d["track"]["scene"].get<int>();
    }
    if (taken >= 0 && status == "flyScene") highest = std::max(highest, y);
    if (top < 0 && d["hero"]["isFlying"].get<bool>()) {
      top = t;
      sceneAtTop = d["track"]["scene"].get<int>();
      balloonHeight = d["hero"]["balloonHeight"].get<float>();
      timeFlying = d["hero"]["timeFlying"].get<float>();
      EXPECT_FALSE(d["track"]["bonus"].get<bool>()) << "a balloon lands on a normal scene";
    }
    if (taken >= 0 && landed < 0 && status == "play") landed = t;
  }
  ASSERT_GE(taken, 0) << "the bot no longer takes a balloon with seed " << kSeed << "\n" << last_.output;
  ASSERT_GE(top, 0) << "the balloon never reached its height";
  EXPECT_FLOAT_EQ(highest, balloonHeight);
  EXPECT_NE(sceneAtTop, sceneBefore) << "the track did not change under the hero";
  ASSERT_GE(landed, 0) << "the hero never landed";
  // Climb, hang and fall take some seconds, and the hero then runs on the new scene.
  EXPECT_GT(landed - taken, timeFlying);
  const json& after = periodic_.at(landed + 1.0);
  EXPECT_EQ(after["modules"]["statusGame"], "play");
  EXPECT_NEAR(after["hero"]["position"][1].get<float>(), 0.0f, 0.5f) << "the hero is not on the ground";
  EXPECT_FALSE(after["hero"]["mesFlyBalloon"].get<bool>());
  EXPECT_EQ(after["track"]["scene"].get<int>(), sceneAtTop);
  EXPECT_EQ(after["track"]["runFront"].get<int>(), 1);
}

}  // namespace
