// Scenery of a track piece, theme by theme (what moves in it: scenery_props.cpp). Sizes follow the hero's world: the track bed,
// rails and side barriers are the piece builder's and stay within |x| <= 9, so everything here
// stands from |x| = 9.6 out, and anything crossing over the lanes keeps above 8 m: clear of a
// hero on a train roof mid-jump and of the chase camera riding about 7 m up behind the hero.
//
// Seams: pieces of one theme are laid end to end, so every strip that runs along the track
// (pavement, platform, grass bank, tunnel wall, canopy) spans the whole piece exactly, and
// every single thing (a building, a tree, a lamp) stands wholly inside the piece.
#include "content/world/scenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "content/world/city_kit.h"
#include "content/world/mesh_parts.h"
#include "content/world/scenery_props.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/static_batch.h"

namespace content {
namespace {

using parts::Scale;
using parts::Box;
using parts::Panel;

using engine::Color;
using engine::Mesh;
using engine::Trs;
using engine::Vector2;
using engine::Vector3;
namespace shapes = engine::shapes;

// Where the scenery may begin beside the lanes.
constexpr float kInner = 9.6f;

// clang-format off
constexpr std::array<Color, 10> kFacades = {{
    {0.96f, 0.55f, 0.45f, 1}, {0.98f, 0.80f, 0.42f, 1}, {0.45f, 0.78f, 0.75f, 1}, {0.62f, 0.70f, 0.92f, 1},
    {0.93f, 0.90f, 0.82f, 1}, {0.78f, 0.62f, 0.88f, 1}, {0.55f, 0.82f, 0.55f, 1}, {0.98f, 0.66f, 0.70f, 1},
    {0.86f, 0.74f, 0.60f, 1}, {0.70f, 0.86f, 0.95f, 1},
}};
constexpr std::array<Color, 5> kAwnings = {{
    {0.90f, 0.25f, 0.28f, 1}, {0.20f, 0.55f, 0.85f, 1}, {0.98f, 0.75f, 0.15f, 1}, {0.25f, 0.70f, 0.40f, 1},
    {0.95f, 0.45f, 0.15f, 1},
}};
constexpr std::array<Color, 4> kLeaves = {{
    {0.35f, 0.72f, 0.35f, 1}, {0.48f, 0.80f, 0.30f, 1}, {0.28f, 0.62f, 0.42f, 1}, {0.92f, 0.62f, 0.30f, 1},
}};
constexpr std::array<Color, 4> kRoofs = {{
    {0.80f, 0.32f, 0.28f, 1}, {0.35f, 0.40f, 0.55f, 1}, {0.55f, 0.38f, 0.30f, 1}, {0.30f, 0.55f, 0.50f, 1},
}};
// clang-format on
constexpr Color kPavement{0.80f, 0.78f, 0.74f, 1};
constexpr Color kKerb{0.62f, 0.60f, 0.58f, 1};
constexpr Color kConcrete{0.72f, 0.70f, 0.68f, 1};
constexpr Color kSteel{0.30f, 0.40f, 0.48f, 1};
constexpr Color kGlassDark{0.32f, 0.48f, 0.66f, 1};
constexpr Color kGlassLit{1.0f, 0.92f, 0.62f, 1};
constexpr Color kLampLight{1.0f, 0.95f, 0.75f, 1};
constexpr Color kGrass{0.52f, 0.78f, 0.38f, 1};
constexpr Color kTrunk{0.50f, 0.34f, 0.22f, 1};
constexpr Color kCloud{0.97f, 0.98f, 1.0f, 1};

// The piece being built: the random stream, its length, and the two meshes it fills.
struct Builder {
  engine::Pcg32 r;
  float length = 0;
  float half = 0;
  Mesh base;     // always shown
  Mesh twoSide;  // hidden at the lowest effects level

