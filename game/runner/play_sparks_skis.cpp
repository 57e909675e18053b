// Board sparks on a wall ride.
#include "game/runner/play_sparks_skis.h"

void PlaySparksSkis::PlayParticle(bool leftSide) {
  engine::ParticleSystem* ps = (leftSide ? parLeft : parRight).Get();
  if (!ps) return;
  // A second ride while the sparks still fly starts them again from the beginning.
  ps->Stop(true);
  ps->Play(true);
}
