// Touches as UI handlers see them, and the interface a handler implements.
// PointerEvent: screen pixels, origin lower left, y up; timestamp = unscaled time of the frame
// that delivered it. PointerTarget owns nothing: the UI's router (ui.h) decides which one owns a
// touch and calls it.
// Lifetime: PointerTarget is a component base; events are values.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

struct PointerEvent {
  Vector2 position{0, 0};
  double timestamp = 0;
};

// A component that can own a touch: the nearest one at or above the element the touch hit.
class PointerTarget : public Component {
 public:
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerMove(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  // Every frame while this target owns the touch.
  virtual void OnPointerHeld(const PointerEvent&) {}
  // The touch was taken away (a scroll list claimed the drag, or the target was disabled).
  virtual void OnPointerCancel() {}
  // A drag on a child may be claimed by this target once it moves far enough (scroll lists).
  virtual bool ClaimsDrags() const { return false; }
  // False while the element is switched off for touches (a greyed-out button): it still takes
  // the touch it is hit by, and does nothing with it. Scripts and dumps read it.
  virtual bool AcceptsTouches() const { return true; }
};

}  // namespace engine
