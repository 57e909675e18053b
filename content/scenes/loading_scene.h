// The loading scene: the save loader, the resource and character holders, the track-piece pool
// and the loading screen, whose bar fills as the pool is built before the main scene opens.
#pragma once

#include "engine/core/asset_refs.h"
#include "engine/core/handle.h"

class ListResourcesGame;
namespace engine {
class Object;
}

namespace content {

void BuildLoadingScene();

// The pool object with every piece template and every scene's codes, not yet built: its
// CallStart builds one instance per physics step. Survives scene changes. Moving trains get
// `horn` (none: silent trains).
engine::Handle<engine::Object> BuildTrackPool(const engine::AudioClipRef& horn);

// The resource list's entries for the day's goals: the reward icons by reward kind, each mission
// item kind's icon and track model, and every challenge letter with its model.
void FillGoalResources(ListResourcesGame& list);

}  // namespace content
