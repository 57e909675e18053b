// The run-end tests' fixture: the hero of the runner tests on a ground box, a "MainCamera" with
// the main page and its chaser, and the scene objects of the end of a run as plain objects — the
// save-me dialog (with the engine's dialog animations, so a close really ends by hiding it), the
// buy-keys and first-run bonus dialogs, and the main page and the three after-run page
// containers, each page on its container's "MainCamera" child with its texts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/ui_clips.h"
#include "engine/store/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/deactive_message_box.h"
#include "game/core/message_bonus_first.h"
#include "game/core/message_save_me.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/save_load_data.h"
#include "game/online/page_achievement.h"
#include "game/online/page_high_score.h"
#include "game/progression/message_buy_keys.h"
#include "game/progression/page_open_mystery_box.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/hero_fixture.h"

namespace runend {

using engine::Handle;
using engine::Object;
using engine::Vector3;

inline engine::Text* TextOn(Handle<Object> o) { return o->GetComponentPtr<engine::Text>(); }

class RunEndTest : public herotest::HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    Modules::indexLanguage = 0;  // English
    // The main camera first: the page containers' own "MainCamera" children come later, so the
    // search by name finds the main page.
    Handle<Object> camera = engine::CreateObject("MainCamera");
    page = camera->AddComponent<PageMainGame>();
    // Only Find() and the chaser it holds are used: the page's own start (its reset of the
    // menu) stays out of these tests.
    page->SetEnabled(false);
    needKeys = engine::CreateObject("TextNeedKeys", camera)->AddComponent<engine::Text>();
    keysOwned = engine::CreateObject("TextTotalKeySave", camera)->AddComponent<engine::Text>();
    page->textNeedKeys = engine::HandleOf(needKeys);
    page->textTotalKeySave = engine::HandleOf(keysOwned);
    Handle<Object> chaserObject = engine::CreateObject("Enemy");
    engine::CreateObject("Figure", chaserObject);
    chaser = chaserObject->AddComponent<EnemyController>();
    chaser->pointX = 0.0f;
    chaser->pointZNear = -3.0f;
    chaser->pointZFar = -12.0f;
    page->createEnemyLeft = chaserObject;

    Ground();
    MakeHero();
    Modules::mainCharacter = hero->GetObject().Self();
    hero->ReStart();
    Frames(2);

