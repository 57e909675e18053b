// Button: a clickable UI element. Holds whether it is interactable and its click handlers; the
// UI's touch routing calls Click() on a release inside it that began on it.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Button : public ComponentT<Button> {
 public:
  const char* TypeName() const override { return "Button"; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool b) { interactable_ = b; }
  void OnClick(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
  // Runs the handlers when interactable; a non-interactable button takes the touch and does nothing.
  void Click() {
    if (!interactable_) return;
    for (auto& h : handlers_) h();
  }

 private:
  bool interactable_ = true;
  std::vector<std::function<void()>> handlers_;
};

}  // namespace engine
