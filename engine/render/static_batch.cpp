// Static merging of a subtree's renderers.
#include "engine/render/static_batch.h"

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {
// Folds the static renderers of a subtree into one new mesh per layer, expressed in the root's
// space. Collect walks the tree, appending each accepted submesh to the group for its layer and
// material and noting its renderer. MergeStaticChildren then turns each layer's groups into one
// child of the root and destroys the noted renderers last.
struct Group {
  int layer;
  MaterialRef material;
  Mesh mesh;
};

void Collect(Object& o, const glm::mat4& rootInverse, std::vector<Group>& groups, std::vector<MeshRenderer*>& merged) {
  for (Component* c : o.ComponentsView()) {
    auto* r = dynamic_cast<MeshRenderer*>(c);
    if (!r || !r->IsAlive() || !r->Enabled() || !r->isStatic || r->instanced || !r->mesh) continue;
    // Goes from object to world to root: under an unrotated, unscaled root at x = 10, a vertex at
    // world x = 12 is stored at x = 2.
    const glm::mat4 toRoot = rootInverse * o.LocalToWorldMatrix();
    for (int i = 0; i < r->mesh->SubmeshCount(); ++i) {
      const MaterialRef& material = r->GetMaterial(i);
      Group* g = nullptr;
      for (Group& existing : groups) {
        if (existing.layer == o.Layer() && existing.material == material) g = &existing;
      }
      // The pointer stays valid only until the next emplace_back, so it is looked up afresh for
      // each submesh.
      if (!g) g = &groups.emplace_back(Group{o.Layer(), material, Mesh{}});
      g->mesh.AppendSubmesh(*r->mesh, i, toRoot, false);
    }
    merged.push_back(r);
  }
  for (Object* child : o.ChildrenView()) {
    if (child->IsAlive() && child->ActiveSelf()) Collect(*child, rootInverse, groups, merged);
  }
}
}  // namespace

int MergeStaticChildren(Handle<Object> root) {
  Object* r = root.Get();
  if (!r) return 0;
  std::vector<Group> groups;
  std::vector<MeshRenderer*> merged;
  Collect(*r, glm::inverse(r->LocalToWorldMatrix()), groups, merged);
  if (merged.empty()) return 0;

  std::vector<int> layers;
  for (const Group& g : groups) {
    bool seen = false;
    for (int l : layers) seen = seen || l == g.layer;
    if (!seen) layers.push_back(g.layer);
  }
  for (int layer : layers) {
    auto mesh = std::make_shared<Mesh>();
    PooledVector<MaterialRef> materials;
    for (const Group& g : groups) {
      if (g.layer != layer) continue;
      // Identity, because Collect already put the vertices in root space. Mesh and material are
      // appended in step, so material i belongs to submesh i.
      mesh->Append(g.mesh, glm::mat4(1.0f), Color::White(), true);
      materials.push_back(g.material);
    }
    Handle<Object> holder = CreateObject(layer == 0 ? "[merged]" : "[merged " + std::to_string(layer) + "]", root);
    holder->SetLayer(layer);
    auto* renderer = holder->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->materials = std::move(materials);
  }
  for (MeshRenderer* m : merged) World::Get().Destroy(m->Self());
  return static_cast<int>(merged.size());
}

}  // namespace engine