    MakeSaveMe();
    MakeBuyKeys();
    MakeBonusFirst();
    mainGame = engine::CreateObject("ContainMainGame");
    Modules::containMainGame = mainGame;
    highScore = MakeHighScorePage();
    achievement = MakeAchievementPage();
    openBox = MakeBoxPage();
    Modules::statusGame = StatusGame::play;
  }

  // A crash of the running hero and the wait until the save-me dialog has opened.
  void CrashAndWaitForOffer() {
    hero->ColliderWithBarrier(TypeFalling::front);
    ASSERT_EQ(Modules::statusGame, StatusGame::over);
    ASSERT_GT(FramesUntil([this] { return saveMeBox->ActiveSelf(); }, 120), 0) << "the offer opens";
  }

  // The page container now shown, by name; "" when none (or more than one) is.
  std::string ShownPage() const {
    std::string shown;
    int count = 0;
    for (Handle<Object> c : {highScore, achievement, openBox}) {
      if (c->ActiveSelf()) {
        shown = c->Name();
        ++count;
      }
    }
    return count == 1 ? shown : "";
  }

  static std::string Stored(const std::string& key) { return SaveLoadData::LoadData(key, true); }

 public:
  // The scene, for the cases of a table to act on.
  PageMainGame* page = nullptr;
  engine::Text* needKeys = nullptr;  // the main page's texts the key offer fills
  engine::Text* keysOwned = nullptr;
  EnemyController* chaser = nullptr;
  Handle<Object> saveMeBox, buyKeysBox, bonusBox, mainGame, highScore, achievement, openBox;
  MessageSaveMe* saveMe = nullptr;
  MessageBuyKeys* buyKeys = nullptr;
  MessageBonusFirst* bonusFirst = nullptr;
  engine::Image* cooldown = nullptr;
  Handle<Object> textKey, totalTextKey, textSaveMe;

 private:
  void MakeSaveMe() {
    saveMeBox = engine::CreateObject("MessageSaveMe");
    saveMeBox->SetActive(false);
    saveMeBox->AddComponent<engine::Animator>()->SetController(engine::MakeDialogController());
    saveMeBox->AddComponent<DeactiveMessageBox>();
    saveMe = saveMeBox->AddComponent<MessageSaveMe>();
    textKey = engine::CreateObject("TextKey", saveMeBox);
    totalTextKey = engine::CreateObject("TotalTextKey", saveMeBox);
    textSaveMe = engine::CreateObject("TextSaveMe", saveMeBox);
    Handle<Object> icon = engine::CreateObject("IconCooldown", saveMeBox);
    cooldown = icon->AddComponent<engine::Image>();
    saveMe->textKey = engine::HandleOf(textKey->AddComponent<engine::Text>());
    saveMe->totalTextKey = engine::HandleOf(totalTextKey->AddComponent<engine::Text>());
    saveMe->textSaveMe = engine::HandleOf(textSaveMe->AddComponent<engine::Text>());
    saveMe->iconCooldown = engine::HandleOf(cooldown);
    Modules::mesSaveMeBox = saveMeBox;
  }
  void MakeBuyKeys() {
    buyKeysBox = engine::CreateObject("MessageBuyKeys");
    buyKeysBox->SetActive(false);
    buyKeys = buyKeysBox->AddComponent<MessageBuyKeys>();
    Modules::mesNotEnoughKey = buyKeysBox;
  }
  void MakeBonusFirst() {
    bonusBox = engine::CreateObject("MessageBonusFirst");
    bonusBox->SetActive(false);
    bonusFirst = bonusBox->AddComponent<MessageBonusFirst>();
    Modules::bonusFirstBox = bonusBox;
  }
  // The new-best page with its texts (a plain label: the new best shows at once).
  static Handle<Object> MakeHighScorePage() {
    Handle<Object> container = engine::CreateObject("ContainHighScore");
    container->SetActive(false);
    Handle<Object> camera = engine::CreateObject("MainCamera", container);
    auto* best = camera->AddComponent<PageHighScore>();
    for (auto* label : {&best->textHighScore, &best->textTitleHighScore, &best->textTapToContinue}) {
      *label = engine::HandleOf(engine::CreateObject("Text", camera)->AddComponent<engine::Text>());
    }
    Modules::containHighScore = container;
    return container;
  }
  // The leaderboard page with its totals and count-ups (plain labels: the numbers show at once)
  // and no boards.
  static Handle<Object> MakeAchievementPage() {
    Handle<Object> container = engine::CreateObject("ContainAchievement");
    container->SetActive(false);
    Handle<Object> camera = engine::CreateObject("MainCamera", container);
    auto* ranks = camera->AddComponent<PageAchievement>();
    for (auto* label : {&ranks->textKey, &ranks->textCoin, &ranks->textHighScore, &ranks->textHighCoin}) {
      *label = engine::HandleOf(engine::CreateObject("Text", camera)->AddComponent<engine::Text>());
    }
    Modules::containAchievement = container;
    return container;
  }
  // The mystery-box page with its labels and no templates: a prize still counts and shows.
  static Handle<Object> MakeBoxPage() {
    Handle<Object> container = engine::CreateObject("ContainOpenBox");
    container->SetActive(false);
    Handle<Object> camera = engine::CreateObject("MainCamera", container);
    auto* boxes = camera->AddComponent<PageOpenMysteryBox>();
    for (auto* label : {&boxes->textKey, &boxes->textCoin, &boxes->textBox, &boxes->textStatus, &boxes->textTitleItem,
                        &boxes->textNoteItem}) {
      *label = engine::HandleOf(engine::CreateObject("Text", camera)->AddComponent<engine::Text>());
    }
    Modules::containOpenBox = container;
    return container;
  }
};

// The page component on a container's "MainCamera".
template <class Page>
Page& PageOn(Handle<Object> container) {
  return *container->FindChild("MainCamera")->GetComponentPtr<Page>();
}

}  // namespace runend
