// The one fixture for tests that run the engine in-process, and the frame stepping they share.
//
//   class PanelTest : public vxtest::EngineTest {
//     void SetUp() override {
//       EngineTest::SetUp();          // a fresh process first (ResetProcess)
//       engine::Physics::Install();   // then what this fixture adds
//     }
//   };
//   Frames(3);                        // three frames of 1/60 s through engine::Frame::Run
//   Seconds(0.5);                     // 30 of them: the fewest frames that make half a second
//   Steps(5);                         // five frames of one fixed step each: one FixedUpdate a frame
//   int n = FramesUntil([&] { return door->Open(); });  // frames it took, -1 after 600
//
// SetUp and TearDown both call ResetProcess(), so a test neither sees what the last one left nor
// leaves anything behind. A fixture that adds set-up calls EngineTest::SetUp() first; one that
// must release something before the world goes (a GL context, which the meshes' GPU names need)
// calls EngineTest::TearDown() before releasing it. Tests that are not fixtures use the free
// functions of the same names in vxtest.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/frame.h"
#include "engine/core/time.h"
#include "support/reset_process.h"

namespace vxtest {

// The game's frame on a phone.
inline constexpr float kFrame = 1.0f / 60.0f;

// `n` whole frames of `dt` unscaled seconds each.
inline void Frames(int n, float dt = kFrame) {
  for (int i = 0; i < n; ++i) engine::Frame::Run(dt);
}

// The fewest frames of `dt` that add up to `s` seconds. `dt` is a float (1/60 is a hair over a
// sixtieth), so a sum short of `s` by a thousandth of a frame counts as there: one second is 60
// frames, not 61.
inline void Seconds(double s, float dt = kFrame) { Frames(static_cast<int>(std::ceil(s / dt - 1e-3)), dt); }

// `n` frames of exactly one fixed step each, so each runs one FixedUpdate and one physics step.
inline void Steps(int n) { Frames(n, engine::Time::FixedDeltaTime()); }

// Frames of 1/60 s until `done()` holds after one, at most `limit`: the frames it took, or -1.
template <class Done>
int FramesUntil(Done done, int limit = 600) {
  for (int i = 1; i <= limit; ++i) {
    Frames(1);
    if (done()) return i;
  }
  return -1;
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProcess(); }
  void TearDown() override { ResetProcess(); }

  static void Frames(int n, float dt = kFrame) { vxtest::Frames(n, dt); }
  static void Seconds(double s, float dt = kFrame) { vxtest::Seconds(s, dt); }
  static void Steps(int n) { vxtest::Steps(n); }
  template <class Done>
  static int FramesUntil(Done done, int limit = 600) {
    return vxtest::FramesUntil(done, limit);
  }
};

}  // namespace vxtest
