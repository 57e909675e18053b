// The game's advertising as a level editor would set it up: the controller's object (kept for the
// whole game, with its ad unit names) and what the desktop's house ads show — the boards the
// player has not bought yet, one after another, with their names and prices in the current
// language.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace content {

// The "ADSController" object, kept across scene switches; registers the house-ad goods.
engine::Handle<engine::Object> BuildAdsController();

}  // namespace content
