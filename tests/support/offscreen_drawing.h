// An offscreen OpenGL ES 3 context and renderer for tests that draw content and look at the
// picture (Mesa renders it without a GPU), with the game's daylight unless asked for the engine's
// own light: open it in SetUp, and reset the process in TearDown before closing it.
#pragma once

#include <memory>
#include <string>

#include "engine/device/device.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_settings.h"

namespace vxtest {

struct OffscreenDrawing {
  std::unique_ptr<engine::SdlWindow> window;
  std::unique_ptr<engine::GlRenderer> renderer;

  // A width x height context; false with `error` set when the machine has none.
  bool Open(int width, int height, std::string* error, bool daylight = true) {
    engine::SdlWindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    window = engine::SdlWindow::Open(options, error);
    if (!window) return false;
    renderer = std::make_unique<engine::GlRenderer>();
    if (!renderer->Init(error)) return false;
    engine::Device::SetScreenSize(width, height);
    if (daylight) {
      engine::RenderSettings::SetLight({0.45f, -0.8f, 0.5f}, {0.62f, 0.58f, 0.52f, 1}, {0.52f, 0.54f, 0.62f, 1});
    }
    return true;
  }
  void Close() {
    renderer.reset();
    window.reset();
  }
};

}  // namespace vxtest
