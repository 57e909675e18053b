// The stateful widgets beyond buttons: Slider, Toggle, ScrollList and UiBody (the falling label).
// Each owns its value and motion state and reads and writes only RectTransforms of its own
// object and the ones it names by handle (fill, handle, content, checkmark). Touches reach them
// through the UI's router (ui.h); scroll lists and sliders move in unscaled time, bodies in
// fixed steps of game time.
// Lifetime: plain components; bodies join the step list while enabled on an active object.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

class Object;

class Slider : public ComponentT<Slider, PointerTarget> {
 public:
  const char* TypeName() const override { return "Slider"; }
  void VisitHandles(HandleVisitor& v) override {
    v(fillRect);
    v(handleRect);
  }
  float Value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void OnValueChanged(std::function<void(float)> fn) { handlers_.push_back(std::move(fn)); }

  bool vertical = false;
  bool interactable = true;
  bool AcceptsTouches() const override { return interactable; }
  // Its anchorMax along the axis follows the value (a bar filling from the start).
  Handle<RectTransform> fillRect;
  // Its anchors along the axis sit at the value (the knob).
  Handle<RectTransform> handleRect;

  void OnPointerDown(const PointerEvent& e) override { Drag(e); }
  void OnPointerMove(const PointerEvent& e) override { Drag(e); }

 private:
  void Drag(const PointerEvent& e);
  void Apply();
  float value_ = 0;
  std::vector<std::function<void(float)>> handlers_;
};

class Toggle : public ComponentT<Toggle, PointerTarget> {
 public:
  const char* TypeName() const override { return "Toggle"; }
  void VisitHandles(HandleVisitor& v) override { v(checkmark); }
  bool IsOn() const { return on_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void OnValueChanged(std::function<void(bool)> fn) { handlers_.push_back(std::move(fn)); }
  bool interactable = true;
  bool AcceptsTouches() const override { return interactable; }
  // Shown while on.
  Handle<Object> checkmark;

  void OnPointerDown(const PointerEvent&) override { pressed_ = true; }
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerCancel() override { pressed_ = false; }

 private:
  bool on_ = false, pressed_ = false;
  std::vector<std::function<void(bool)>> handlers_;
};

// A viewport (this object) over a larger content rectangle that the finger drags; a drag of more
// than 10 reference px that began on a child button takes the touch from it.
class ScrollList : public ComponentT<ScrollList, PointerTarget> {
 public:
  const char* TypeName() const override { return "ScrollList"; }
  void VisitHandles(HandleVisitor& v) override { v(content); }
  Handle<RectTransform> content;
  bool horizontal = false;
  bool vertical = true;
  // Seconds to spring back inside the bounds after a release beyond them.
  float elasticity = 0.1f;
  // Velocity × rate^dt each frame after a release.
  float decelerationRate = 0.135f;
  bool inertia = true;

  // The content's anchored position, reference px.
  Vector2 ContentPosition() const;
  // Moves the content there and stops any motion.
  void SetContentPosition(const Vector2& p);
  const Vector2& Velocity() const { return velocity_; }
  bool IsDragging() const { return dragging_; }

  bool ClaimsDrags() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerMove(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerCancel() override { dragging_ = false; }
  void Update() override;

  // How far the content lies outside where it may rest (zero inside), reference px.
  Vector2 Overshoot() const;

  // Mouse-wheel notches (Ui::Wheel): the content moves by wheelStep reference px a notch along
  // its axis, never beyond its bounds, and any motion stops. Ignored while a finger drags.
  void ScrollBy(float notches);
  float wheelStep = 60;

 private:
  Vector2 Axis() const { return {horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f}; }
  bool dragging_ = false;
  Vector2 pointerStart_{0, 0}, contentStart_{0, 0}, lastPointer_{0, 0};
  double lastTime_ = 0;
  Vector2 velocity_{0, 0}, springVelocity_{0, 0};
};

// Rows or columns: places the active children (ActiveSelf) in sibling order at their own sizes,
// `spacing` apart inside `padding`, aligned by `childAlignment`; `fitContent` sizes the container
// along the axis. It writes the children's anchors and anchored positions, at every UI pass (draw
// or touch) and at Rebuild(), so a resized row reflows the next time anyone looks.
class LayoutGroup : public ComponentT<LayoutGroup> {
 public:
  const char* TypeName() const override { return "LayoutGroup"; }
  enum class Direction { Vertical, Horizontal };
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };
  Direction direction = Direction::Vertical;
  float spacing = 0;
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool fitContent = false;
  void Rebuild();
};

// The falling label: gravity, mass and forces in reference px, one move per fixed step.
class UiBody : public ComponentT<UiBody> {
 public:
  UiBody() = default;
  UiBody(const UiBody& o)
      : ComponentT<UiBody>(o), velocity(o.velocity), gravity(o.gravity), mass(o.mass), floorY(o.floorY) {}
  ~UiBody() override;
  const char* TypeName() const override { return "UiBody"; }
  void OnEnable() override;
  void OnDisable() override;

  Vector2 velocity{0, 0};
  float gravity = 2000;
  float mass = 1;
  std::optional<float> floorY;
  // v += f·h / mass, once.
  void AddForce(const Vector2& f);
  // One fixed step: v.y −= gravity·h, position += v·h, stopping on the floor.
  void Step(float h);

  // Every enabled body, one step each (the frame's uiBodies hook).
  static void StepAll();

 private:
  bool listed_ = false;
};

}  // namespace engine
