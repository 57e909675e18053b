// The mystery-box page's wiring: the view (content/ui/open_box_view.h) with the page component
// on its "MainCamera", the whole page's touch bound to TapScene, and the five prize templates
// (coins, keys, a hoverboard, a head start, a score booster) made from the game's own pickup,
// coin and board models, each with its amount range.
#pragma once

#include "engine/core/handle.h"

namespace engine {
class Object;
}

namespace content {

// The hidden page root, for Modules::containOpenBox.
engine::Handle<engine::Object> BuildOpenBoxPage(int language);

}  // namespace content
