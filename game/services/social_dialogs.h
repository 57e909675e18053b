// The menu's two social dialogs. MessageShareFB offers the share of the game's store link, which
// unlocks the share reward's character once (Modules::ClickShareFB); MessageInviteFB sends an
// invitation request and pays coins per invited friend within the day's budget
// (social_rewards.h). Both set their texts in the current language each time they open, close
// through their animator's "TriClose" with the button sound, and take the back key while shown.
// Own nothing but their label handles.
// Lifetime: components on the dialog roots PageMainGame::shareFBBox / inviteFBBox, built once with
// the main scene.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/social/social_service.h"
#include "engine/ui/text.h"

class MessageShareFB : public engine::ComponentT<MessageShareFB> {
 public:
  const char* TypeName() const override { return "MessageShareFB"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(textTitle);
    v(textNote);
    v(textButton);
  }
  void StartShowMessage();
  void ButtonShareClick();
  void ButtonCloseClick();
  bool OnBackKey() override;

  engine::Handle<engine::Text> textTitle, textNote, textButton;

 private:
  bool sent_ = false;  // one share per opening, however often the button is hit as it closes
};

class MessageInviteFB : public engine::ComponentT<MessageInviteFB> {
 public:
  const char* TypeName() const override { return "MessageInviteFB"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(textTitle);
    v(textNote);
    v(textButton);
  }
  void StartShowMessage();
  void ButtonInviteClick();
  void ButtonCloseClick();
  bool OnBackKey() override;
  // The invitation's completion: pays the invited friends (social_rewards::PayInvitation).
  static void RewardInviteFB(const engine::SocialResult& result);

  engine::Handle<engine::Text> textTitle, textNote, textButton;

 private:
  bool sent_ = false;  // one invitation per opening
};
