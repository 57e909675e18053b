// Headless main loop.
#include "engine/platform/headless/headless_loop.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <thread>

#include "engine/core/frame.h"
#include "engine/core/time.h"

namespace engine {
namespace {
// Steps the game at a fixed time step until a frame limit, a time limit, a quit request or a
// signal ends the run. The signal handler does no more than set this flag, and the loop looks at
// it between frames, so a frame in progress is finished. The handlers found at the start are put
// back at the end.
volatile std::sig_atomic_t gInterrupted = 0;
extern "C" void OnInterrupt(int) { gInterrupted = 1; }
}  // namespace

int64_t SecondsToFrames(double seconds) {
  // Rounds up: 0.01 s is 0.6 of a frame and gives 1. The subtraction stops a quotient a hair above
  // a whole number from adding a frame.
  return static_cast<int64_t>(std::ceil(seconds / static_cast<double>(kHeadlessFrameSeconds) - 1e-6));
}

int64_t RunHeadless(const HeadlessLimits& limits) {
  gInterrupted = 0;
  auto previousInt = std::signal(SIGINT, OnInterrupt);
  auto previousTerm = std::signal(SIGTERM, OnInterrupt);
  int64_t frames = 0;
  auto next = std::chrono::steady_clock::now();
  const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(kHeadlessFrameSeconds));
  for (;;) {
    if (limits.frames >= 0 && frames >= limits.frames) break;
    // Counted in frames, not summed floats, so "--seconds 3" is exactly 180 frames every time.
    if (limits.seconds >= 0 && frames >= SecondsToFrames(limits.seconds)) break;
    if (gInterrupted || Frame::QuitRequested()) break;
    Frame::Run(kHeadlessFrameSeconds);
    ++frames;
    if (limits.paceToRealTime) {
      // Deadlines advance by whole periods, so oversleeping in one frame does not accumulate.
      next += period;
      std::this_thread::sleep_until(next);
    }
  }
  std::signal(SIGINT, previousInt);
  std::signal(SIGTERM, previousTerm);
  return frames;
}

}  // namespace engine
