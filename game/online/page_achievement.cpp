#include "game/online/page_achievement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/online/plain_name.h"
#include "game/online/score_boards.h"
#include "game/progression/page_shop_items.h"
#include "game/runner/effect_up_score.h"
#include "game/services/ads_controller.h"
#include "game/services/facebook_controller.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

using engine::Handle;
using engine::Object;

namespace {

// The main page: the scene's root "MainCamera" (this page's own comes later by name).
PageMainGame* MainPage() {
  for (Handle<Object> root : engine::World::Get().Roots()) {
    if (root->Name() != "MainCamera") continue;
    if (auto* page = root->GetComponentPtr<PageMainGame>()) return page;
  }
  return PageMainGame::Find();
}

void SetActive(Handle<Object> o, bool on) {
  if (Object* p = o.Get()) p->SetActive(on);
}

void SetNumber(Handle<engine::Text> label, int64_t value) {
  if (engine::Text* t = label.Get()) t->SetText(std::to_string(value));
}

// A count-up where the label has one, the number at once otherwise.
void CountUp(Handle<engine::Text> label, float value) {
  engine::Text* t = label.Get();
  if (!t) return;
  if (auto* effect = t->GetObject().GetComponentPtr<EffectUpScore>()) {
    effect->StartEffect(value);
  } else {
    t->SetText(std::to_string(engine::RoundToInt(value)));
  }
}

// The server board behind a page board.
ScoreBoards::Board ServerBoard(int index) {
  return index == PageAchievement::country ? ScoreBoards::Board::country
         : index == PageAchievement::world ? ScoreBoards::Board::world
                                           : ScoreBoards::Board::multiplayer;
}

constexpr int kServerBoards[] = {PageAchievement::country, PageAchievement::world, PageAchievement::multiplayer};

}  // namespace

void PageAchievement::VisitHandles(engine::HandleVisitor& v) {
  v(textKey);
  v(textCoin);
  v(textHighScore);
  v(textHighCoin);
  v(doubleCoin);
  v(imageDoubleCoin);
  v(textDoubleCoin);
  v(panelFBLogin);
  v(textPlay);
  v(textScore);
  v(textLoginFB);
  v(textNoteBonus);
  v(textShop);
  for (BoardWidgets& b : lists) {
    v(b.parentList);
    v(b.panelLoading);
    v(b.panelNoContent);
    v(b.tabShown);
    v(b.textTitle);
    v(b.textTab);
    v(b.textLoading);
    v(b.textNoContent);
    for (BoardRowWidgets& r : b.rows) {
      v(r.row);
      v(r.back);
      v(r.avatar);
      v(r.name);
      v(r.score);
      v(r.index);
    }
  }
}

void PageAchievement::RegisterMethods(engine::MethodTable<PageAchievement>& t) {
  t.Add("CallStart", &PageAchievement::CallStart);
  t.Add("ChangeAllLanguage", &PageAchievement::ChangeAllLanguage);
  t.Add("ButtonPlayClick", &PageAchievement::ButtonPlayClick);
  t.Add("ButtonGoHomeClick", &PageAchievement::ButtonGoHomeClick);
  t.Add("ButtonShopClick", &PageAchievement::ButtonShopClick);
  t.Add("ButtonLoginFacebook", &PageAchievement::ButtonLoginFacebook);
  t.Add("ButtonTopFacebookClick", &PageAchievement::ButtonTopFacebookClick);
  t.Add("ButtonTopCountryClick", &PageAchievement::ButtonTopCountryClick);
  t.Add("ButtonTopWorldClick", &PageAchievement::ButtonTopWorldClick);
  t.Add("ButtonTopMultiplayerClick", &PageAchievement::ButtonTopMultiplayerClick);
  t.Add("DoubleCoins", &PageAchievement::DoubleCoins);
  t.Add("BlinkDoubleCoin", &PageAchievement::BlinkDoubleCoin);
  t.Add("GetBoardScoreFacebook", &PageAchievement::GetBoardScoreFacebook);
}

ScoreBoards* PageAchievement::Boards() {
  if (!boards_) {
    boards_ = GetObject().GetComponentPtr<ScoreBoards>();
    if (!boards_) boards_ = GetObject().AddComponent<ScoreBoards>();
  }
  // Pictures are fetched only while the page is shown.
  boards_->avatarsWhileShown = Modules::containAchievement;
  return boards_;
}

void PageAchievement::OnDisable() { CancelInvoke(); }

bool PageAchievement::OnBackKey() {
  ButtonGoHomeClick();
  return true;
}

