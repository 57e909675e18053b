// Button: a clickable UI element. Owns whether it is interactable, its click handlers, its tints
// and whether a touch is pressing it now. It does not draw: the UI multiplies the Image on its
// object by Tint(). The touch router (ui.h) hands it the touches it owns.
// Lifetime: a plain component on its object; handlers live as long as it does.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/pointer.h"

namespace engine {

class Button : public ComponentT<Button, PointerTarget> {
 public:
  const char* TypeName() const override { return "Button"; }
  bool Interactable() const { return interactable_; }
  bool AcceptsTouches() const override { return interactable_; }
  void SetInteractable(bool b) {
    interactable_ = b;
    if (!b) pressed_ = false;
  }
  void OnClick(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
  // A click that calls a named method of a component, as an editor wires it: unlike a handler,
  // it is remapped when the button is copied, so a copied row calls its own component.
  void SetClickMethod(Handle<Component> target, std::string method) {
    clickTarget = target;
    clickMethod = std::move(method);
  }
  void VisitHandles(HandleVisitor& v) override { v(clickTarget); }
  // Runs the named method, then the handlers, when interactable; a non-interactable button takes
  // the touch and does nothing.
  void Click() {
    if (!interactable_) return;
    if (Component* target = clickTarget.Get()) {
      const MethodTableBase* table = target->Methods();
      const int index = table ? table->IndexOf(clickMethod) : -1;
      if (index >= 0) table->Call(*target, index, {});
    }
    for (auto& h : handlers_) h();
  }
  Handle<Component> clickTarget;
  std::string clickMethod;

  Color normalTint = Color::White();
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  // What the UI multiplies this object's Image by this frame.
  Color Tint() const {
    if (!interactable_) return disabledTint;
    return pressed_ && inside_ ? pressedTint : normalTint;
  }
  bool IsPressed() const { return pressed_ && inside_; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerMove(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerCancel() override { pressed_ = false; }
  void OnDisable() override { pressed_ = false; }

 private:
  bool interactable_ = true;
  bool pressed_ = false;  // a touch that began on this button is still down
  bool inside_ = false;   // and is over it
  std::vector<std::function<void()>> handlers_;
};

// A tap-and-hold surface: swipes on the main page, tap-outside areas behind dialogs.
class TouchArea : public ComponentT<TouchArea, PointerTarget> {
 public:
  const char* TypeName() const override { return "TouchArea"; }
  using Handler = std::function<void(const PointerEvent&)>;
  void OnDown(Handler h) { down_.push_back(std::move(h)); }
  void OnUp(Handler h) { up_.push_back(std::move(h)); }
  void OnHeld(Handler h) { held_.push_back(std::move(h)); }
  void OnMove(Handler h) { move_.push_back(std::move(h)); }

  void OnPointerDown(const PointerEvent& e) override { Fire(down_, e); }
  void OnPointerMove(const PointerEvent& e) override { Fire(move_, e); }
  void OnPointerUp(const PointerEvent& e) override { Fire(up_, e); }
  void OnPointerHeld(const PointerEvent& e) override { Fire(held_, e); }

 private:
  static void Fire(const std::vector<Handler>& list, const PointerEvent& e) {
    for (const Handler& h : list) h(e);
  }
  std::vector<Handler> down_, up_, held_, move_;
};

}  // namespace engine
