// The frame: one function runs every phase in order, each one timed.
//   1 begin (clocks)  2 input and services  3 fixed steps  4 Update  5 timed calls
//   6 routines  7 animation  8 LateUpdate  9 destroy queue, scene switch  10 audio  11 render
// Modules that come with their own subsystems (input, physics, animation, audio, drawing)
// install hooks; the core phases are always there. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace engine {

enum class Phase : int {
  Begin = 0, Input, FixedSteps, Update, TimedCalls, Routines, Animation, LateUpdate, Destroy, Audio, Render,
};
inline constexpr int kPhaseCount = 11;
const char* PhaseName(Phase phase);

struct FrameHooks {
  std::function<void()> input;        // 2: platform events, scripted input, touches to the UI
  std::function<void()> services;     // 2: relay, service events, web poll
  std::function<bool()> backKey;      // 2: routes one back press; default: World::DeliverBackKey
  std::function<void()> uiBodies;     // 3: each step, after FixedUpdate
  std::function<void()> physicsStep;  // 3: each step
  std::function<void()> dispatch;     // 3: contact and trigger events after each step
  std::function<void()> animation;    // 7
  std::function<void()> audio;        // 10
  std::function<void()> render;       // 11
  std::function<void()> capture;      // 11: screenshots and periodic dumps, after drawing
};

class Frame {
 public:
  static FrameHooks& Hooks();
  // Runs one frame with this much unscaled time since the last.
  static void Run(float unscaledDt);

  static void QueueBackPress();
  static void QueueApplicationResume();
  static void RequestQuit();
  static bool QuitRequested();

  // Seconds each phase took in the last frame, and in total since the start.
  static const std::array<double, kPhaseCount>& LastPhaseSeconds();
  static const std::array<double, kPhaseCount>& TotalPhaseSeconds();
  static int FixedStepsLastFrame();

  static void Reset();
};

}  // namespace engine
