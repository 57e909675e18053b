// City kit meshes. Sizes follow the hero's world: lanes 5 m apart, rails standing on a ballast
// bed whose top is y = 0, trains on the rails, platforms a metre up beside the outer lanes,
// buildings from 14 m out.
#include "content/world/city_kit.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/static_batch.h"

namespace content {
namespace {

using engine::Color;
using engine::Color32;
using engine::Mesh;
using engine::MeshRef;
using engine::Trs;
using engine::Vector3;
namespace shapes = engine::shapes;

constexpr float kRailTop = 0.32f;

// The city palette: bright, a little chalky, so flat shading reads clearly.
constexpr std::array<Color, 10> kFacades = {{
    {0.96f, 0.55f, 0.45f, 1}, {0.98f, 0.80f, 0.42f, 1}, {0.45f, 0.78f, 0.75f, 1}, {0.62f, 0.70f, 0.92f, 1},
    {0.93f, 0.90f, 0.82f, 1}, {0.78f, 0.62f, 0.88f, 1}, {0.55f, 0.82f, 0.55f, 1}, {0.98f, 0.66f, 0.70f, 1},
    {0.86f, 0.74f, 0.60f, 1}, {0.70f, 0.86f, 0.95f, 1},
}};
constexpr std::array<Color, 5> kAwnings = {{
    {0.90f, 0.25f, 0.28f, 1}, {0.20f, 0.55f, 0.85f, 1}, {0.98f, 0.75f, 0.15f, 1}, {0.25f, 0.70f, 0.40f, 1},
    {0.95f, 0.45f, 0.15f, 1},
}};

float Uniform(engine::Pcg32& r, float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(r.Next() >> 8) / 16777215.0f;
}

Color Scale(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

void Part(Mesh& m, const MeshRef& shape, const Vector3& position, const Vector3& euler = {0, 0, 0}) {
  m.Append(*shape, Trs(position, euler));
}

// A flat rectangle facing `normal` (one-sided), for windows, doors and stripes laid on a face.
void Panel(Mesh& m, const Vector3& centre, const Vector3& normal, float width, float height, const Color& color) {
  const Vector3 up = std::fabs(normal.y) > 0.9f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  const Vector3 right = glm::normalize(glm::cross(normal, up)) * (width * 0.5f);
  const Vector3 u = up * (height * 0.5f);
  const Vector3 c = centre + normal * 0.03f;  // just proud of the face it sits on
  shapes::AddQuad(m, c - right - u, c - right + u, c + right + u, c + right - u, engine::ToColor32(color));
}

// Windows in a grid over one face of a building: rows of floors, columns across.
void WindowGrid(Mesh& m, engine::Pcg32& r, const Vector3& faceCentre, const Vector3& normal, const Vector3& across,
                float faceWidth, float faceHeight, float baseY) {
  const int floors = std::max(0, static_cast<int>((faceHeight - 3.5f) / 3.0f));
  const int columns = std::max(1, static_cast<int>(faceWidth / 2.6f));
  const float step = faceWidth / static_cast<float>(columns);
  for (int f = 0; f < floors; ++f) {
    for (int c = 0; c < columns; ++c) {
      float along = -faceWidth * 0.5f + step * (static_cast<float>(c) + 0.5f);
      Vector3 at = faceCentre + across * along;
      at.y = baseY + 4.2f + 3.0f * static_cast<float>(f);
      const bool lit = (r.Next() % 9) == 0;
      Color glass = lit ? Color{1.0f, 0.92f, 0.62f, 1} : Color{0.32f, 0.48f, 0.66f, 1};
      Panel(m, at, normal, std::min(1.4f, step * 0.6f), 1.7f, glass);
    }
  }
}

void Building(Mesh& m, engine::Pcg32& r, float side, float zStart, float width, float height, float depth) {
  const Color facade = kFacades[r.Below(static_cast<uint32_t>(kFacades.size()))];
  const float inner = side * 14.0f;
  const float cx = inner + side * depth * 0.5f, cz = zStart + width * 0.5f;
  Part(m, shapes::Box({depth, height, width}, facade), {cx, height * 0.5f, cz});
  // A darker band at the foot and a rim at the roof line.
  Part(m, shapes::Box({depth + 0.2f, 1.0f, width + 0.2f}, Scale(facade, 0.72f)), {cx, 0.5f, cz});
  Part(m, shapes::Box({depth + 0.4f, 0.5f, width + 0.4f}, Scale(facade, 0.82f)), {cx, height + 0.25f, cz});
  const Vector3 towardTrack(-side, 0, 0);
  WindowGrid(m, r, {inner, 0, cz}, towardTrack, {0, 0, 1}, width - 1.0f, height, 0);
  WindowGrid(m, r, {cx, 0, zStart}, {0, 0, -1}, {1, 0, 0}, depth - 1.0f, height, 0);
  // Shop front: a door, a window and an awning facing the track.
  Panel(m, {inner, 1.3f, cz - width * 0.2f}, towardTrack, 1.4f, 2.4f, Scale(facade, 0.45f));
  Panel(m, {inner, 1.6f, cz + width * 0.15f}, towardTrack, width * 0.35f, 1.8f, {0.55f, 0.75f, 0.85f, 1});
  Part(m, shapes::Box({1.4f, 0.25f, width * 0.8f}, kAwnings[r.Below(static_cast<uint32_t>(kAwnings.size()))]),
       {inner - side * 0.7f, 3.2f, cz});
  // Roof furniture.
  const float roofY = height + 0.5f;
  Part(m, shapes::Box({2.5f, 1.6f, 2.5f}, Scale(facade, 0.9f)),
       {cx + side * Uniform(r, -depth * 0.2f, depth * 0.2f), roofY + 0.8f, cz + Uniform(r, -width * 0.25f, width * 0.25f)});
  if (r.Next() % 3 == 0) {
    const Vector3 tank(cx - side * depth * 0.2f, roofY, cz - width * 0.2f);
    Part(m, shapes::Cylinder(0.9f, 2.0f, 8, {0.62f, 0.45f, 0.35f, 1}), tank + Vector3(0, 2.2f, 0));
    Part(m, shapes::Cone(1.05f, 0.8f, 8, {0.45f, 0.33f, 0.28f, 1}), tank + Vector3(0, 3.6f, 0));
    Part(m, shapes::Box({0.15f, 1.2f, 0.15f}, {0.35f, 0.35f, 0.38f, 1}), tank + Vector3(0.5f, 0.6f, 0.5f));
    Part(m, shapes::Box({0.15f, 1.2f, 0.15f}, {0.35f, 0.35f, 0.38f, 1}), tank + Vector3(-0.5f, 0.6f, -0.5f));
  }
}

void BuildingRow(Mesh& m, engine::Pcg32& r, float side, float length) {
  float z = -length * 0.5f;
  const float end = length * 0.5f;
  while (z < end - 0.5f) {
    float width = Uniform(r, 7.0f, 13.0f);
    if (end - z - width < 5.0f) width = end - z;
    const float height = 8.0f + 3.0f * static_cast<float>(r.Below(9));
    Building(m, r, side, z, width - 0.6f, height, Uniform(r, 10.0f, 16.0f));
    z += width;
  }
  // A tall tower further out, half lost in the fog: the skyline.
  const float tower = Uniform(r, 40.0f, 75.0f);
  Part(m, shapes::Box({14, tower, 14}, Scale(kFacades[r.Below(static_cast<uint32_t>(kFacades.size()))], 0.95f)),
       {side * Uniform(r, 42.0f, 60.0f), tower * 0.5f, Uniform(r, -length * 0.3f, length * 0.3f)});
}

void Platform(Mesh& m, float side, float length) {
  const float inner = side * 8.2f;
  const float centre = side * 10.6f;
  Part(m, shapes::Box({4.8f, 1.0f, length}, {0.86f, 0.84f, 0.80f, 1}), {centre, 0.5f, 0});
  Part(m, shapes::Box({0.35f, 0.03f, length}, {0.98f, 0.82f, 0.10f, 1}), {inner + side * 0.4f, 1.015f, 0});
  Part(m, shapes::Box({0.2f, 0.9f, length}, {0.55f, 0.54f, 0.52f, 1}), {inner + side * 0.1f, 0.45f, 0});
  // Lamps and benches along the platform.
  for (float z = -length * 0.5f + 6.0f; z < length * 0.5f; z += 13.0f) {
    const Vector3 base(side * 12.3f, 1.0f, z);
    Part(m, shapes::Cylinder(0.12f, 5.0f, 6, {0.20f, 0.42f, 0.45f, 1}), base + Vector3(0, 2.5f, 0));
    Part(m, shapes::Box({1.4f, 0.15f, 0.3f}, {0.20f, 0.42f, 0.45f, 1}), base + Vector3(-side * 0.6f, 5.0f, 0));
    Part(m, shapes::Box({0.6f, 0.25f, 0.45f}, {1.0f, 0.95f, 0.75f, 1}), base + Vector3(-side * 1.1f, 4.85f, 0));
    Part(m, shapes::Box({0.6f, 0.45f, 2.2f}, {0.85f, 0.45f, 0.25f, 1}), base + Vector3(-side * 0.3f, 0.45f, 5.0f));
    // A planter with a low-poly tree.
    const Vector3 tree = base + Vector3(side * 0.2f, 0, -4.5f);
    Part(m, shapes::Box({1.2f, 0.6f, 1.2f}, {0.62f, 0.60f, 0.58f, 1}), tree + Vector3(0, 0.3f, 0));
    Part(m, shapes::Cylinder(0.15f, 1.4f, 5, {0.50f, 0.34f, 0.22f, 1}), tree + Vector3(0, 1.2f, 0));
    Part(m, shapes::Sphere(1.0f, 6, 4, {0.35f, 0.72f, 0.35f, 1}), tree + Vector3(0, 2.5f, 0));
  }
}

void Lanes(Mesh& m, float length) {
  Part(m, shapes::Box({16.4f, 0.4f, length}, {0.62f, 0.58f, 0.55f, 1}), {0, -0.2f, 0});
  const MeshRef sleeper = shapes::Box({2.6f, 0.14f, 0.42f}, {0.55f, 0.38f, 0.26f, 1});
  const MeshRef rail = shapes::Box({0.16f, 0.18f, length}, {0.72f, 0.74f, 0.78f, 1});
  for (int lane = -1; lane <= 1; ++lane) {
    const float x = static_cast<float>(lane) * kLaneWidth;
    for (float z = -length * 0.5f + 0.6f; z < length * 0.5f; z += 1.25f) Part(m, sleeper, {x, 0.07f, z});
    Part(m, rail, {x - 0.72f, kRailTop - 0.09f, 0});
    Part(m, rail, {x + 0.72f, kRailTop - 0.09f, 0});
  }
  // Low walls between the lanes keep the bed from reading as one grey sheet.
  for (float x : {-kLaneWidth * 0.5f, kLaneWidth * 0.5f}) {
    Part(m, shapes::Box({0.3f, 0.25f, length}, {0.70f, 0.67f, 0.63f, 1}), {x, 0.125f, 0});
  }
}

}  // namespace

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
      Panel(m, {s * (sideX + 0.01f), 2.55f, dz - 0.36f}, normal, 0.55f, 0.9f, glass);
      Panel(m, {s * (sideX + 0.01f), 2.55f, dz + 0.36f}, normal, 0.55f, 0.9f, glass);
    }
    for (float z = -half + 1.6f; z < half - 1.2f; z += 2.1f) {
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
  Part(m, shapes::Cylinder(0.32f, 0.18f, 12, Scale(gold, 0.85f)), {0, 0, 0}, {90, 0, 0});
  auto out = std::make_shared<Mesh>(std::move(m));
  out->MarkChanged();
  return out;
}

engine::Handle<engine::Object> TrackPieceTemplate(const std::string& name, uint64_t seed, float length) {
  engine::Handle<engine::Object> root = engine::World::Get().CreateTemplate(name);
  engine::Pcg32 r(seed, 17);
  // Each part is its own static child, as an editor would lay them out; the merge folds them
  // into one mesh for the piece.
  auto addPart = [&](const char* partName, Mesh&& mesh) {
    engine::Handle<engine::Object> o = engine::CreateObject(partName, root);
    o->SetLayer(8);  // "RNX-Terrain"
    auto shared = std::make_shared<Mesh>(std::move(mesh));
    shared->MarkChanged();
    auto* renderer = o->AddComponent<engine::MeshRenderer>(shared, Materials().world);
    renderer->isStatic = true;
  };
  Mesh lanes, platforms, left, right;
  Lanes(lanes, length);
  Platform(platforms, -1, length);
  Platform(platforms, 1, length);
  BuildingRow(left, r, -1, length);
  BuildingRow(right, r, 1, length);
  addPart("Lanes", std::move(lanes));
  addPart("Platforms", std::move(platforms));
  addPart("BuildingsLeft", std::move(left));
  addPart("BuildingsRight", std::move(right));
  engine::MergeStaticChildren(root);
  return root;
}

}  // namespace content
