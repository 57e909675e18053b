// The swipe and double-tap rules (touch_rules.h).
#include "game/core/touch_rules.h"

#include <cmath>

float ReferenceScale(int screenPixels, float referencePixels, float fallbackReference) {
  const float ref = referencePixels > 0 ? referencePixels : fallbackReference;
  return static_cast<float>(screenPixels) / ref;
}

TouchCommand SwipeCommand(engine::Vector2 start, engine::Vector2 now, const SwipeRule& rule) {
  const float signedX = now.x - start.x;
  const float signedY = now.y - start.y;
  const float dx = std::fabs(signedX);
  const float dy = std::fabs(signedY);
  if (dx > dy) {
    if (dx <= rule.thresholdX * rule.scaleX) return TouchCommand::none;
    return signedX > 0 ? TouchCommand::right : TouchCommand::left;
  }
  if (dy <= rule.thresholdY * rule.scaleY) return TouchCommand::none;
  return signedY > 0 ? TouchCommand::up : TouchCommand::down;
}

TouchCommand TapCommand(const LastTap& last, engine::Vector2 tap, float scaleX) {
  if (!last.open) return TouchCommand::none;
  const engine::Vector2 d = tap - last.at;
  const float limit = scaleX * kDoubleTapReferencePixels;
  return d.x * d.x + d.y * d.y <= limit * limit ? TouchCommand::board : TouchCommand::none;
}