  float Uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(r.Next() >> 8) / 16777215.0f; }
  bool Chance(uint32_t percent) { return r.Below(100) < percent; }
  // z moved so that a thing reaching `reach` either way stays wholly inside the piece.
  float Inside(float z, float reach) const {
    return std::clamp(z, -half + reach, std::max(-half + reach, half - reach));
  }
  template <size_t N>
  const Color& Pick(const std::array<Color, N>& colors) {
    return colors[r.Below(static_cast<uint32_t>(N))];
  }
};

// Windows over one face: `centre` on the face at ground level, `across` along it.
void Windows(Builder& b, Mesh& m, const Vector3& centre, const Vector3& normal, const Vector3& across, float width,
             float fromY, float toY, float floorHeight, const Color& frame) {
  const int floors = std::max(0, static_cast<int>((toY - fromY - 1.0f) / floorHeight));
  const int columns = std::max(1, static_cast<int>(width / 2.6f));
  const float step = width / static_cast<float>(columns);
  for (int f = 0; f < floors; ++f) {
    for (int c = 0; c < columns; ++c) {
      Vector3 at = centre + across * (-width * 0.5f + step * (static_cast<float>(c) + 0.5f));
      at.y = fromY + floorHeight * (static_cast<float>(f) + 0.55f);
      const float w = std::min(1.4f, step * 0.6f), h = floorHeight * 0.55f;
      // A pale frame behind the glass, so the grid still reads where the fog greys the glass.
      Panel(m, at - Vector3(0, 0.08f, 0), normal, w + 0.3f, h + 0.36f, frame, 0.015f);
      Panel(m, at, normal, w, h, b.Chance(11) ? kGlassLit : kGlassDark);
    }
  }
}

// A block whose face towards the track is at |x| = front, from zStart for `width` metres.
void Block(Builder& b, Mesh& m, float side, float front, float zStart, float width, float height, float depth,
           bool shop) {
  const Color facade = b.Pick(kFacades);
  const float cx = side * (front + depth * 0.5f), cz = zStart + width * 0.5f;
  Box(m, {depth, height, width}, {cx, height * 0.5f, cz}, facade);
  Box(m, {depth + 0.2f, 0.9f, width + 0.2f}, {cx, 0.45f, cz}, Scale(facade, 0.72f));
  Box(m, {depth + 0.4f, 0.5f, width + 0.4f}, {cx, height + 0.25f, cz}, Scale(facade, 0.82f));
  const Vector3 toTrack(-side, 0, 0);
  const float groundFloor = shop ? 4.0f : 1.0f;
  const Color frame = Scale(facade, 1.18f);
  Windows(b, m, {side * front, 0, cz}, toTrack, {0, 0, 1}, width - 1.0f, groundFloor, height, 3.0f, frame);
  Windows(b, m, {cx, 0, zStart}, {0, 0, -1}, {1, 0, 0}, depth - 1.0f, groundFloor, height, 3.0f, frame);
  if (shop) {
    // Shop front: a door, a wide window, an awning and a sign board.
    Panel(m, {side * front, 1.3f, cz - width * 0.25f}, toTrack, 1.4f, 2.4f, Scale(facade, 0.45f));
    Panel(m, {side * front, 1.7f, cz + width * 0.12f}, toTrack, width * 0.45f, 2.0f, {0.55f, 0.78f, 0.88f, 1});
    const Color awning = b.Pick(kAwnings);
    Box(m, {1.5f, 0.25f, width * 0.8f}, {side * (front - 0.75f), 3.25f, cz}, awning, {0, 0, side * 12.0f});
    Panel(m, {side * front, 3.75f, cz}, toTrack, width * 0.5f, 0.6f, Scale(awning, 1.1f));
  }
  // Roof furniture: a plant room, sometimes a water tank on legs.
  const float roofY = height + 0.5f;
  Box(m, {2.4f, 1.5f, 2.4f},
      {cx + side * b.Uniform(-depth * 0.2f, depth * 0.2f), roofY + 0.75f,
       cz + b.Uniform(-width * 0.25f, width * 0.25f)},
      Scale(facade, 0.9f));
  if (b.Chance(35)) {
    const Vector3 tank(cx - side * depth * 0.2f, roofY, cz - width * 0.2f);
    m.Append(*shapes::Cylinder(0.9f, 2.0f, 8, {0.62f, 0.45f, 0.35f, 1}), Trs(tank + Vector3(0, 2.2f, 0)));
    m.Append(*shapes::Cone(1.05f, 0.8f, 8, {0.45f, 0.33f, 0.28f, 1}), Trs(tank + Vector3(0, 3.6f, 0)));
    Box(m, {0.15f, 1.2f, 0.15f}, tank + Vector3(0.5f, 0.6f, 0.5f), {0.35f, 0.35f, 0.38f, 1});
    Box(m, {0.15f, 1.2f, 0.15f}, tank + Vector3(-0.5f, 0.6f, -0.5f), {0.35f, 0.35f, 0.38f, 1});
  }
}

// Blocks side by side along the whole piece, never past its ends.
void BlockRow(Builder& b, Mesh& m, float side, float front, float minHeight, float maxHeight, bool shops) {
  float z = -b.half;
  while (z < b.half - 0.5f) {
    float width = b.Uniform(7.0f, 13.0f);
    if (b.half - z - width < 5.0f) width = b.half - z;
    const float height = b.Uniform(minHeight, maxHeight);
    Block(b, m, side, front, z + 0.3f, width - 0.6f, std::round(height / 3.0f) * 3.0f + 1.0f, b.Uniform(9.0f, 14.0f),
          shops);
    z += width;
  }
}

// Towers far out, half lost in the fog: the skyline.
void Skyline(Builder& b, Mesh& m, float side, int count) {
  for (int i = 0; i < count; ++i) {
    const float height = b.Uniform(40.0f, 80.0f), width = std::min(b.Uniform(10.0f, 16.0f), b.length - 1.2f);
    if (width < 2.0f) return;
    const float z = b.Inside(b.Uniform(-b.half, b.half), width * 0.5f + 0.5f);
    const float x = side * b.Uniform(48.0f, 70.0f);
    const Color facade = Scale(b.Pick(kFacades), 0.95f);
    Box(m, {width, height, width}, {x, height * 0.5f, z}, facade);
    Box(m, {width * 0.7f, 6.0f, width * 0.7f}, {x, height + 3.0f, z}, Scale(facade, 0.85f));
  }
}

void Tree(Builder& b, Mesh& m, Vector3 at, float size) {
  size = std::min(size, b.half / 1.4f);
  at.z = b.Inside(at.z, 1.4f * size);
  const Color leaves = b.Pick(kLeaves);
  m.Append(*shapes::Cylinder(0.18f * size, 1.6f * size, 5, kTrunk), Trs(at + Vector3(0, 0.8f * size, 0)));
  if (b.Chance(50)) {
    m.Append(*shapes::Sphere(1.2f * size, 6, 4, leaves), Trs(at + Vector3(0, 2.5f * size, 0)));
    m.Append(*shapes::Sphere(0.8f * size, 6, 4, Scale(leaves, 1.08f)),
             Trs(at + Vector3(0.5f * size, 3.3f * size, 0.2f * size)));
  } else {
    m.Append(*shapes::Cone(1.3f * size, 2.4f * size, 7, leaves), Trs(at + Vector3(0, 2.6f * size, 0)));
    m.Append(*shapes::Cone(0.95f * size, 1.9f * size, 7, Scale(leaves, 1.08f)), Trs(at + Vector3(0, 3.8f * size, 0)));
  }
}

// A street lamp standing at |x| = x, its head leaning over towards the track.
void Lamp(Mesh& m, float side, float x, float y, float z) {
  const Vector3 base(side * x, y, z);
  m.Append(*shapes::Cylinder(0.12f, 5.2f, 6, kSteel), Trs(base + Vector3(0, 2.6f, 0)));
  Box(m, {1.3f, 0.14f, 0.25f}, base + Vector3(-side * 0.55f, 5.2f, 0), kSteel);
  Box(m, {0.6f, 0.22f, 0.45f}, base + Vector3(-side * 1.05f, 5.05f, 0), kLampLight);
}

// A sign board on two legs, facing the camera (-z).
void Sign(Mesh& m, const Vector3& at, float width, float height, const Color& board, const Color& text) {
  Box(m, {0.15f, at.y, 0.15f}, {at.x - width * 0.4f, at.y * 0.5f, at.z}, kSteel);
  Box(m, {0.15f, at.y, 0.15f}, {at.x + width * 0.4f, at.y * 0.5f, at.z}, kSteel);
  Box(m, {width, height, 0.2f}, at + Vector3(0, height * 0.5f, 0), board);
  Panel(m, at + Vector3(0, height * 0.5f, -0.1f), {0, 0, -1}, width * 0.7f, height * 0.3f, text);
}

// Wires strung across the track between two poles: above the clear height all the way.
void Wires(Mesh& m, float z, float height) {
  for (float side : {-1.0f, 1.0f}) {
    m.Append(*shapes::Cylinder(0.14f, height + 1.0f, 6, kSteel), Trs({side * 10.4f, (height + 1.0f) * 0.5f, z}));
  }
  Box(m, {20.8f, 0.08f, 0.08f}, {0, height, z}, {0.18f, 0.18f, 0.2f, 1});
  Box(m, {20.8f, 0.08f, 0.08f}, {0, height + 0.6f, z}, {0.18f, 0.18f, 0.2f, 1});
}

// -- Themes --------------------------------------------------------------------------------

void City(Builder& b) {
  for (float side : {-1.0f, 1.0f}) {
    // Pavement with a kerb, then a row of blocks with shops at the street.
    Box(b.base, {4.6f, 0.3f, b.length}, {side * (kInner + 2.3f), 0.15f, 0}, kPavement);
    Box(b.base, {0.3f, 0.4f, b.length}, {side * (kInner + 0.15f), 0.2f, 0}, kKerb);
    BlockRow(b, b.base, side, 14.2f, 10.0f, 28.0f, true);
    // Behind: a taller row and the skyline.
    BlockRow(b, b.twoSide, side, 30.0f, 20.0f, 42.0f, false);
    Skyline(b, b.twoSide, side, 1);
    for (float z = -b.half + 4.0f; z < b.half - 1.0f; z += 10.0f) {
      Lamp(b.twoSide, side, 11.4f, 0.3f, z);
      if (z + 6.2f > b.half) continue;
      if (b.Chance(60)) {
        const Vector3 at(side * 12.4f, 0.3f, z + 5.0f);
        Box(b.twoSide, {1.1f, 0.5f, 1.1f}, at + Vector3(0, 0.25f, 0), kKerb);
        Tree(b, b.twoSide, at + Vector3(0, 0.5f, 0), 0.9f);
      } else if (b.Chance(50)) {
        // A bench or a bin by the kerb.
        Box(b.twoSide, {0.6f, 0.45f, 2.0f}, {side * 12.6f, 0.55f, z + 5.0f}, {0.85f, 0.45f, 0.25f, 1});
      } else {
        b.twoSide.Append(*shapes::Cylinder(0.35f, 0.9f, 7, {0.25f, 0.55f, 0.35f, 1}),
                         Trs({side * 12.6f, 0.75f, z + 5.0f}));
      }
    }
  }
  if (b.Chance(40)) Wires(b.twoSide, b.Uniform(-b.half * 0.6f, b.half * 0.6f), 10.5f);
  if (b.Chance(50)) {
    const float side = b.Chance(50) ? -1.0f : 1.0f;
    Sign(b.twoSide, {side * 12.9f, 2.4f, b.Uniform(-b.half * 0.7f, b.half * 0.7f)}, 1.8f, 1.1f,
         {0.15f, 0.45f, 0.80f, 1}, {0.95f, 0.95f, 0.95f, 1});
  }
}

// A footbridge across the track on two piers; covered ones (stations) get a roof and glazed
// sides. The deck clears the chase camera (about 7 m up behind the hero), not only the hero.
constexpr float kDeckY = 10.8f;
void Footbridge(Builder& b, Mesh& m, float z, const Color& deck, bool covered) {
  z = b.Inside(z, 2.0f);
  Box(m, {26.0f, 0.8f, 3.4f}, {0, kDeckY, z}, deck);
  for (float dz : {-1.6f, 1.6f}) {
    if (covered) {
      Box(m, {26.0f, 2.2f, 0.12f}, {0, kDeckY + 1.5f, z + dz}, {0.62f, 0.80f, 0.90f, 1});
    } else {
      Box(m, {26.0f, 0.9f, 0.15f}, {0, kDeckY + 0.85f, z + dz}, Scale(deck, 0.75f));
    }
  }
  if (covered) Box(m, {26.6f, 0.35f, 3.9f}, {0, kDeckY + 2.75f, z}, Scale(deck, 0.8f));
  for (float side : {-1.0f, 1.0f}) {
    Box(m, {1.2f, kDeckY - 0.4f, 2.6f}, {side * 11.0f, (kDeckY - 0.4f) * 0.5f, z}, kConcrete);
    Box(m, {4.0f, 0.8f, 3.4f}, {side * 14.5f, kDeckY, z}, deck);
    // The stair down, stepping away from the track.
    for (int step = 0; step < 4; ++step) {
      const float h = kDeckY - 0.4f - 2.5f * static_cast<float>(step);
      Box(m, {1.6f, h, 3.0f}, {side * (16.4f + 1.6f * static_cast<float>(step)), h * 0.5f, z}, Scale(kConcrete, 0.95f));
    }
  }
}

void Station(Builder& b) {
  const Color canopy = b.Pick(kAwnings);
  for (float side : {-1.0f, 1.0f}) {
    // The platform edge, its yellow line, and the canopy over it on pillars.
    Box(b.base, {5.4f, 1.0f, b.length}, {side * (kInner + 2.7f), 0.5f, 0}, {0.86f, 0.84f, 0.80f, 1});
    Box(b.base, {0.4f, 0.03f, b.length}, {side * (kInner + 0.45f), 1.015f, 0}, {0.98f, 0.82f, 0.10f, 1});
    Box(b.base, {6.0f, 0.35f, b.length}, {side * (kInner + 3.0f), 5.6f, 0}, canopy, {0, 0, side * -6.0f});
    Box(b.base, {0.3f, 0.5f, b.length}, {side * (kInner + 0.15f), 5.0f, 0}, Scale(canopy, 0.75f));
    // The station building behind the platform: a long hall with tall windows.
    // One height for every hall, so the roof line runs on unbroken into the next piece.
    const float hallH = 10.0f;
    const Color hall = b.Pick(kFacades);
    Box(b.base, {8.0f, hallH, b.length}, {side * 19.0f, hallH * 0.5f, 0}, hall);
    Box(b.base, {8.6f, 0.6f, b.length}, {side * 19.0f, hallH + 0.3f, 0}, Scale(hall, 0.8f));
    for (float z = -b.half + 2.0f; z < b.half - 1.2f; z += 4.0f) {
      Panel(b.base, {side * 15.0f, 4.0f, z}, {-side, 0, 0}, 2.2f, 4.5f, kGlassDark);
      Box(b.base, {0.45f, 4.6f, 0.45f}, {side * 13.2f, 3.3f, z}, kSteel);  // pillar
    }
    // Detail: benches, bins, departure boards, lamps, a far row of blocks.
    for (float z = -b.half + 4.0f; z < b.half - 2.5f; z += 8.0f) {
      if (b.Chance(60)) {
        Box(b.twoSide, {0.7f, 0.45f, 2.2f}, {side * 12.0f, 1.3f, z}, {0.20f, 0.42f, 0.45f, 1});
        Box(b.twoSide, {0.15f, 0.6f, 2.2f}, {side * 12.4f, 1.8f, z}, {0.20f, 0.42f, 0.45f, 1});
      } else {
        b.twoSide.Append(*shapes::Cylinder(0.3f, 0.9f, 7, {0.85f, 0.30f, 0.25f, 1}), Trs({side * 12.2f, 1.45f, z}));
      }
      Box(b.twoSide, {0.6f, 0.4f, 0.3f}, {side * 11.4f, 4.8f, z + 2.0f}, kLampLight);
    }
    Box(b.twoSide, {0.1f, 1.0f, 3.0f}, {side * 11.6f, 4.2f, b.Uniform(-b.half * 0.5f, b.half * 0.5f)},
        {0.12f, 0.15f, 0.22f, 1});
    BlockRow(b, b.twoSide, side, 24.0f, 14.0f, 34.0f, false);
    Skyline(b, b.twoSide, side, 1);
  }
  if (b.length >= 20.0f && b.Chance(25)) {
    Footbridge(b, b.twoSide, b.Uniform(-b.half + 4.0f, b.half - 4.0f), {0.35f, 0.45f, 0.62f, 1}, true);
  }
  // Now and then a sign gantry over the tracks, with the station's name board.
  if (b.Chance(45)) {
    const float z = b.Uniform(-b.half * 0.5f, b.half * 0.5f);
    // Above the chase camera's height, so the board never sweeps through the view.
    for (float side : {-1.0f, 1.0f}) Box(b.twoSide, {0.4f, 11.5f, 0.4f}, {side * 10.2f, 5.75f, z}, kSteel);
    Box(b.twoSide, {21.0f, 0.5f, 0.5f}, {0, 11.3f, z}, kSteel);
    Box(b.twoSide, {6.0f, 1.4f, 0.25f}, {0, 10.4f, z - 0.35f}, {0.15f, 0.32f, 0.65f, 1});
    Panel(b.twoSide, {0, 10.4f, z - 0.5f}, {0, 0, -1}, 4.6f, 0.5f, {0.95f, 0.95f, 0.95f, 1});
  }
}

// A small house with a pitched roof, its gable towards the camera.
void House(Builder& b, Mesh& m, const Vector3& at, float width, float depth) {
  const Color wall = b.Pick(kFacades), roof = b.Pick(kRoofs);
  const float h = b.Uniform(3.0f, 4.5f);
  Box(m, {width, h, depth}, at + Vector3(0, h * 0.5f, 0), wall);
  const float rise = width * 0.45f;
  const std::vector<Vector2> gable = {{-width * 0.5f - 0.3f, 0}, {width * 0.5f + 0.3f, 0}, {0, rise}};
  m.Append(*shapes::Extrude(gable, depth + 0.6f, roof), Trs(at + Vector3(0, h, 0)));
  Panel(m, at + Vector3(0, 1.1f, -depth * 0.5f), {0, 0, -1}, 1.0f, 2.0f, Scale(wall, 0.5f));
  Panel(m, at + Vector3(width * 0.28f, h * 0.6f, -depth * 0.5f), {0, 0, -1}, 0.9f, 0.9f, kGlassDark);
  Panel(m, at + Vector3(-width * 0.28f, h * 0.6f, -depth * 0.5f), {0, 0, -1}, 0.9f, 0.9f, kGlassLit);
}

void Park(Builder& b) {
  for (float side : {-1.0f, 1.0f}) {
    // A grass bank rising from the fence, a path along it.
    Box(b.base, {30.0f, 0.3f, b.length}, {side * (kInner + 15.0f), 0.15f, 0}, kGrass);
    Box(b.base, {14.0f, 2.0f, b.length}, {side * (kInner + 14.0f), 0.8f, 0}, Scale(kGrass, 0.92f), {0, 0, side * 8.0f});
    Box(b.base, {2.2f, 0.32f, b.length}, {side * (kInner + 2.2f), 0.17f, 0}, {0.86f, 0.78f, 0.62f, 1});
    // A white fence along the track, posts every two metres.
    Box(b.base, {0.1f, 0.12f, b.length}, {side * (kInner + 0.3f), 0.9f, 0}, {0.96f, 0.96f, 0.94f, 1});
    Box(b.base, {0.1f, 0.12f, b.length}, {side * (kInner + 0.3f), 0.5f, 0}, {0.96f, 0.96f, 0.94f, 1});
    for (float z = -b.half + 1.0f; z < b.half; z += 2.0f) {
      Box(b.base, {0.16f, 1.1f, 0.16f}, {side * (kInner + 0.3f), 0.55f, z}, {0.96f, 0.96f, 0.94f, 1});
    }
    // Trees in two loose rows: the near row always, the far row with the detail.
    for (float z = -b.half + 3.0f; z < b.half - 2.0f; z += b.Uniform(5.0f, 8.0f)) {
      Tree(b, b.base, {side * b.Uniform(13.5f, 16.0f), 0.3f, z}, b.Uniform(1.0f, 1.5f));
    }
    for (float z = -b.half + 2.0f; z < b.half - 2.0f; z += b.Uniform(4.0f, 7.0f)) {
      Tree(b, b.twoSide, {side * b.Uniform(26.0f, 40.0f), 1.3f, z}, b.Uniform(1.2f, 1.9f));
    }
    // Low houses on the bank, gables to the camera.
    for (float z = -b.half + 5.0f; z < b.half - 5.0f; z += b.Uniform(11.0f, 16.0f)) {
      if (b.Chance(70)) House(b, b.twoSide, {side * b.Uniform(19.0f, 22.0f), 1.0f, z}, b.Uniform(5.0f, 7.0f), 6.0f);
    }
    Skyline(b, b.twoSide, side, 1);
    if (b.Chance(30)) {
      Sign(b.twoSide, {side * 12.6f, 1.2f, b.Uniform(-b.half * 0.6f, b.half * 0.6f)}, 2.0f, 1.0f,
           {0.55f, 0.38f, 0.24f, 1}, {0.96f, 0.90f, 0.70f, 1});
    }
  }
  // Now and then a footbridge over the track.
  if (b.length >= 14.0f && b.Chance(25)) {
    Footbridge(b, b.base, b.Uniform(-b.half + 4.0f, b.half - 4.0f), {0.90f, 0.55f, 0.35f, 1}, false);
  }
}

void Tunnel(Builder& b) {
  // The walls stand a little further out than other scenery so ribs and lamps can stand proud.
  constexpr float kWall = 10.0f;
  const Color wall{0.66f, 0.64f, 0.62f, 1};
  const Color panel = b.Pick(kAwnings);
  // Walls, the haunch where they meet the roof, the roof slab, and the band of lights.
  for (float side : {-1.0f, 1.0f}) {
    Box(b.base, {1.2f, 10.4f, b.length}, {side * (kWall + 0.6f), 5.2f, 0}, wall);
    Box(b.base, {2.0f, 1.0f, b.length}, {side * 10.0f, 10.0f, 0}, Scale(wall, 0.85f), {0, 0, side * 35.0f});
    // A coloured band at eye height and a walkway ledge.
    Box(b.base, {0.1f, 0.8f, b.length}, {side * (kWall - 0.05f), 2.4f, 0}, panel);
    Box(b.base, {0.4f, 0.3f, b.length}, {side * (kWall - 0.2f), 1.0f, 0}, Scale(wall, 0.7f));
  }
  Box(b.base, {22.0f, 0.8f, b.length}, {0, 11.0f, 0}, Scale(wall, 0.8f));
  for (float z = -b.half + 1.0f; z < b.half; z += 2.0f) {
    Box(b.base, {1.6f, 0.12f, 1.0f}, {0, 10.55f, z}, kLampLight);
  }
  // Detail: ribs, wall lamps, cable trays, the odd exit sign.
  for (float z = -b.half + 2.0f; z < b.half - 0.5f; z += 4.0f) {
    for (float side : {-1.0f, 1.0f}) {
      Box(b.twoSide, {0.3f, 10.0f, 0.5f}, {side * (kWall - 0.15f), 5.0f, z}, Scale(wall, 0.78f));
      if (z + 2.4f < b.half) Box(b.twoSide, {0.2f, 0.35f, 0.7f}, {side * (kWall - 0.1f), 5.2f, z + 2.0f}, kLampLight);
    }
    Box(b.twoSide, {18.0f, 0.3f, 0.5f}, {0, 10.45f, z}, Scale(wall, 0.7f));
  }
  for (float side : {-1.0f, 1.0f}) {
    Box(b.twoSide, {0.25f, 0.25f, b.length}, {side * (kWall - 0.125f), 6.6f, 0}, {0.25f, 0.25f, 0.28f, 1});
    Box(b.twoSide, {0.25f, 0.25f, b.length}, {side * (kWall - 0.125f), 7.0f, 0}, {0.85f, 0.55f, 0.15f, 1});
    if (b.Chance(50)) {
      Panel(b.twoSide, {side * (kWall - 0.3f), 3.6f, b.Uniform(-b.half * 0.6f, b.half * 0.6f)}, {-side, 0, 0}, 1.2f,
            0.6f, {0.15f, 0.70f, 0.35f, 1});
    }
  }
}

// A cloud: a few flattened puffs.
void Cloud(Builder& b, Mesh& m, Vector3 at, float size) {
  // A puff turned about y reaches 1.4 times its scale along z, past an offset of up to 1.
  size = std::min(size, b.half / 2.9f);
  at.z = b.Inside(at.z, 2.8f * size);
  const int puffs = 3 + static_cast<int>(b.r.Below(3));
  for (int i = 0; i < puffs; ++i) {
    const Vector3 offset(b.Uniform(-1.6f, 1.6f) * size, b.Uniform(-0.2f, 0.4f) * size, b.Uniform(-1.0f, 1.0f) * size);
    const float s = b.Uniform(0.7f, 1.2f) * size;
    m.Append(*shapes::Sphere(1.0f, 7, 4, kCloud), Trs(at + offset, {0, b.Uniform(0, 90), 0}, {s * 1.4f, s * 0.7f, s}));
  }
}

void Sky(Builder& b) {
  // No ground beside the road: clouds drifting level with it and below, rooftops far down.
  for (float side : {-1.0f, 1.0f}) {
    for (float z = -b.half + 4.0f; z < b.half - 3.0f; z += b.Uniform(14.0f, 22.0f)) {
      Cloud(b, b.base, {side * b.Uniform(18.0f, 28.0f), b.Uniform(-8.0f, 0.0f), z}, b.Uniform(2.0f, 3.2f));
    }
    for (float z = -b.half + 6.0f; z < b.half - 5.0f; z += b.Uniform(12.0f, 20.0f)) {
      Cloud(b, b.twoSide, {side * b.Uniform(30.0f, 60.0f), b.Uniform(-25.0f, 12.0f), z}, b.Uniform(3.0f, 5.0f));
    }
    // The city far below: roofs in a grid, each wholly inside the piece. Not deeper than this:
    // the world's bend pulls the far ones down out of the view.
    for (float z = -b.half + 4.0f; z < b.half - 3.9f; z += 8.0f) {
      for (float x = 12.0f; x < 70.0f; x += b.Uniform(9.0f, 14.0f)) {
        const float top = -18.0f + b.Uniform(-5.0f, 4.0f), width = b.Uniform(5.0f, 8.0f);
        const Color facade = b.Pick(kFacades);
        const Vector3 at(side * (x + 4.0f), top, z);
        Box(b.twoSide, {width, 8.0f, 6.5f}, at - Vector3(0, 4.0f, 0), facade);
        Box(b.twoSide, {width * 0.4f, 1.2f, 2.0f}, at + Vector3(0, 0.6f, 0), Scale(facade, 0.8f));
      }
    }
    // Now and then a balloon drifting out beyond the clouds.
    if (b.Chance(30)) {
      const Vector3 at(side * b.Uniform(26.0f, 45.0f), b.Uniform(4.0f, 16.0f),
                       b.Inside(b.Uniform(-b.half, b.half), 3.5f));
      const Color envelope = b.Pick(kAwnings);
      b.twoSide.Append(*shapes::Sphere(3.0f, 8, 6, envelope), Trs(at, {0, 0, 0}, {1, 1.2f, 1}));
      b.twoSide.Append(*shapes::Cone(1.6f, 2.0f, 8, Scale(envelope, 0.8f)), Trs(at - Vector3(0, 3.6f, 0), {180, 0, 0}));
      Box(b.twoSide, {1.2f, 1.0f, 1.2f}, at - Vector3(0, 5.6f, 0), {0.55f, 0.38f, 0.24f, 1});
    }
  }
}
}  // namespace

