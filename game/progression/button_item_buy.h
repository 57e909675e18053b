// ButtonItemBuy: an in-run use button in Modules::containButtonBuy (head start or score booster),
// named by its code, "headStart" or "scoreBooster".
#pragma once

#include <string>

#include "engine/core/component.h"

class ButtonItemBuy : public engine::ComponentT<ButtonItemBuy> {
 public:
  const char* TypeName() const override { return "ButtonItemBuy"; }
  std::string codeItem;
};
