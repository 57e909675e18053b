// The designers' track, read once: every piece layout and the scene list built into the game,
// with every fault found in them. Start-up refuses to run with a fault; the loading scene builds
// the pool from the same data.
// Parsed on first use and kept for the process.
#pragma once

#include <vector>

#include "game/track/piece_layout.h"
#include "game/track/scene_list.h"

namespace content {

struct TrackData {
  PieceSet pieces;
  SceneList scenes;
  // The pieces' faults, then the scene list's; empty when the track may be played.
  std::vector<LayoutError> errors;
};

const TrackData& Track();

}  // namespace content
