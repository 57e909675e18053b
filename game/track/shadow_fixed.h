// ShadowFixed: the blob shadow that stays on the ground under a character of the main page or
// the high-score page while it jumps, rolls or flies: every frame a ray goes straight down from
// the character, and a shadow copied from `fakeShadow` lies 0.1 above what it hits (on the
// track, a train's roof); nothing below within 50 m hides it, and so does the bonus effect.
// While it places its own, the figure's built-in shadow (which follows the body) is hidden.
// Owns the live shadow it copies (a child of the page it shows on, not of the character):
// RemoveShadow destroys it, and whoever destroys the character calls that first.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"

class ShadowFixed : public engine::ComponentT<ShadowFixed> {
 public:
  const char* TypeName() const override { return "ShadowFixed"; }
  static void RegisterMethods(engine::MethodTable<ShadowFixed>& t);
  void VisitHandles(engine::HandleVisitor& v) override {
    v(fakeShadow);
    v(pointRaycast);
    v(shadowShow);
    v(figureShadow);
  }
  void Update() override;
  void OnDisable() override;
  // On: the shadow follows the ground again from the next frame. Off: hidden until then.
  void SetActiveShadow(bool active);
  void RemoveShadow();

  engine::Handle<engine::Object> fakeShadow;    // the shadow's template
  engine::Handle<engine::Object> pointRaycast;  // where the downward ray starts
  uint32_t colliderAllow = 0;                   // layers the ray may hit
  engine::Handle<engine::Object> shadowShow;    // the live shadow, once there is one
  engine::Handle<engine::Object> figureShadow;  // the character's own shadow, hidden meanwhile

  static constexpr float kRayLength = 50;
  static constexpr float kAboveGround = 0.1f;

 private:
  void Hide();
};
