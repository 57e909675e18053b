// Window and context creation.
#include "engine/platform/sdl/sdl_window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstring>
#include <thread>

#include "engine/core/log.h"
#include "engine/device/device.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::Open(const SdlWindowOptions& options, std::string* error) {
  if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // ES contexts through EGL on X11 too, so one GLES library serves every driver.
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  // Touch input arrives as fingers; the mouse stands in for one on desktop (input module).
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("no display and no offscreen video driver (") + SDL_GetError() + ")";
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  const char* driver = SDL_GetCurrentVideoDriver();
  w->offscreen_ = driver && std::strcmp(driver, "offscreen") == 0;
  if (w->offscreen_ && !options.offscreen) {
    Log("SDL", "no display found: drawing offscreen, nothing is shown (Ctrl+C quits)", LogLevel::Warn);
  }
  // On a display, pages open in the system browser. SDL waits there for the launcher it starts,
  // so the call goes to a thread of its own and the frame that pressed the button never waits.
  if (!w->offscreen_) {
    Device::SetBrowser([](const std::string& url) {
      std::thread([url] {
        if (SDL_OpenURL(url.c_str()) != 0) Log("SDL", std::string("cannot open the browser: ") + SDL_GetError());
      }).detach();
    });
  }

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!w->window_) {
    if (error) *error = std::string("cannot open a window (") + SDL_GetError() + ")";
    return nullptr;
  }
  if (!w->CreateContext(error)) return nullptr;
  Log("SDL", w->Describe(), LogLevel::Debug);
  return w;
}

bool SdlWindow::CreateContext(std::string* error) {
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    if (error) *error = std::string("cannot create an OpenGL ES 3.0 context (") + SDL_GetError() + ")";
    return false;
  }
  // If this fails, context_ stays set and the destructor or RecreateContext deletes it.
  if (SDL_GL_MakeCurrent(window_, context_) != 0) {
    if (error) *error = std::string("cannot use the OpenGL ES context (") + SDL_GetError() + ")";
    return false;
  }
  // Paced by the loop, not by the display: no vertical sync.
  SDL_GL_SetSwapInterval(0);
  return true;
}

SdlWindow::~SdlWindow() {
  Device::SetBrowser({});
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

bool SdlWindow::ContextAlive() { return context_ && SDL_GL_MakeCurrent(window_, context_) == 0; }

// Keeps the window and relies on the attributes from Open, which SDL holds for later contexts. GL
// names from the old context mean nothing in the new one.
bool SdlWindow::RecreateContext(std::string* error) {
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  return CreateContext(error);
}

// Needs a current context; without one glGetString gives null, shown as "?".
std::string SdlWindow::Describe() const {
  auto text = [](GLenum what) {
    const GLubyte* s = glGetString(what);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return text(GL_VERSION) + " (" + text(GL_RENDERER) + "), driver " + SDL_GetCurrentVideoDriver();
}

}  // namespace engine
