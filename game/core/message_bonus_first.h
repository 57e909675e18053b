// MessageBonusFirst: the one-time gift dialog of the first run that ends at the revive offer
// (5000 coins and a board). Modules::ShowBonusFirst pays the gift and opens the dialog; its
// "OKAY" button, or the back key, closes it and ends the run.
// Owns nothing; its texts are the main page's localised labels.
// Lifetime: a component on the dialog root Modules::bonusFirstBox, built once with the main scene.
#pragma once

#include "engine/core/component.h"

class MessageBonusFirst : public engine::ComponentT<MessageBonusFirst> {
 public:
  const char* TypeName() const override { return "MessageBonusFirst"; }
  static void RegisterMethods(engine::MethodTable<MessageBonusFirst>& t);

  // Hides the dialog at once and opens the game-over pages. Only while it shows, so a second
  // press in the same frame cannot end the run twice.
  void ButtonCloseBox();
  // The back key is the "OKAY" button.
  bool OnBackKey() override;
};
