// ChangeHeightFog: the fog and the far city's backdrop thinning as the hero floats up on a
// balloon, so the ground falls away into the haze; back to the scene's own fog when the flight
// ends and at every return to the menu. It lives on the main camera, switched off but for the
// balloon flight (whoever starts the flight enables it; ResetValue switches nothing).
// Owns nothing but its tuning; the backdrop material is shared with the scene.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"

class ChangeHeightFog : public engine::ComponentT<ChangeHeightFog> {
 public:
  const char* TypeName() const override { return "ChangeHeightFog"; }
  void FixedUpdate() override;
  // The fog back to fogOrigin, the backdrop to colorOrigin.
  void ResetValue();

  float maxHeight = 50;                // metres above which the fog is at its thinnest
  engine::Vector2 fogOrigin{70, 130};  // the scene's fog start and end, metres
  engine::Vector2 fogMinValue{0, 30};  // the least the fog start and end come down to
  engine::MaterialRef matBGFakeCity;   // the far city's material, or none
  engine::Color colorOrigin = engine::Color::White();
};
