// The real binary from a fresh data folder to the menu: the loading screen builds the pool and
// hands over to the main scene, which lays the menu track from the start of the first scene.
#include <gtest/gtest.h>

#include <string>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

TEST(StartUp, AFirstStartLoadsThePoolAndLaysTheMenuTrack) {
  vxtest::TempDir dir{"vx-startup"};
  const vxtest::GameRun r =
      vxtest::RunGame("--headless --seconds 6 --log-level debug --lang en --data-dir " + dir.str());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("loading done; opening MainGame"), std::string::npos) << r.output;
  // Four pieces from the start of scene 0; the fourth may be a variant.
  EXPECT_NE(r.output.find("menu track laid: scene 0, pieces A00;A01;A02;A03"), std::string::npos) << r.output;
}

}  // namespace
