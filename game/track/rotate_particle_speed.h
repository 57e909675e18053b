// RotateParticleSpeed: turns the flight's speed lines about the vertical to suit the screen's
// shape, so the streaks on a wider screen lean further across it. The angle is
// (-120 - numChange) + numChange * q * 1.6666666, kept within -135..-110, with q the screen's
// width over its height; the emitter under this object is turned so that the 480 x 800 screen
// (q = 0.6, angle -120) shows the streaks rushing straight at the viewer.
// The ratio is taken as a real number: a whole-number quotient is 0 on every portrait screen.
// Owns nothing but numChange; lives on the holder of the speed lines.
#pragma once

#include "engine/core/component.h"

class RotateParticleSpeed : public engine::ComponentT<RotateParticleSpeed> {
 public:
  const char* TypeName() const override { return "RotateParticleSpeed"; }
  void Update() override;
  // The angle for a screen of that size, degrees about y.
  float AngleFor(int width, int height) const;

  float numChange = 15;
};
