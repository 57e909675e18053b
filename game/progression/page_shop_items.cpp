// The shop page: labels, totals, tabs and the ways out.
#include "game/progression/page_shop_items.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/online/page_achievement.h"
#include "game/progression/buy_item_controller.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

using engine::Handle;
using engine::Object;

void PageShopItems::VisitHandles(engine::HandleVisitor& v) {
  for (TextRef* t : {&textCoin,
                     &textKey,
                     &textHighScore,
                     &textBuyItemA,
                     &textBuyItemB,
                     &textUpgradeA,
                     &textUpgradeB,
                     &textSingleUse,
                     &textPlay,
                     &textHoverboard,
                     &textHoverboardNote,
                     &textChestBox,
                     &textChestBoxNote,
                     &textHeadStart,
                     &textHeadStartNote,
                     &textScoreBooster,
                     &textScoreBoosterNote,
                     &textJetpack,
                     &textSuperSneaker,
                     &textMagnet,
                     &textMultiplier,
                     &textHoverbike,
                     &textHoverboardU,
                     &textJetpackNote,
                     &textSuperSneakerNote,
                     &textMagnetNote,
                     &textMultiplierNote,
                     &textHoverbikeNote,
                     &textHoverboardUNote}) {
    v(*t);
  }
  for (TextRef& t : textBuy) v(t);
  v(panelBuyItem);
  v(panelUpgrades);
  for (ObjectRef& o : listSingleItems) v(o);
}

void PageShopItems::RegisterMethods(engine::MethodTable<PageShopItems>& t) {
  t.Add("CallStart", &PageShopItems::CallStart);
  t.Add("ButtonBuyItemClick", &PageShopItems::ButtonBuyItemClick);
  t.Add("ButtonUpgradesClick", &PageShopItems::ButtonUpgradesClick);
  t.Add("ButtonPlayClick", &PageShopItems::ButtonPlayClick);
  t.Add("ButtonGoHomeClick", &PageShopItems::ButtonGoHomeClick);
  t.Add("ButtonRankClick", &PageShopItems::ButtonRankClick);
}

void PageShopItems::CallStart() {
  ChangeAllLanguage();
  UpdateCoins();
  UpdateKeys();
  countFrom_ = 0;
  countTime_ = 0;
  shownNumber_ = -1;
}

namespace {

// An upgrade's note: "Upgrade" and the upgrade's name, in font B.
void SetUpgradeNote(Handle<engine::Text> label, const std::vector<std::string>& name) {
  engine::Text* text = label.Get();
  if (!text) return;
  SetNoteFontB(text);
  text->SetText(lang::Entry(AllLanguages::shopDetailUpgrades) + " " + lang::Entry(name));
}

// The main page. The shop's own "MainCamera" child is active while the shop shows and may come
// first by name; the main page's camera is a root of the scene.
PageMainGame* MainPage() {
  for (Handle<Object> root : engine::World::Get().Roots()) {
    if (root->Name() != "MainCamera") continue;
    if (auto* page = root->GetComponentPtr<PageMainGame>()) return page;
  }
  return PageMainGame::Find();
}

}  // namespace

