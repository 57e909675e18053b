// PanelShowUseItem: the timer panel of an active power-up, in a slot of the column under
// Modules::containMesItems. It holds its slot and kind and the drawn duration; the count-down,
// the shrinking bar and the end of the power-up are driven from its fixed step.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "game/core/modules.h"

class PanelShowUseItem : public engine::ComponentT<PanelShowUseItem> {
 public:
  const char* TypeName() const override { return "PanelShowUseItem"; }

  // Draws a new duration from the range, rounded to whole seconds, and counts again from 0.
  void ResetTime(const engine::Vector2& newTime) {
    timeRange = newTime;
    totalSteps = Modules::SecondsToTimePerFrame(engine::RoundToInt(engine::RandomRange(newTime.x, newTime.y)));
    stepsDone = 0;
  }

  int slot = 0;
  TypeItems kind = TypeItems::coin;
  engine::Vector2 timeRange{0, 0};
  int totalSteps = 0;
  int stepsDone = 0;
};
