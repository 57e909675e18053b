// BarrierController: the root of one obstacle on a track piece. Its piece starts it each time the
// piece is laid; starting decides whether the obstacle stands this time or its alternative shows
// in its place. Its step moves vehicles, honks once and hides it behind the hero.
// Owns no objects: `objectOther` and `listLights` are parts of the same piece.
#pragma once

#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

class BarrierController : public engine::ComponentT<BarrierController> {
 public:
  const char* TypeName() const override { return "BarrierController"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(objectOther);
    v(listLights);
  }

  // Stands the obstacle, or shows its alternative and hides it, as the game state, the flights
  // and its chance say.
  void CallStart();
  // Not live any more (cleared by a board or a revive).
  void ResetBarrier() { startNow = false; }
  // While live in a run: moves once near (vehicles), hides once well behind the hero, and
  // honks once as it comes within `distancePlay` of a hero in its lane.
  void FixedUpdate() override;

  float lengthBarrier = 0.0f;
  int percentShow = 100;
  float speedMove = 0.0f;  // along z per physics step, times the game speed, once near
  engine::Handle<engine::Object> objectOther;
  float farMoreHide = 0.0f;
  engine::Handle<engine::Object> listLights;
  engine::AudioClipRef audioHorn;
  int percentPlay = 100;
  float distancePlay = 70.0f;
  bool statusPlay = false;
  bool startNow = false;
};

// Shows `other` in the place of an obstacle or item that did not show: started as an obstacle,
// else as an item, else each of its children started as an item.
void StartAlternative(engine::Handle<engine::Object> other);

// Whether an obstacle or item may show at `z` (an obstacle's near end) in the current game state:
// outside a run the stretch just in front of the hero stays clear, so the menu and the take-off
// never start in a wall or on a coin.
bool MayStartOnTrack(float z);