void PageAchievement::ChangeAllLanguage() {
  using L = AllLanguages;
  lang::SetLabel(textPlay, L::menuPlay);
  lang::SetLabel(textScore, L::topScore);
  lang::SetLabel(textDoubleCoin, L::topDoubleCoin);
  lang::SetLabel(textLoginFB, L::topLoginFacebook);
  lang::SetLabel(textShop, L::menuShop);
  const std::vector<std::string>* titles[4] = {&L::topTopFriend, &L::topTopCountry, &L::topTopWorld,
                                               &L::topTopMultiplayer};
  for (size_t i = 0; i < lists.size(); ++i) {
    lang::SetLabel(lists[i].textTitle, *titles[i]);
    lang::SetLabel(lists[i].textTab, *titles[i]);
    lang::SetLabel(lists[i].textLoading, L::topLoading);
    lang::SetLabel(lists[i].textNoContent, L::topNoContent);
  }
  if (engine::Text* note = textNoteBonus.Get()) {
    lang::SetTextFontA(note, lang::Entry(L::topNoteGetStart) + " 10000 " + lang::Entry(L::topNoteGetEnd));
  }
}

void PageAchievement::CallStart() {
  ChangeAllLanguage();
  CancelInvoke("BlinkDoubleCoin");
  const bool afterRun = Modules::showScorePlay;
  doubleCoinUsable_ = afterRun && Modules::coinPlayer > 0;
  if (engine::Button* b = doubleCoin.Get()) {
    b->SetInteractable(doubleCoinUsable_);
    // Only a run just ended has coins to double: opened from the menu, the key is not shown.
    b->GetObject().SetActive(doubleCoinUsable_);
  }
  SetDoubleCoinColours(false);
  if (doubleCoinUsable_) BlinkDoubleCoin();
  SetNumber(textKey, Modules::totalKey);
  SetNumber(textCoin, Modules::totalCoin);
  CountUp(textHighScore, afterRun ? Modules::scorePlayer : Modules::totalScore);
  CountUp(textHighCoin, static_cast<float>(afterRun ? Modules::coinPlayer : Modules::totalCoin));
  Modules::showScorePlay = false;

  // The server boards: a board drawn before stays until its new list comes.
  for (int index : kServerBoards) drawnVersion_[static_cast<size_t>(index - 1)] = ~uint64_t{0};
  ScoreBoards* boards = Boards();
  if (GetObject().ActiveInHierarchy()) boards->PostScore();
  boards->PostScoreWorld();
  // The world list does not wait for the upload: it shows the best of everyone.
  boards->GetScore();

  // The friends board is read again at every opening.
  friendsDrawn_ = false;
  if (FacebookController* fb = FacebookController::Instance()) {
    fb->isPostDone = fb->isGetDone = false;
    fb->getEnemy = false;
    if (fb->IsLoggedIn()) fb->PostScore(true);
  }
  GetBoardScoreFacebook();
  InvokeRepeating("GetBoardScoreFacebook", 1.0f, 1.0f);
  ShowBoard(shownBoard_);
  Update();
}

void PageAchievement::Update() {
  if (!boards_) return;
  for (int index : kServerBoards) {
    const ScoreBoard& board = boards_->Of(ServerBoard(index));
    uint64_t& drawn = drawnVersion_[static_cast<size_t>(index - 1)];
    if (drawn == board.version) continue;
    drawn = board.version;
    DrawServerBoard(index, board);
  }
}

namespace {

void FillRow(const BoardRowWidgets& r, size_t position, const std::string& name, const std::string& score, int rank,
             const engine::SpriteRef& avatar, bool own, const engine::Color& ownColour) {
  SetActive(r.row, true);
  PlainName::Show(r.name.Get(), name);
  if (engine::Text* t = r.score.Get()) t->SetText(score);
  if (engine::Text* t = r.index.Get()) t->SetText(std::to_string(rank));
  if (engine::Image* back = r.back.Get()) {
    back->SetColor(own ? ownColour : position % 2 == 1 ? Modules::colorListLine : engine::Color::White());
  }
  if (engine::Image* picture = r.avatar.Get(); picture && avatar) picture->SetSprite(avatar);
}

void FillPanels(const BoardWidgets& b, bool loading, bool noContent, size_t rows) {
  SetActive(b.panelLoading, loading);
  SetActive(b.panelNoContent, noContent);
  for (size_t i = rows; i < b.rows.size(); ++i) SetActive(b.rows[i].row, false);
}

}  // namespace

void PageAchievement::DrawServerBoard(int index, const ScoreBoard& board) {
  const BoardWidgets& b = lists[static_cast<size_t>(index)];
  const size_t shown = board.state == ScoreBoard::State::shown ? std::min(board.rows.size(), b.rows.size()) : 0;
  const int64_t best = engine::RoundToInt(Modules::totalScore);
  for (size_t i = 0; i < shown; ++i) {
    const ScoreClient::ListLine& line = board.rows[i];
    const bool own = !Modules::fbName.empty() && line.name == Modules::fbName && line.score == best;
    FillRow(b.rows[i], i, line.name, line.figure, line.rank, i < board.avatars.size() ? board.avatars[i] : nullptr, own,
            colorOwnRow);
  }
  FillPanels(b, board.state == ScoreBoard::State::loading, board.NoContent(), shown);
}

