// Canvas: the root of a UI tree — everything under it draws on the screen in reference pixels,
// canvases in sortOrder order. UiGroup: a CanvasGroup (the alpha that clips animate) that can also
// stop touches in its subtree.
// Canvas owns its sort order and its place in the list of live canvases (joined on enable, left on
// disable). Neither owns the objects under it.
// Lifetime: plain components on their objects.
#pragma once

#include <vector>

#include "engine/anim/canvas_group.h"
#include "engine/core/component.h"

namespace engine {

class Canvas : public ComponentT<Canvas> {
 public:
  Canvas() = default;
  Canvas(const Canvas& other) : ComponentT<Canvas>(other), sortOrder(other.sortOrder) {}
  ~Canvas() override;
  const char* TypeName() const override { return "Canvas"; }
  void OnEnable() override;
  void OnDisable() override;

  int sortOrder = 0;

  // Enabled canvases on active objects, in draw order: sortOrder, then creation order. Sorted in
  // place, so reading it does not allocate once the list has grown.
  static const std::vector<Canvas*>& InDrawOrder();

 private:
  bool listed_ = false;
};

// Alpha multiplies the subtree's; interactable false lets touches pass through the subtree.
class UiGroup : public ComponentT<UiGroup, CanvasGroup> {
 public:
  const char* TypeName() const override { return "UiGroup"; }
  bool interactable = true;
};

}  // namespace engine
