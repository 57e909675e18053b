// The turning sky (rotate_sky_box.h).
#include "game/track/rotate_sky_box.h"

#include <cmath>

#include "engine/core/time.h"
#include "game/core/modules.h"

namespace {
constexpr int kLowestEffects = 2;
}

void RotateSkyBox::Update() {
  if (!myMatSky || Modules::reducedEffect >= kLowestEffects) return;
  // Whole turns dropped, so the angle keeps its precision however long the game runs.
  const double degrees = std::fmod(engine::Time::TimeSinceStart() * static_cast<double>(speed), 360.0);
  myMatSky->SetFloat("_Rotation", static_cast<float>(degrees));
}
