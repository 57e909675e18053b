// The headless backend: no window, no GL, no audio device. Frames run at a fixed 1/60 s of
// simulated time as fast as the machine allows, so a run is the same for the same seed and input.
// When no limit is given (a player started the game without a renderer) frames are paced to real
// time instead, so the game does not spin a core flat out.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

struct HeadlessLimits {
  int64_t frames = -1;  // stop after this many frames (-1: no limit)
  double seconds = -1;  // stop once this much unscaled time has passed (-1: no limit)
  bool paceToRealTime = false;
};

inline constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

// Frames whose beginning lies before `seconds` of simulated time.
int64_t SecondsToFrames(double seconds);

// Runs frames until a limit, a quit request or an interrupt (Ctrl+C). Returns the frames run.
int64_t RunHeadless(const HeadlessLimits& limits);

}  // namespace engine
