// The new-best page's wiring: the view (content/ui/high_score_view.h) with PageHighScore on its
// "MainCamera", the count-up on the score and the page's one tap bound to TapToContinue.
#pragma once

#include "engine/core/handle.h"

namespace engine {
class Object;
}

namespace content {

// The hidden page root, for Modules::containHighScore.
engine::Handle<engine::Object> BuildHighScorePage(int language);

}  // namespace content
