// ButtonItemBuy: an in-run use button in Modules::containButtonBuy (head start or score booster),
// named by its code, "headStart" or "scoreBooster". A press, in a run only, uses one from the
// inventory (saved), shows what is left and closes the button with the last one; the head start
// also ends the tutorial at its step. The button's Button calls ClickButton by name, so every
// copy of the template calls its own.
// Owns nothing; the counters are the game record's.
#pragma once

#include <string>

#include "engine/core/component.h"

class ButtonItemBuy : public engine::ComponentT<ButtonItemBuy> {
 public:
  const char* TypeName() const override { return "ButtonItemBuy"; }
  static void RegisterMethods(engine::MethodTable<ButtonItemBuy>& t);

  void ClickButton();
  // Pushes every other button under Modules::containButtonBuy off the screen (a 2D force of
  // (1, −7000) on its body); started from the scene's data, not from code.
  void AddForeDown();

  std::string codeItem;

 private:
  // One used: the "Number" child shows what is left; with none left the button closes.
  void ShowLeft(int left);
};
