// The goal models (see goal_models.h). Each mission item has one strong colour of its own and a
// silhouette that still reads while it spins; the letters are thick extruded capitals whose faces
// are lighter than their sides, so the shape of the letter stands out from any angle.
#include "content/world/goal_models.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/world/mesh_parts.h"
#include "content/world/obstacle_kit.h"
#include "engine/core/world.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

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
using parts::Finish;
using parts::Part;
namespace shapes = engine::shapes;

constexpr float kPi = 3.14159265f;
using Outline = std::vector<Vector2>;

// An extrusion whose two faces (normals along z) take `face` and whose sides take `side`.
MeshRef TwoTone(const Outline& outline, float depth, const Color& face, const Color& side) {
  MeshRef m = shapes::Extrude(outline, depth);
  const engine::Color32 f = engine::ToColor32(face), s = engine::ToColor32(side);
  for (engine::Vertex& v : m->vertices) v.color = std::fabs(v.normal.z) > 0.7f ? f : s;
  return m;
}

// One flat triangle of a convex solid around `inside`, wound to face away from it.
void Facet(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Color& colour, const Vector3& inside) {
  const Vector3 n = glm::cross(b - a, c - a);
  const engine::Color32 c32 = engine::ToColor32(colour);
  if (glm::dot(n, (a + b + c) / 3.0f - inside) >= 0) {
    shapes::AddTriangle(m, a, b, c, c32);
  } else {
    shapes::AddTriangle(m, a, c, b, c32);
  }
}

