// Mesh renderer bookkeeping.
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {
// Tracks the enabled mesh renderers in one process-wide registry, through their enable and disable
// callbacks, and edits or looks up a renderer's material list.
detail::Registry<MeshRenderer>& Reg() {
  static detail::Registry<MeshRenderer> r;
  return r;
}
}  // namespace

void MeshRenderer::SetMaterial(int index, MaterialRef material) {
  if (index < 0) return;
  // With one entry, index 3 grows the list to four, and slots 1 and 2 get this material too
  // instead of null.
  if (static_cast<size_t>(index) >= materials.size()) materials.resize(static_cast<size_t>(index) + 1, material);
  materials[static_cast<size_t>(index)] = std::move(material);
}

const MaterialRef& MeshRenderer::GetMaterial(int index) const {
  static const MaterialRef kNone;
  if (materials.empty() || index < 0) return kNone;
  return materials[std::min(static_cast<size_t>(index), materials.size() - 1)];
}

void MeshRenderer::OnEnable() { Reg().Add(this, registered_); }
void MeshRenderer::OnDisable() { Reg().Remove(registered_); }
const std::vector<MeshRenderer*>& MeshRenderer::Drawable() { return Reg().Items(); }
void MeshRenderer::ReserveDrawable(size_t count) { Reg().Reserve(count); }

}  // namespace engine
