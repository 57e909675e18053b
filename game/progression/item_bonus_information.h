// ItemBonusInformation: what a mystery-box prize template says about itself — which counter it
// fills, where its name and note sit in the localised prize lists, and the range its amount is
// drawn from.
// Plain data on the prize template's root.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

class ItemBonusInformation : public engine::ComponentT<ItemBonusInformation> {
 public:
  const char* TypeName() const override { return "ItemBonusInformation"; }

  // The prize kind: 0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters.
  int codeItem = 0;
  // Index into AllLanguages::otherNameItemBonus and otherInfoItemBonus.
  int indexInfo = 0;
  // Smallest and largest amount, both possible.
  engine::Vector2 valueItem{1, 1};
};
