// Obstacles' description: what kind of obstacle a collider belongs to and what running into it
// does. BarrierInformation sits on every collider of an obstacle; the hero's contact code reads
// it. Plain data: it owns nothing and does nothing on its own, except taking its own object as
// the obstacle to clear when none was set.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

// How an obstacle behaves under the hero's contact.
enum class TypeBarrier : int32_t {
  normal = 0,      // the measured contact side decides
  alwaysFall = 1,  // any contact is a hit from the front (unless a wall flag says otherwise)
  neverFall = 2,   // the hero can stand on it (train roofs, ramps)
  slowSpeed = 3,   // only slows the hero
};

// The kind of crash an obstacle causes.
enum class TypeFalling : int32_t {
  front = 0,
  back = 1,
  backScene = 2,
  policeCatch = 3,
};

class BarrierInformation : public engine::ComponentT<BarrierInformation> {
 public:
  const char* TypeName() const override { return "BarrierInformation"; }
  void VisitHandles(engine::HandleVisitor& v) override { v(parentBarrier); }
  void Start() override {
    if (parentBarrier.IsNull()) parentBarrier = GetObject().Self();
  }

  bool supportSkis = false;  // the hoverboard can ride up its side
  TypeBarrier typeBarrier = TypeBarrier::normal;
  TypeFalling typeFalling = TypeFalling::back;
  bool isWallLeft = false;
  bool isWallRight = false;
  bool neverDestroy = false;                     // never cleared by a board or a revive; counts as ground
  engine::Handle<engine::Object> parentBarrier;  // what is reset and hidden when cleared
};
