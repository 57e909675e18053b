// Render tests: a clean engine for each test and, for the drawing ones, a small offscreen GL ES
// context with the real renderer. A machine that cannot make the context fails these tests in
// SetUp with the reason, so a missing EGL or Mesa never passes as green.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/frame.h"
#include "engine/core/internal/timed_calls.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "support/engine_test.h"

namespace vxtest {

class RenderTest : public EngineTest {};

// Colour distance in 0..255 units, largest channel.
inline int ColorDelta(const engine::Color32& a, const engine::Color32& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}
inline engine::Color32 Expect32(const engine::Color& c) { return engine::ToColor32(c); }

class GlTest : public EngineTest {
 protected:
  static constexpr int kWidth = 90, kHeight = 160;

  void SetUp() override {
    EngineTest::SetUp();
    engine::SdlWindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.offscreen = true;
    std::string error;
    window_ = engine::SdlWindow::Open(options, &error);
    ASSERT_TRUE(window_) << "no offscreen OpenGL ES 3 context (" << error
                         << "): the render tests need SDL's offscreen driver with Mesa's EGL";
    renderer_ = std::make_unique<engine::GlRenderer>();
    ASSERT_TRUE(renderer_->Init(&error)) << error;
    Stage();
  }
  // The world goes first, while the context its meshes' GPU names belong to is still there.
  void TearDown() override {
    EngineTest::TearDown();
    renderer_.reset();
    window_.reset();
  }
  // A fresh process part-way through a test, for a test that wants none of what its fixture's
  // SetUp built: the context stays, and the screen and light are this fixture's again.
  void Restart() {
    ResetProcess();
    Stage();
  }

  // The screen is the context's; flat light by default, so colours are what the test sets unless
  // it asks for shading.
  static void Stage() {
    engine::Device::SetScreenSize(kWidth, kHeight);
    engine::RenderSettings::SetLight({0, -1, 0}, engine::Color::Black(), engine::Color::White());
  }

  // Draws one frame and reads the whole screen.
  engine::Picture Draw() {
    renderer_->Render(kWidth, kHeight);
    engine::Picture shot(kWidth, kHeight);
    EXPECT_TRUE(renderer_->ReadScreen(0, 0, kWidth, kHeight, shot.MutablePixels()));
    return shot;
  }
  engine::Color32 Centre(const engine::Picture& p) const { return p.GetPixel(kWidth / 2, kHeight / 2); }

  // A camera at `position` looking along +z (turned by `euler`), clearing to `background`.
  engine::Camera* MakeCamera(const engine::Vector3& position = {0, 0, 0}, const engine::Vector3& euler = {0, 0, 0},
                             const engine::Color& background = {0, 0, 0, 1}) {
    engine::Handle<engine::Object> o = engine::CreateObject("Camera");
    o->SetPosition(position);
    o->SetEulerAngles(euler);
    auto* c = o->AddComponent<engine::Camera>();
    c->clear = engine::CameraClear::Color;
    c->backgroundColor = background;
    c->isMain = true;
    return c;
  }
  // An unlit box (so its colour is exact) at `position`.
  engine::MeshRenderer* MakeBox(const engine::Vector3& position, const engine::Vector3& size,
                                const engine::Color& color, engine::MaterialRef material = nullptr) {
    engine::Handle<engine::Object> o = engine::CreateObject("Box");
    o->SetPosition(position);
    if (!material) material = engine::Material::CreateUnlit(color);
    return o->AddComponent<engine::MeshRenderer>(engine::shapes::Box(size), std::move(material));
  }

  // Pixels whose colour is within `tolerance` of `c`: count and centroid.
  struct Blob {
    int count = 0;
    float x = 0, y = 0;
  };
  static Blob Find(const engine::Picture& p, const engine::Color32& c, int tolerance = 24) {
    Blob b;
    for (int y = 0; y < p.Height(); ++y) {
      for (int x = 0; x < p.Width(); ++x) {
        if (ColorDelta(p.GetPixel(x, y), c) <= tolerance) {
          ++b.count;
          b.x += static_cast<float>(x) + 0.5f;
          b.y += static_cast<float>(y) + 0.5f;
        }
      }
    }
    if (b.count > 0) {
      b.x /= static_cast<float>(b.count);
      b.y /= static_cast<float>(b.count);
    }
    return b;
  }

  std::unique_ptr<engine::SdlWindow> window_;
  std::unique_ptr<engine::GlRenderer> renderer_;
};

}  // namespace vxtest
