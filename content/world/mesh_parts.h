// The few helpers every content kit composes its low-poly meshes with: a shape placed into a
// mesh, a box, a flat panel laid on a face (windows, doors, signs), a shaded colour, and a mesh
// finished for drawing. Shapes themselves are the engine's (engine/render/mesh_builder.h).
// Owns nothing: each call writes into the mesh it is given or returns a new one.
#pragma once

#include <cmath>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"

namespace content::parts {

// A colour darkened (k < 1) or lightened, alpha kept.
inline engine::Color Scale(const engine::Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// `shape` placed at `position`, turned by `euler` degrees.
inline void Part(engine::Mesh& m, const engine::MeshRef& shape, const engine::Vector3& position,
                 const engine::Vector3& euler = {0, 0, 0}) {
  m.Append(*shape, engine::Trs(position, euler));
}

inline void Box(engine::Mesh& m, const engine::Vector3& size, const engine::Vector3& centre, const engine::Color& color,
                const engine::Vector3& euler = {0, 0, 0}) {
  m.Append(*engine::shapes::Box(size, color), engine::Trs(centre, euler));
}

// A flat one-sided rectangle facing `normal`, `proud` in front of the face it sits on.
inline void Panel(engine::Mesh& m, const engine::Vector3& centre, const engine::Vector3& normal, float width,
                  float height, const engine::Color& color, float proud = 0.03f) {
  using engine::Vector3;
  const Vector3 up = std::fabs(normal.y) > 0.9f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  const Vector3 right = glm::normalize(glm::cross(normal, up)) * (width * 0.5f);
  const Vector3 u = up * (height * 0.5f);
  const Vector3 c = centre + normal * proud;
  engine::shapes::AddQuad(m, c - right - u, c - right + u, c + right + u, c + right - u, engine::ToColor32(color));
}

// The mesh as a shared asset, marked for upload.
inline engine::MeshRef Finish(engine::Mesh&& m) {
  auto out = std::make_shared<engine::Mesh>(std::move(m));
  out->MarkChanged();
  return out;
}

}  // namespace content::parts
