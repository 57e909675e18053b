// The goals as the run's camera sees them, drawn by the real GL renderer offscreen and written to
// the temp folder as vx_goals_*.png to look at: the five mission items in a row on the track, the
// letters of the challenge alphabet behind them, face on and turned as they spin.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "content/track/piece_builder.h"
#include "content/world/goal_models.h"
#include "engine/core/internal/world_frame.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "game/track/piece_layout.h"
#include "support/engine_test.h"
#include "support/offscreen_drawing.h"

namespace {

using engine::Handle;
using engine::Object;

constexpr int kW = 540, kH = 960;

class GoalPicture : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::World::Get().SetLayerName(8, "RNX-Terrain");
    engine::World::Get().SetLayerName(9, "RNX-Barrier");
    std::string error;
    ASSERT_TRUE(gl_.Open(kW, kH, &error)) << "no offscreen OpenGL ES 3 context (" << error << ")";
  }
  void TearDown() override {
    EngineTest::TearDown();
    gl_.Close();
  }

  // An empty stretch of track under the run camera (behind and above the hero).
  void Scene() {
    Handle<Object> o = engine::CreateObject("Camera");
    // Closer than in a run, so the models fill the picture.
    o->SetPosition({0, 3.6f, -6.5f});
    o->SetEulerAngles({12, 0, 0});
    auto* c = o->AddComponent<engine::Camera>();
    c->clear = engine::CameraClear::Color;
    c->backgroundColor = {0.75f, 0.87f, 0.98f, 1};
    c->isMain = true;
    std::string rows = "code: A00\nlength: 40\nvariants: -\nvariant-chance: 0\nmenu: yes\ntheme: city\n";
    for (int i = 0; i < 20; ++i) rows += ". | . | . | . | .\n";
    ParsedLayout parsed = ParsePieceLayout("A/A00.txt", rows);
    ASSERT_TRUE(parsed.errors.empty());
    Handle<Object> piece = engine::Instantiate(content::BuildPieceTemplate(parsed.layout));
    piece->SetPosition({0, 0, 20});
  }

  Handle<Object> Put(Handle<Object> model, float x, float z, float turn) {
    Handle<Object> o = engine::Instantiate(model);
    o->SetPosition({x, content::kItemHeight, z});
    o->SetEulerAngles({0, turn, 0});
    return o;
  }

  // Share of the picture's pixels in a strong colour (the grey track and pale sky have none).
  double Vivid(const char* name) {
    gl_.renderer->Render(kW, kH);
    engine::Picture shot(kW, kH);
    EXPECT_TRUE(gl_.renderer->ReadScreen(0, 0, kW, kH, shot.MutablePixels()));
    shot.WritePng((std::filesystem::temp_directory_path() / (std::string("vx_goals_") + name + ".png")).string());
    int vivid = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const engine::Color32 p = shot.GetPixel(x, y);
        vivid += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 90;
      }
    }
    return static_cast<double>(vivid) / (kW * kH);
  }

  vxtest::OffscreenDrawing gl_;
};

TEST_F(GoalPicture, ItemsAndLettersStandOutOnTheTrack) {
  Scene();
  const double bare = Vivid("bare");
  const content::GoalModels& goals = content::BuildGoalModels();
  for (float turn : {0.0f, 35.0f}) {
    std::vector<Handle<Object>> placed;
    for (size_t i = 0; i < goals.missions.size(); ++i) {
      placed.push_back(Put(goals.missions[i], -2.6f + 1.3f * static_cast<float>(i), 2.2f, turn));
    }
    for (size_t i = 0; i < goals.letters.size(); ++i) {
      placed.push_back(Put(goals.letters[i], -4.2f + 1.2f * static_cast<float>(i), 7.0f, turn));
    }
    const double shown = Vivid(turn == 0 ? "face_on" : "turned");
    EXPECT_GT(shown, bare + 0.02) << "turned " << turn;
    for (Handle<Object> o : placed) engine::Destroy(o);
    engine::WorldFrame::RunDestroyQueue();
  }
}

}  // namespace
