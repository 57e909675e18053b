// The share and invite dialogs (social_dialogs.h).
#include "game/services/social_dialogs.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "game/core/modules.h"
#include "game/services/social_rewards.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

namespace {

void Close(engine::Object& box) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!box.ActiveSelf()) return;
  if (auto* animator = box.GetComponentPtr<engine::Animator>()) {
    animator->SetTrigger("TriClose");
  } else {
    box.SetActive(false);
  }
}

}  // namespace

void MessageShareFB::StartShowMessage() {
  sent_ = false;
  lang::SetLabel(textTitle, AllLanguages::menuShare);
  lang::SetLabel(textNote, AllLanguages::menuNoteShare, true);
  lang::SetLabel(textButton, AllLanguages::menuButtonShare);
}

void MessageShareFB::ButtonShareClick() {
  if (sent_ || !GetObject().ActiveSelf()) return;
  sent_ = true;
  Modules::ClickShareFB();
  ButtonCloseClick();
}

void MessageShareFB::ButtonCloseClick() { Close(GetObject()); }

bool MessageShareFB::OnBackKey() {
  if (!GetObject().ActiveInHierarchy()) return false;
  ButtonCloseClick();
  return true;
}

void MessageInviteFB::StartShowMessage() {
  sent_ = false;
  lang::SetLabel(textTitle, AllLanguages::menuInvite);
  lang::SetLabel(textNote, AllLanguages::menuNoteInvite, true);
  lang::SetLabel(textButton, AllLanguages::menuButtonInvite);
}

void MessageInviteFB::ButtonInviteClick() {
  if (sent_ || !GetObject().ActiveSelf()) return;
  sent_ = true;
  social_rewards::SendInvitation(true);
  ButtonCloseClick();
}

void MessageInviteFB::ButtonCloseClick() { Close(GetObject()); }

bool MessageInviteFB::OnBackKey() {
  if (!GetObject().ActiveInHierarchy()) return false;
  ButtonCloseClick();
  return true;
}

void MessageInviteFB::RewardInviteFB(const engine::SocialResult& result) { social_rewards::PayInvitation(result); }
