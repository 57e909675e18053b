// The air trail's pool: the coins and power-ups the trail lays while the hero flies, and the
// pooled pickup effects (a coin's sparkle as it comes into view, the bursts of a coin and of an
// item taken), all under the pool of others with the HighItemsController that hands them out.
// Owns nothing after the call: the objects live under the pool object, which survives scene
// changes for the whole process. Call once, while loading, on the kept pool object.
#pragma once

#include "engine/core/asset_refs.h"
#include "engine/core/handle.h"

namespace engine {
class Object;
}

class HighItemsController;

namespace content {

// Pool sizes: enough trail coins for the stretch between the trail's far end and the point
// behind the hero where coins are hidden, at the fastest flight; two of each air power-up.
inline constexpr int kAirCoins = 32;
inline constexpr int kAirItemsPerKind = 2;
inline constexpr int kCoinSparkles = 12;
inline constexpr int kCoinBursts = 8;
inline constexpr int kItemBursts = 4;

struct AirItemSounds {
  engine::AudioClipRef coin;  // the coin chime, played with the coin pitch streak
  engine::AudioClipRef item;  // an item taken; none: silent
};

// Adds the HighItemsController to `poolOthers` and fills its pools. Returns it (null without a
// pool object).
HighItemsController* BuildAirItems(engine::Handle<engine::Object> poolOthers, const AirItemSounds& sounds = {});

}  // namespace content
