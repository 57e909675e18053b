// The sdl backend's frame loop: frames paced to 60 a second with vertical sync off, unscaled dt
// = time since the last frame clamped to [0, 0.1] s; each frame pumps SDL's events in phase 2
// (quit, resize, back to the foreground, a lost GL context; every event also goes to the
// listeners, which is where touch and key input hook in), draws in phase 11 and swaps after
// the frame's captures.
// Owns the event listeners and the pacing clock; borrows the window and the renderer, which
// must outlive it. Sets the frame's platform-event and render slots while it lives.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

union SDL_Event;

namespace engine {

class SdlWindow;
class GlRenderer;

struct SdlRunLimits {
  int64_t frames = -1;  // stop after this many frames (-1: no limit)
  double seconds = -1;  // stop at the first frame that would begin at or after this unscaled time
};

class SdlLoop {
 public:
  SdlLoop(SdlWindow& window, GlRenderer& renderer);
  ~SdlLoop();
  SdlLoop(const SdlLoop&) = delete;
  SdlLoop& operator=(const SdlLoop&) = delete;

  using EventListener = std::function<void(const SDL_Event&)>;
  void AddEventListener(EventListener listener);

  // Runs frames until a limit or a quit (window closed, Ctrl+C, Device quit). Returns the frames run.
  int64_t Run(const SdlRunLimits& limits);

  // Phase 2 work, public for tests that drive frames themselves.
  void PumpEvents();
  // Phase 11: draws into the window's drawable size.
  void Draw();

 private:
  void RecoverContext(bool deviceReset);

  SdlWindow& window_;
  GlRenderer& renderer_;
  std::vector<EventListener> listeners_;
};

}  // namespace engine
