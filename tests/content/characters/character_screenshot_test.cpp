// The heroes drawn by the real GL renderer offscreen, mid-run in a row, from the front and from
// the run camera behind, plus a sheet of one hero's key poses and the boards and police: the
// pictures to look at when a model or a clip changes (written to the temp folder as
// vx_characters_*.png). The checks are coarse: every figure shows, in colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/characters/character_kit.h"
#include "engine/anim/clip_binding.h"
#include "engine/core/internal/world_frame.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/core/modules.h"
#include "support/engine_test.h"
#include "support/offscreen_drawing.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vector3;

// Renders posed figures offscreen, saves each picture as a PNG and counts strongly coloured pixels
// as a rough sign that something was drawn. A test places copies of kit templates, fixes each at
// one moment of a clip, adds a camera and calls Draw, whose picture can then go to Vivid. The
// world and the render settings are shared state, so the fixture clears them before and after each
// test.
constexpr int kW = 960, kH = 540;

class CharacterShot : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::World::Get().SetLayerName(10, "RNX-Hero");
    std::string error;
    ASSERT_TRUE(gl_.Open(kW, kH, &error)) << "no offscreen OpenGL ES 3 context (" << error << ")";
    Handle<Object> ground = engine::CreateObject("Ground");
    ground->AddComponent<engine::MeshRenderer>(engine::shapes::Plane(60, 60, {0.55f, 0.6f, 0.58f, 1}),
                                               engine::Material::Create());
  }
  // The world goes first, while the context its meshes' GPU names belong to is still there.
  void TearDown() override {
    EngineTest::TearDown();
    gl_.Close();
  }

  void Camera(const Vector3& at, const Vector3& euler, float fov = 40) {
    Handle<Object> o = engine::CreateObject("Camera");
    o->SetPosition(at);
    o->SetEulerAngles(euler);
    auto* c = o->AddComponent<engine::Camera>();
    c->clear = engine::CameraClear::Color;
    c->backgroundColor = {0.75f, 0.87f, 0.98f, 1};
    c->fieldOfView = fov;
    c->isMain = true;
  }

  // Takes u as a fraction of the clip, so one value suits clips of different lengths: 0.5 on a
  // clip 0.8 long samples it at 0.4. The binding serves this one sample and is dropped on return.
  static void Pose(Object& copy, const engine::AnimationClip& clip, float u) {
    engine::anim_detail::ClipBinding binding;
    binding.Bind(copy, clip);
    binding.Sample(clip, clip.Length() * u);
  }

  engine::Picture Draw(const char* name) {
    gl_.renderer->Render(kW, kH);
    engine::Picture shot(kW, kH);
    EXPECT_TRUE(gl_.renderer->ReadScreen(0, 0, kW, kH, shot.MutablePixels()));
    const std::string path =
        (std::filesystem::temp_directory_path() / (std::string("vx_characters_") + name + ".png")).string();
    shot.WritePng(path);
    std::printf("[ picture ] %s\n", path.c_str());
    return shot;
  }

  // Sampled pixels (every second one each way) in strong colour: neither sky nor ground.
  static int Vivid(const engine::Picture& shot) {
    int vivid = 0;
    for (int y = 0; y < kH; y += 2) {
      for (int x = 0; x < kW; x += 2) {
        const engine::Color32 p = shot.GetPixel(x, y);
        // The spread between the strongest and weakest channel: (200, 90, 60) gives 140 and
        // counts, a grey gives 0. The sky colour spreads by about 59, which keeps it under the
        // limit of 80.
        const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
        vivid += hi - lo > 80;
      }
    }
    return vivid;
  }

  vxtest::OffscreenDrawing gl_;
};

// Centres the row on x = 0: five heroes at 1.45 would stand at -2.9, -1.45, 0, 1.45 and 2.9. Entry
// i is a copy of template i, which callers rely on to pick the matching clips.
std::vector<Handle<Object>> RowOfRunners(float spacing) {
  std::vector<Handle<Object>> out;
  const auto& heroes = content::BuildCharacterTemplates();
  for (size_t i = 0; i < heroes.size(); ++i) {
    const float x = (static_cast<float>(i) - static_cast<float>(heroes.size() - 1) * 0.5f) * spacing;
    Handle<Object> copy = engine::Instantiate(heroes[i].prefab, Vector3(x, 0, 0));
    out.push_back(copy);
  }
  return out;
}

