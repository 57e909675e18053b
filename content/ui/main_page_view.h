// The main page's interface as an editor would lay it out: one canvas holding the full-screen
// touch area (first, so every button drawn after it wins a touch), the menu overlay (title, tap
// to play, the hoverboard, key and coin counters, the menu's buttons) and the in-run overlay (score, coins,
// multiplier, pause button, the parents of the timer panels, buy buttons and "+N" pop-ups, the
// score-to-beat, tutorial, mission, challenge, bonus and cracked-glass panels), plus the buy
// button and "+N" templates.
// It builds objects only: the page component that drives them is attached by the scene, which
// owns everything made here (the templates live under the world's template root).
#pragma once

#include "content/ui/menu_buttons.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
class Object;
}

namespace content {

struct MainPageView {
  engine::Handle<engine::Object> canvas;
  // A transparent full-screen Image with the TouchArea, drawn first.
  engine::Handle<engine::Object> touchObject;
  engine::Handle<engine::TouchArea> touchArea;

  // The menu overlay.
  engine::Handle<engine::Object> containUIMenu;
  engine::Handle<engine::Text> textTapToPlay;
  // The hoverboard counter. textTotalSkis and textSkis are the same label: the page sets it at
  // reset and again once a "+N" pop-up at parentSkis has played.
  engine::Handle<engine::Text> textTotalSkis, textSkis;
  engine::Handle<engine::Object> parentSkis;
  engine::Handle<engine::Text> textTotalKeys, textKey;
  engine::Handle<engine::Object> parentKey;
  engine::Handle<engine::Text> textTotalCoins;
  // Its buttons, over the tap to play.
  MenuButtons menuButtons;

  // The in-run overlay, hidden at start.
  engine::Handle<engine::Object> containUIPlay;
  engine::Handle<engine::Text> textScorePlay, textCoinPlay, textXPointPlay, textHighScore;
  engine::Handle<engine::Object> buttonPause;
  engine::Handle<engine::Button> buttonPauseButton;
  // The round background the pause button's status component greys out.
  engine::Handle<engine::Image> buttonPauseImage;
  engine::Handle<engine::Object> containMesItems, containButtonBuy, containEffectAddPoint;
  // Children "Avatar" (Image) and "TextHighScore" (Text).
  engine::Handle<engine::Object> panelHighScoreNow, panelViewEnemy;
  // Children "TextGuide", "ArrowGuide" (points up at rotation 0) and "IconItemBuy".
  engine::Handle<engine::Object> panelGameGuide;
  // The mission's count: an Image "IconMissions" and "TextMissions" holding the Text
  // "TextMissions" (textMissions). Hidden at start.
  engine::Handle<engine::Object> panelMissions;
  engine::Handle<engine::Text> textMissions;
  // The challenge's letters: "Content" lays its children out in a row; its one child "Text"
  // (textChallenge) is the tile of one letter. Hidden at start.
  engine::Handle<engine::Object> panelChallenge;
  engine::Handle<engine::Text> textChallenge;
  engine::Handle<engine::Object> panelCrackGlass;
  // The reward pop-up: child 0 its back, child 1 the icon Image, the amount Text (textBonus) and
  // the title Text, in that order. Hidden; once shown it hides itself after 2.5 s.
  engine::Handle<engine::Object> panelBonus;
  engine::Handle<engine::Text> textBonus;

  // Templates. The buy button: a Button with an "Icon" Image and a "Number" Text, popped open by
  // "TriOpen". The pop-up: its "TextXPoint" rises and fades as soon as a copy is made.
  engine::Handle<engine::Object> panelShowBuyItems, panelEffectAddPoint;
};

// A letter's tile follows its letter's colour: white under a dark letter (still to find), dark
// under a light one (found), so the found letters light up.
class LetterTile : public engine::ComponentT<LetterTile> {
 public:
  const char* TypeName() const override { return "LetterTile"; }
  void LateUpdate() override { Follow(); }
  void Follow();
};

// Built in language `language` (an index of the table; out of range reads as the first).
MainPageView BuildMainPageView(int language);

// The page's canvas order; dialogs and banners draw above it.
inline constexpr int kMainPageSortOrder = 10;

}  // namespace content
