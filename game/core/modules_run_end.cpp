// The end of a run in the global record: the paid revive, the one-time first-run gift, the game
// over with its choice of the next page, the banners of the bonus road and the online race, and
// the place where the interstitial policy plugs in.
#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/mesh.h"
#include "engine/ui/text.h"
#include "game/core/message_save_me.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/save_load_data.h"
#include "game/core/scene_objects.h"
#include "game/online/page_achievement.h"
#include "game/online/page_high_score.h"
#include "game/progression/page_open_mystery_box.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/hero_controller.h"
#include "game/services/ads_controller.h"
#include "game/ui/all_languages.h"
#include "game/ui/gradient.h"
#include "game/ui/language_text.h"

using engine::Handle;
using engine::Object;

namespace {

// Child `index` of `parent`, or null.
Object* ChildAt(Object* parent, int index) {
  if (!parent || index < 0 || index >= parent->ChildCount()) return nullptr;
  return parent->Child(index).Get();
}

// A banner line: its text and font, and its gradient's end colour when given one.
void SetBannerLine(Object* line, const std::string& value, const engine::Color* endColor) {
  if (!line) return;
  auto* text = line->GetComponentPtr<engine::Text>();
  if (!text) return;
  lang::SetTextFontA(text, value);
  if (auto* gradient = line->GetComponentPtr<Gradient>()) {
    if (endColor) gradient->EndColor = engine::ToColor32(*endColor);
    gradient->Refresh();
  }
}

void PlayState(Object& panel, const char* state) {
  if (auto* animator = panel.GetComponentPtr<engine::Animator>()) animator->Play(state);
}

// Shows a page container instead of the main page and starts the page on its "MainCamera".
template <class Page>
void OpenPage(Handle<Object> container) {
  Object* page = container.Get();
  if (!page) {
    engine::Log("GAME", "HandleGameOver: the next page is not in this scene", engine::LogLevel::Warn);
    return;
  }
  page->SetActive(true);
  if (Object* main = Modules::containMainGame.Get()) main->SetActive(false);
  Handle<Object> camera = page->FindChild("MainCamera");
  auto* component = camera ? camera->GetComponentPtr<Page>() : nullptr;
  if (!component) {
    engine::Log("GAME", "HandleGameOver: no page component under the container's MainCamera", engine::LogLevel::Warn);
    return;
  }
  component->CallStart();
}

}  // namespace

bool Modules::HandleReborn() {
  const int32_t cost = RevivePrice(timeSaveMe);
  if (totalKey < cost) return false;
  totalKey -= cost;
  SaveKey();

  Object* heroObject = mainCharacter.Get();
  HeroController* hero = heroObject ? heroObject->GetComponentPtr<HeroController>() : nullptr;
  // The worn power-up models go and the multiplier is given back; RebornGame then clears the flags.
  if (hero) hero->ResetItemUse();
  RebornGame();
  if (hero) hero->ReStart();

  PlayEffect(parReborn);
  PlayAudioClipFree(audioParReborn, false);

  if (heroObject) HeroController::ClearWayAround(heroObject->Position(), rangeReborn * speedGame);

  if (PageMainGame* page = PageMainGame::Find()) {
    Object* chaser = page->createEnemyLeft.Get();
    if (auto* enemy = chaser ? chaser->GetComponentPtr<EnemyController>() : nullptr) enemy->ReStart(false);
  }
  if (hero) hero->statusHero = StatusHero::run;
  return true;
}

void Modules::ShowBonusFirst() {
  // The coins, the board and the flag commit together: killed between them, the game would pay
  // the gift again at the next crash.
  SaveLoadData::Batch batch;
  totalCoin += 5000;
  SaveCoin();
  if (std::find(listSkisUnlock.begin(), listSkisUnlock.end(), codeSkisReward) == listSkisUnlock.end()) {
    listSkisUnlock.push_back(codeSkisReward);
    SaveListSkisUnlock();
  }
  bonusFirst = 1;
  SaveBonusWinFirst();
  Object* box = bonusFirstBox.Get();
  if (!box) {
    // Its "OKAY" ends the run; without the dialog the run ends here.
    engine::Log("GAME", "ShowBonusFirst: no bonus dialog in this scene", engine::LogLevel::Warn);
    HandleGameOver();
    return;
  }
  box->SetActive(true);
  if (auto* animator = box->GetComponentPtr<engine::Animator>()) animator->SetTrigger("TriOpen");
}

