// Clock state advanced once per frame by the frame loop.
#include "engine/core/time.h"

#include <cassert>

#include "engine/core/math.h"

namespace engine {
namespace {
// Keeps all clocks in one global that BeginFrame advances and the getters read, so game time and
// dt stay the same throughout a frame. A new time scale waits in pendingScale until the next
// BeginFrame, while a new fixed step applies at once.
struct Clocks {
  float dt = 0, unscaledDt = 0;
  double time = 0, unscaledTime = 0;
  float fixedStep = 0.02f;
  float scale = 1, pendingScale = 1;
  float smooth = 0;
  bool smoothStarted = false;
  int64_t frame = 0;
};
Clocks gClocks;
}  // namespace

float Time::DeltaTime() { return gClocks.dt; }
float Time::UnscaledDeltaTime() { return gClocks.unscaledDt; }
double Time::TimeSinceStart() { return gClocks.time; }
double Time::UnscaledTimeSinceStart() { return gClocks.unscaledTime; }
float Time::FixedDeltaTime() { return gClocks.fixedStep; }
// Reads back a scale just set, even though this frame's dt still uses the old one.
float Time::TimeScale() { return gClocks.pendingScale; }
bool Time::GameTimeStopped() { return gClocks.scale == 0; }
float Time::SmoothDeltaTime() { return gClocks.smooth; }
int64_t Time::FrameCount() { return gClocks.frame; }

void Time::SetTimeScale(float scale) {
  assert(scale >= 0 && "SetTimeScale: the time scale cannot be negative; use 0 to pause");
  // Clamps as well, because builds with NDEBUG drop the assert.
  gClocks.pendingScale = scale < 0 ? 0 : scale;
}

int Time::StepsIn(float seconds) { return CeilToInt(seconds / gClocks.fixedStep); }

void Time::BeginFrame(float unscaledDt) {
  Clocks& c = gClocks;
  // Clocks read "as of this frame's beginning": advance by the previous frame's dt first.
  c.time += c.dt;
  // The first frame adds 0 and so reads time 0; if it lasts 0.02, the second reads 0.02.
  c.unscaledTime += c.unscaledDt;
  c.frame += 1;
  c.scale = c.pendingScale;
  c.unscaledDt = unscaledDt;
  c.dt = unscaledDt * c.scale;
  if (!c.smoothStarted) {
    c.smooth = unscaledDt;
    c.smoothStarted = true;
  } else {
    // Moves a tenth of the way: from 0.020, a 0.030 frame gives 0.021.
    c.smooth += 0.1f * (unscaledDt - c.smooth);
  }
}

void Time::SetFixedDeltaTime(float step) {
  assert(step > 0 && "SetFixedDeltaTime: the step must be positive");
  gClocks.fixedStep = step;
}

void Time::Reset() { gClocks = Clocks{}; }

}  // namespace engine
