// Pieces drawn by the real GL renderer offscreen: what a piece costs to draw (the track in a few
// merged calls, coins in one shared call however many there are) and a picture of obstacles and
// pickups to look at (written to the temp folder as vx_piece_*.png).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/track/piece_builder.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/physics/physics.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "game/track/piece_layout.h"
#include "support/clean_engine.h"

namespace {

using engine::Handle;
using engine::Object;

constexpr int kW = 270, kH = 480;

class PieceShot : public ::testing::Test {
 protected:
  void SetUp() override {
    vxtest::CleanEngineCore();
    engine::RenderSettings::Reset();
    engine::World::Get().SetLayerName(8, "RNX-Terrain");
    engine::World::Get().SetLayerName(9, "RNX-Barrier");
    engine::SdlWindowOptions options;
    options.width = kW;
    options.height = kH;
    options.offscreen = true;
    std::string error;
    window_ = engine::SdlWindow::Open(options, &error);
    ASSERT_TRUE(window_) << "no offscreen OpenGL ES 3 context (" << error << ")";
    renderer_ = std::make_unique<engine::GlRenderer>();
    ASSERT_TRUE(renderer_->Init(&error)) << error;
    engine::Device::SetScreenSize(kW, kH);
    engine::RenderSettings::SetLight({0.45f, -0.8f, 0.5f}, {0.62f, 0.58f, 0.52f, 1}, {0.52f, 0.54f, 0.62f, 1});
  }
  void TearDown() override {
    engine::World::Get().Reset();
    renderer_.reset();
    window_.reset();
    vxtest::CleanEngineCore();
    engine::RenderSettings::Reset();
    engine::Physics::Reset();
  }

  // The camera where the run camera sits: behind and above the hero, looking down the track.
  void Camera() {
    Handle<Object> o = engine::CreateObject("Camera");
    o->SetPosition({0, 7, -9});
    o->SetEulerAngles({14, 0, 0});
    auto* c = o->AddComponent<engine::Camera>();
    c->clear = engine::CameraClear::Color;
    c->backgroundColor = {0.75f, 0.87f, 0.98f, 1};
    c->isMain = true;
  }

  // A copy of the layout's template, laid with its near end at the hero.
  Handle<Object> Lay(const std::string& rows, int rowCount) {
    const std::string text = "code: A00\nlength: " + std::to_string(rowCount * 2) +
                             "\nvariants: -\nvariant-chance: 0\nmenu: yes\ntheme: city\n" + rows;
    ParsedLayout parsed = ParsePieceLayout("A/A00.txt", text);
    EXPECT_TRUE(parsed.errors.empty()) << (parsed.errors.empty() ? "" : parsed.errors.front().Text());
    Handle<Object> piece = engine::Instantiate(content::BuildPieceTemplate(parsed.layout));
    piece->SetPosition({0, 0, parsed.layout.length * 0.5f});
    return piece;
  }

  engine::Picture Draw(const char* name) {
    renderer_->Render(kW, kH);
    engine::Picture shot(kW, kH);
    EXPECT_TRUE(renderer_->ReadScreen(0, 0, kW, kH, shot.MutablePixels()));
    shot.WritePng((std::filesystem::temp_directory_path() / (std::string("vx_piece_") + name + ".png")).string());
    return shot;
  }

  std::unique_ptr<engine::SdlWindow> window_;
  std::unique_ptr<engine::GlRenderer> renderer_;
};

TEST_F(PieceShot, CoinsShareOneDrawHoweverManyThereAre) {
  Camera();
  Handle<Object> empty = Lay(". | . | . | . | .\n. | . | . | . | .\n. | . | . | . | .\n", 3);
  Draw("empty");
  const int bare = renderer_->LastStats().drawCalls;
  engine::Destroy(empty);
  engine::World::Get().RunDestroyQueue();
  Lay(". | c | c | c | .\n. | c | c | c | .\n. | c | c | c | .\n", 3);
  Draw("coins");
  EXPECT_LE(renderer_->LastStats().drawCalls, bare + 1);
  EXPECT_GT(renderer_->LastStats().renderersDrawn, 9);
}

TEST_F(PieceShot, ObstaclesAndPickupsShowInFront) {
  Camera();
  Lay(". | ?magnet | ?jetpack | ?key | .\n"
      ". | ?mystery | ?2x | ?sneaker | .\n"
      ". | j ~ | r | b | .\n"
      ". | . | . | . | .\n"
      ". | / | ?hoverboard | ?trampoline | .\n"
      ". | T4 c | M3 | ?headstart | W\n"
      ". | = c | : | . | W\n"
      ". | = c | : | ?balloon | W\n"
      ". | = c | ?reward | ?bonusroad | .\n",
      9);
  const engine::Picture shot = Draw("obstacles");
  // The track alone is a few greys and browns; obstacles and pickups bring strong colours.
  int vivid = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const engine::Color32 p = shot.GetPixel(x, y);
      const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
      vivid += hi - lo > 90;
    }
  }
  EXPECT_GT(vivid, kW * kH / 50);
  std::printf("[ figure ] obstacle piece: %d draw calls, %lld triangles\n", renderer_->LastStats().drawCalls,
              renderer_->LastStats().triangles);
}

}  // namespace
