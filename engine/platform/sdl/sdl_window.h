// The SDL window and its OpenGL ES 3.0 context: portrait 540 x 960 unless told otherwise,
// resizable, optionally fullscreen, or drawn offscreen (SDL's "offscreen" driver over EGL, no
// display needed; Mesa's llvmpipe renders it without a GPU).
// Owns SDL's video subsystem, the window and the context. Does not own the renderer or the
// frame loop (sdl_loop.h).
// Lifetime: one per process, opened before the renderer is made and closed after it goes.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct SdlWindowOptions {
  int width = 540, height = 960;
  bool fullscreen = false;
  bool offscreen = false;
  std::string title = "Vexadrome";
};

class SdlWindow {
 public:
  // Null with the reason in `error` when neither a display nor the offscreen driver gives a
  // GLES 3 context. Without a display a windowed request is drawn offscreen (one SDL: line).
  static std::unique_ptr<SdlWindow> Open(const SdlWindowOptions& options, std::string* error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void DrawableSize(int& width, int& height) const;
  void Swap();
  bool IsOffscreen() const { return offscreen_; }
  // Is the context still usable (made current again)?
  bool ContextAlive();
  // A new context for the same window after the old one was lost.
  bool RecreateContext(std::string* error);
  SDL_Window* Native() const { return window_; }
  // "OpenGL ES 3.2 Mesa ... (llvmpipe ...)": what draws.
  std::string Describe() const;

 private:
  SdlWindow() = default;
  bool CreateContext(std::string* error);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
};

}  // namespace engine
