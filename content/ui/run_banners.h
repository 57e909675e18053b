// The banners a run flashes over the page: "BONUS ROAD" when a bonus road starts, the win / lose
// line of an online race, and the bonus road's full-screen backdrop (its animator opens it on
// "TriOpen", holds it over the screen and closes it on "TriClose"). Each banner is its own canvas
// whose child 0 is the backdrop (a dark band, a coloured glow and the words' outlines) and child 1
// holds the texts in the order the game fills them; its Animator has an empty default state and the one run state the game plays, which
// fires "DeactiveBox" at its end so the attached dialog component hides it.
// It builds objects only; the scene owns them. Clips and controllers are shared for the process.
#pragma once

#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace engine {
class Object;
}

namespace content {

struct RunBanners {
  // Child 1: the top text (0, "BONUS") and the bottom text (1, "ROAD").
  engine::Handle<engine::Object> panelTextEffectBonus;
  engine::Handle<engine::Text> textBonusTop, textBonusBottom;
  // Child 1: the main text (0), the title (1) and the bonus line (2).
  engine::Handle<engine::Object> panelTextEffectWinLose;
  engine::Handle<engine::Text> textWinLoseMain, textWinLoseTitle, textWinLoseBonus;
  engine::Handle<engine::Object> panelBGEffectBonus;
};

inline constexpr const char* kStateBonusRoad = "TextEffectBonusRoadRun";
// The bonus road's backdrop once it covers the screen (HeroController::kBackdropCoversState).
inline constexpr const char* kStateBackdropCovers = "BGEffectBonusRoadShow";
inline constexpr const char* kStateWinLose = "TextEffectWinLoseRun";
// Between the page and the dialogs.
inline constexpr int kBannerSortOrder = 30;

// All three, hidden, in language `language` (out of range reads as the first).
RunBanners BuildRunBanners(int language);

}  // namespace content
