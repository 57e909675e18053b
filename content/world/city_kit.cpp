// City kit meshes. Sizes follow the hero's world: lanes 5 m apart, rails standing on a ballast
// bed whose top is y = 0, trains on the rails.
#include "content/world/city_kit.h"

#include <algorithm>
#include <array>
#include <vector>

#include "content/world/mesh_parts.h"
#include "engine/render/mesh_builder.h"

namespace content {
namespace {

using parts::Scale;
using parts::Part;
using parts::Panel;

using engine::Color;
using engine::Color32;
using engine::Mesh;
using engine::MeshRef;
using engine::Trs;
using engine::Vector3;
namespace shapes = engine::shapes;

// Assembles the train and coin models by appending placed, vertex-coloured primitives to a local
// mesh, which is then moved into a shared one and marked changed. Nothing caches the meshes here:
// each call builds a new one, so code that wants to share a train must keep the returned
// reference. The two materials work the other way round, being made on the first request and then
// shared by everything that draws with them.
constexpr float kRailTop = 0.32f;

}  // namespace

// The static initialiser runs once, so the returned reference stays valid for the process, and a
// change to either material shows on everything using it.
const CityMaterials& Materials() {
  static const CityMaterials materials = [] {
    CityMaterials c;
    c.world = engine::Material::Create();
    c.world->name = "CityWorld";
    c.coin = engine::Material::Create({1.0f, 0.84f, 0.18f, 1});
    c.coin->name = "Coin";
    return c;
  }();
  return materials;
}

MeshRef TrainMesh(const Color& body, const Color& stripe, float length) {
  Mesh m;
  const float half = length * 0.5f, bodyY = 2.35f, sideX = 1.5f;
  Part(m, shapes::BevelBox({3.0f, 3.1f, length}, 0.35f, body), {0, bodyY, 0});
  Part(m, shapes::Box({3.06f, 0.32f, length - 0.8f}, stripe), {0, 1.55f, 0});
  Part(m, shapes::Box({3.06f, 0.12f, length - 0.8f}, stripe), {0, 3.2f, 0});
  const Color glass{0.22f, 0.33f, 0.48f, 1};
  const Color door = Scale(body, 0.78f);
  for (float s : {-1.0f, 1.0f}) {
    const Vector3 normal(s, 0, 0);
    const float doorZ[2] = {-half * 0.5f, half * 0.5f};
    for (float dz : doorZ) {
      Panel(m, {s * sideX, 2.05f, dz}, normal, 1.5f, 2.3f, door);
      // The glass sits 0.01 m further out than the door panel, so it shows in front of it.
      Panel(m, {s * (sideX + 0.01f), 2.55f, dz - 0.36f}, normal, 0.55f, 0.9f, glass);
      Panel(m, {s * (sideX + 0.01f), 2.55f, dz + 0.36f}, normal, 0.55f, 0.9f, glass);
    }
    for (float z = -half + 1.6f; z < half - 1.2f; z += 2.1f) {
      // Skips windows whose centre is within 1.4 m of a door. At length 20 the doors are at -5 and
      // 5, so -6.3, -4.2, 4.2 and 6.3 drop out and windows remain at -8.4, -2.1, 0, 2.1 and 8.4.
      if (std::fabs(z - doorZ[0]) < 1.4f || std::fabs(z - doorZ[1]) < 1.4f) continue;
      Panel(m, {s * sideX, 2.6f, z}, normal, 1.5f, 0.95f, glass);
    }
  }
  // The front faces the hero: windscreen, number board, lamps.
  Panel(m, {0, 2.75f, -half}, {0, 0, -1}, 2.3f, 1.1f, glass);
  Panel(m, {0, 3.55f, -half}, {0, 0, -1}, 1.2f, 0.3f, {0.15f, 0.15f, 0.18f, 1});
  Panel(m, {0, 1.55f, -half - 0.02f}, {0, 0, -1}, 2.6f, 0.32f, stripe);
  for (float x : {-0.95f, 0.95f}) {
    Part(m, shapes::Box({0.45f, 0.3f, 0.12f}, {1.0f, 0.96f, 0.7f, 1}), {x, 1.15f, -half - 0.02f});
  }
  Panel(m, {0, 2.75f, half}, {0, 0, 1}, 2.3f, 1.1f, glass);
  for (float z : {-half * 0.45f, half * 0.45f}) {
    Part(m, shapes::Box({1.7f, 0.35f, 2.8f}, Scale(body, 0.85f)), {0, bodyY + 1.72f, z});
  }
  const Color dark{0.22f, 0.22f, 0.25f, 1};
  for (float z : {-half + 3.0f, half - 3.0f}) {
    Part(m, shapes::Box({2.3f, 0.45f, 3.0f}, dark), {0, 0.75f, z});
    for (float wz : {-0.85f, 0.85f}) {
      for (float wx : {-1.0f, 1.0f}) {
        // The quarter turn lays the axle along x. Lifting the centre by the 0.4 radius puts the
        // wheel's lowest point exactly on the rail top.
        Part(m, shapes::Cylinder(0.4f, 0.2f, 8, {0.35f, 0.35f, 0.38f, 1}), {wx, kRailTop + 0.4f, z + wz}, {0, 0, 90});
      }
    }
  }
  auto out = std::make_shared<Mesh>(std::move(m));
  out->MarkChanged();
  return out;
}

MeshRef CoinMesh() {
  Mesh m;
  const Color gold{1.0f, 0.9f, 0.45f, 1};
  Part(m, shapes::Cylinder(0.5f, 0.12f, 12, gold), {0, 0, 0}, {90, 0, 0});
  // The inner disc is thicker, 0.18 against 0.12, so it stands 0.03 m out of both faces as a
  // raised centre.
  Part(m, shapes::Cylinder(0.32f, 0.18f, 12, Scale(gold, 0.85f)), {0, 0, 0}, {90, 0, 0});
  auto out = std::make_shared<Mesh>(std::move(m));
  out->MarkChanged();
  return out;
}

}  // namespace content
