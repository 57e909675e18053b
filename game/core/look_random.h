// The draws that only change how the world looks: the bend's wander, the traffic lights'
// timing, the scenery's random animations. They come from a stream of their own, never from the
// game's generator, so a seeded run meets the same track, pickups and chaser with or without
// them, whatever the screen shows.
// Owns that one stream for the process; ResetGameStatics puts it back to its start.
#pragma once

#include "engine/core/random.h"

namespace look_random {

engine::Pcg32& Stream();
// Uniform over [min, max], both ends included, as the game's real draws are.
float Range(float min, float max);
void Reset();

}  // namespace look_random
