/*
 * Fills in the key counts when the dialog opens, then turns one press into either another revive
 * attempt or the end of the run. The opening and button handlers are registered by name. The back
 * key takes the cancel path, so it obeys the same once-per-opening check.
 */
#include "game/progression/message_buy_keys.h"

#include "engine/core/object.h"
#include "game/core/message_save_me.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"

void MessageBuyKeys::RegisterMethods(engine::MethodTable<MessageBuyKeys>& t) {
  t.Add("StartShowMessage", &MessageBuyKeys::StartShowMessage);
  t.Add("ButtonApply", &MessageBuyKeys::ButtonApply);
  t.Add("ButtonCancel", &MessageBuyKeys::ButtonCancel);
}

void MessageBuyKeys::StartShowMessage() {
  PageMainGame* page = PageMainGame::Find();
  if (!page) return;
  page->UpdateNeedKeys(RevivePrice(Modules::timeSaveMe));
  page->UpdateKeys();
}

void MessageBuyKeys::ButtonApply() {
  engine::Object& box = GetObject();
  // Both buttons act once per opening: a hidden dialog has already decided.
  if (!box.ActiveSelf()) return;
  box.SetActive(false);
  // Apply has already hidden the dialog, so a refused revive leads straight to the end of the run.
  if (!Modules::HandleReborn()) EndRun();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageBuyKeys::ButtonCancel() {
  engine::Object& box = GetObject();
  if (!box.ActiveSelf()) return;
  box.SetActive(false);
  EndRun();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

bool MessageBuyKeys::OnBackKey() {
  ButtonCancel();
  // Reported as handled even if the cancel found the dialog already hidden.
  return true;
}

void MessageBuyKeys::EndRun() {
  if (Modules::bonusFirst < 1) {
    Modules::ShowBonusFirst();
  } else {
    Modules::HandleGameOver();
  }
}
