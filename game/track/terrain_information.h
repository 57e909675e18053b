// TerrainInformation: the component on every track piece. It names the piece, gives its length
// and the variants that may stand in for it, and puts the piece back into its starting state each
// time the generator lays it: every obstacle and item back at its authored place, shown and
// started, and every alternative hidden — at once, or ten objects a frame.
// Owns only lists of handles into its own piece; the piece's objects belong to the piece.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class TerrainInformation : public engine::ComponentT<TerrainInformation> {
 public:
  const char* TypeName() const override { return "TerrainInformation"; }
  void VisitHandles(engine::HandleVisitor& v) override;

  // Collects the displays and alternatives and records where they stand. Once per instance.
  void GetStart();
  // Back to the starting state; spread over the following frames when `handleSafe`.
  void Restart(bool handleSafe);
  // One slice of a spread reset.
  void Update() override;

  // Authored.
  std::string codeTerrain = "A00";
  float lengthTerrain = 5.0f;
  std::vector<std::string> listTerrainRan;
  int percentRan = 0;
  bool supportMenu = true;
  engine::Handle<engine::Object> objectTwoSide;    // optional: hidden at the lowest effects level
  engine::Handle<engine::Object> containDisplays;  // optional: each child is a display
  engine::Handle<engine::Object> containInsteads;  // optional: each child is an alternative
  engine::Handle<engine::Object> coinDisplays;     // each child a group of displays
  engine::Handle<engine::Object> coinInsteads;     // each child a group of alternatives
  std::vector<engine::Handle<engine::Object>> listObjectChilds;

  // Working state.
  std::vector<engine::Handle<engine::Object>> listDisplays;
  std::vector<engine::Handle<engine::Object>> listInsteads;
  std::vector<engine::Vector3> listOriginPointDisplays;
  std::vector<engine::Vector3> listOriginPointInsteads;
  int runReset = 0;
  int typeReset = 0;
  bool startReset = false;
  int handelPerTime = 10;
};
