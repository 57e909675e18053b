/*
 * Gives the button and the back key one shared path, which hides the box before ending the run, so
 * its active check ignores a repeated press.
 */
#include "game/core/message_bonus_first.h"

#include "engine/core/object.h"
#include "game/core/modules.h"

void MessageBonusFirst::RegisterMethods(engine::MethodTable<MessageBonusFirst>& t) {
  t.Add("ButtonCloseBox", &MessageBonusFirst::ButtonCloseBox);
}

void MessageBonusFirst::ButtonCloseBox() {
  engine::Object& box = GetObject();
  if (!box.ActiveSelf()) return;
  box.SetActive(false);
  Modules::HandleGameOver();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

bool MessageBonusFirst::OnBackKey() {
  ButtonCloseBox();
  return true;
}
