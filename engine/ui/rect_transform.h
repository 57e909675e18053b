// RectTransform: a UI object's rectangle relative to its parent's — anchors, pivot, anchored
// position and size delta, all in the canvas's reference pixels.
// Owns those five values. It does not own the object's scale or rotation (read from the object)
// and keeps no cached layout: every read walks up to the canvas, so a change anywhere in the
// chain (a parent resized, a screen turned) is seen by the next read without notifications.
// Lifetime: a plain component on its object.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

class Object;

class RectTransform : public ComponentT<RectTransform> {
 public:
  const char* TypeName() const override { return "RectTransform"; }

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  // The rectangle in the object's own space: the origin is its pivot.
  UiRect Rect() const;
  Vector2 Size() const;
  // The pivot relative to the parent's pivot, reference px.
  Vector2 LocalPosition() const;
  // Moves the pivot there by changing anchoredPosition (anchors stay).
  void SetLocalPosition(const Vector2& p);
  // Sets sizeDelta so the rectangle has this size under its current anchors.
  void SetSize(const Vector2& size);
  // Stretches over the whole parent: anchors (0, 0)-(1, 1), no offsets.
  void Stretch();
};

namespace ui {

// Where an element sits: its own rectangle (origin at its pivot) and the map from that space to
// screen pixels (origin lower left, y up).
struct Frame {
  UiRect rect;
  Affine2 toScreen;
  Vector2 pivotInParent{0, 0};
};
// Objects without a RectTransform stretch over their parent; a Canvas (or an object with no UI
// parent) spans the screen in reference px.
Frame FrameOf(const Object& object);
// The frame of `child` inside a parent frame already computed (tree walks use it).
Frame ChildFrameOf(const Object& child, const Frame& parent);
// The canvas scale k = screen height / 800 and the reference width = screen width / k.
float CanvasScale();
float ReferenceWidth();
inline constexpr float kReferenceHeight = 800;
inline constexpr float kReferenceWidth = 480;

}  // namespace ui
}  // namespace engine
