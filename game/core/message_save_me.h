// MessageSaveMe: the revive offer after a fatal crash. It shows the price in keys and the keys
// owned, counts three seconds down in physics steps on a circular fill, and ends in one of four
// ways: a paid revive, the hand-over to the key offer when keys are short, a tap outside (or the
// back key), or the time running out. The last two lead to the first-run bonus (once per
// installation) or the game over.
// Owns only its count-down state; the texts, the fill and the share button are the scene's, and
// the revive itself is Modules::HandleReborn.
// Lifetime: a component on the dialog root Modules::mesSaveMeBox, built once with the main scene;
// the dialog is shown and hidden, never destroyed.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// Keys the next revive of this run costs: 2^revivesBought. Past what an int holds the price
// stays at the largest int, which no one owns, instead of wrapping round to a cheap one.
int32_t RevivePrice(int32_t revivesBought);

class MessageSaveMe : public engine::ComponentT<MessageSaveMe> {
 public:
  const char* TypeName() const override { return "MessageSaveMe"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(iconCooldown);
    v(textKey);
    v(totalTextKey);
    v(butShareVideo);
    v(textSaveMe);
    v(textButUpVideo);
  }
  static void RegisterMethods(engine::MethodTable<MessageSaveMe>& t);

  // Fills the dialog (price, keys, texts, share button) and starts the count-down.
  void StartShowMessage();
  // One step of the count-down while the offer is open; the step after the last ends the offer.
  void FixedUpdate() override;
  // The "Save me" button: pays and revives, or hands over to the key offer. Only while the offer
  // is open, so a second press during the closing animation buys nothing.
  void ButtonSaveMeClick();
  // A tap outside the dialog declines the offer.
  void PanelOutsideClick();
  // While the offer is open the back key declines it, as a tap outside does; after the decision
  // it leaves the key to the dialog now in front (the key offer) or the page.
  bool OnBackKey() override;
  // A hidden dialog does not count down: the offer is over however it was hidden.
  void OnDisable() override;

  engine::Handle<engine::Image> iconCooldown;
  engine::Handle<engine::Text> textKey;
  engine::Handle<engine::Text> totalTextKey;
  int timeCooldown = 3;
  bool mesShow = false;  // the offer is open and counting down
  int totalTime = 0;
  int tunTime = 0;
  engine::Handle<engine::Object> butShareVideo;
  engine::Handle<engine::Text> textSaveMe;
  engine::Handle<engine::Text> textButUpVideo;

 private:
  // Declined or expired: the first-run bonus or the game over, and the dialog hidden at once.
  void EndOffer();
};
