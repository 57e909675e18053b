// Obstacle kit meshes. Bright warning colours on everything the hero must react to, so a barrier
// reads at a glance from 60 m; pickups each get one strong colour and a silhouette of their own.
#include "content/world/obstacle_kit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "content/world/mesh_parts.h"
#include "engine/render/mesh_builder.h"

namespace content {
namespace {

using parts::Part;
using parts::Finish;

using engine::Color;
using engine::Mesh;
using engine::MeshRef;
using engine::Trs;
using engine::Vector2;
using engine::Vector3;
namespace shapes = engine::shapes;

// Builds the barriers, ramps, train lamps, track structures and pickups out of coloured
// primitives. Functions that return a mesh build it on first request and keep it in a static, so
// all callers share one instance and must not edit it. The Append functions instead add geometry
// to the caller's mesh and return without finishing it, which lets many pieces go into one mesh
// before the caller marks it for upload. The keyed caches take no lock, so calls to them must not
// overlap on different threads.
constexpr float kPi = 3.14159265f;

const Color kRed{0.90f, 0.18f, 0.20f, 1};
const Color kWhite{0.96f, 0.96f, 0.94f, 1};
const Color kYellow{0.99f, 0.80f, 0.12f, 1};
const Color kBlack{0.16f, 0.16f, 0.18f, 1};
const Color kOrange{0.98f, 0.52f, 0.12f, 1};
const Color kSteel{0.62f, 0.64f, 0.68f, 1};
const Color kConcrete{0.74f, 0.72f, 0.68f, 1};

// A board of alternating stripes across x, from y0 to y1, centred on z = 0.
void StripedBoard(Mesh& m, float width, float y0, float y1, float depth, const Color& a, const Color& b, float z = 0) {
  const int stripes = 8;
  const float step = width / static_cast<float>(stripes);
  for (int i = 0; i < stripes; ++i) {
    const float x = -width * 0.5f + step * (static_cast<float>(i) + 0.5f);
    Part(m, shapes::Box({step, y1 - y0, depth}, (i % 2) ? a : b), {x, (y0 + y1) * 0.5f, z});
  }
}

// Post centres lie 0.05 m outside the given width. With a 0.22 m post this buries the last 0.06 m
// of a board of the same width, so no gap shows at the joint, and the whole barrier comes out
// wider than `width`.
void Posts(Mesh& m, float width, float height, const Color& color) {
  for (float s : {-1.0f, 1.0f}) {
    Part(m, shapes::Box({0.22f, height, 0.22f}, color), {s * (width * 0.5f + 0.05f), height * 0.5f, 0});
    Part(m, shapes::Box({0.6f, 0.12f, 0.6f}, kBlack), {s * (width * 0.5f + 0.05f), 0.06f, 0});
  }
}

// A ring of `segments` boxes in the x-y plane, facing z.
void Ring(Mesh& m, const Vector3& centre, float radius, float thickness, float depth, int segments, const Color& c) {
  // The sine term is the distance between neighbouring box centres; the extra half thickness
  // closes the wedge that would open on the outer side of each joint. For radius 1.8, thickness
  // 0.25 and 14 segments it gives 0.80 + 0.125, about 0.93 m.
  const float chord = 2.0f * radius * std::sin(kPi / static_cast<float>(segments)) + thickness * 0.5f;
  for (int i = 0; i < segments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const Vector3 at = centre + Vector3(std::cos(a) * radius, std::sin(a) * radius, 0);
    // The box is long in y, which is already the tangent at angle 0, so turning it by its own
    // angle keeps it tangent all round the ring.
    Part(m, shapes::Box({thickness, chord, depth}, c), at, {0, 0, a * 180.0f / kPi});
  }
}

// Returns 2 * points corners, alternating outer and inner radius, starting from the tip at the
// top. Five points give 36 degree steps: with radii 0.6 and 0.26 the first corner is (0, 0.6) and
// the second about (-0.15, 0.21).
std::vector<Vector2> Star(float outer, float inner, int points) {
  std::vector<Vector2> out;
  for (int i = 0; i < points * 2; ++i) {
    const float a = kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
    const float r = (i % 2) ? inner : outer;
    out.emplace_back(std::cos(a) * r, std::sin(a) * r);
  }
  return out;
}

// Seven-segment digit "2" in the x-y plane, `h` tall, facing -z.
void DigitTwo(Mesh& m, const Vector3& c, float h, const Color& color) {
  // Bar width and thickness scale with the height, so the digit keeps its proportions. The upper
  // upright is at +x and the lower one at -x; swapping them would draw a 5.
  const float w = h * 0.55f, t = h * 0.16f, d = 0.16f;
  Part(m, shapes::Box({w, t, d}, color), c + Vector3(0, h * 0.5f - t * 0.5f, 0));
  Part(m, shapes::Box({t, h * 0.5f, d}, color), c + Vector3(w * 0.5f - t * 0.5f, h * 0.25f, 0));
  Part(m, shapes::Box({w, t, d}, color), c);
  Part(m, shapes::Box({t, h * 0.5f, d}, color), c + Vector3(-w * 0.5f + t * 0.5f, -h * 0.25f, 0));
  Part(m, shapes::Box({w, t, d}, color), c + Vector3(0, -h * 0.5f + t * 0.5f, 0));
}

// Puts a lathe band between two rings of the envelope: one flat quad a gore, facing outwards.
void LatheBand(Mesh& m, float y0, float r0, float y1, float r1, int gores, const Color& a, const Color& b) {
  for (int i = 0; i < gores; ++i) {
    const float t0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(gores);
    const float t1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(gores);
    Vector3 p0(std::cos(t0) * r0, y0, std::sin(t0) * r0), p1(std::cos(t1) * r0, y0, std::sin(t1) * r0);
    Vector3 q0(std::cos(t0) * r1, y1, std::sin(t0) * r1), q1(std::cos(t1) * r1, y1, std::sin(t1) * r1);
    const engine::Color32 c = engine::ToColor32((i % 2) ? a : b);
    const Vector3 axis(0, (y0 + y1) * 0.5f, 0);
    if (r1 <= 0.001f) {
      // The crown: one triangle a gore.
      if (glm::dot(glm::cross(p1 - p0, q0 - p0), (p0 + p1 + q0) / 3.0f - axis) < 0) std::swap(p0, p1);
      shapes::AddTriangle(m, p0, p1, q0, c);
      continue;
    }
    if (glm::dot(glm::cross(p1 - p0, q1 - p0), (p0 + p1 + q1) / 3.0f - axis) < 0) {
      shapes::AddQuad(m, p0, q0, q1, p1, c);
    } else {
      shapes::AddQuad(m, p0, p1, q1, q0, c);
    }
  }
}

// A thin rope from a to b.
void Rope(Mesh& m, const Vector3& a, const Vector3& b, const Color& c) {
  const Vector3 d = b - a;
  const float len = glm::length(d);
  const float pitch = std::atan2(std::sqrt(d.x * d.x), d.y) * 180.0f / kPi;
  const float roll = std::atan2(d.z, d.y) * 180.0f / kPi;
  Part(m, shapes::Box({0.06f, len, 0.06f}, c), (a + b) * 0.5f, {roll, 0, d.x > 0 ? -pitch : pitch});
}

MeshRef BuildItem(TypeItems kind) {
  Mesh m;
  switch (kind) {
    case TypeItems::coin: break;
    case TypeItems::key: {
      const Color blue{0.35f, 0.62f, 1.0f, 1};
      Ring(m, {0, 0.35f, 0}, 0.3f, 0.14f, 0.14f, 10, blue);
      Part(m, shapes::Box({0.14f, 0.8f, 0.14f}, blue), {0, -0.25f, 0});
      Part(m, shapes::Box({0.26f, 0.1f, 0.14f}, blue), {0.13f, -0.5f, 0});
      Part(m, shapes::Box({0.2f, 0.1f, 0.14f}, blue), {0.1f, -0.3f, 0});
      break;
    }
    case TypeItems::sneaker: {
      Part(m, shapes::Box({0.45f, 0.14f, 1.1f}, kWhite), {0, -0.35f, 0});
      Part(m, shapes::BevelBox({0.42f, 0.45f, 0.7f}, 0.1f, kRed), {0, -0.05f, 0.15f});
      Part(m, shapes::BevelBox({0.4f, 0.28f, 0.45f}, 0.1f, kRed), {0, -0.15f, -0.35f});
      Part(m, shapes::Box({0.44f, 0.08f, 0.5f}, kWhite), {0, 0.05f, 0.1f});
      Part(m, shapes::Box({0.1f, 0.5f, 0.35f}, {0.98f, 0.85f, 0.2f, 1}), {0.2f, -0.05f, 0.3f}, {0, 0, 0});
      break;
    }
    case TypeItems::magnet: {
      Part(m, shapes::Box({0.3f, 0.8f, 0.3f}, kRed), {-0.35f, 0.05f, 0});
      Part(m, shapes::Box({0.3f, 0.8f, 0.3f}, kRed), {0.35f, 0.05f, 0});
      Part(m, shapes::Box({1.0f, 0.3f, 0.3f}, kRed), {0, -0.45f, 0});
      Part(m, shapes::Box({0.32f, 0.22f, 0.32f}, kSteel), {-0.35f, 0.55f, 0});
      Part(m, shapes::Box({0.32f, 0.22f, 0.32f}, kSteel), {0.35f, 0.55f, 0});
      break;
    }
    case TypeItems::jetpack: {
      Part(m, shapes::Box({0.9f, 0.8f, 0.2f}, kSteel), {0, 0.05f, 0.25f});
      for (float s : {-1.0f, 1.0f}) {
        Part(m, shapes::Cylinder(0.22f, 0.9f, 8, kOrange), {s * 0.26f, 0.05f, 0});
        Part(m, shapes::Cone(0.22f, 0.3f, 8, kRed), {s * 0.26f, 0.65f, 0});
        Part(m, shapes::Cone(0.16f, 0.25f, 8, kBlack), {s * 0.26f, -0.5f, 0}, {180, 0, 0});
      }
      break;
    }
    case TypeItems::trampoline: {
      const Color pad{0.18f, 0.32f, 0.78f, 1};
      Part(m, shapes::Cylinder(1.3f, 0.16f, 12, pad), {0, 0.6f, 0});
      Part(m, shapes::Cylinder(1.45f, 0.12f, 12, kOrange), {0, 0.52f, 0});
      for (int i = 0; i < 4; ++i) {
        const float a = kPi * 0.5f * static_cast<float>(i) + kPi * 0.25f;
        Part(m, shapes::Box({0.12f, 0.5f, 0.12f}, kBlack), {std::cos(a) * 1.2f, 0.25f, std::sin(a) * 1.2f});
      }
      break;
    }
    case TypeItems::xpoint: {
      const Color badge{0.55f, 0.25f, 0.85f, 1};
      Part(m, shapes::Cylinder(0.6f, 0.14f, 14, badge), {0, 0, 0}, {90, 0, 0});
      DigitTwo(m, {-0.2f, 0, -0.1f}, 0.6f, kWhite);
      Part(m, shapes::Box({0.34f, 0.09f, 0.16f}, kWhite), {0.24f, -0.05f, -0.1f}, {0, 0, 45});
      Part(m, shapes::Box({0.34f, 0.09f, 0.16f}, kWhite), {0.24f, -0.05f, -0.1f}, {0, 0, -45});
      break;
    }
    case TypeItems::hoverboard: {
      const Color pink{0.98f, 0.38f, 0.62f, 1};
      Part(m, shapes::BevelBox({0.6f, 0.12f, 1.6f}, 0.05f, pink), {0, 0, 0}, {-60, 0, 0});
      Part(m, shapes::Box({0.62f, 0.13f, 0.2f}, kYellow), {0, 0, 0}, {-60, 0, 0});
      break;
    }
    case TypeItems::scoreBooster: {
      const Color green{0.25f, 0.80f, 0.35f, 1};
      const std::vector<Vector2> arrow = {{0, 0.6f},        {0.45f, 0.1f},  {0.18f, 0.1f}, {0.18f, -0.55f},
                                          {-0.18f, -0.55f}, {-0.18f, 0.1f}, {-0.45f, 0.1f}};
      Part(m, shapes::Extrude(arrow, 0.25f, green), {0, 0, 0});
      break;
    }
    case TypeItems::headStart: {
      Part(m, shapes::Cylinder(0.22f, 0.8f, 8, kWhite), {0, 0, 0});
      Part(m, shapes::Cone(0.22f, 0.4f, 8, kRed), {0, 0.6f, 0});
      for (float s : {-1.0f, 1.0f}) Part(m, shapes::Box({0.2f, 0.3f, 0.06f}, kRed), {s * 0.3f, -0.3f, 0});
      Part(m, shapes::Cone(0.15f, 0.25f, 8, kOrange), {0, -0.5f, 0}, {180, 0, 0});
      break;
    }
    case TypeItems::mysteryBox: {
      const Color purple{0.50f, 0.28f, 0.80f, 1};
      Part(m, shapes::BevelBox({0.9f, 0.9f, 0.9f}, 0.08f, purple), {0, 0, 0});
      Part(m, shapes::Box({0.94f, 0.94f, 0.18f}, kYellow), {0, 0, 0});
      Part(m, shapes::Box({0.18f, 0.94f, 0.94f}, kYellow), {0, 0, 0});
      Part(m, shapes::Cone(0.18f, 0.25f, 6, kYellow), {0, 0.58f, 0});
      break;
    }
    case TypeItems::hoverbike: {
      const Color teal{0.15f, 0.70f, 0.70f, 1};
      Part(m, shapes::BevelBox({0.5f, 0.35f, 1.3f}, 0.1f, teal), {0, 0, 0});
      for (float z : {-0.6f, 0.6f}) Part(m, shapes::Cylinder(0.4f, 0.12f, 10, kBlack), {0, -0.2f, z});
      Part(m, shapes::Box({0.7f, 0.08f, 0.08f}, kSteel), {0, 0.45f, -0.45f});
      Part(m, shapes::Box({0.08f, 0.35f, 0.08f}, kSteel), {0, 0.28f, -0.45f});
      break;
    }
    case TypeItems::balloon: return HotAirBalloonMesh();
    case TypeItems::missions: {
      Part(m, shapes::Extrude(Star(0.6f, 0.26f, 5), 0.2f, kOrange), {0, 0, 0});
      break;
    }
    case TypeItems::challenge: {
      const Color tile{0.20f, 0.62f, 0.78f, 1};
      Part(m, shapes::BevelBox({0.9f, 0.9f, 0.16f}, 0.06f, tile), {0, 0, 0.1f});
      Ring(m, {0, 0, 0.1f}, 0.55f, 0.08f, 0.2f, 12, kWhite);
      break;
    }
    case TypeItems::roadBonus: {
      const Color violet{0.55f, 0.35f, 0.95f, 1};
      Part(m, shapes::Cylinder(1.6f, 0.1f, 14, violet), {0, 0.05f, 0});
      Ring(m, {0, 2.0f, 0}, 1.8f, 0.25f, 0.3f, 14, {0.75f, 0.6f, 1.0f, 1});
      for (float z : {-0.6f, 0.0f, 0.6f}) {
        Part(m, shapes::Box({0.9f, 0.06f, 0.18f}, kWhite), {-0.3f, 0.13f, z}, {0, 45, 0});
        Part(m, shapes::Box({0.9f, 0.06f, 0.18f}, kWhite), {0.3f, 0.13f, z}, {0, -45, 0});
      }
      break;
    }
    case TypeItems::boxBonus: {
      const Color wood{0.60f, 0.36f, 0.18f, 1};
      Part(m, shapes::Box({1.2f, 0.7f, 0.8f}, wood), {0, -0.2f, 0});
      Part(m, shapes::Cylinder(0.4f, 1.2f, 8, wood), {0, 0.15f, 0}, {0, 0, 90});
      for (float x : {-0.4f, 0.4f}) Part(m, shapes::Box({0.12f, 1.3f, 0.85f}, kYellow), {x, -0.05f, 0});
      Part(m, shapes::Box({0.2f, 0.25f, 0.1f}, kYellow), {0, 0.0f, -0.42f});
      break;
    }
    case TypeItems::nextGate:
    case TypeItems::startTunner:
    case TypeItems::endTunner: break;  // markers: seen through their arch or tunnel, not a model of their own
  }
  return Finish(std::move(m));
}
}  // namespace

// Made once and shared by all users. The lights are unlit so that lamp faces keep their full
// colour whatever the scene lighting; everything else takes the lit material.
const ObstacleMaterials& KitMaterials() {
  static const ObstacleMaterials materials = [] {
    ObstacleMaterials m;
    m.world = engine::Material::Create();
    m.world->name = "ObstacleWorld";
    m.lights = engine::Material::CreateUnlit();
    m.lights->name = "ObstacleLights";
    return m;
  }();
  return materials;
}

// The board fills just the top 0.55 m, and the space beneath it is open to view but is meant to be
// jumped, not passed under. The mesh stands on y = 0, centred on x and z.
MeshRef JumpBarrierMesh() {
  static const MeshRef mesh = [] {
    Mesh m;
    Posts(m, kBarrierWidth, kJumpBarrierHeight, kWhite);
    StripedBoard(m, kBarrierWidth, kJumpBarrierHeight - 0.55f, kJumpBarrierHeight, kBarrierDepth * 0.5f, kRed, kWhite);
    // Feet spread along z so it reads as a standing barrier, not a floating sign.
    for (float s : {-1.0f, 1.0f}) {
      Part(m, shapes::Box({0.18f, 0.18f, 1.0f}, kBlack), {s * (kBarrierWidth * 0.5f + 0.05f), 0.09f, 0});
    }
    return Finish(std::move(m));
  }();
  return mesh;
}

// The board starts at kRollGap, which leaves the opening below it that the hero rolls through; the
// posts still reach the ground on both sides.
MeshRef RollBarrierMesh() {
  static const MeshRef mesh = [] {
    Mesh m;
    Posts(m, kBarrierWidth, kRollBarTop, kSteel);
    StripedBoard(m, kBarrierWidth, kRollGap, kRollBarTop, kBarrierDepth * 0.5f, kYellow, kBlack);
    // A red lamp on each post top: the "duck" cue.
    for (float s : {-1.0f, 1.0f}) {
      // A 0.18 radius centred 0.15 m above the post sinks the lamp 0.03 m into it, so it doesn't
      // appear to hover.
      Part(m, shapes::Sphere(0.18f, 6, 4, kRed), {s * (kBarrierWidth * 0.5f + 0.05f), kRollBarTop + 0.15f, 0});
    }
    return Finish(std::move(m));
  }();
  return mesh;
}

// Keeps the roll barrier's gap under the board but ends at its own top height. It has neither
// lamps nor long feet, so the orange and white stripes are its main cue.
MeshRef EitherBarrierMesh() {
  static const MeshRef mesh = [] {
    Mesh m;
    Posts(m, kBarrierWidth, kEitherBarTop, kWhite);
    StripedBoard(m, kBarrierWidth, kRollGap, kEitherBarTop, kBarrierDepth * 0.5f, kOrange, kWhite);
    return Finish(std::move(m));
  }();
  return mesh;
}

MeshRef RampMesh(float length, float height) {
  static std::map<std::pair<int, int>, MeshRef> cache;
  const auto key =
      std::make_pair(static_cast<int>(std::lround(length * 100)), static_cast<int>(std::lround(height * 100)));
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  Mesh m;
  const float w = kTrainWidth * 0.5f, l = length * 0.5f, h = height;
  const engine::Color32 top = engine::ToColor32({0.55f, 0.57f, 0.60f, 1});
  const engine::Color32 side = engine::ToColor32({0.42f, 0.44f, 0.48f, 1});
  const Vector3 a(-w, 0, -l), b(w, 0, -l), c(w, 0, l), d(-w, 0, l), e(-w, h, l), f(w, h, l);
  shapes::AddQuad(m, a, e, f, b, top);
  shapes::AddQuad(m, d, c, f, e, side);
  shapes::AddQuad(m, a, b, c, d, side);
  shapes::AddTriangle(m, a, d, e, side);
  shapes::AddTriangle(m, b, f, c, side);
  // Yellow kerbs along both edges of the slope and chevrons across it.
  const float angle = std::atan2(h, length) * 180.0f / kPi;
  const float slope = std::sqrt(h * h + length * length);
  for (float s : {-1.0f, 1.0f}) {
    Part(m, shapes::Box({0.16f, 0.16f, slope}, kYellow), {s * (w - 0.08f), h * 0.5f + 0.08f, 0}, {-angle, 0, 0});
  }
  for (float u : {0.25f, 0.5f, 0.75f}) {
    const float z = -l + length * u;
    Part(m, shapes::Box({kTrainWidth * 0.6f, 0.04f, 0.3f}, kWhite), {0, h * u + 0.02f, z}, {-angle, 0, 0});
  }
  MeshRef out = Finish(std::move(m));
  cache.emplace(key, out);
  return out;
}

// Uses TrainMesh's local space, so drawing both with one transform lines them up; pass the same
// length. The boxes are slightly larger than the train's lamps and reach 0.14 m past the front
// against their 0.08, covering them. Being a separate mesh lets them use the unlit material.
// Cached by length in centimetres, like the ramps.
MeshRef TrainLightsMesh(float length) {
  static std::map<int, MeshRef> cache;
  const int key = static_cast<int>(std::lround(length * 100));
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  Mesh m;
  const Color lamp{1.0f, 0.95f, 0.6f, 1};
  for (float x : {-0.95f, 0.95f}) Part(m, shapes::Box({0.5f, 0.34f, 0.1f}, lamp), {x, 1.15f, -length * 0.5f - 0.09f});
  Part(m, shapes::Box({1.2f, 0.3f, 0.1f}, {1.0f, 0.4f, 0.3f, 1}), {0, 3.55f, -length * 0.5f - 0.09f});
  MeshRef out = Finish(std::move(m));
  cache.emplace(key, out);
  return out;
}

void AppendWall(Mesh& mesh, float side, float z0, float z1) {
  const float length = z1 - z0, zc = (z0 + z1) * 0.5f;
  const float x = side * (kWallInnerX + kWallThickness * 0.5f);
  Part(mesh, shapes::Box({kWallThickness, kWallHeight, length}, kConcrete), {x, kWallHeight * 0.5f, zc});
  Part(mesh, shapes::Box({kWallThickness + 0.2f, 0.3f, length}, {0.58f, 0.56f, 0.53f, 1}),
       {x, kWallHeight + 0.15f, zc});
  // A yellow-black band at hero height on the track side.
  const int bands = std::max(1, static_cast<int>(length / 1.0f));
  const float step = length / static_cast<float>(bands);
  for (int i = 0; i < bands; ++i) {
    const float z = z0 + step * (static_cast<float>(i) + 0.5f);
    Part(mesh, shapes::Box({0.05f, 0.5f, step}, (i % 2) ? kBlack : kYellow), {side * (kWallInnerX - 0.02f), 1.4f, z});
  }
}

void AppendTunnel(Mesh& mesh, float z0, float z1) {
  const float length = z1 - z0, zc = (z0 + z1) * 0.5f;
  const Color inside{0.48f, 0.46f, 0.44f, 1};
  const float wallH = kTunnelRoofBottom;
  for (float s : {-1.0f, 1.0f}) {
    Part(mesh, shapes::Box({1.0f, wallH, length}, inside), {s * (kTunnelHalfWidth + 0.5f), wallH * 0.5f, zc});
    // Lamps along the walls, every 6 m.
    for (float z = z0 + 3.0f; z < z1; z += 6.0f) {
      Part(mesh, shapes::Box({0.1f, 0.25f, 1.2f}, {1.0f, 0.92f, 0.62f, 1}), {s * (kTunnelHalfWidth - 0.02f), 6.5f, z});
    }
  }
  Part(mesh, shapes::Box({2 * kTunnelHalfWidth + 2.0f, kTunnelRoofThickness, length}, inside),
       {0, kTunnelRoofBottom + kTunnelRoofThickness * 0.5f, zc});
  // The portal: a thick frame around the mouth the hero runs into.
  const Color portal{0.70f, 0.34f, 0.25f, 1};
  const float pz = z0 + 0.6f;
  for (float s : {-1.0f, 1.0f}) {
    Part(mesh, shapes::Box({1.6f, wallH + 2.0f, 1.2f}, portal),
         {s * (kTunnelHalfWidth + 0.8f), (wallH + 2.0f) * 0.5f, pz});
  }
  Part(mesh, shapes::Box({2 * kTunnelHalfWidth + 3.2f, 2.2f, 1.2f}, portal), {0, kTunnelRoofBottom + 1.1f, pz});
}

// The legs stand 1 m outside the walls' inner faces, clear of the track. The beam is centred on
// kGateArchHeight and 0.8 m tall, so its underside is 0.4 m lower, exactly where the striped
// board's top begins; move the two together.
void AppendGateArch(Mesh& mesh, float z) {
  const Color frame{0.20f, 0.45f, 0.85f, 1};
  const float x = kWallInnerX + 1.0f;
  for (float s : {-1.0f, 1.0f}) {
    Part(mesh, shapes::Box({0.6f, kGateArchHeight, 0.6f}, frame), {s * x, kGateArchHeight * 0.5f, z});
  }
  Part(mesh, shapes::Box({2 * x + 0.6f, 0.8f, 0.6f}, frame), {0, kGateArchHeight, z});
  StripedBoard(mesh, 2 * x - 1.0f, kGateArchHeight - 1.3f, kGateArchHeight - 0.4f, 0.3f, kWhite, kYellow, z);
}

MeshRef HotAirBalloonMesh() {
  static const MeshRef mesh = [] {
    Mesh m;
    const Color red{0.94f, 0.22f, 0.26f, 1}, gold{1.0f, 0.78f, 0.16f, 1}, sky{0.22f, 0.62f, 0.98f, 1},
        white{0.98f, 0.97f, 0.94f, 1}, wicker{0.72f, 0.48f, 0.24f, 1}, rim{0.5f, 0.3f, 0.16f, 1};
    // The envelope, bottom to crown: (height, radius) rings, striped in gores with a blue band
    // round its widest part and a white crown.
    struct Ring {
      float y, r;
    };
    const Ring rings[] = {{3.0f, 0.55f}, {3.5f, 1.05f}, {4.3f, 1.85f}, {5.2f, 2.4f}, {6.1f, 2.6f},
                          {6.9f, 2.45f}, {7.6f, 1.95f}, {8.1f, 1.2f},  {8.35f, 0.0f}};
    constexpr int kGores = 14;
    for (size_t i = 0; i + 1 < std::size(rings); ++i) {
      const bool band = i == 3 || i == 4;
      const bool crown = i >= 6;
      const Color a = band ? sky : (crown ? white : red);
      const Color b = band ? white : (crown ? white : gold);
      LatheBand(m, rings[i].y, rings[i].r, rings[i + 1].y, rings[i + 1].r, kGores, a, b);
    }
    // The skirt under the mouth, the burner in it, the ropes down to the basket.
    LatheBand(m, 2.6f, 0.5f, 3.0f, 0.55f, kGores, red, red);
    Part(m, shapes::Cylinder(0.22f, 0.3f, 8, {0.7f, 0.72f, 0.78f, 1}), {0, 2.45f, 0});
    for (float sx : {-0.48f, 0.48f}) {
      for (float sz : {-0.48f, 0.48f})
        Rope(m, {sx, 0.95f, sz}, {sx * 1.05f, 2.65f, sz * 1.05f}, {0.3f, 0.22f, 0.16f, 1});
    }
    // The wicker basket with its darker rim.
    Part(m, shapes::BevelBox({1.15f, 0.9f, 1.15f}, 0.08f, wicker), {0, 0.45f, 0});
    Part(m, shapes::Box({1.25f, 0.14f, 1.25f}, rim), {0, 0.92f, 0});
    return Finish(std::move(m));
  }();
  return mesh;
}

MeshRef ItemMesh(TypeItems kind) {
  static std::array<MeshRef, 20> cache;
  const auto index = static_cast<size_t>(kind);
  // The enum value is the slot, so a kind numbered 20 or higher gets null until the array is
  // enlarged. Callers must handle that null.
  if (index >= cache.size()) return nullptr;
  if (!cache[index]) cache[index] = BuildItem(kind);
  return cache[index];
}

// Must match how BuildItem models each kind: these three have their lowest point at y = 0, while
// the others reach below their origin and would sink into the ground if placed like them. Add any
// new kind modelled from the ground up.
bool ItemStandsOnGround(TypeItems kind) {
  return kind == TypeItems::trampoline || kind == TypeItems::roadBonus || kind == TypeItems::balloon;
}

}  // namespace content
