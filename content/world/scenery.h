// Scenery beside the track: what stands on both sides of a track piece in each theme (buildings,
// platforms, poles, bridges, lights, trees, tunnel walls, sky decks). The piece builder asks for
// the scenery of one piece; the scenery knows nothing of obstacles or items.
// Builds objects under the piece it is given; they belong to that piece. Deterministic per seed.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"

namespace engine {
class Object;
}

namespace content {

// The themes a piece's header may name.
const std::vector<std::string_view>& SceneryThemes();
bool IsSceneryTheme(std::string_view theme);

struct SceneryParts {
  // Always shown: the cheap near scenery that makes the place readable.
  engine::Handle<engine::Object> base;
  // The extra detail on both sides (far rows, lamps, props), hidden at the lowest effects level.
  engine::Handle<engine::Object> twoSide;
};

// The scenery of one piece `length` metres long, centred on the piece's origin (z from
// -length/2 to +length/2), as children of `piece`. Decorative overhead parts (bridges, signs)
// are on the "Default" layer so the hero's cover check ignores them.
SceneryParts BuildScenery(engine::Handle<engine::Object> piece, std::string_view theme, float length, uint64_t seed);

}  // namespace content
