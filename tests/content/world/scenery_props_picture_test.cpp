// The scenery's moving things drawn by the real GL renderer offscreen, close up: a city
// crossing's traffic lights, a station signal, a park windmill, a tunnel fan and a pigeon (written
// to the temp folder as vx_props_*.png, to look at when they change). The checks are coarse: a
// lit lens shows its colour, and a light that changes shows the next one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/world/scenery.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/texture.h"
#include "game/track/change_light_fence.h"
#include "game/track/rotate_models.h"
#include "game/ui/presentation_components.h"
#include "support/engine_test.h"
#include "support/offscreen_drawing.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vector3;

constexpr int kW = 540, kH = 540;

class PropsPicture : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::string error;
    ASSERT_TRUE(gl_.Open(kW, kH, &error)) << "no offscreen OpenGL ES 3 context (" << error << ")";
  }
  void TearDown() override {
    EngineTest::TearDown();
    gl_.Close();
  }

  // The first thing carrying T in a piece of `theme`, trying seeds until one has it.
  template <class T>
  Object* Find(const char* theme) {
    for (uint64_t seed = 1; seed < 40; ++seed) {
      Handle<Object> piece = engine::CreateObject("Piece");
      content::BuildScenery(piece, theme, 32, seed);
      if (Object* hit = FindIn<T>(*piece)) {
        piece_ = piece;
        return hit;
      }
      engine::Destroy(piece);
      vxtest::Frames(1);
    }
    return nullptr;
  }
  template <class T>
  static Object* FindIn(Object& o) {
    if (o.GetComponentPtr<T>()) return &o;
    for (Object* child : o.ChildrenView()) {
      if (Object* hit = FindIn<T>(*child)) return hit;
    }
    return nullptr;
  }

  // A camera `back` metres from `target`, looking at it from `from` (a direction).
  void Look(const Vector3& target, const Vector3& from, float back) {
    const Vector3 eye = target + glm::normalize(from) * back;
    const Vector3 d = glm::normalize(target - eye);
    Handle<Object> o = engine::CreateObject("Camera");
    camera_ = o;
    o->SetPosition(eye);
    o->SetEulerAngles({glm::degrees(-std::asin(d.y)), glm::degrees(std::atan2(d.x, d.z)), 0});
    auto* c = o->AddComponent<engine::Camera>();
    c->clear = engine::CameraClear::Color;
    c->backgroundColor = {0.75f, 0.87f, 0.98f, 1};
    c->fieldOfView = 40;
    c->isMain = true;
  }

  engine::Picture Draw(const std::string& name) {
    gl_.renderer->Render(kW, kH);
    engine::Picture shot(kW, kH);
    EXPECT_TRUE(gl_.renderer->ReadScreen(0, 0, kW, kH, shot.MutablePixels()));
    const std::string path = (std::filesystem::temp_directory_path() / ("vx_props_" + name + ".png")).string();
    shot.WritePng(path);
    std::printf("[ picture ] %s\n", path.c_str());
    return shot;
  }

  // Pixels near the centre that are mostly `channel` (0 red, 1 green).
  static int Lit(const engine::Picture& p, int channel) {
    int n = 0;
    for (int y = kH / 4; y < kH * 3 / 4; ++y) {
      for (int x = kW / 4; x < kW * 3 / 4; ++x) {
        const engine::Color32 c = p.GetPixel(x, y);
        const int main = channel == 0 ? c.r : c.g, other = channel == 0 ? c.g : c.r;
        if (main > 200 && other < 110 && c.b < 130) ++n;
      }
    }
    return n;
  }

  // What the last case left: its piece and its camera.
  void Clear() {
    if (piece_) engine::Destroy(piece_);
    if (camera_) engine::Destroy(camera_);
    vxtest::Frames(1);
  }

  vxtest::OffscreenDrawing gl_;
  Handle<Object> piece_, camera_;
};

TEST_F(PropsPicture, ATrafficLightShowsRedThenGreen) {
  Object* lamp = Find<ChangeLightFence>("city");
  ASSERT_NE(lamp, nullptr);
  Look(lamp->Position(), {0.15f, -0.05f, -1}, 3.5f);
  vxtest::Frames(1);  // it starts on red
  const engine::Picture red = Draw("traffic_red");
  EXPECT_GT(Lit(red, 0), 50);
  lamp->GetComponentPtr<ChangeLightFence>()->ChangeLight();
  const engine::Picture green = Draw("traffic_green");
  EXPECT_GT(Lit(green, 1), 50);
  EXPECT_LT(Lit(green, 0), Lit(red, 0) / 4);
}

TEST_F(PropsPicture, TheOtherMovingThings) {
  struct Case {
    const char* name;
    const char* theme;
    Vector3 from;
    float back;
  };
  const Case cases[] = {
      {"signal", "station", {0.3f, 0.1f, -1}, 4},
      {"windmill", "park", {0.2f, 0.05f, -1}, 22},
      {"fan", "tunnel", {0, -0.1f, 0}, 6},
      {"pigeon", "city", {0.4f, 0.5f, -1}, 1.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    Object* thing = nullptr;
    if (std::string(c.name) == "signal") thing = Find<ChangeLightFence>(c.theme);
    if (std::string(c.name) == "windmill") thing = Find<RotateZModels>(c.theme);
    if (std::string(c.name) == "fan") thing = Find<RotateQuads>(c.theme);
    if (std::string(c.name) == "pigeon") thing = Find<CallAniRandom>(c.theme);
    ASSERT_NE(thing, nullptr);
    Vector3 from = c.from;
    // Across the track towards the wall's side for the fan.
    if (from.x == 0) from.x = thing->Position().x > 0 ? -1.0f : 1.0f;
    Look(thing->Position(), from, c.back);
    vxtest::Frames(1);
    Draw(c.name);
  }
}

}  // namespace
