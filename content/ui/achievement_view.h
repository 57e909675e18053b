// The leaderboard page's interface: a bright page with the totals and the home button at the
// top, the count-ups of a score and coins with the double-coins button, four tabs (friends,
// country, world, online race), and under them the tab's board: a scrolling list of rows (index,
// picture, name, score) built once, one row per place a list can hold, with its loading and
// "no content" panels over the list; the friends board has the log-in prompt. Play, the shop and
// the note about the first log-in's coins at the bottom.
// It builds objects only: the scene attaches the page component and owns everything.
#pragma once

#include <array>

#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/online/page_achievement.h"

namespace engine {
class Object;
}

namespace content {

// The most rows a server list holds, and the rows every board is built with.
inline constexpr size_t kBoardRows = 30;

struct AchievementView {
  engine::Handle<engine::Object> root;
  engine::Handle<engine::Object> mainCamera;
  engine::Handle<engine::Text> textKey, textCoin, textHighScore, textHighCoin, textScore;
  engine::Handle<engine::Button> buttonGoHome, buttonPlay, buttonShop, buttonLogin, buttonDoubleCoin;
  std::array<engine::Handle<engine::Button>, 4> tabs;  // friends, country, world, online race
  engine::Handle<engine::Image> imageDoubleCoin;
  engine::Handle<engine::Text> textDoubleCoin, textPlay, textShop, textLoginFB, textNoteBonus;
  engine::Handle<engine::Object> panelFBLogin;
  std::array<BoardWidgets, 4> lists;
};

// Built in language `language` (out of range reads as the first), hidden.
AchievementView BuildAchievementView(int language);

// Over the shop, under the dialogs.
inline constexpr int kAchievementPageSortOrder = 20;

}  // namespace content