TEST_F(CharacterShot, TheHeroesMidRun) {
  const auto& heroes = content::BuildCharacterTemplates();
  std::vector<Handle<Object>> row = RowOfRunners(1.45f);
  for (size_t i = 0; i < row.size(); ++i) {
    Pose(*row[i], *heroes[i].clips->First("aniRunNormal"), 0.12f + 0.13f * static_cast<float>(i));
  }
  Camera({0, 1.6f, 9.0f}, {5, 180, 0});
  const engine::Picture front = Draw("run_front");
  EXPECT_GT(Vivid(front), kW * kH / 400);
  for (Handle<Object> h : row) engine::Destroy(h);
  engine::WorldFrame::RunDestroyQueue();

  // From the run camera: behind and above, looking down the track.
  row = RowOfRunners(1.45f);
  for (size_t i = 0; i < row.size(); ++i) {
    Pose(*row[i], *heroes[i].clips->First("aniRunNormal"), 0.12f + 0.13f * static_cast<float>(i));
  }
  Camera({0, 4.2f, -8.0f}, {16, 0, 0});
  Draw("run_back");
}

TEST_F(CharacterShot, OneHerosKeyPoses) {
  const char* env = std::getenv("VX_POSE_HERO");
  const size_t which = env ? static_cast<size_t>(std::atoi(env)) : 0;
  const auto& heroes = content::BuildCharacterTemplates();
  const content::HeroTemplate& hero = heroes[std::min(which, heroes.size() - 1)];
  struct Shot {
    const char* field;
    int index;
    float u;
  };
  const Shot shots[] = {
      {"aniDownSkis", 0, 0.5f},    {"aniActionMenu", 0, 0.5f},  {"aniOhNoMenu", 0, 0.45f},  {"aniJumpNormal", 0, 0.44f},
      {"aniJumpNormal", 1, 0.44f}, {"aniDownNormal", 0, 0.45f}, {"aniDownNormal", 1, 0.5f}, {"aniRunSkis", 0, 0.2f},
      {"aniLeftNormal", 0, 0.42f}, {"aniRunRocket", 0, 0.2f},   {"aniRunCable", 0, 0.2f},   {"aniDieFront", 0, 1.0f},
  };
  const auto& boards = content::BuildBoardTemplates();
  Camera({0, 2.2f, 6.8f}, {9, 180, 0}, 55);
  for (int sheet = 0; sheet < 2; ++sheet) {
    std::vector<Handle<Object>> shown;
    for (int i = 0; i < 6; ++i) {
      const Shot& s = shots[sheet * 6 + i];
      const float x = (2.5f - static_cast<float>(i)) * 1.9f;  // left to right as seen from the front
      Handle<Object> copy = engine::Instantiate(hero.prefab, Vector3(x, 0, 0));
      shown.push_back(copy);
      const auto& list = hero.clips->Get(s.field);
      ASSERT_FALSE(list.empty());
      const std::string field = s.field;
      if (field.find("Skis") != std::string::npos || field == "aniActionMenu") {
        Modules::SetModelUseItem(copy, hero.codeBody, boards[static_cast<size_t>(i) % boards.size()].prefab, "Skis",
                                 true);
      }
      Pose(*copy, *list[std::min(static_cast<size_t>(s.index), list.size() - 1)], s.u);
    }
    EXPECT_GT(Vivid(Draw(sheet == 0 ? "poses_a" : "poses_b")), kW * kH / 1000);
    for (Handle<Object> h : shown) engine::Destroy(h);
    engine::WorldFrame::RunDestroyQueue();
  }
}

TEST_F(CharacterShot, BoardsAndPolice) {
  const auto& boards = content::BuildBoardTemplates();
  for (size_t i = 0; i < boards.size(); ++i) {
    // Five boards to a row, x from -2.2 to 2.2, the first row at z = 3 and the rest at z = 5.
    // Places are distinct for up to ten boards.
    const float x = (static_cast<float>(i % 5) - 2.0f) * 1.1f;
    const float z = i < 5 ? 0.0f : 2.0f;
    Handle<Object> b = engine::Instantiate(boards[i].prefab, Vector3(x, 0.4f, z + 3.0f));
    b->SetEulerAngles({0, 20, 0});
  }
  Handle<Object> car = engine::Instantiate(content::BuildPoliceCarTemplate(), Vector3(-4.0f, 0, -2.0f));
  car->SetEulerAngles({0, 150, 0});
  Handle<Object> cop = engine::Instantiate(content::BuildChaserTemplate().prefab, Vector3(2.5f, 0, -1.0f));
  Pose(*cop, *content::BuildChaserTemplate().clips->First("aniRun"), 0.3f);
  Handle<Object> cop2 = engine::Instantiate(content::BuildChaserTemplate().prefab, Vector3(4.2f, 0, -1.0f));
  Pose(*cop2, *content::BuildChaserTemplate().clips->First("aniIdleStart"), 0.3f);
  Camera({0, 4.5f, 10.5f}, {20, 180, 0}, 50);
  EXPECT_GT(Vivid(Draw("boards_police")), kW * kH / 400);
}

}  // namespace
