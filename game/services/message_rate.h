// MessageRate: the rate-the-game prompt on the rating dialog. The main page opens it by itself
// in the menu once the game has been started a few times and the player has never rated
// (PageMainGame::CheckTapNow), and at once from the menu's rate key. Rating opens the store page
// through the link server and is remembered for good ("SaveRateGame"), so the prompt never opens
// by itself again; closing only hides it until a later check.
// Owns nothing but its label references. Lifetime: on the dialog's root, with the main scene.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

class MessageRate : public engine::ComponentT<MessageRate> {
 public:
  const char* TypeName() const override { return "MessageRate"; }
  void VisitHandles(engine::HandleVisitor& v) override;
  static void RegisterMethods(engine::MethodTable<MessageRate>& t);

  // The texts in the current language (the note in the language's second font).
  void StartShowMessage();
  void ButtonRateClick();
  void ButtonCloseClick();
  bool OnBackKey() override;

  engine::Handle<engine::Text> textTitle, textNote, textButton;

 private:
  void Close();
};
