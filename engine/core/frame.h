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

// clang-format off
enum class Phase : int {
  Begin = 0, Input, FixedSteps, Update, TimedCalls, Routines, Animation, LateUpdate, Destroy, Audio, Render,
};
// clang-format on
inline constexpr int kPhaseCount = 11;
const char* PhaseName(Phase phase);

// One named slot per step that a module brings. Each module sets its own slots when installed
// and clears only those when torn down; frame.cpp calls them in a fixed order (written there,
// with the reason for each), so the order of installation never changes the frame.
struct FrameHooks {
  // 2. Input and services, in this order.
  std::function<void()> platformEvents;  // the platform's event pump (window, touches, keys)
  std::function<void()> inputFeed;       // queues lines for the script player (the autoplay bot)
  std::function<void()> scriptedInput;   // due --input lines, through the same path as touches
  std::function<void()> keyDelivery;     // queued key presses become this frame's key edges
  std::function<void()> uiTick;          // held-touch callbacks and the UI's frame work
  std::function<bool()> backKey;         // routes one back press; default: the world's own pass
  std::function<void()> serviceEvents;   // relay messages and phone-service completions
  std::function<void()> socialEvents;    // the social network's completions
  std::function<void()> webPoll;         // finished web requests
  // 3. Each fixed step, after FixedUpdate.
  std::function<void()> uiBodies;     // falling labels and other UI bodies
  std::function<void()> physicsStep;  // the physics step
  std::function<void()> dispatch;     // contact and trigger events collected by the step
  // 7. Animation.
  std::function<void()> clips;      // clip players and animators, with their events
  std::function<void()> particles;  // particle systems
  // 10, 11.
  std::function<void()> audio;    // this frame's samples
  std::function<void()> render;   // drawing
  std::function<void()> capture;  // screenshots and periodic dumps, after drawing
};

class Frame {
 public:
  static FrameHooks& Hooks();
  // Runs one frame with this much unscaled time since the last.
  static void Run(float unscaledDt);

  // Runs the destroy queue outside a frame: what is queued goes before an orderly exit.
  static void RunDestroyQueue();
  // Ends every routine where it waits, before an orderly exit, while the modules their locals
  // reach (a web request they hold, say) are still up. Objects kept across scenes are never
  // destroyed, so nothing else would end their routines.
  static void EndRoutines();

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
