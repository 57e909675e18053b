// PlaySparksSkis: on a board model; the sparks thrown off one side of the board when it rides
// along a wall.
// Owns nothing: the two systems are children of the board model and live with it.
// Lifetime: on the board model, attached to the hero while a board is ridden.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/particle_system.h"

class PlaySparksSkis : public engine::ComponentT<PlaySparksSkis> {
 public:
  const char* TypeName() const override { return "PlaySparksSkis"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(parLeft);
    v(parRight);
  }

  // Restarts the sparks of the left side (true) or the right one, with their child systems.
  void PlayParticle(bool leftSide);

  engine::Handle<engine::ParticleSystem> parLeft;
  engine::Handle<engine::ParticleSystem> parRight;
};
