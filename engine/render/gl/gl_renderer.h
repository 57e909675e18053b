// The OpenGL ES 3.0 renderer: draws every active camera (picture targets first, then by depth)
// with the world's meshes, blob shadows, particles and the sky, applying light, fog, layer
// tints and the curved-world bend; counts draw calls and triangles per frame; reads back the
// screen and camera targets.
// Owns every GL object it makes (programs, buffers, textures, targets) and the per-frame
// scratch lists, reused from frame to frame so a running game draws without allocating. Does
// not own the context or the window (engine/platform/sdl does).
// Lifetime: made after the context is current and destroyed before it goes. After the context
// is lost (OnContextLost) every GL object is forgotten and made again at the next Render.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/internal/gpu_slot.h"
#include "engine/render/internal/render_backend.h"
#include "engine/render/internal/render_stats.h"

namespace engine {

class Texture;

class GlRenderer final : public RenderBackend, public detail::GpuReleaser {
 public:
  GlRenderer();
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Builds the programs; needs a current GLES 3 context. False with the reason on failure.
  bool Init(std::string* error);
  // Draws a frame into the default framebuffer of this size (and every picture target).
  void Render(int screenWidth, int screenHeight);
  // The context went away: forget every GL name without deleting it.
  void OnContextLost();

  // RGBA8 rows bottom-up from the default framebuffer, as last drawn (before the swap).
  bool ReadScreen(int x, int y, int w, int h, uint8_t* rgba) const;
  bool ReadTarget(const RenderTexture& target, int x, int y, int w, int h, uint8_t* out) override;
  void Release(detail::GpuKind kind, const detail::GpuSlot& slot) override;

  const RenderStats& LastStats() const;
  // Drawn after every camera, on the screen (the UI's canvases hook in here).
  void SetOverlay(std::function<void(int width, int height)> overlay);
  // For the overlay: the GL name of a texture, uploaded if changed (white for null), and the
  // context generation, which changes when every GL name was lost.
  uint32_t TextureName(const Texture* texture);
  uint32_t ContextEpoch() const;
  // Counted into LastStats() by the overlay's own draws.
  void CountOverlayDraw(uint32_t triangles);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
