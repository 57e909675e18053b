// SDL frame loop.
#include "engine/platform/sdl/sdl_loop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "engine/core/frame.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/ui/internal/ui_gl.h"
#include "engine/ui/internal/ui_sdl.h"

namespace engine {

SdlLoop::SdlLoop(SdlWindow& window, GlRenderer& renderer) : window_(window), renderer_(renderer) {
  FrameHooks& hooks = Frame::Hooks();
  hooks.platformEvents = [this] { PumpEvents(); };
  hooks.render = [this] { Draw(); };
  // The canvases draw over every camera, and touches reach them in phase 2 with the events.
  InstallUiOverlay(renderer_);
  InstallSdlPointerInput(*this, window_);
}

SdlLoop::~SdlLoop() {
  // Only the loop's own slots: the other modules' stay as they were installed.
  Frame::Hooks().render = nullptr;
  Frame::Hooks().platformEvents = nullptr;
}

void SdlLoop::AddEventListener(EventListener listener) { listeners_.push_back(std::move(listener)); }

void SdlLoop::PumpEvents() {
  SDL_Event e;
  bool resized = false;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING: Frame::RequestQuit(); break;
      case SDL_APP_DIDENTERFOREGROUND:
        RecoverContext(false);
        Frame::QueueApplicationResume();
        break;
      case SDL_RENDER_DEVICE_RESET:
        // The device was reset: whatever the context says, its objects are gone.
        RecoverContext(true);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) resized = true;
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) Frame::QueueApplicationResume();
        break;
      default: break;
    }
    for (const EventListener& l : listeners_) l(e);
  }
  if (resized) {
    // Seen in the first frame after the resize, as the drawable now is.
    int w = 0, h = 0;
    window_.DrawableSize(w, h);
    if (w > 0 && h > 0) Device::SetScreenSize(w, h);
  }
}

void SdlLoop::RecoverContext(bool deviceReset) {
  // Desktop contexts usually survive a trip to the background; when not, everything on the GPU
  // is made again from the CPU copies at the next draw.
  if (!deviceReset && window_.ContextAlive()) return;
  std::string error;
  renderer_.OnContextLost();
  if (!window_.RecreateContext(&error)) {
    Log("SDL", "the GL context was lost and cannot be made again (" + error + "); quitting", LogLevel::Error);
    Frame::RequestQuit();
    return;
  }
  Log("SDL", "the GL context was lost; drawing resumes with a new one", LogLevel::Warn);
}

void SdlLoop::Draw() {
  int w = 0, h = 0;
  window_.DrawableSize(w, h);
  renderer_.Render(w, h);
}

int64_t SdlLoop::Run(const SdlRunLimits& limits) {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
  int64_t frames = 0;
  auto last = Clock::now() - period;  // the first frame counts as one period long
  auto next = Clock::now();
  for (;;) {
    if (limits.frames >= 0 && frames >= limits.frames) break;
    if (limits.seconds >= 0 && Time::UnscaledTimeSinceStart() + Time::UnscaledDeltaTime() >= limits.seconds - 1e-9)
      break;
    if (Frame::QuitRequested()) break;
    const auto now = Clock::now();
    const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.1f);
    last = now;
    Frame::Run(dt);
    window_.Swap();
    // The start-up benchmark times the process to this line.
    if (frames == 0) Log("SDL", "first frame drawn", LogLevel::Debug);
    ++frames;
    next += period;
    const auto after = Clock::now();
    if (next < after - period) next = after;  // fell behind: do not rush to catch up
    std::this_thread::sleep_until(next);
  }
  return frames;
}

}  // namespace engine
