// CurvedController: the slow wander of the curved world. Each of the four values of the
// CurvedWorld on its object (the horizontal and vertical bend, the horizontal and vertical
// bias) drifts on its own: it moves by a rate drawn from its range, scaled by the game's speed,
// until it passes a bound; there it stops at the bound, and the next step draws a new rate. So
// the track swings left and right and dips more or less at random, faster as the run speeds up,
// and never leaves its bounds. It moves only while a run is under way.
// With the curved-world setting off it deactivates its own object when it starts, and the
// renderer draws the world flat; the settings dialog shows and hides the same object.
// Owns the bounds, the rates and the running flags; the values live on the CurvedWorld.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/curved_world.h"

class CurvedController : public engine::ComponentT<CurvedController> {
 public:
  const char* TypeName() const override { return "CurvedController"; }
  void Start() override;
  void FixedUpdate() override;

  engine::Handle<engine::CurvedWorld> curvedWorld;  // the CurvedWorld of the same object, from Start

  // clang-format off
  float maxXBend = 0, minXBend = 0, maxYBend = 0, minYBend = 0;
  float maxXBias = 0, minXBias = 0, maxYBias = 0, minYBias = 0;
  engine::Vector2 speedXBend{-0.01f, 0.01f}, speedYBend{-0.01f, 0.01f};
  engine::Vector2 speedXBias{-0.01f, 0.01f}, speedYBias{-0.01f, 0.01f};
  bool mesRunXBend = false, mesRunYBend = false, mesRunXBias = false, mesRunYBias = false;
  float valueXBend = 0, valueYBend = 0, valueXBias = 0, valueYBias = 0;
  // clang-format on
};
