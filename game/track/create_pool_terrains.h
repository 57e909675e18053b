// The track-piece pool: every piece instance the generator will ever lay, built before the main
// scene opens, one instance per physics step so the loading screen stays live and can show a
// fraction done. Instances are grouped by scene (a themed stretch: a list of piece codes in
// laying order), in the same order as the scene code lists.
// Owns the instances: they are children of the pool object, built once and never freed; the
// generator only activates, moves and deactivates them. Does not own the templates.
// Lifetime: the pool object is created in the loading scene and survives every scene change
// (marked when the component is created), reachable through Modules::poolTerrains.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

// The piece codes of one scene, in laying order.
struct ListCodeTerrain {
  ListCodeTerrain() = default;
  explicit ListCodeTerrain(std::vector<std::string> codes) : listTerrain(std::move(codes)) {}
  std::vector<std::string> listTerrain;
};

// The piece instances of one scene: same length and order as its codes; an entry is null when no
// template carries that code.
struct ListUseTerrain {
  ListUseTerrain() = default;
  explicit ListUseTerrain(std::vector<engine::Handle<engine::Object>> pieces) : listTerrain(std::move(pieces)) {}
  std::vector<engine::Handle<engine::Object>> listTerrain;
};

class CreatePoolTerrains : public engine::ComponentT<CreatePoolTerrains> {
 public:
  const char* TypeName() const override { return "CreatePoolTerrains"; }
  void VisitHandles(engine::HandleVisitor& v) override;

  // The pool survives the switch to the main scene.
  void Awake() override;
  // Starts building: counts every code of every scene. Built instances are kept.
  void CallStart();
  // Instances built over instances wanted: 0 before the first, exactly 1 when all are built
  // (and 1 when there is nothing to build).
  float GetPercent() const;
  // One build step: one instance.
  void FixedUpdate() override;

  // Authored.
  std::vector<engine::Handle<engine::Object>> listTypeTerrain;  // piece templates
  std::vector<ListCodeTerrain> listSceneTerrain;                // the index is the scene index

  // Built here.
  std::vector<ListUseTerrain> listUseTerrain;  // appended as each scene is finished
  int totalObject = 0;
  int runTime = 0;
  bool mesStart = false;
  int indexI = 0;
  int indexJ = 0;
  std::vector<engine::Handle<engine::Object>> listTerrainNow;

 private:
  // The first template whose piece code is `code`, or null.
  engine::Handle<engine::Object> FindTemplate(const std::string& code) const;
  void CloseFinishedScenes();
};
