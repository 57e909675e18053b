// BonusRoadDown: one tile of a bonus road in the sky. When the hero steps on it the tile dips
// under the weight, springs back to its height, and a moment later drops away for good; while it
// drops the hero's ground probe (HeroController::CheckNearGround) no longer counts it as ground,
// so a hero still standing there falls. Not every touch sets a tile off (percentPlay).
// Owns only its own timers and flags; the object it moves (parentTran, the tile itself unless
// set) belongs to the road piece. Lifetime: a component of each tile of a bonus-road piece, built
// once with the pool; every time the piece is laid again the tile is back at its height and
// untouched.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class BonusRoadDown : public engine::ComponentT<BonusRoadDown> {
 public:
  const char* TypeName() const override { return "BonusRoadDown"; }
  void VisitHandles(engine::HandleVisitor& v) override { v(parentTran); }
  static void RegisterMethods(engine::MethodTable<BonusRoadDown>& t);

  // The tile's height as it was made: every laying starts there again.
  void Start() override;
  // Activated with its piece: untouched, nothing pending, at its height.
  void OnEnable() override;
  void OnContactEnter(const engine::Contact& contact) override;
  // The phase under way: the dip, the recovery, or the drop.
  void Update() override;

  // True while the tile drops away.
  bool GetStatusTrap() const { return startRunTrap; }
  // Timed call by name after the recovery: the drop starts.
  void StartTrap();

  engine::Handle<engine::Object> parentTran;
  engine::Vector2 timeFall{0.1f, 0.5f};
  float timeDownStart = 0.2f, speedDownStart = 16.0f;
  float timeDownEnd = 0.4f, speedDownEnd = 8.0f;
  float timeDownTrap = 2.0f, speedDownTrap = 70.0f;
  bool statusRun = false;
  float runStart = 0.0f, runEnd = 0.0f, runTrap = 0.0f;
  bool startRunStart = false, startRunEnd = false, startRunTrap = false;
  int percentPlay = 100;

 private:
  engine::Object& Moved();
  void Lower(float by);
  engine::Vector3 home_{0, 0, 0};
  bool homeKnown_ = false;
};
