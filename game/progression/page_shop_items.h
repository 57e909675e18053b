// PageShopItems: the shop page — the player's coins, keys and best score, the items tab (single-use
// items) and the upgrades tab, and the ways out: home (also the back key), play, the leaderboard.
// Owns nothing; its labels and rows are the scene's, the totals Modules'.
// Lifetime: a component on the child "MainCamera" of Modules::containShopItem, built once with
// the scene; the main page calls CallStart each time it opens the shop.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class PageShopItems : public engine::ComponentT<PageShopItems> {
 public:
  using TextRef = engine::Handle<engine::Text>;
  using ObjectRef = engine::Handle<engine::Object>;

  const char* TypeName() const override { return "PageShopItems"; }
  void VisitHandles(engine::HandleVisitor& v) override;
  static void RegisterMethods(engine::MethodTable<PageShopItems>& t);

  void CallStart();
  void ChangeAllLanguage();
  void UpdateCoins();
  void UpdateKeys();
  bool OnBackKey() override;
  // The best-score label counting up toward Modules::totalScore.
  void Update() override;

  void ButtonBuyItemClick();
  void ButtonUpgradesClick();
  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ButtonRankClick();

  TextRef textCoin, textKey, textHighScore;
  ObjectRef panelBuyItem, panelUpgrades;
  TextRef textBuyItemA, textBuyItemB, textUpgradeA, textUpgradeB, textSingleUse, textPlay;
  std::vector<TextRef> textBuy;
  TextRef textHoverboard, textHoverboardNote, textChestBox, textChestBoxNote, textHeadStart, textHeadStartNote,
      textScoreBooster, textScoreBoosterNote;
  TextRef textJetpack, textSuperSneaker, textMagnet, textMultiplier, textHoverbike, textHoverboardU;
  TextRef textJetpackNote, textSuperSneakerNote, textMagnetNote, textMultiplierNote, textHoverbikeNote,
      textHoverboardUNote;
  // The item rows; each holds a BuyItemController somewhere inside.
  std::vector<ObjectRef> listSingleItems;

  // Seconds the best score takes to count up.
  float timeCountScore = 0.6f;

 private:
  // Back to the menu through the main page's reset.
  void LeaveToMenu(bool playNow);
  float shownScore_ = 0;
  float countFrom_ = 0;
  float countTime_ = -1;
  int shownNumber_ = -1;
};
