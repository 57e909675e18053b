// UI tests: a clean engine and touch state for each test, a screen of a chosen size, and small
// builders for canvases, rectangles and buttons.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/frame.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/internal/ui_gl.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "support/engine_test.h"

namespace vxtest {

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Device::SetScreenSize(480, 800);
  }

  static engine::Handle<engine::Object> MakeCanvas(int sortOrder = 0) {
    auto o = engine::CreateObject("Canvas");
    o->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    return o;
  }
  // A rectangle centred on (x, y) from its parent's centre, w × h reference px.
  static engine::Handle<engine::Object> MakeRect(const char* name, engine::Handle<engine::Object> parent, float x,
                                                 float y, float w, float h) {
    auto o = engine::CreateObject(name, parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    return o;
  }
  static engine::Button* MakeButton(const char* name, engine::Handle<engine::Object> parent, float x, float y, float w,
                                    float h, int* clicks) {
    auto o = MakeRect(name, parent, x, y, w, h);
    o->AddComponent<engine::Image>();
    auto* b = o->AddComponent<engine::Button>();
    b->OnClick([clicks] { ++*clicks; });
    return b;
  }
  // Screen pixels (origin lower left) of a point given in reference px from the canvas centre.
  static engine::Vector2 Screen(float x, float y) {
    const float k = static_cast<float>(engine::Device::ScreenHeight()) / 800.0f;
    return {static_cast<float>(engine::Device::ScreenWidth()) / 2 + x * k,
            static_cast<float>(engine::Device::ScreenHeight()) / 2 + y * k};
  }
  static void Tap(engine::Vector2 down, engine::Vector2 up, int finger = 0) {
    engine::Ui::Pointer(engine::PointerPhase::Down, down.x, down.y, finger);
    engine::Ui::Pointer(engine::PointerPhase::Move, up.x, up.y, finger);
    engine::Ui::Pointer(engine::PointerPhase::Up, up.x, up.y, finger);
  }
};

// A UI test that draws: an offscreen OpenGL ES 3 window of kShotWidth × kShotHeight (k = 0.6)
// with the UI overlay installed. The test fails loudly when no context can be had.
class UiGlTest : public UiTest {
 public:
  static constexpr int kShotWidth = 270, kShotHeight = 480;

 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::SdlWindowOptions o;
    o.width = kShotWidth;
    o.height = kShotHeight;
    o.offscreen = true;
    std::string error;
    window_ = engine::SdlWindow::Open(o, &error);
    ASSERT_TRUE(window_) << "no offscreen OpenGL ES 3 context (" << error << ")";
    renderer_ = std::make_unique<engine::GlRenderer>();
    ASSERT_TRUE(renderer_->Init(&error)) << error;
    engine::InstallUiOverlay(*renderer_);
    engine::Device::SetScreenSize(kShotWidth, kShotHeight);
  }
  // The world goes first, while the context its meshes' GPU names belong to is still there.
  void TearDown() override {
    UiTest::TearDown();
    renderer_.reset();
    window_.reset();
  }
  std::unique_ptr<engine::SdlWindow> window_;
  std::unique_ptr<engine::GlRenderer> renderer_;
};

}  // namespace vxtest
