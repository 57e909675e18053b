// The new-best page's interface: over a dim of the world, the title, a trophy in its glow, the
// new best in big gold figures and "Tap to continue" near the bottom. The whole page is one
// button, "TapToContinue". Its child "MainCamera" is where the page's component goes.
// It builds objects only; the scene owns them.
#pragma once

#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace engine {
class Object;
}

namespace content {

struct HighScoreView {
  engine::Handle<engine::Object> root, mainCamera;
  engine::Handle<engine::Text> textTitleHighScore, textHighScore, textTapToContinue;
  engine::Handle<engine::Button> tapToContinue;
};

// Built in language `language` (out of range reads as the first), hidden.
HighScoreView BuildHighScoreView(int language);

inline constexpr int kHighScorePageSortOrder = 20;

}  // namespace content
