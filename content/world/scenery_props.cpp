// The moving scenery (scenery_props.h). Sizes follow scenery.cpp: nothing stands inside
// |x| < 9.6, where the track bed and its barriers are.
#include "content/world/scenery_props.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/world/city_kit.h"
#include "content/world/mesh_parts.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/track/change_light_fence.h"
#include "game/track/rotate_models.h"
#include "game/ui/presentation_components.h"

namespace content {
namespace {

using engine::Color;
using engine::Handle;
using engine::Mesh;
using engine::MeshRef;
using engine::Object;
using engine::Trs;
using engine::Vector2;
using engine::Vector3;
using parts::Box;
using parts::Scale;
namespace shapes = engine::shapes;

constexpr Color kSteel{0.30f, 0.40f, 0.48f, 1};
constexpr Color kHousing{0.16f, 0.18f, 0.20f, 1};

// -- Lamps ---------------------------------------------------------------------------------
// A lamp's lenses are flat discs whose texture coordinates all point at one texel of a 1 x 3
// picture (bottom green, middle yellow, top red): a light's state is the picture its material
// carries, so one material swap lights one lens and darkens the others.

constexpr int kGreenCell = 0, kYellowCell = 1, kRedCell = 2;

struct LampMaterials {
  engine::MaterialRef red, yellow, green;
};

engine::MaterialRef LampMaterial(int litCell) {
  // clang-format off
  const Color lit[3] = {{0.25f, 1.0f, 0.45f, 1}, {1.0f, 0.82f, 0.18f, 1}, {1.0f, 0.20f, 0.16f, 1}};
  const Color dim[3] = {{0.10f, 0.26f, 0.14f, 1}, {0.30f, 0.25f, 0.08f, 1}, {0.30f, 0.09f, 0.08f, 1}};
  // clang-format on
  auto picture = engine::Picture::Create(1, 3);
  picture->smooth = false;
  for (int cell = 0; cell < 3; ++cell)
    picture->SetPixel(0, cell, engine::ToColor32(cell == litCell ? lit[cell] : dim[cell]));
  engine::MaterialRef m = engine::Material::CreateUnlit();
  m->name = "TrafficLamp";
  m->texture = picture;
  return m;
}

const LampMaterials& Lamps() {
  static const LampMaterials m{LampMaterial(kRedCell), LampMaterial(kYellowCell), LampMaterial(kGreenCell)};
  return m;
}

// A disc of `radius` facing -z (the camera), its texture coordinates on one cell.
void Lens(Mesh& m, const Vector3& centre, float radius, int cell) {
  constexpr int kSides = 8;
  const Vector2 uv{0.5f, (static_cast<float>(cell) + 0.5f) / 3.0f};
  const auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({centre, {0, 0, -1}, {255, 255, 255, 255}, uv});
  for (int i = 0; i < kSides; ++i) {
    // Clockwise as seen from -z, so the face looks that way.
    const float a = -static_cast<float>(i) * 6.2831853f / kSides;
    m.vertices.push_back(
        {centre + Vector3(std::cos(a) * radius, std::sin(a) * radius, 0), {0, 0, -1}, {255, 255, 255, 255}, uv});
  }
  for (int i = 0; i < kSides; ++i) {
    m.indices.push_back(base);
    m.indices.push_back(base + 1 + static_cast<uint32_t>(i));
    m.indices.push_back(base + 1 + static_cast<uint32_t>((i + 1) % kSides));
  }
}

const MeshRef& TrafficLensMesh() {
  static const MeshRef mesh = [] {
    Mesh m;
    Lens(m, {0, 0.42f, 0}, 0.16f, kRedCell);
    Lens(m, {0, 0, 0}, 0.16f, kYellowCell);
    Lens(m, {0, -0.42f, 0}, 0.16f, kGreenCell);
    return parts::Finish(std::move(m));
  }();
  return mesh;
}

const MeshRef& SignalLensMesh() {
  static const MeshRef mesh = [] {
    Mesh m;
    Lens(m, {0, 0.21f, 0}, 0.14f, kRedCell);
    Lens(m, {0, -0.21f, 0}, 0.14f, kGreenCell);
    return parts::Finish(std::move(m));
  }();
  return mesh;
}

// The lit part of a light: its own object, so its material can change.
void LampObject(Handle<Object> holder, const Vector3& at, bool withYellow) {
  Handle<Object> lamp = engine::CreateObject(withYellow ? "TrafficLight" : "Signal", holder);
  lamp->SetLocalPosition(at);
  auto* renderer =
      lamp->AddComponent<engine::MeshRenderer>(withYellow ? TrafficLensMesh() : SignalLensMesh(), Lamps().red);
  renderer->instanced = true;
  auto* light = lamp->AddComponent<ChangeLightFence>();
  light->lightRed = Lamps().red;
  light->lightGreen = Lamps().green;
  if (withYellow) light->lightYellow = Lamps().yellow;
  light->myRenderer = engine::HandleOf(renderer);
}

// A traffic light on the kerb: a pole, a housing with a visor over each lens, facing the camera.
void TrafficLight(const PropTarget& t, const Vector3& foot) {
  const float top = 4.2f;
  t.base.Append(*shapes::Cylinder(0.09f, top, 6, kSteel), Trs(foot + Vector3(0, top * 0.5f, 0)));
  const Vector3 head = foot + Vector3(0, top + 0.1f, 0);
  Box(t.base, {0.55f, 1.45f, 0.4f}, head, kHousing);
  Box(t.base, {0.7f, 1.6f, 0.06f}, head + Vector3(0, 0, 0.2f), {0.95f, 0.80f, 0.15f, 1});  // the back plate
  for (float dy : {0.42f, 0.0f, -0.42f})
    Box(t.base, {0.42f, 0.06f, 0.28f}, head + Vector3(0, dy + 0.2f, -0.32f), kHousing);
  LampObject(t.baseHolder, head + Vector3(0, 0, -0.205f), true);
}

// A railway signal on the platform's end: red and green only.
void Signal(const PropTarget& t, const Vector3& foot) {
  const float top = 3.2f;
  t.base.Append(*shapes::Cylinder(0.08f, top, 6, {0.85f, 0.85f, 0.85f, 1}), Trs(foot + Vector3(0, top * 0.5f, 0)));
  const Vector3 head = foot + Vector3(0, top + 0.05f, 0);
  Box(t.base, {0.44f, 0.9f, 0.34f}, head, kHousing);
  Box(t.base, {0.6f, 1.06f, 0.05f}, head + Vector3(0, 0, 0.17f), {0.95f, 0.95f, 0.95f, 1});
  LampObject(t.baseHolder, head + Vector3(0, 0, -0.175f), false);
}

// -- Turning things ------------------------------------------------------------------------

const MeshRef& SailsMesh() {
  static const MeshRef mesh = [] {
    Mesh m;
    const Color cloth{0.96f, 0.94f, 0.88f, 1}, frame{0.55f, 0.36f, 0.24f, 1};
    for (int i = 0; i < 4; ++i) {
      const float a = static_cast<float>(i) * 90.0f;
      m.Append(*shapes::Box({0.25f, 4.6f, 0.12f}, frame), Trs({0, 0, 0}, {0, 0, a}) * Trs({0, 2.4f, 0}));
      m.Append(*shapes::Box({1.3f, 3.4f, 0.06f}, cloth), Trs({0, 0, 0}, {0, 0, a}) * Trs({0.7f, 2.9f, -0.05f}));
    }
    m.Append(*shapes::Cylinder(0.35f, 0.5f, 8, frame), Trs({0, 0, -0.1f}, {90, 0, 0}));
    return parts::Finish(std::move(m));
  }();
  return mesh;
}

// A windmill on the bank, its sails towards the track's camera, turning.
void Windmill(const PropTarget& t, engine::Pcg32& r, const Vector3& foot) {
  const Color wall = r.Below(2) == 0 ? Color{0.96f, 0.93f, 0.86f, 1} : Color{0.88f, 0.62f, 0.45f, 1};
  t.twoSide.Append(*shapes::Cylinder(2.2f, 8.0f, 8, wall), Trs(foot + Vector3(0, 4.0f, 0)));
  t.twoSide.Append(*shapes::Cone(2.7f, 3.0f, 8, {0.62f, 0.30f, 0.25f, 1}), Trs(foot + Vector3(0, 9.5f, 0)));
  parts::Panel(t.twoSide, foot + Vector3(0, 1.1f, -2.15f), {0, 0, -1}, 1.1f, 2.0f, Scale(wall, 0.5f));
  Handle<Object> sails = engine::CreateObject("Sails", t.twoSideHolder);
  const Vector3 start{0, 0, static_cast<float>(r.Below(90))};
  sails->SetLocalPosition(foot + Vector3(0, 8.6f, -2.5f));
  sails->SetLocalEulerAngles(start);
  sails->AddComponent<engine::MeshRenderer>(SailsMesh(), Materials().world)->instanced = true;
  auto* turn = sails->AddComponent<RotateZModels>();
  turn->speedRotate = 45;
  turn->originAngle = start;
}

const MeshRef& FanMesh() {
  static const MeshRef mesh = [] {
    Mesh m;
    const Color blade{0.75f, 0.78f, 0.80f, 1};
    for (int i = 0; i < 3; ++i) {
      m.Append(*shapes::Box({0.5f, 1.0f, 0.05f}, blade),
               Trs({0, 0, 0}, {0, 0, static_cast<float>(i) * 120.0f}) * Trs({0, 0.55f, 0}, {0, 18, 0}));
    }
    m.Append(*shapes::Cylinder(0.2f, 0.2f, 8, {0.25f, 0.25f, 0.28f, 1}), Trs({0, 0, 0}, {90, 0, 0}));
    return parts::Finish(std::move(m));
  }();
  return mesh;
}

// A vent in the tunnel wall on `side`, its fan turning behind the frame: between the cable trays
// below and the haunch above, midway between two ribs.
void WallFan(const PropTarget& t, float side, float wallX, float z) {
  constexpr float kY = 8.2f, kHalf = 0.95f;
  const Color frame{0.45f, 0.45f, 0.48f, 1};
  const Vector3 at{side * (wallX - 0.15f), kY, z};
  Box(t.twoSide, {0.3f, 2 * kHalf + 0.2f, 0.2f}, at + Vector3(0, 0, kHalf), frame);
  Box(t.twoSide, {0.3f, 2 * kHalf + 0.2f, 0.2f}, at + Vector3(0, 0, -kHalf), frame);
  Box(t.twoSide, {0.3f, 0.2f, 2 * kHalf + 0.2f}, at + Vector3(0, kHalf, 0), frame);
  Box(t.twoSide, {0.3f, 0.2f, 2 * kHalf + 0.2f}, at + Vector3(0, -kHalf, 0), frame);
  Box(t.twoSide, {0.05f, 2 * kHalf, 2 * kHalf}, {side * (wallX + 0.02f), kY, z}, {0.12f, 0.12f, 0.14f, 1});
  Handle<Object> fan = engine::CreateObject("Fan", t.twoSideHolder);
  fan->SetLocalPosition(at + Vector3(side * 0.05f, 0, 0));
  fan->SetLocalEulerAngles({0, -side * 90.0f, 0});  // its z towards the track
  fan->SetLocalScale({0.82f, 0.82f, 0.82f});
  fan->AddComponent<engine::MeshRenderer>(FanMesh(), Materials().world)->instanced = true;
  fan->AddComponent<RotateQuads>()->speedRotate = 240;
}

// -- Pigeons -------------------------------------------------------------------------------

constexpr const char* kPigeonIdle = "Idle";
constexpr const char* kPigeonHop = "Hop";

// A hop with two beats of the wings, then still again.
const engine::ControllerRef& PigeonController() {
  static const engine::ControllerRef controller = [] {
    auto clip = std::make_shared<engine::AnimationClip>(kPigeonHop, 0.6f, engine::WrapMode::Once);
    clip->AddTrack("Body", engine::TrackProperty::LocalPosition)
        .Key(0.0f, Vector3(0, 0, 0))
        .Key(0.2f, Vector3(0, 0.35f, 0.1f))
        .Key(0.4f, Vector3(0, 0, 0.2f))
        .Key(0.6f, Vector3(0, 0, 0));
    for (const char* wing : {"Body/WingL", "Body/WingR"}) {
      const float s = wing[6] == 'L' ? 1.0f : -1.0f;
      clip->AddTrack(wing, engine::TrackProperty::LocalEulerAngles)
          .Key(0.0f, Vector3(0, 0, 0))
          .Key(0.1f, Vector3(0, 0, s * 70))
          .Key(0.2f, Vector3(0, 0, 0))
          .Key(0.3f, Vector3(0, 0, s * 70))
          .Key(0.4f, Vector3(0, 0, 0));
    }
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState(kPigeonIdle);
    c->AddState(kPigeonHop, clip, engine::WrapMode::Once);
    c->SetDefaultState(kPigeonIdle);
    c->AddTransition(kPigeonIdle, kPigeonHop, "TriPlay");
    c->AddTransition(kPigeonHop, kPigeonIdle, {}, 1.0f);
    return c;
  }();
  return controller;
}

struct PigeonMeshes {
  MeshRef body, wing;
};
const PigeonMeshes& PigeonParts() {
  static const PigeonMeshes m = [] {
    const Color grey{0.55f, 0.58f, 0.66f, 1}, neck{0.35f, 0.55f, 0.55f, 1};
    Mesh body;
    body.Append(*shapes::Sphere(0.22f, 6, 4, grey), Trs({0, 0.25f, 0}, {0, 0, 0}, {0.9f, 0.8f, 1.3f}));
    body.Append(*shapes::Sphere(0.12f, 6, 4, neck), Trs({0, 0.45f, -0.22f}));
    body.Append(*shapes::Cone(0.04f, 0.1f, 4, {0.95f, 0.70f, 0.20f, 1}), Trs({0, 0.44f, -0.36f}, {-90, 0, 0}));
    body.Append(*shapes::Box({0.18f, 0.04f, 0.22f}, Scale(grey, 0.8f)), Trs({0, 0.24f, 0.32f}, {-15, 0, 0}));
    for (float x : {-0.07f, 0.07f})
      body.Append(*shapes::Box({0.03f, 0.1f, 0.03f}, {0.9f, 0.5f, 0.4f, 1}), Trs({x, 0.05f, 0}));
    Mesh wing;
    wing.Append(*shapes::Box({0.28f, 0.04f, 0.3f}, Scale(grey, 0.85f)), Trs({0.14f, 0, 0}));
    return PigeonMeshes{parts::Finish(std::move(body)), parts::Finish(std::move(wing))};
  }();
  return m;
}

// A pigeon on the pavement, facing across the track; on the menu it hops now and then.
void Pigeon(const PropTarget& t, engine::Pcg32& r, const Vector3& at, float side) {
  Handle<Object> bird = engine::CreateObject("Pigeon", t.baseHolder);
  bird->SetLocalPosition(at);
  bird->SetLocalEulerAngles({0, side * 90.0f + static_cast<float>(r.Below(60)) - 30.0f, 0});
  Handle<Object> body = engine::CreateObject("Body", bird);
  body->AddComponent<engine::MeshRenderer>(PigeonParts().body, Materials().world)->instanced = true;
  for (float s : {1.0f, -1.0f}) {
    Handle<Object> wing = engine::CreateObject(s > 0 ? "WingL" : "WingR", body);
    wing->SetLocalPosition({-s * 0.16f, 0.32f, 0});
    wing->SetLocalScale({s, 1, 1});
    wing->AddComponent<engine::MeshRenderer>(PigeonParts().wing, Materials().world)->instanced = true;
  }
  auto* animator = bird->AddComponent<engine::Animator>();
  animator->SetController(PigeonController());
  auto* random = bird->AddComponent<CallAniRandom>();
  random->myAnimator = engine::HandleOf(animator);
  random->timeRandom = {2, 6};
}

float Along(engine::Pcg32& r, float half, float margin) {
  const float lo = -half + margin, hi = std::max(lo, half - margin);
  return lo + (hi - lo) * static_cast<float>(r.Next() >> 8) / 16777215.0f;
}

}  // namespace

void BuildSceneryProps(const PropTarget& t, std::string_view theme, engine::Pcg32& r) {
  if (t.half < 2.0f) return;
  if (theme == "city") {
    // A crossing's lights at one end of some blocks, on both kerbs; pigeons on the pavement.
    if (r.Below(100) < 60) {
      float z = Along(r, t.half, 2.0f);
      // Clear of the street lamps (every 10 m from 4 m in), whose heads lean out at its height.
      const float fromLamp = std::fmod(z + t.half - 4.0f + 100.0f, 10.0f);
      if (fromLamp < 1.0f || fromLamp > 9.0f) z += z > 0 ? -2.0f : 2.0f;
      for (float side : {-1.0f, 1.0f}) TrafficLight(t, {side * 10.3f, 0.3f, z});
    }
    const int birds = static_cast<int>(r.Below(3));
    for (int i = 0; i < birds; ++i) {
      // On the kerb side of the lamp posts, clear of the planters behind them.
      const float side = r.Below(2) == 0 ? -1.0f : 1.0f;
      Pigeon(t, r, {side * (10.4f + static_cast<float>(r.Below(6)) * 0.1f), 0.3f, Along(r, t.half, 1.0f)}, side);
    }
  } else if (theme == "station") {
    if (r.Below(100) < 50) {
      const float side = r.Below(2) == 0 ? -1.0f : 1.0f;
      Signal(t, {side * 10.1f, 1.0f, Along(r, t.half, 1.5f)});
    }
    if (r.Below(100) < 50) {
      const float side = r.Below(2) == 0 ? -1.0f : 1.0f;
      Pigeon(t, r, {side * 11.2f, 1.0f, Along(r, t.half, 1.0f)}, side);
    }
  } else if (theme == "park") {
    if (t.half >= 6.0f && r.Below(100) < 70) {
      const float side = r.Below(2) == 0 ? -1.0f : 1.0f;
      Windmill(t, r, {side * (30.0f + static_cast<float>(r.Below(8))), 1.3f, Along(r, t.half, 3.0f)});
    }
  } else if (theme == "tunnel") {
    // The ribs stand every 4 m from 2 m in; a fan sits midway between two of them.
    int n = 0;
    for (float z = -t.half + 8.0f; z < t.half - 2.0f; z += 12.0f, ++n) WallFan(t, n % 2 == 0 ? -1.0f : 1.0f, 10.0f, z);
  }
}

}  // namespace content
