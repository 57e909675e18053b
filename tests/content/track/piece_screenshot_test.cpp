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
#include "engine/core/internal/world_frame.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/texture.h"
#include "game/track/piece_layout.h"
#include "support/engine_test.h"
#include "support/offscreen_drawing.h"

namespace {

using engine::Handle;
using engine::Object;

constexpr int kW = 270, kH = 480;

class PieceShot : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::World::Get().SetLayerName(8, "RNX-Terrain");
    engine::World::Get().SetLayerName(9, "RNX-Barrier");
    std::string error;
    ASSERT_TRUE(gl_.Open(kW, kH, &error)) << "no offscreen OpenGL ES 3 context (" << error << ")";
  }
  // The world goes first, while the context its meshes' GPU names belong to is still there.
  void TearDown() override {
    EngineTest::TearDown();
    gl_.Close();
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
    gl_.renderer->Render(kW, kH);
    engine::Picture shot(kW, kH);
    EXPECT_TRUE(gl_.renderer->ReadScreen(0, 0, kW, kH, shot.MutablePixels()));
    shot.WritePng((std::filesystem::temp_directory_path() / (std::string("vx_piece_") + name + ".png")).string());
    return shot;
  }

  vxtest::OffscreenDrawing gl_;
};

TEST_F(PieceShot, CoinsShareOneDrawHoweverManyThereAre) {
  Camera();
  Handle<Object> empty = Lay(". | . | . | . | .\n. | . | . | . | .\n. | . | . | . | .\n", 3);
  Draw("empty");
  const int bare = gl_.renderer->LastStats().drawCalls;
  engine::Destroy(empty);
  engine::WorldFrame::RunDestroyQueue();
  Lay(". | c | c | c | .\n. | c | c | c | .\n. | c | c | c | .\n", 3);
  Draw("coins");
  EXPECT_LE(gl_.renderer->LastStats().drawCalls, bare + 1);
  EXPECT_GT(gl_.renderer->LastStats().renderersDrawn, 9);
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
  std::printf("[ figure ] obstacle piece: %d draw calls, %lld triangles\n", gl_.renderer->LastStats().drawCalls,
              gl_.renderer->LastStats().triangles);
}

}  // namespace
