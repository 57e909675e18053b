// The engine's clocks as the game reads them: this frame's game and unscaled dt, game and
// unscaled time since start (as of the frame's beginning), the fixed step, the time scale, the
// smoothed frame time and the frame count. The frame loop (engine/core/frame.h) advances them.
// Time scale 0 stops game time; unscaled time runs on.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static double TimeSinceStart();          // game seconds ("Time()")
  static double UnscaledTimeSinceStart();  // unscaled seconds
  static float FixedDeltaTime();           // 0.02
  static float TimeScale();
  // True when this frame runs at time scale 0 (steps, timed calls and clips stand still).
  static bool GameTimeStopped();
  // s >= 0 (negative asserts); takes effect at the next frame's beginning.
  static void SetTimeScale(float scale);
  static float SmoothDeltaTime();
  static int64_t FrameCount();

  // Steps in `seconds`: CeilToInt(seconds / FixedDeltaTime()).
  static int StepsIn(float seconds);

  // Frame loop and tests only.
  static void BeginFrame(float unscaledDt);
  static void SetFixedDeltaTime(float step);
  static void Reset();
};

}  // namespace engine
