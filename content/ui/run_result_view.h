// A run-result page: what the new-high-score and leaderboard pages show —
// a results card with a title, the run's score, its coins and the play-again and home buttons,
// over a dim. Its child "MainCamera" is where the page's component goes.
// It builds objects only; the scene owns them.
#pragma once

#include <string>

#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace engine {
class Object;
}

namespace content {

struct RunResultView {
  engine::Handle<engine::Object> root;
  // A plain child (no rectangle) for the page's component.
  engine::Handle<engine::Object> mainCamera;
  engine::Handle<engine::Text> textTitle, textScore, textCoins, textPlay, textHome;
  engine::Handle<engine::Button> buttonPlay, buttonHome;
};

// A hidden page root named `name` ("ContainHighScore", "ContainAchievement"),
// titled `title`, or the table's "SCORE" when empty.
RunResultView BuildRunResultView(const std::string& name, int language, const std::string& title = {});

inline constexpr int kResultPageSortOrder = 20;

}  // namespace content
