// Mesh editing and merging.
#include "engine/render/mesh.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {
// Clamped before the cast, so a colour above 1 saturates at 255 instead of wrapping. It rounds to
// nearest: 0.5 gives 127.5 and becomes 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// Normals of a transformed part: the inverse transpose keeps them perpendicular under
// non-uniform scale (a box stretched into a rail).
glm::mat3 NormalMatrix(const glm::mat4& m) { return glm::transpose(glm::inverse(glm::mat3(m))); }
}  // namespace

Color32 ToColor32(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
Color ToColor(const Color32& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// Applied to a point from right to left: with scale 2 and position (5, 0, 0), the point (1, 0, 0)
// goes to (2, 0, 0) and, unrotated, ends at (7, 0, 0).
glm::mat4 Trs(const Vector3& position, const Vector3& eulerDegrees, const Vector3& scale) {
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(EulerToQuaternion(eulerDegrees)) *
         glm::scale(glm::mat4(1.0f), scale);
}

Submesh Mesh::GetSubmesh(int i) const {
  if (submeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
  // An index out of range is clamped, so asking for submesh 5 of 3 gives the last one and a
  // negative index the first.
  return submeshes[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(submeshes.size()) - 1))];
}

// `other` must be a different mesh, since its arrays are read while this one's grow.
void Mesh::Append(const Mesh& other, const glm::mat4& transform, const Color& tint, bool newSubmesh) {
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  const uint32_t firstIndex = static_cast<uint32_t>(indices.size());
  const glm::mat3 normalMatrix = NormalMatrix(transform);
  // White skips the trip through floats and leaves the colour bytes as they are.
  const bool tinted = !(tint == Color::White());
  vertices.reserve(vertices.size() + other.vertices.size());
  for (const Vertex& v : other.vertices) {
    Vertex out = v;
    out.position = Vector3(transform * Vector4(v.position, 1.0f));
    Vector3 n = normalMatrix * v.normal;
    float len = glm::length(n);
    // A normal that comes out with zero length cannot be normalised, so the source normal is kept.
    out.normal = len > 0 ? n / len : v.normal;
    if (tinted) {
      Color c = ToColor(v.color);
      out.color = ToColor32({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
    }
    vertices.push_back(out);
  }
  // A mirroring transform turns faces inside out: swap two corners to keep them facing out.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
  indices.reserve(indices.size() + other.indices.size());
  // Indices left over after the last full triple are dropped.
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    indices.push_back(base + other.indices[i]);
    indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
    indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
  }
  const uint32_t added = static_cast<uint32_t>(indices.size()) - firstIndex;
  if (newSubmesh) {
    // Until now the old triangles were one implied submesh. It has to be written down before a
    // second is added, or they would belong to none: 36 old indices become {0, 36} and the new
    // part starts at 36.
    if (submeshes.empty() && firstIndex > 0) submeshes.push_back({0, firstIndex});
    submeshes.push_back({firstIndex, added});
  } else if (!submeshes.empty()) {
    submeshes.back().indexCount += added;
  }
  MarkChanged();
}

void Mesh::AppendSubmesh(const Mesh& other, int submesh, const glm::mat4& transform, bool newSubmesh) {
  Submesh part = other.GetSubmesh(submesh);
  // Only the vertices that part uses, so merged meshes carry nothing unused.
  uint32_t lo = UINT32_MAX, hi = 0;
  for (uint32_t i = part.firstIndex; i < part.firstIndex + part.indexCount; ++i) {
    lo = std::min(lo, other.indices[i]);
    hi = std::max(hi, other.indices[i]);
  }
  // Must come before the copy: with no indices lo is still UINT32_MAX. An empty part therefore
  // adds no submesh, even with newSubmesh set.
  if (part.indexCount == 0) return;
  Mesh piece;
  // Copies the span lo to hi and shifts the indices down to match: a part using vertices 24 to 47
  // becomes 24 vertices indexed 0 to 23.
  piece.vertices.assign(other.vertices.begin() + lo, other.vertices.begin() + hi + 1);
  piece.indices.reserve(part.indexCount);
  for (uint32_t i = part.firstIndex; i < part.firstIndex + part.indexCount; ++i) {
    piece.indices.push_back(other.indices[i] - lo);
  }
  Append(piece, transform, Color::White(), newSubmesh);
}

// The result is clamped and rounded to bytes each time, so a tint above 1 saturates and a
// darkening tint cannot be undone exactly by its inverse.
void Mesh::Tint(const Color& tint) {
  for (Vertex& v : vertices) {
    Color c = ToColor(v.color);
    v.color = ToColor32({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
  }
  MarkChanged();
}

// The version starts at 1 and an empty GPU slot's at 0, so a new mesh already counts as not
// uploaded.
void Mesh::MarkChanged() {
  ++version_;
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  // Starts from a real vertex, not from zero, so a mesh away from the origin does not get bounds
  // stretched to include it.
  Vector3 lo = vertices[0].position, hi = lo;
  for (const Vertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  bounds_ = {lo, hi};
}

}  // namespace engine
