// The models of the day's goals on the track: one for each kind of mission item the server may
// ask for (a gold star, a blue gem, a soda can, a cap, headphones) and one blocky capital for each
// letter a challenge word may use. Each is a template the track's mission and letter items copy,
// about 1.5 m across (a quarter more than a power-up), centred on the origin, its face towards
// the hero (-z), drawn in the pickups' lit vertex-colour material.
// Owns nothing: the templates live under the engine's template root until the world is reset
// (the next call builds them again); the meshes are shared for the process.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace content {

// Mission item kinds, in the order of the record's kind field.
inline constexpr int kMissionKinds = 5;
inline constexpr std::array<const char*, kMissionKinds> kMissionItemNames = {"MissionStar", "MissionGem", "MissionSoda",
                                                                             "MissionCap", "MissionHeadphones"};
// Every letter a challenge word may hold, one model each, in this order.
inline constexpr std::string_view kChallengeLetters = "VEXADROM";

struct GoalModels {
  std::array<engine::Handle<engine::Object>, kMissionKinds> missions;
  std::array<engine::Handle<engine::Object>, kChallengeLetters.size()> letters;
};

// The templates, built on the first call after a world reset.
const GoalModels& BuildGoalModels();

}  // namespace content