const std::vector<std::string_view>& SceneryThemes() {
  static const std::vector<std::string_view> themes = {"city", "station", "park", "tunnel", "sky"};
  return themes;
}

bool IsSceneryTheme(std::string_view theme) {
  const auto& themes = SceneryThemes();
  return std::find(themes.begin(), themes.end(), theme) != themes.end();
}

SceneryParts BuildScenery(engine::Handle<engine::Object> piece, std::string_view theme, float length, uint64_t seed) {
  if (!IsSceneryTheme(theme)) {
    // The layout loader checks themes too; a piece built from elsewhere still gets a street.
    engine::Log("TRACK", "unknown scenery theme '" + std::string(theme) + "', building city", engine::LogLevel::Warn);
    theme = "city";
  }
  Builder b{engine::Pcg32(seed, 23), std::max(length, 0.0f), std::max(length, 0.0f) * 0.5f, {}, {}};
  if (theme == "city") City(b);
  if (theme == "station") Station(b);
  if (theme == "park") Park(b);
  if (theme == "tunnel") Tunnel(b);
  if (theme == "sky") Sky(b);

  SceneryParts parts;
  parts.base = engine::CreateObject("Scenery", piece);
  parts.twoSide = engine::CreateObject("SceneryTwoSide", piece);
  // The moving things draw from a stream of their own, so the still scenery stays as it was.
  engine::Pcg32 props(seed, 31);
  BuildSceneryProps({parts.base, parts.twoSide, b.base, b.twoSide, b.half}, theme, props);
  auto fill = [](engine::Handle<engine::Object> holder, Mesh&& mesh) {
    holder->SetLayer(0);  // "Default": the hero's cover check and colliders ignore it
    if (mesh.vertices.empty()) return;
    engine::Handle<engine::Object> part = engine::CreateObject("Part", holder);
    part->SetLayer(0);
    auto shared = std::make_shared<Mesh>(std::move(mesh));
    shared->MarkChanged();
    part->AddComponent<engine::MeshRenderer>(shared, Materials().world)->isStatic = true;
    engine::MergeStaticChildren(holder);
  };
  fill(parts.base, std::move(b.base));
  fill(parts.twoSide, std::move(b.twoSide));
  return parts;
}

}  // namespace content
