// ChangeMeshHoverboard: a board shown somewhere in the world (a board on display, a parked
// board) that takes the look of the board the player has chosen whenever it is shown. It holds
// one SetupMeshHoverboard per board code.
// Owns the list of looks (shared meshes and materials); the renderer is its parent's.
// Lifetime: a component on a child of the board object it dresses.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

// One board code and its look.
struct SetupMeshHoverboard {
  std::string id;
  engine::MeshRef mesh;
  engine::MaterialRef material;
};

class ChangeMeshHoverboard : public engine::ComponentT<ChangeMeshHoverboard> {
 public:
  const char* TypeName() const override { return "ChangeMeshHoverboard"; }
  void OnEnable() override { ApplyChosen(); }
  // Gives the parent's renderer the look of Modules::codeSkisUse; an unknown code leaves it.
  void ApplyChosen();

  std::vector<SetupMeshHoverboard> listMeshHoverboard;
};
