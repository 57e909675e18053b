// The scenery that moves: traffic lights at the city's kerbs and signals on the station
// platforms (ChangeLightFence), windmills on the park's banks (RotateZModels), fans in the
// tunnel walls (RotateQuads), and pigeons on the pavements that hop and flap now and then while
// the menu shows (CallAniRandom). Each is built into the piece it is given: the still parts
// into the piece's scenery meshes, the moving part as its own small object.
// Owns the shared lamp materials and the pigeons' clip (kept for the process).
#pragma once

#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/mesh.h"

namespace engine {
class Object;
}

namespace content {

// Where the moving parts go and what the still parts join: `base` always shows, `twoSide` is
// hidden at the lowest effects level.
struct PropTarget {
  engine::Handle<engine::Object> baseHolder, twoSideHolder;
  engine::Mesh& base;
  engine::Mesh& twoSide;
  float half = 0;  // half the piece's length
};

// The moving scenery of one piece of `theme`, from a random stream of its own (the still
// scenery's draws stay as they were).
void BuildSceneryProps(const PropTarget& target, std::string_view theme, engine::Pcg32& r);

}  // namespace content
