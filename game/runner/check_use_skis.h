// CheckUseSkis: the board the hero carries on its back. It shows while the player owns a board
// and none is being ridden, and hides as soon as one is under the hero's feet or none is left.
// Owns nothing: both handles name parts of the hero's own model.
// Lifetime: on the hero template, copied with it for each run; it looks every physics step.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

class CheckUseSkis : public engine::ComponentT<CheckUseSkis> {
 public:
  const char* TypeName() const override { return "CheckUseSkis"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(boneControllSkis);
    v(meshShowSkis);
  }

  void FixedUpdate() override;

  // The bone a ridden board hangs from: any child there is a board in use.
  engine::Handle<engine::Object> boneControllSkis;
  // The board model on the back.
  engine::Handle<engine::Object> meshShowSkis;
};
