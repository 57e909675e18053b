// The pause dialog.
#include "game/core/message_pause_game.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/core/message_time_count.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/save_load_data.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

void MessagePauseGame::ShowMessageBox() {
  Modules::SetStatusButShareVideo(butShareVideo);
  UpdateLanguages();
}

void MessagePauseGame::UpdateLanguages() {
  lang::SetLabel(textSetting, AllLanguages::playSetting);
  lang::SetLabel(textGoHome, AllLanguages::playGoHome);
  lang::SetLabel(textButUpVideo, AllLanguages::menuUpVideo);
  lang::SetLabel(textPause, AllLanguages::playPause);
}

bool MessagePauseGame::CountingDown() const {
  const engine::Object* count = countTimeResume.Get();
  return count && count->ActiveSelf();
}

void MessagePauseGame::ButtonCloseClick() {
  // The dialog stays on screen while it closes; a second press (or back key) then must not
  // start a second count-down.
  if (CountingDown()) return;
  if (auto* animator = GetObject().GetComponentPtr<engine::Animator>()) animator->SetTrigger("TriClose");
  if (engine::Object* count = countTimeResume.Get()) {
    count->SetActive(true);
    if (auto* timer = count->GetComponentPtr<MessageTimeCount>()) {
      timer->effectTimeShow = effectCount;
      timer->StartCount();
    }
  } else {
    // No count-down in the scene: resume straight away rather than stay paused for good.
    engine::Log("GAME", "pause: no count-down dialog, resuming at once");
    engine::Time::SetTimeScale(1.0f);
  }
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessagePauseGame::ButtonHomeClick() {
  Modules::CheckShowAds();
  engine::Time::SetTimeScale(1.0f);
  // The run and what the return to the menu saves commit together.
  SaveLoadData::Batch batch;
  Modules::CommitRun();
  GetObject().SetActive(false);
  Modules::autoTapPlay = false;
  if (PageMainGame* page = PageMainGame::Find()) page->ResetGame();
}

void MessagePauseGame::ButtonSettingClick() {
  PageMainGame* page = PageMainGame::Find();
  if (!page) {
    engine::Log("GAME", "pause: no main page to open the settings from", engine::LogLevel::Debug);
    return;
  }
  page->ButtonSettingClick();
}

bool MessagePauseGame::OnBackKey() {
  // While the count-down runs the key does nothing at all: the game is about to resume.
  if (CountingDown()) return true;
  ButtonCloseClick();
  return true;
}
