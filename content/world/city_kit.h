// The city kit: the shared low-poly meshes of the track world — trains with windows and doors,
// coins — and the shared materials every piece draws with. Colour lives in the vertices, so
// a whole piece of scenery draws with one or two materials.
// Owns the shared materials (made once, kept for the process); every mesh and template it
// builds belongs to whoever holds it. Building is deterministic: the same seed, the same city.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {
class Object;
}

namespace content {

// Lane n lies at x = n * kLaneWidth (the hero's lane width).
inline constexpr float kLaneWidth = 5.0f;

struct CityMaterials {
  engine::MaterialRef world;  // lit, white: the colour is in the vertices
  engine::MaterialRef coin;   // lit gold
};
const CityMaterials& Materials();

// A train carriage: body, side windows, doors, windscreen, roof units and bogies; its front
// faces -z (towards the hero). About 3 m wide, 3.8 m tall, `length` long, standing on y = 0.
engine::MeshRef TrainMesh(const engine::Color& body, const engine::Color& stripe, float length);
// A coin standing on its rim, facing z, 1 m across.
engine::MeshRef CoinMesh();

}  // namespace content
