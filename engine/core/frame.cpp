// The frame order, written once. Why each phase sits where it does:
//  - input first, so this frame's touches steer this frame's steps and updates;
//  - fixed steps before Update, so Update sees the physics state of this frame;
//  - timed calls and routines after Update, so a call Update schedules with delay 0 fires in this
//    frame's phase, and one a timed call schedules waits for the next frame's (never twice in one);
//  - animation after the game logic, so clips sample the state the logic left;
//  - LateUpdate after animation (the track scrolls after the hero's frame step);
//  - the destroy queue last among the logic phases, so everything this frame still saw a dead
//    object's memory, and a scene switch only after it;
//  - audio and drawing consume the finished frame.
#include "engine/core/frame.h"

#include <algorithm>
#include <chrono>

#include "engine/core/internal/timed_calls.h"
#include "engine/core/internal/world_frame.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {
namespace {
struct FrameState {
  FrameHooks hooks;
  double accumulator = 0;
  int backPresses = 0;
  bool resume = false;
  bool quit = false;
  int stepsLastFrame = 0;
  std::array<double, kPhaseCount> last{};
  std::array<double, kPhaseCount> total{};
};
FrameState& S() {
  static FrameState s;
  return s;
}

class PhaseTimer {
 public:
  explicit PhaseTimer(Phase p) : phase_(static_cast<size_t>(p)), start_(std::chrono::steady_clock::now()) {}
  ~PhaseTimer() {
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    S().last[phase_] = s;
    S().total[phase_] += s;
  }
  PhaseTimer(const PhaseTimer&) = delete;
  PhaseTimer& operator=(const PhaseTimer&) = delete;

 private:
  size_t phase_;
  std::chrono::steady_clock::time_point start_;
};

constexpr int kMaxStepsPerFrame = 5;

template <class Fn>
void Call(const Fn& slot) {
  if (slot) slot();
}
}  // namespace

const char* PhaseName(Phase phase) {
  static constexpr const char* kNames[kPhaseCount] = {"begin",       "input",    "fixed-steps", "update",
                                                      "timed-calls", "routines", "animation",   "late-update",
                                                      "destroy",     "audio",    "render"};
  return kNames[static_cast<int>(phase)];
}

FrameHooks& Frame::Hooks() { return S().hooks; }

void Frame::Run(float unscaledDt) {
  FrameState& st = S();

  {  // 1. Begin: clocks advance; game dt = unscaled dt x time scale.
    PhaseTimer t(Phase::Begin);
    Time::BeginFrame(unscaledDt);
  }
  {  // 2. Input and services.
    PhaseTimer t(Phase::Input);
    Call(st.hooks.platformEvents);  // first: the platform's events carry this frame's touches and keys
    Call(st.hooks.inputFeed);       // before the script delivers, so what it queues takes the script's path
    Call(st.hooks.scriptedInput);   // due lines are delivered like the platform's, in the same frame
    Call(st.hooks.keyDelivery);     // after every source of keys, so each is readable in this frame's Update
    Call(st.hooks.uiTick);          // after the touches, so held callbacks see this frame's positions
    if (st.backPresses > 0) {       // after the UI has taken this frame's touches
      --st.backPresses;             // one press a frame; the others wait
      if (st.hooks.backKey) {
        st.hooks.backKey();
      } else {
        WorldFrame::DeliverBackKey();
      }
    }
    if (st.resume) {
      st.resume = false;
      WorldFrame::DeliverApplicationResume();
    }
    Call(st.hooks.serviceEvents);  // relay and phone services after the player's own input
    Call(st.hooks.socialEvents);   // the social network's completions, after the ad service's
    Call(st.hooks.webPoll);        // last, so routines waiting on a request resume in this frame
  }
  {  // 3. Fixed steps from the accumulator: at most five, then only the remainder is kept.
    PhaseTimer t(Phase::FixedSteps);
    const double h = Time::FixedDeltaTime();
    st.accumulator += Time::DeltaTime();
    int n = static_cast<int>(std::floor(st.accumulator / h + 1e-9));
    if (n > kMaxStepsPerFrame) {
      n = kMaxStepsPerFrame;
      st.accumulator = std::fmod(st.accumulator, h);
    } else {
      st.accumulator -= n * h;
    }
    if (st.accumulator < 0) st.accumulator = 0;
    st.stepsLastFrame = n;
    for (int i = 0; i < n; ++i) {
      WorldFrame::FlushStarts();
      WorldFrame::RunFixedUpdate();
      Call(st.hooks.uiBodies);
      Call(st.hooks.physicsStep);
      Call(st.hooks.dispatch);  // after the step, so handlers see the bodies where the step left them
    }
  }
  {  // 4. Frame calls.
    PhaseTimer t(Phase::Update);
    WorldFrame::FlushStarts();
    WorldFrame::RunUpdate();
  }
  {  // 5. Timed calls and delayed destroys (frozen at time scale 0).
    PhaseTimer t(Phase::TimedCalls);
    if (!Time::GameTimeStopped()) {
      TimedCalls::Get().Fire(Time::TimeSinceStart());
      WorldFrame::RunDelayedDestroys();
    }
  }
  {  // 6. Routines (WaitFrame and waits on requests go on at time scale 0).
    PhaseTimer t(Phase::Routines);
    Routines::Get().Resume(Time::TimeSinceStart(), Time::FrameCount());
  }
  {  // 7. Animation and particles.
    PhaseTimer t(Phase::Animation);
    Call(st.hooks.clips);  // clips first: their events may start or stop particle systems
    Call(st.hooks.particles);
  }
  {  // 8. After-frame calls.
    PhaseTimer t(Phase::LateUpdate);
    WorldFrame::FlushStarts();
    WorldFrame::RunLateUpdate();
  }
  {  // 9. Destroy queue, then a requested scene switch.
    PhaseTimer t(Phase::Destroy);
    WorldFrame::RunDestroyQueue();
    Scenes::ApplyPending();
  }
  {  // 10. Audio.
    PhaseTimer t(Phase::Audio);
    Call(st.hooks.audio);
  }
  {  // 11. Render, then captures.
    PhaseTimer t(Phase::Render);
    Call(st.hooks.render);
    Call(st.hooks.capture);  // after drawing, so a screenshot holds this frame
  }
}

void Frame::RunDestroyQueue() { WorldFrame::RunDestroyQueue(); }
void Frame::EndRoutines() { Routines::Get().Clear(); }

void Frame::QueueBackPress() { ++S().backPresses; }
void Frame::QueueApplicationResume() { S().resume = true; }
void Frame::RequestQuit() { S().quit = true; }
bool Frame::QuitRequested() { return S().quit; }
const std::array<double, kPhaseCount>& Frame::LastPhaseSeconds() { return S().last; }
const std::array<double, kPhaseCount>& Frame::TotalPhaseSeconds() { return S().total; }
int Frame::FixedStepsLastFrame() { return S().stepsLastFrame; }

void Frame::Reset() {
  FrameHooks hooks = std::move(S().hooks);
  S() = FrameState{};
  S().hooks = std::move(hooks);
}

}  // namespace engine