bool Modules::CommitRun() {
  // The track position, the coins and a better score commit together: a kill keeps all of them
  // or none (inside a caller's Batch, with whatever else it saves).
  SaveLoadData::Batch batch;
  UpdateIndexRunTerrain();
  totalCoin += coinPlayer;
  SaveCoin();
  const bool best = scorePlayer > totalScore;
  if (best) {
    totalScore = scorePlayer;
    SaveScore();
  }
  return best;
}

void Modules::HandleGameOver() {
  // The next page's own first saves go with the run's.
  SaveLoadData::Batch batch;
  CheckShowAds();
  showScorePlay = true;
  // The run's boxes are owed from here on: a game killed before they are opened opens them at
  // its next start.
  if (totalMysteryBox > 0) SaveMysteryBox();
  if (CommitRun()) {
    OpenPage<PageHighScore>(containHighScore);
  } else if (totalMysteryBox > 0) {
    nextPageOpenBox = "ShowAchievement";
    OpenPage<PageOpenMysteryBox>(containOpenBox);
  } else {
    OpenPage<PageAchievement>(containAchievement);
  }
}

void Modules::CheckShowAds() {
  // Every timeShowInterstitial-th finished run; an attempt with nothing loaded still counts, so a
  // slow network never makes two adverts come back to back.
  if (runTimeShowInterstitial < timeShowInterstitial - 1) {
    ++runTimeShowInterstitial;
    return;
  }
  if (ADSController* ads = ADSController::Instance()) ads->ShowInterstitial();
  runTimeShowInterstitial = 0;
}

void Modules::ShowMessageBonusRoad(int type) {
  Object* panel = panelTextEffectBonus.Get();
  if (!panel) {
    engine::Log("GAME", "ShowMessageBonusRoad(" + std::to_string(type) + "): no banner in this scene",
                engine::LogLevel::Debug);
    return;
  }
  // A win or a lose banner stays until it has finished.
  if (panel->ActiveSelf() && (oldTypeMessage == 0 || oldTypeMessage == 1)) return;
  panel->SetActive(true);
  static constexpr engine::Color kLose{1, 0, 0, 1}, kWin{0, 1, 0, 1}, kBonus{1, 0.59f, 0, 1};
  const engine::Color* colour = &kBonus;
  const std::string* top = &lang::Entry(AllLanguages::playBonus);
  const std::string* bottom = &lang::Entry(AllLanguages::playRoad);
  if (type == 1) {
    colour = &kLose;
    top = &lang::Entry(AllLanguages::playLoseTop);
    bottom = &lang::Entry(AllLanguages::playLoseDown);
  } else if (type == 0) {
    colour = &kWin;
    top = &lang::Entry(AllLanguages::playWinTop);
    bottom = &lang::Entry(AllLanguages::playWinDown);
  }
  Object* lines = ChildAt(panel, 1);
  SetBannerLine(ChildAt(lines, 0), *top, colour);
  SetBannerLine(ChildAt(lines, 1), *bottom, colour);
  PlayState(*panel, "TextEffectBonusRoadRun");
  oldTypeMessage = type;
}

void Modules::ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus) {
  Object* panel = panelTextEffectWinLose.Get();
  if (!panel) {
    engine::Log("GAME", "ShowMessageWinLose: no banner in this scene", engine::LogLevel::Debug);
  } else {
    panel->SetActive(true);
  }
  Object* lines = ChildAt(panel, 1);
  if (Object* main = ChildAt(lines, 0)) {
    static constexpr engine::Color kLose{1, 0, 0, 1}, kWin{0, 1, 0, 1};
    auto* text = main->GetComponentPtr<engine::Text>();
    if (typeMessage == 1) {
      SetBannerLine(main, lang::Entry(AllLanguages::playYouLose), &kLose);
    } else if (typeMessage == 0) {
      SetBannerLine(main, lang::Entry(AllLanguages::playYouWin), &kWin);
    } else {
      lang::SetFontA(text);
    }
  }
  Object* title = ChildAt(lines, 1);
  Object* bonus = ChildAt(lines, 2);
  const bool paid = !textTitle.empty() && valueBonus >= 1;
  if (title) title->SetActive(paid);
  if (bonus) bonus->SetActive(paid);
  if (paid) {
    SetBannerLine(title, textTitle, nullptr);
    SetBannerLine(bonus, "+" + std::to_string(valueBonus) + " " + lang::Entry(AllLanguages::playCoins), nullptr);
    totalCoin += valueBonus;
    SaveCoin();
  }
  if (panel) PlayState(*panel, "TextEffectWinLoseRun");
}
