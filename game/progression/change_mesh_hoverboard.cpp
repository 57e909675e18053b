#include "game/progression/change_mesh_hoverboard.h"

#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/modules.h"

void ChangeMeshHoverboard::ApplyChosen() {
  engine::Object* parent = GetObject().Parent().Get();
  auto* renderer = parent ? parent->GetComponentPtr<engine::MeshRenderer>() : nullptr;
  if (!renderer) return;
  for (const SetupMeshHoverboard& entry : listMeshHoverboard) {
    if (entry.id != Modules::codeSkisUse) continue;
    if (entry.mesh) renderer->SetMesh(entry.mesh);
    if (entry.material) renderer->SetMaterial(0, entry.material);
    return;
  }
}
