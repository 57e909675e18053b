// RotateSkyBox: the sky turning slowly about the vertical, so the clouds drift round the
// horizon. It stands still at the lowest effects level ("Low"). Lives on the main camera.
// Owns its speed; the sky material is the scene's, shared.
#pragma once

#include "engine/core/component.h"
#include "engine/render/material.h"

class RotateSkyBox : public engine::ComponentT<RotateSkyBox> {
 public:
  const char* TypeName() const override { return "RotateSkyBox"; }
  void Update() override;

  engine::MaterialRef myMatSky;  // its "_Rotation" is set, in degrees
  float speed = 1.0f;            // degrees per second of game time
};
