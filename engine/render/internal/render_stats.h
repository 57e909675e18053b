// What the last rendered frame cost: draw calls, triangles, cameras and renderers drawn.
// Plain values, owned by the drawing backend and refilled at the start of each frame (zero
// headless).
#pragma once

namespace engine {

struct RenderStats {
  int drawCalls = 0;
  long long triangles = 0;
  int cameras = 0;
  int renderersDrawn = 0;  // mesh renderers that passed culling
  int particles = 0;
};

}  // namespace engine
