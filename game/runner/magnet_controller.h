// MagnetController: on a power-up model worn by the hero (the magnet, the sneakers, the board).
// Every tenth of a second it looks around its own object for revealed coins and starts pulling
// them: the magnet pulls every coin within its radius to itself, the sneakers and the board pull
// only the coins of the hero's lane that he has jumped over, to the hero.
// Owns nothing but its search buffer; the pull itself is the coin's MoveToMagnet.
// Lifetime: lives on its model, which the power-up attaches on pickup and removes when it ends.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"

enum class TypeMagnet : int32_t {
  magnet = 0,
  sneaker = 1,
  hoverboard = 2,
};

class MagnetController : public engine::ComponentT<MagnetController> {
 public:
  const char* TypeName() const override { return "MagnetController"; }

  // The search, at most once per 0.1 s of game time.
  void FixedUpdate() override;
  // Starts the pull of one coin towards `objectFollow`.
  void SetupCoins(engine::Handle<engine::Object> coinSet, engine::Handle<engine::Object> objectFollow);
  // Whether this kind may pull now: a weaker magnet rests while a stronger power-up runs.
  bool WorksNow() const;

  float radiusMagnet = 10.0f;
  float speedMove = 0.1f;
  float radiusEnd = 0.1f;
  TypeMagnet typeMagnet = TypeMagnet::magnet;
  float oldTime = 0.0f;

 private:
  // Colliders a search finds on a busy stretch of track (coins, pieces, obstacles).
  static constexpr size_t kHitRoom = 256;
  // Kept between searches so a search does not allocate. Every copy makes its room as it is
  // made (the worn models are copied into their pool at the menu), not as it first wakes in a
  // run: a copied list would start with none.
  struct HitBuffer {
    std::vector<engine::Handle<engine::Collider>> list;
    HitBuffer() { list.reserve(kHitRoom); }
    HitBuffer(const HitBuffer&) : HitBuffer() {}
    HitBuffer& operator=(const HitBuffer&) { return *this; }
  };
  HitBuffer hits_;
};
