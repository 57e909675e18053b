// The few things engine code asks of whichever drawing backend is running, without knowing it:
// read back a camera's target. Headless has none and callers fall back to the documented safe
// values (black pixels).
// Lifetime: a backend registers itself while it lives (the GL renderer does) and unregisters
// when it goes.
#pragma once

#include <cstdint>

namespace engine {

class RenderTexture;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // w x h RGBA8 pixels from (x, y) of the target's lower left, rows bottom-up, into `out`
  // (already clipped to the target). False when the target was never drawn.
  virtual bool ReadTarget(const RenderTexture& target, int x, int y, int w, int h, uint8_t* out) = 0;
};

void SetRenderBackend(RenderBackend* backend);
RenderBackend* CurrentRenderBackend();

}  // namespace engine
