// CanvasGroup: the opacity of a UI subtree, the property that fade and pop clips drive.
// Owns one number. It does not draw or hit-test: the UI module multiplies its subtree's alpha by
// it when it draws, and UiGroup (engine/ui/canvas.h) derives from it to add `interactable`.
// Lifetime: a plain component on its object.
#pragma once

#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public ComponentT<CanvasGroup> {
 public:
  const char* TypeName() const override { return "CanvasGroup"; }
  float alpha = 1;
};

}  // namespace engine
