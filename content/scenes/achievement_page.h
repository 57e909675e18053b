// The leaderboard page's wiring: the view (content/ui/achievement_view.h) with PageAchievement on
// its "MainCamera", the count-ups on their labels and every button bound to its handler.
#pragma once

#include "engine/core/handle.h"

namespace engine {
class Object;
}

namespace content {

// The hidden page root, for Modules::containAchievement.
engine::Handle<engine::Object> BuildAchievementPage(int language);

}  // namespace content
