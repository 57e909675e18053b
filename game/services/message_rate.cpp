// MessageRate: the prompt's texts, the store page and the remembered rating.
#include "game/services/message_rate.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/device/device.h"
#include "game/core/modules.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

void MessageRate::VisitHandles(engine::HandleVisitor& v) {
  v(textTitle);
  v(textNote);
  v(textButton);
}

void MessageRate::RegisterMethods(engine::MethodTable<MessageRate>& t) {
  t.Add("StartShowMessage", &MessageRate::StartShowMessage);
  t.Add("ButtonRateClick", &MessageRate::ButtonRateClick);
  t.Add("ButtonCloseClick", &MessageRate::ButtonCloseClick);
}

void MessageRate::StartShowMessage() {
  lang::SetLabel(textTitle, AllLanguages::menuRate);
  lang::SetLabel(textNote, AllLanguages::menuNoteRate, true);
  lang::SetLabel(textButton, AllLanguages::menuButtonRate);
}

void MessageRate::ButtonRateClick() {
  if (!GetObject().ActiveSelf()) return;
  engine::Device::OpenUrl(Modules::linkServerHost + Modules::linkChange + Modules::linkStoreGame);
  if (Modules::clickRate == 0) {
    Modules::clickRate = 1;
    Modules::SaveRateGame();
  }
  Close();
}

void MessageRate::ButtonCloseClick() {
  if (!GetObject().ActiveSelf()) return;
  Close();
}

bool MessageRate::OnBackKey() {
  ButtonCloseClick();
  return true;
}

void MessageRate::Close() {
  if (auto* animator = GetObject().GetComponentPtr<engine::Animator>()) {
    animator->SetTrigger("TriClose");
  } else {
    GetObject().SetActive(false);  // without a closing animation nothing else would hide it
  }
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}