void PageShopItems::ChangeAllLanguage() {
  using L = AllLanguages;
  lang::SetLabel(textBuyItemA, L::shopBuyItem);
  lang::SetLabel(textBuyItemB, L::shopBuyItem);
  lang::SetLabel(textUpgradeA, L::shopUpgrades);
  lang::SetLabel(textUpgradeB, L::shopUpgrades);
  lang::SetLabel(textSingleUse, L::shopSingleUse);
  lang::SetLabel(textPlay, L::menuPlay);
  for (TextRef& t : textBuy) lang::SetLabel(t, L::shopButtonBuy);
  lang::SetLabel(textHoverboard, L::shopHoverboard);
  lang::SetLabel(textHoverboardNote, L::shopDetailHoverboard, true);
  lang::SetLabel(textChestBox, L::shopChestBox);
  lang::SetLabel(textChestBoxNote, L::shopDetailChestbox, true);
  lang::SetLabel(textHeadStart, L::shopHeadStart);
  lang::SetLabel(textHeadStartNote, L::shopDetailHeadstart, true);
  lang::SetLabel(textScoreBooster, L::shopScoreBooster);
  lang::SetLabel(textScoreBoosterNote, L::shopDetailScoreBooster, true);
  lang::SetLabel(textJetpack, L::shopJetpack);
  lang::SetLabel(textSuperSneaker, L::shopSneaker);
  lang::SetLabel(textMagnet, L::shopCoinMagnet);
  lang::SetLabel(textMultiplier, L::shop2xMultiplier);
  lang::SetLabel(textHoverbike, L::shopHoverbike);
  lang::SetLabel(textHoverboardU, L::shopHoverboard);
  SetUpgradeNote(textJetpackNote, L::shopJetpack);
  SetUpgradeNote(textSuperSneakerNote, L::shopSneaker);
  SetUpgradeNote(textMagnetNote, L::shopCoinMagnet);
  SetUpgradeNote(textMultiplierNote, L::shop2xMultiplier);
  SetUpgradeNote(textHoverbikeNote, L::shopHoverbike);
  SetUpgradeNote(textHoverboardUNote, L::shopHoverboard);
  for (ObjectRef row : listSingleItems) {
    Object* o = row.Get();
    if (!o) continue;
    if (auto* count = o->GetComponentPtr<BuyItemController>()) count->LoadDataNow();
  }
}

void PageShopItems::UpdateCoins() { lang::SetTextFontA(textCoin.Get(), std::to_string(Modules::totalCoin)); }

void PageShopItems::UpdateKeys() { lang::SetTextFontA(textKey.Get(), std::to_string(Modules::totalKey)); }

void PageShopItems::Update() {
  if (countTime_ < 0) return;
  countTime_ += engine::Time::UnscaledDeltaTime();
  const float t = timeCountScore > 0 ? std::min(1.0f, countTime_ / timeCountScore) : 1.0f;
  const float target = std::max(0.0f, Modules::totalScore);
  shownScore_ = countFrom_ + (target - countFrom_) * t;
  const int number = engine::RoundToInt(shownScore_);
  if (number != shownNumber_) {
    shownNumber_ = number;
    lang::SetTextFontA(textHighScore.Get(), std::to_string(number));
  }
  if (t >= 1.0f) countTime_ = -1;
}

bool PageShopItems::OnBackKey() {
  ButtonGoHomeClick();
  return true;
}

void PageShopItems::ButtonBuyItemClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (Object* items = panelBuyItem.Get()) items->SetActive(true);
  if (Object* upgrades = panelUpgrades.Get()) upgrades->SetActive(false);
}

void PageShopItems::ButtonUpgradesClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (Object* items = panelBuyItem.Get()) items->SetActive(false);
  if (Object* upgrades = panelUpgrades.Get()) upgrades->SetActive(true);
}

void PageShopItems::ButtonPlayClick() {
  Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  LeaveToMenu(true);
}

void PageShopItems::ButtonGoHomeClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  LeaveToMenu(false);
}

// The main page's reset shows it, hides every other page and redraws the menu's counters with
// what was bought; with autoTapPlay it starts the run at once.
void PageShopItems::LeaveToMenu(bool playNow) {
  Modules::autoTapPlay = playNow;
  if (PageMainGame* page = MainPage()) {
    page->ResetGame();
    return;
  }
  if (Object* main = Modules::containMainGame.Get()) main->SetActive(true);
  if (Object* shop = Modules::containShopItem.Get()) shop->SetActive(false);
}

void PageShopItems::ButtonRankClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  Object* ranks = Modules::containAchievement.Get();
  if (!ranks) {
    engine::Log("GAME", "shop: no leaderboard page in this scene", engine::LogLevel::Debug);
    return;
  }
  ranks->SetActive(true);
  if (Object* shop = Modules::containShopItem.Get()) shop->SetActive(false);
  if (Object* camera = ranks->FindChild("MainCamera").Get()) {
    if (auto* board = camera->GetComponentPtr<PageAchievement>()) board->CallStart();
  }
}
