// The piece builder: turns the designers' parsed layouts into track-piece templates the pool
// copies — the track bed, rails, sleepers, side barriers and ground colliders, the scenery of the
// layout's theme, every obstacle and pickup with its components, and the alternatives that show
// in their place by chance — with the piece's TerrainInformation filled in.
// Owns nothing after a call: the templates live under the engine's template root (never active,
// never in a scene) until the world is reset. Does not parse or check layouts (piece_layout.h
// does) and does not reset or lay pieces (TerrainInformation and the generator do).
// Building is deterministic: the same layout gives the same piece, seeded from its code.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/core/modules.h"
#include "game/track/piece_layout.h"

namespace engine {
class Object;
}

namespace content {

// Heights above the ground (or the roof) under a pickup, in metres.
inline constexpr float kCoinHeight = 1.0f;
inline constexpr float kItemHeight = 1.2f;
// Coins of a jump arc: beside the barrier, and over it.
inline constexpr float kArcCoinHeight = 2.2f;
inline constexpr float kArcCoinPeakHeight = 3.2f;
// Coins laid for flights hang where the air trail flies.
inline constexpr float kFlightCoinHeight = 27.0f;
// A ramp takes the free rows before its own (up to this length) so the hero is lifted, not
// stopped: the physics lifts a body up a slope only when it is gentler than 1:1.
inline constexpr float kMaxRampLength = 8.0f;

// The moving trains' `speedMove`: per physics step, negative (towards the hero). A moving train
// runs as fast as the track at the same game speed (the main scene's metres per speed unit), so
// it closes on the hero at twice the run speed: fast, but one seen at 100 m leaves time to act.
float MovingTrainSpeedMove();

// The seed a piece's scenery and colours are drawn from.
uint64_t PieceSeed(std::string_view code);

// One template per layout, in the set's order, named by the piece's code.
std::vector<engine::Handle<engine::Object>> BuildPieceTemplates(const PieceSet& set);
// The template of one layout (trust only a layout that parsed without errors).
engine::Handle<engine::Object> BuildPieceTemplate(const PieceLayout& layout);

// The pickups as the track carries them, shared with the other places that lay pickups (the
// air trail's pool). Both make the object under `parent` at local position `at`, with its
// trigger, its ItemInformation and its model as the first child.
// A power-up, key, box or marker; ground items (ItemStandsOnGround) stand on `at`, the others
// float there and spin.
engine::Handle<engine::Object> MakeItemObject(TypeItems kind, engine::Handle<engine::Object> parent,
                                              const engine::Vector3& at);
// A spinning coin; `high` marks it for flights (heightItem).
engine::Handle<engine::Object> MakeCoinObject(engine::Handle<engine::Object> parent, const engine::Vector3& at,
                                              bool high);

}  // namespace content
