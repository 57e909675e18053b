// Meshes: triangle lists with positions, normals, vertex colours and texture coordinates, split
// into submeshes (one per material of the renderer that draws them), and their bounds.
// Owns the CPU copy of the geometry and its GPU slot; does not own materials or know how it is
// drawn. Meshes are shared assets (MeshRef): many renderers may draw one mesh.
// Lifetime: as long as a reference holds it; a mesh edited after its first draw must call
// MarkChanged() so the next draw uploads it again.
//
// Flat shading comes from the data: builders give every face its own vertices carrying the
// face normal, so nothing is interpolated across an edge.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/math.h"
#include "engine/render/internal/gpu_slot.h"

namespace engine {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color32&) const = default;
};
Color32 ToColor32(const Color& c);
Color ToColor(const Color32& c);

struct Vertex {
  Vector3 position{0, 0, 0};
  Vector3 normal{0, 1, 0};
  Color32 color{255, 255, 255, 255};
  Vector2 uv{0, 0};
};

struct Submesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// Translation, then Euler rotation (degrees, the engine's order), then scale: the transform a
// part gets inside a built mesh.
glm::mat4 Trs(const Vector3& position, const Vector3& eulerDegrees = {0, 0, 0}, const Vector3& scale = {1, 1, 1});

class Mesh {
 public:
  Mesh() = default;

  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  // Empty means one submesh over every index.
  std::vector<Submesh> submeshes;

  int SubmeshCount() const { return submeshes.empty() ? 1 : static_cast<int>(submeshes.size()); }
  Submesh GetSubmesh(int i) const;
  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }

  // Appends `other` moved by `transform` (normals follow), its colours multiplied by `tint`.
  // With newSubmesh the appended triangles form their own submesh; otherwise they join the last.
  void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f), const Color& tint = Color::White(),
              bool newSubmesh = false);
  // One submesh of `other` only (static merging takes each material's triangles apart).
  void AppendSubmesh(const Mesh& other, int submesh, const glm::mat4& transform, bool newSubmesh);
  // Multiplies every vertex colour.
  void Tint(const Color& tint);

  // Call after editing the arrays: recomputes the bounds and schedules a new upload.
  void MarkChanged();
  const Bounds& GetBounds() const { return bounds_; }
  uint64_t Version() const { return version_; }
  detail::GpuSlot& Gpu() const { return gpu_.Get(); }

 private:
  Bounds bounds_;
  uint64_t version_ = 1;
  detail::OwnedGpuSlot gpu_{detail::GpuKind::Mesh};
};

using MeshRef = std::shared_ptr<Mesh>;

}  // namespace engine