void PageAchievement::DrawFriends() {
  const BoardWidgets& b = lists[friends];
  FacebookController* fb = FacebookController::Instance();
  const auto& scores = fb ? fb->FriendScores() : std::vector<FriendScore>{};
  const size_t shown = std::min(scores.size(), b.rows.size());
  for (size_t i = 0; i < shown; ++i) {
    const FriendScore& f = scores[i];
    const bool own = !f.id.empty() && f.id == Modules::fbID;
    FillRow(b.rows[i], i, f.firstName.empty() ? lang::Entry(AllLanguages::topNoName) : f.firstName,
            std::to_string(f.score), static_cast<int>(i) + 1, own ? Modules::fbMyAvatar : nullptr, own, colorOwnRow);
  }
  FillPanels(b, false, shown == 0, shown);
}

void PageAchievement::GetBoardScoreFacebook() {
  FacebookController* fb = FacebookController::Instance();
  const bool loggedIn = fb && fb->IsLoggedIn();
  SetActive(panelFBLogin, !loggedIn);
  if (!loggedIn) {
    FillPanels(lists[friends], false, false, 0);
    return;
  }
  if (friendsDrawn_) return;
  if (fb->isRequestFailed) {
    FillPanels(lists[friends], false, true, 0);
    friendsDrawn_ = true;
    return;
  }
  if (fb->isPostDone) {
    fb->isPostDone = false;
    fb->GetScores();
  }
  if (fb->isGetDone) {
    fb->isGetDone = false;
    DrawFriends();
    friendsDrawn_ = true;
    return;
  }
  FillPanels(lists[friends], true, false, 0);
}

void PageAchievement::ShowBoard(int index) {
  if (index != shownBoard_) Modules::PlayAudioClipFree(Modules::audioButton, false);
  shownBoard_ = index;
  for (size_t i = 0; i < lists.size(); ++i) {
    SetActive(lists[i].parentList, static_cast<int>(i) == index);
    SetActive(lists[i].tabShown, static_cast<int>(i) == index);
  }
}

void PageAchievement::SetDoubleCoinColours(bool b) {
  blinkOn_ = b;
  if (engine::Image* face = imageDoubleCoin.Get()) face->SetColor(b ? colorBlinkCoinB : colorBlinkCoinA);
  if (engine::Text* t = textDoubleCoin.Get()) t->SetColor(b ? colorBlinkTextB : colorBlinkTextA);
}

void PageAchievement::BlinkDoubleCoin() {
  SetDoubleCoinColours(!blinkOn_);
  Invoke("BlinkDoubleCoin", 0.5f);
}

void PageAchievement::DoubleCoins() {
  if (!doubleCoinUsable_) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  Modules::itemBonusViewAds = "DoubleCoins";
  ADSController* ads = ADSController::Instance();
  if (!ads) return;
  const Handle<PageAchievement> self = engine::HandleOf(this);
  ads->RequestRewardBasedVideo(true, [self](bool ok) {
    if (PageAchievement* page = self.Get()) page->CallReward(ok);
  });
}

void PageAchievement::CallReward(bool ok) {
  if (!ok || !doubleCoinUsable_) return;
  if (Object* page = Modules::containAchievement.Get(); page && !page->ActiveInHierarchy()) return;
  doubleCoinUsable_ = false;
  Modules::totalCoin += Modules::coinPlayer;
  Modules::SaveCoin();
  SetNumber(textCoin, Modules::totalCoin);
  CountUp(textHighCoin, static_cast<float>(Modules::coinPlayer) * 2);
  CancelInvoke("BlinkDoubleCoin");
  SetDoubleCoinColours(false);
  if (engine::Button* b = doubleCoin.Get()) b->SetInteractable(false);
}

void PageAchievement::ButtonLoginFacebook() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (FacebookController* fb = FacebookController::Instance()) fb->FBlogin();
}

void PageAchievement::ButtonPlayClick() {
  Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  LeaveToMenu(true);
}

void PageAchievement::ButtonGoHomeClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  LeaveToMenu(false);
}

// After a run the main page's reset sets up the next one (and starts it with autoTapPlay); from
// the menu the menu is still there and only looks for the waiting tap.
void PageAchievement::LeaveToMenu(bool play) {
  Modules::autoTapPlay = play;
  PageMainGame* page = MainPage();
  if (page && Modules::statusGame == StatusGame::over) {
    page->ResetGame();
    return;
  }
  SetActive(Modules::containMainGame, true);
  SetActive(Modules::containAchievement, false);
  if (page && play) page->CheckTapNow();
}

void PageAchievement::ButtonShopClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  Object* shop = Modules::containShopItem.Get();
  if (!shop) return;
  shop->SetActive(true);
  SetActive(Modules::containAchievement, false);
  if (Object* camera = shop->FindChild("MainCamera").Get()) {
    if (auto* page = camera->GetComponentPtr<PageShopItems>()) page->CallStart();
  }
}