Vector3 Around(float radius, float angle, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

Outline StarOutline(float outer, float inner) {
  Outline pts;
  for (int i = 0; i < 10; ++i) {
    const float a = kPi * 0.5f + kPi * static_cast<float>(i) / 5.0f;
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return pts;
}

// ---- Mission items ---------------------------------------------------------------------------

MeshRef StarMesh() {
  Mesh m;
  Part(m, TwoTone(StarOutline(0.66f, 0.29f), 0.26f, {1.0f, 0.82f, 0.16f, 1}, {0.93f, 0.50f, 0.06f, 1}), {0, 0, 0});
  // A paler star standing proud on both faces: the bevel a metal star has.
  Part(m, TwoTone(StarOutline(0.36f, 0.16f), 0.34f, {1.0f, 0.95f, 0.62f, 1}, {1.0f, 0.72f, 0.2f, 1}), {0, 0, 0});
  return Finish(std::move(m));
}

// A brilliant cut: a flat table, eight crown facets down to the girdle, a pavilion to a point;
// neighbouring facets in two blues so it glitters as it turns.
MeshRef GemMesh() {
  Mesh m;
  constexpr int kSides = 8;
  const float tableY = 0.34f, tableR = 0.3f, girdleY = 0.12f, girdleR = 0.58f, culetY = -0.6f;
  const Vector3 inside{0, 0, 0};
  const Color light{0.45f, 0.85f, 1.0f, 1}, deep{0.12f, 0.42f, 0.95f, 1}, table{0.78f, 0.95f, 1.0f, 1};
  const Vector3 culet{0, culetY, 0}, top{0, tableY, 0};
  for (int i = 0; i < kSides; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / kSides, a1 = 2 * kPi * static_cast<float>(i + 1) / kSides;
    const float mid = (a0 + a1) * 0.5f;
    const Vector3 g0 = Around(girdleR, a0, girdleY), g1 = Around(girdleR, a1, girdleY);
    const Vector3 t = Around(tableR, mid, tableY);
    const Vector3 tPrev = Around(tableR, mid - 2 * kPi / kSides, tableY);
    const Color& a = i % 2 == 0 ? light : deep;
    const Color& b = i % 2 == 0 ? deep : light;
    Facet(m, g0, g1, t, a, inside);          // the star facet under each table corner
    Facet(m, g0, t, tPrev, b, inside);       // the kite between two of them
    Facet(m, top, t, tPrev, table, inside);  // the table
    Facet(m, g0, g1, culet, b, inside);      // the pavilion
  }
  return Finish(std::move(m));
}

MeshRef SodaMesh() {
  Mesh m;
  const Color red{0.92f, 0.12f, 0.16f, 1}, white{0.97f, 0.97f, 0.97f, 1}, silver{0.78f, 0.8f, 0.85f, 1};
  Part(m, shapes::Cylinder(0.3f, 0.84f, 14, red), {0, 0, 0});
  Part(m, shapes::Cylinder(0.306f, 0.2f, 14, white), {0, 0.04f, 0});
  Part(m, shapes::Cylinder(0.31f, 0.05f, 14, {1.0f, 0.8f, 0.15f, 1}), {0, 0.04f, 0});
  // The tapered neck and the lid with its ring pull, and the bottom rim.
  Part(m, shapes::Cylinder(0.27f, 0.08f, 14, silver), {0, 0.46f, 0});
  Part(m, shapes::Box({0.14f, 0.025f, 0.08f}, {0.55f, 0.57f, 0.62f, 1}), {0.06f, 0.51f, 0});
  Part(m, shapes::Cylinder(0.27f, 0.06f, 14, silver), {0, -0.45f, 0});
  // A striped straw, leaning out of the lid.
  Part(m, shapes::Cylinder(0.035f, 0.42f, 6, {1.0f, 0.55f, 0.75f, 1}), {-0.06f, 0.66f, 0}, {0, 0, 14});
  return Finish(std::move(m));
}

// A baseball cap: a dome of six panels in two greens, a white band and button, and the peak
// reaching towards the hero.
MeshRef CapMesh() {
  Mesh m;
  const Color green{0.2f, 0.8f, 0.36f, 1}, darkGreen{0.1f, 0.58f, 0.26f, 1}, white{0.97f, 0.97f, 0.95f, 1};
  constexpr int kPanels = 12, kRings = 4;
  const float radius = 0.46f, baseY = -0.2f;
  const Vector3 centre{0, baseY, 0};
  for (int i = 0; i < kPanels; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / kPanels, a1 = 2 * kPi * static_cast<float>(i + 1) / kPanels;
    const Color& c = (i / 2) % 2 == 0 ? green : darkGreen;
    for (int r = 0; r < kRings; ++r) {
      const float e0 = 0.5f * kPi * static_cast<float>(r) / kRings,
                  e1 = 0.5f * kPi * static_cast<float>(r + 1) / kRings;
      auto at = [&](float a, float e) { return centre + Around(radius * std::cos(e), a, radius * std::sin(e)); };
      const Vector3 p00 = at(a0, e0), p10 = at(a1, e0), p01 = at(a0, e1), p11 = at(a1, e1);
      Facet(m, p00, p10, p11, c, centre);
      if (r + 1 < kRings) Facet(m, p00, p11, p01, c, centre);
    }
  }
  Part(m, shapes::Cylinder(radius + 0.01f, 0.07f, kPanels, white), {0, baseY + 0.035f, 0});
  Part(m, shapes::Cylinder(0.06f, 0.05f, 8, white), {0, baseY + radius + 0.01f, 0});
  // The peak: half an ellipse laid flat, reaching out past the dome towards -z.
  Outline peak;
  for (int i = 0; i <= 10; ++i) {
    const float a = kPi * static_cast<float>(i) / 10.0f;
    peak.push_back({0.44f * std::cos(a), 0.86f * std::sin(a)});
  }
  Part(m, TwoTone(peak, 0.08f, darkGreen, white), {0, baseY + 0.02f, 0}, {-90, 0, 0});
  // Tipped back so the peak rises towards the camera above the track and shows its face.
  Mesh tipped;
  tipped.Append(m, Trs({0, 0.06f, 0}, {-22, 0, 0}));
  return Finish(std::move(tipped));
}

// Over-ear headphones: a violet band, big cups with white faces and dark cushions.
MeshRef HeadphonesMesh() {
  Mesh m;
  const Color violet{0.62f, 0.3f, 0.98f, 1}, dark{0.16f, 0.14f, 0.24f, 1}, white{0.96f, 0.96f, 1.0f, 1};
  constexpr int kPieces = 9;
  const float bandR = 0.44f, bandY = -0.06f;
  for (int i = 0; i < kPieces; ++i) {
    const float a = kPi * (0.06f + 0.88f * (static_cast<float>(i) + 0.5f) / kPieces);
    const Vector3 at{bandR * std::cos(a), bandY + bandR * std::sin(a), 0};
    Part(m, shapes::Box({0.1f, 0.18f, 0.16f}, i == kPieces / 2 ? dark : violet), at, {0, 0, a * 180.0f / kPi});
  }
  for (float s : {-1.0f, 1.0f}) {
    Part(m, shapes::Box({0.07f, 0.22f, 0.1f}, dark), {s * 0.45f, -0.08f, 0});
    Part(m, shapes::Cylinder(0.24f, 0.18f, 12, violet), {s * 0.46f, -0.3f, 0}, {0, 0, 90});
    Part(m, shapes::Cylinder(0.16f, 0.04f, 12, white), {s * 0.56f, -0.3f, 0}, {0, 0, 90});
    Part(m, shapes::Cylinder(0.2f, 0.08f, 12, dark), {s * 0.34f, -0.3f, 0}, {0, 0, 90});
  }
  return Finish(std::move(m));
}

// ---- Letters ---------------------------------------------------------------------------------

// Each capital as simple outlines in a 1.2 m tall box centred on the origin (a letter with a
// hole is two or three outlines that overlap).
std::vector<Outline> LetterOutlines(char letter) {
  // clang-format off
  switch (letter) {
    case 'V': return {{{-0.48f, 0.6f}, {-0.2f, 0.6f}, {0, -0.14f}, {0.2f, 0.6f}, {0.48f, 0.6f}, {0.14f, -0.6f},
                       {-0.14f, -0.6f}}};
    case 'E': return {{{-0.4f, 0.6f}, {0.4f, 0.6f}, {0.4f, 0.36f}, {-0.13f, 0.36f}, {-0.13f, 0.12f}, {0.3f, 0.12f},
                       {0.3f, -0.12f}, {-0.13f, -0.12f}, {-0.13f, -0.36f}, {0.4f, -0.36f}, {0.4f, -0.6f},
                       {-0.4f, -0.6f}}};
    case 'X': return {{{-0.47f, 0.6f}, {-0.17f, 0.6f}, {0, 0.23f}, {0.17f, 0.6f}, {0.47f, 0.6f}, {0.15f, 0},
                       {0.47f, -0.6f}, {0.17f, -0.6f}, {0, -0.23f}, {-0.17f, -0.6f}, {-0.47f, -0.6f}, {-0.15f, 0}}};
    case 'A': return {{{-0.48f, -0.6f}, {-0.14f, 0.6f}, {0.14f, 0.6f}, {0.48f, -0.6f}, {0.2f, -0.6f}, {0, 0.106f},
                       {-0.2f, -0.6f}},
                      {{-0.3f, -0.32f}, {0.3f, -0.32f}, {0.3f, -0.08f}, {-0.3f, -0.08f}}};
    case 'D': return {{{-0.42f, -0.6f}, {-0.14f, -0.6f}, {-0.14f, 0.6f}, {-0.42f, 0.6f}},
                      {{-0.2f, 0.6f}, {0.12f, 0.6f}, {0.42f, 0.3f}, {0.42f, -0.3f}, {0.12f, -0.6f}, {-0.2f, -0.6f},
                       {-0.2f, -0.35f}, {0.03f, -0.35f}, {0.15f, -0.22f}, {0.15f, 0.22f}, {0.03f, 0.35f},
                       {-0.2f, 0.35f}}};
    case 'R': return {{{-0.42f, -0.6f}, {-0.14f, -0.6f}, {-0.14f, 0.6f}, {-0.42f, 0.6f}},
                      {{-0.2f, 0.6f}, {0.16f, 0.6f}, {0.4f, 0.4f}, {0.4f, 0.14f}, {0.16f, -0.08f}, {-0.2f, -0.08f},
                       {-0.2f, 0.15f}, {0.06f, 0.15f}, {0.13f, 0.22f}, {0.13f, 0.31f}, {0.06f, 0.38f},
                       {-0.2f, 0.38f}},
                      {{-0.04f, -0.06f}, {0.24f, -0.06f}, {0.46f, -0.6f}, {0.18f, -0.6f}}};
    case 'O': {
      const Outline left = {{0.01f, 0.6f}, {-0.2f, 0.6f}, {-0.44f, 0.36f}, {-0.44f, -0.36f}, {-0.2f, -0.6f},
                            {0.01f, -0.6f}, {0.01f, -0.35f}, {-0.08f, -0.35f}, {-0.17f, -0.25f}, {-0.17f, 0.25f},
                            {-0.08f, 0.35f}, {0.01f, 0.35f}};
      Outline right;
      for (const Vector2& p : left) right.push_back({-p.x, p.y});
      return {left, right};
    }
    case 'M': return {{{-0.54f, -0.6f}, {-0.54f, 0.6f}, {-0.27f, 0.6f}, {0, 0.14f}, {0.27f, 0.6f}, {0.54f, 0.6f},
                       {0.54f, -0.6f}, {0.28f, -0.6f}, {0.28f, 0.1f}, {0.07f, -0.26f}, {-0.07f, -0.26f},
                       {-0.28f, 0.1f}, {-0.28f, -0.6f}}};
    default: return {};
  }
  // clang-format on
}

MeshRef LetterMesh(char letter) {
  const Color face{1.0f, 0.36f, 0.68f, 1}, side{0.5f, 0.14f, 0.62f, 1};
  Mesh m;
  for (const Outline& o : LetterOutlines(letter)) Part(m, TwoTone(o, 0.32f, face, side), {0, 0, 0});
  return Finish(std::move(m));
}

// ---- Templates -------------------------------------------------------------------------------

// The goals are drawn a quarter bigger than the power-ups: they are what the player came for
// today, and must stand out among the coins from far down the track.
constexpr float kGoalScale = 1.25f;

MeshRef Scaled(const MeshRef& mesh) {
  Mesh m;
  m.Append(*mesh, Trs({0, 0, 0}, {0, 0, 0}, engine::Vector3(kGoalScale)));
  return Finish(std::move(m));
}

Handle<Object> Model(const std::string& name, const MeshRef& mesh) {
  Handle<Object> t = engine::World::Get().CreateTemplate(name);
  t->AddComponent<engine::MeshRenderer>(mesh, KitMaterials().world);
  return t;
}

bool Built(const GoalModels& g) {
  for (const Handle<Object>& h : g.missions)
    if (!h) return false;
  for (const Handle<Object>& h : g.letters)
    if (!h) return false;
  return true;
}

}  // namespace

const GoalModels& BuildGoalModels() {
  static GoalModels cache;
  if (Built(cache)) return cache;
  static const std::array<MeshRef, kMissionKinds> missionMeshes = {Scaled(StarMesh()), Scaled(GemMesh()),
                                                                   Scaled(SodaMesh()), Scaled(CapMesh()),
                                                                   Scaled(HeadphonesMesh())};
  static const std::array<MeshRef, kChallengeLetters.size()> letterMeshes = [] {
    std::array<MeshRef, kChallengeLetters.size()> out;
    for (size_t i = 0; i < out.size(); ++i) out[i] = Scaled(LetterMesh(kChallengeLetters[i]));
    return out;
  }();
  for (size_t i = 0; i < cache.missions.size(); ++i) cache.missions[i] = Model(kMissionItemNames[i], missionMeshes[i]);
  for (size_t i = 0; i < cache.letters.size(); ++i) {
    cache.letters[i] = Model(std::string("Letter") + kChallengeLetters[i], letterMeshes[i]);
  }
  return cache;
}

}  // namespace content
