// Quick flicks through the real binary: a finger that passes the swipe threshold and lifts in
// the same frame, before any held frame saw it past, still changes lane; one that lifts at
// exactly the threshold (48 reference px at the default sensitivity) does not. A fresh install
// plays the tutorial, whose track has no obstacles, so the lane is exact.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/scenario_run.h"

namespace {

// The menu is up about 3.6 s after the start; the tap at 5 s, the run about 2.5 s later.
constexpr double kTapToPlay = 5.0;
constexpr double kRunning = 9.0;

using vxtest::At;

class Flick : public vxtest::ScenarioRun {};

TEST_F(Flick, LiftedInTheFramePastTheThresholdChangesLaneAndExactlyTheThresholdDoesNot) {
  struct Case {
    const char* name;
    std::string gesture;
    int lane;
  };
  const Case cases[] = {
      // Down in one frame; in the next the finger is 60 px away and lifts.
      {"a 60 px flick left", At(kRunning, "drag 240 400 180 400 0.01"), -1},
      {"a 60 px flick right", At(kRunning, "drag 240 400 300 400 0.01"), 1},
      // Held short of the threshold, then lifted 60 px from where it went down.
      {"held 20 px, lifted at 60 px",
       At(kRunning, "down 240 400") + At(kRunning + 0.05, "move 220 400") + At(kRunning + 0.1, "up 180 400"), -1},
      {"a flick of exactly the threshold", At(kRunning, "drag 240 400 192 400 0.01"), 0},
      {"lifted at exactly the threshold", At(kRunning, "down 240 400") + At(kRunning + 0.05, "up 192 400"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(Data());
    const nlohmann::json d = Play(At(kTapToPlay, "tap 240 400") + c.gesture, kRunning + 2);
    ASSERT_FALSE(d["hero"].is_null()) << last_.output;
    EXPECT_EQ(d["modules"]["statusGame"], "play");
    EXPECT_EQ(d["hero"]["numberLaneNew"].get<int>(), c.lane);
  }
}

}  // namespace
