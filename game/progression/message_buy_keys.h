// MessageBuyKeys: the dialog that takes over when the player lacks the keys for a revive. It
// tells the main page how many keys the revive needs (the page shows that and the keys owned;
// the key box there can add some), then either tries the revive again ("Apply") or ends the run
// ("Cancel", or the back key).
// Owns nothing; the texts it fills are the main page's (textNeedKeys, textTotalKeySave).
// Lifetime: a component on the dialog root Modules::mesNotEnoughKey, built once with the main
// scene; shown by MessageSaveMe, hidden by its own buttons.
#pragma once

#include "engine/core/component.h"

class MessageBuyKeys : public engine::ComponentT<MessageBuyKeys> {
 public:
  const char* TypeName() const override { return "MessageBuyKeys"; }
  static void RegisterMethods(engine::MethodTable<MessageBuyKeys>& t);

  // The keys this revive needs (2^timeSaveMe) and the keys owned, on the main page.
  void StartShowMessage();
  // Tries the revive; without enough keys the run ends as with Cancel. Hides the dialog.
  void ButtonApply();
  // Ends the run: the first-run bonus once per installation, else the game over. Hides the
  // dialog.
  void ButtonCancel();
  // The back key is Cancel.
  bool OnBackKey() override;

 private:
  void EndRun();
};
