// MeshRenderer: draws a mesh with one material per submesh (the last material serves any
// submesh beyond the list). Drawn while enabled, on an object active in hierarchy, whose layer
// is in the camera's culling mask.
// `instanced`: renderers sharing mesh and materials draw in one call (coins).
// `isStatic`: MergeStaticChildren may fold it into its template's merged geometry.
// Owns references to its mesh and materials (shared assets); lives on its object.
#pragma once

#include <vector>

#include "engine/core/pool_allocator.h"
#include "engine/render/internal/registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public ComponentT<MeshRenderer, Renderer> {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshRef m, MaterialRef material) : mesh(std::move(m)), materials{std::move(material)} {}
  const char* TypeName() const override { return "MeshRenderer"; }

  MeshRef mesh;
  PooledVector<MaterialRef> materials;  // from the block pool: copied with every copy
  bool instanced = false;
  bool isStatic = false;

  void SetMesh(MeshRef m) { mesh = std::move(m); }
  // Grows the list with the given material when index is past its end.
  void SetMaterial(int index, MaterialRef material);
  // Null when there is none.
  const MaterialRef& GetMaterial(int index = 0) const;

  void OnEnable() override;
  void OnDisable() override;

  // Every mesh renderer that is enabled on an object active in hierarchy (any order).
  static const std::vector<MeshRenderer*>& Drawable();
  // Room for `count` drawable renderers at once: a scene that will switch on many at a time (a
  // whole stretch of pooled track) makes it while it loads, not in the frame of the switch.
  static void ReserveDrawable(size_t count);
  detail::RegistryIndex& RegistrySlot() { return registered_; }

 private:
  detail::RegistryIndex registered_;
};

}  // namespace engine
