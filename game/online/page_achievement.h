// PageAchievement: the leaderboard page, after a run that did not beat the best, after the
// new-best page and from the ranking buttons. It shows the totals and two count-ups (the run's
// score and coins right after a run, otherwise the best score and all the coins), offers once
// after a run to double the run's coins for a rewarded video, and holds four boards behind
// their tabs: friends (the social network's list), country, world and online race (the game's
// server through ScoreBoards). A board shows its loading text until its list comes, then its rows
// (every other row tinted, the player's own row marked) or, with no list or no answer, its
// "no content" text. Rows are built with the page, one per row a list can hold, and only filled
// and shown here; every name goes through PlainName.
// Owns the ScoreBoards on its object; the widgets are the scene's.
// Lifetime: a component on the child "MainCamera" of Modules::containAchievement.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class ScoreBoards;
struct ScoreBoard;

// One row of a board: its back (tinted), the picture and the three texts.
struct BoardRowWidgets {
  engine::Handle<engine::Object> row;
  engine::Handle<engine::Image> back, avatar;
  engine::Handle<engine::Text> name, score, index;
};

// A board's widgets: the container its tab shows, the loading and "no content" panels, the rows.
struct BoardWidgets {
  engine::Handle<engine::Object> parentList, panelLoading, panelNoContent;
  engine::Handle<engine::Object> tabShown;  // the mark on the tab of the board shown
  engine::Handle<engine::Text> textTitle, textTab, textLoading, textNoContent;
  std::vector<BoardRowWidgets> rows;
};

class PageAchievement : public engine::ComponentT<PageAchievement> {
 public:
  const char* TypeName() const override { return "PageAchievement"; }
  void VisitHandles(engine::HandleVisitor& v) override;
  static void RegisterMethods(engine::MethodTable<PageAchievement>& t);

  enum BoardIndex { friends = 0, country = 1, world = 2, multiplayer = 3 };

  void Update() override;     // redraws a board whose list moved
  void OnDisable() override;  // ends the timed calls
  bool OnBackKey() override;

  void CallStart();
  void ChangeAllLanguage();

  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ButtonShopClick();
  void ButtonLoginFacebook();
  void ButtonTopFacebookClick() { ShowBoard(friends); }
  void ButtonTopCountryClick() { ShowBoard(country); }
  void ButtonTopWorldClick() { ShowBoard(world); }
  void ButtonTopMultiplayerClick() { ShowBoard(multiplayer); }
  void DoubleCoins();
  void CallReward(bool ok);
  void BlinkDoubleCoin();
  // The friends' list of the social network into the friends board, polled every second.
  void GetBoardScoreFacebook();

  // The page's lists, added to its object at first use.
  ScoreBoards* Boards();
  // The board a tab shows now.
  int ShownBoard() const { return shownBoard_; }
  bool DoubleCoinOffered() const { return doubleCoinUsable_; }

  // Totals and count-ups.
  engine::Handle<engine::Text> textKey, textCoin, textHighScore, textHighCoin;
  // The double-coins button, its face and label.
  engine::Handle<engine::Button> doubleCoin;
  engine::Handle<engine::Image> imageDoubleCoin;
  engine::Handle<engine::Text> textDoubleCoin;
  engine::Color colorBlinkCoinA = engine::Color::White();
  engine::Color colorBlinkCoinB{0.16f, 0.72f, 0.33f, 1};
  engine::Color colorBlinkTextA = engine::Color::Black();
  engine::Color colorBlinkTextB = engine::Color::White();
  // The player's own row on the boards.
  engine::Color colorOwnRow{1.0f, 0.86f, 0.40f, 1};
  engine::Handle<engine::Object> panelFBLogin;
  engine::Handle<engine::Text> textPlay, textScore, textLoginFB, textNoteBonus, textShop;
  std::array<BoardWidgets, 4> lists;

 private:
  void DrawServerBoard(int index, const ScoreBoard& board);
  void DrawFriends();
  void ShowBoard(int index);
  void SetDoubleCoinColours(bool b);
  void LeaveToMenu(bool play);

  ScoreBoards* boards_ = nullptr;
  std::array<uint64_t, 3> drawnVersion_{};
  int shownBoard_ = country;
  bool doubleCoinUsable_ = false;
  bool blinkOn_ = false;
  bool friendsDrawn_ = false;
};
