// Sliders, toggles, scroll lists and falling bodies.
#include "engine/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

namespace {
// Screen point into an object's own rectangle space.
bool ToLocal(const Object& o, const Vector2& screen, Vector2& local, UiRect& rect) {
  // On false, which means a collapsed element, local and rect are left as they were, so callers
  // must test the result before using either.
  const ui::Frame f = ui::FrameOf(o);
  Affine2 inv;
  if (!f.toScreen.Invert(inv)) return false;
  local = inv.Apply(screen);
  rect = f.rect;
  return true;
}
}  // namespace

// ---- Slider ----------------------------------------------------------------------------------

void Slider::SetValue(float v) {
  // Clamping comes before the comparison, so dragging on past an end that is already reached
  // notifies nobody. The rects are updated before the handlers run.
  v = Clamp01(v);
  if (v == value_) return;
  value_ = v;
  Apply();
  for (auto& h : handlers_) h(value_);
}
// Applies even an unchanged value, which puts the fill and handle back in step with value_.
void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp01(v);
  Apply();
}
void Slider::Drag(const PointerEvent& e) {
  if (!interactable) return;
  Vector2 local;
  UiRect r;
  if (!ToLocal(GetObject(), e.position, local, r)) return;
  // The value is the touch's share of the slider's own rectangle: with x from -100 to 100, a touch
  // at local x 50 gives 150 / 200 = 0.75. Touches beyond the ends fall outside 0 to 1 and are
  // clamped by SetValue. An empty rectangle is skipped because it would divide by zero.
  const float span = vertical ? r.Height() : r.Width();
  if (span <= 0) return;
  SetValue(vertical ? (local.y - r.yMin) / span : (local.x - r.xMin) / span);
}
void Slider::Apply() {
  const int axis = vertical ? 1 : 0;
  if (RectTransform* f = fillRect.Get()) f->anchorMax[axis] = value_;
  // Both anchors get the same value, so the handle moves along the axis without stretching; the
  // fill moves just its far edge.
  if (RectTransform* h = handleRect.Get()) h->anchorMin[axis] = h->anchorMax[axis] = value_;
}

// ---- Toggle ----------------------------------------------------------------------------------

void Toggle::SetIsOnWithoutNotify(bool on) {
  on_ = on;
  if (Object* c = checkmark.Get()) c->SetActive(on);
}
void Toggle::SetIsOn(bool on) {
  if (on == on_) return;
  SetIsOnWithoutNotify(on);
  for (auto& h : handlers_) h(on_);
}
// The press is cleared whatever happens next, so a release outside the rectangle cancels it and
// can't count towards a later one.
void Toggle::OnPointerUp(const PointerEvent& e) {
  const bool wasPressed = pressed_;
  pressed_ = false;
  Vector2 local;
  UiRect r;
  if (wasPressed && interactable && ToLocal(GetObject(), e.position, local, r) && r.Contains(local)) SetIsOn(!on_);
}

// ---- ScrollList ------------------------------------------------------------------------------

Vector2 ScrollList::ContentPosition() const {
  const RectTransform* c = content.Get();
  return c ? c->anchoredPosition : Vector2{0, 0};
}
// Clearing both velocities keeps leftover inertia or spring motion from carrying the content away
// from the place just set.
void ScrollList::SetContentPosition(const Vector2& p) {
  if (RectTransform* c = content.Get()) c->anchoredPosition = p;
  velocity_ = springVelocity_ = {0, 0};
}

// Signed distance past the bounds, per axis; subtracting it from the content's position brings the
// content back to the bound. Only two opposite corners are mapped, which is enough as long as the
// content isn't turned relative to the viewport.
Vector2 ScrollList::Overshoot() const {
  const RectTransform* c = content.Get();
  if (!c) return {0, 0};
  // The content's rectangle in the viewport's space (content is a child of the viewport or of
  // a plain holder that covers it).
  const ui::Frame view = ui::FrameOf(GetObject());
  const ui::Frame cf = ui::FrameOf(c->GetObject());
  Affine2 inv;
  if (!view.toScreen.Invert(inv)) return {0, 0};
  const Affine2 toView = inv * cf.toScreen;
  const Vector2 a = toView.Apply({cf.rect.xMin, cf.rect.yMin}), b = toView.Apply({cf.rect.xMax, cf.rect.yMax});
  Vector2 out{0, 0};
  // Larger than the viewport: no gap at either end. Smaller: rests at the start (left / top).
  const UiRect& v = view.rect;
  if (horizontal) {
    // With a viewport from 0 to 100 and content 300 wide, a left edge at 20 gives 20 and a right
    // edge at 80 gives -20. Content wider than the view can't leave a gap at both ends, so the two
    // tests don't conflict.
    if (b.x - a.x > v.Width()) {
      if (a.x > v.xMin) out.x = a.x - v.xMin;
      if (b.x < v.xMax) out.x = b.x - v.xMax;
    } else {
      out.x = a.x - v.xMin;
    }
  }
  if (vertical) {
    if (b.y - a.y > v.Height()) {
      if (b.y < v.yMax) out.y = b.y - v.yMax;
      if (a.y > v.yMin) out.y = a.y - v.yMin;
    } else {
      out.y = b.y - v.yMax;
    }
  }
  return out;
}

void ScrollList::OnPointerDown(const PointerEvent& e) {
  dragging_ = true;
  pointerStart_ = lastPointer_ = e.position;
  lastTime_ = e.timestamp;
  // Moves are measured from this position and the touch's start, and zeroing the velocities lets a
  // touch catch a list that is still gliding.
  contentStart_ = ContentPosition();
  velocity_ = springVelocity_ = {0, 0};
}
void ScrollList::OnPointerMove(const PointerEvent& e) {
  if (!dragging_) return;
  const float k = ui::CanvasScale();
  const Vector2 delta = (e.position - pointerStart_) / k * Axis();
  if (RectTransform* c = content.Get()) {
    // Set from the drag's start rather than added to the last position, so the rubber band's
    // correction below doesn't build up from move to move. Overshoot must be read after this, as
    // it measures the unbanded position.
    c->anchoredPosition = contentStart_ + delta;
    // Beyond the bounds the content follows the finger at a shrinking rate (rubber band).
    const Vector2 over = Overshoot();
    const UiRect vr = ui::FrameOf(GetObject()).rect;
    const Vector2 view{vr.Width(), vr.Height()};
    for (int i = 0; i < 2; ++i) {
      if (over[i] != 0 && view[i] > 0) {
        // Starts at 0.55 of the finger's travel and approaches the viewport's size without
        // reaching it: 100 past the bound of a 400 view gives (1 - 1 / 1.1375) * 400, about 48.
        const float band = (1 - 1 / (std::fabs(over[i]) * 0.55f / view[i] + 1)) * view[i];
        c->anchoredPosition[i] -= over[i] - std::copysign(band, over[i]);
      }
    }
  }
  const float dt = static_cast<float>(e.timestamp - lastTime_);
  // Events sharing a timestamp would divide by zero, so they leave the velocity alone. Averaging
  // with the previous value smooths jitter: from rest, two samples of 1000 give 500, then 750.
  if (dt > 0) {
    const Vector2 v = (e.position - lastPointer_) / k * Axis() / dt;
    velocity_ = Lerp(velocity_, v, 0.5f);
  }
  lastPointer_ = e.position;
  lastTime_ = e.timestamp;
}
void ScrollList::OnPointerUp(const PointerEvent& e) {
  // Must run while dragging_ is still true, or the last position would be ignored. A release later
  // than the last move but at the same point halves the velocity.
  OnPointerMove(e);
  dragging_ = false;
  if (!inertia) velocity_ = {0, 0};
}

void ScrollList::ScrollBy(float notches) {
  RectTransform* c = content.Get();
  if (!c || dragging_) return;
  // A wheel turned away from the user shows what is above: on a vertical list the content moves
  // down (y falls), on a horizontal one what is left, so the content moves right.
  const Vector2 axis = Axis();
  c->anchoredPosition.x += notches * wheelStep * axis.x;
  c->anchoredPosition.y -= notches * wheelStep * axis.y;
  c->anchoredPosition = c->anchoredPosition - Overshoot();
  velocity_ = springVelocity_ = {0, 0};
}

void ScrollList::Update() {
  if (dragging_) return;
  RectTransform* c = content.Get();
  if (!c) return;
  // Unscaled time keeps lists scrolling while the game's time scale is zero.
  const float dt = Time::UnscaledDeltaTime();
  if (dt <= 0) return;
  const Vector2 over = Overshoot();
  for (int i = 0; i < 2; ++i) {
    if (over[i] != 0) {
      // Spring back to the bound in about `elasticity` seconds; inertia stops at the edge.
      const float target = c->anchoredPosition[i] - over[i];
      c->anchoredPosition[i] = SmoothDamp(c->anchoredPosition[i], target, springVelocity_[i], elasticity, dt);
      // SmoothDamp closes in ever more slowly, so the last hundredth is snapped to end the spring.
      if (std::fabs(c->anchoredPosition[i] - target) < 0.01f) c->anchoredPosition[i] = target;
      velocity_[i] = 0;
    } else {
      springVelocity_[i] = 0;
      if (velocity_[i] != 0) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at a rate of 0.25,
        // two half-second steps halve the speed twice, the same as one full second.
        velocity_[i] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[i]) < 1) velocity_[i] = 0;
        // This may carry the content past a bound; the next update then sees an overshoot and
        // springs it back.
        c->anchoredPosition[i] += velocity_[i] * dt;
      }
    }
  }
}

// ---- LayoutGroup -----------------------------------------------------------------------------

void LayoutGroup::Rebuild() {
  Object& self = GetObject();
  const bool vertical = direction == Direction::Vertical;
  const int axis = vertical ? 1 : 0, cross = 1 - axis;
  float total = 0;
  int count = 0;
  for (Object* c : self.ChildrenView()) {
    // Dead, inactive and rectless children take no room. The placing loop below must use the same
    // test, or total would not match what is placed.
    const RectTransform* rt = c->IsAlive() && c->ActiveSelf() ? c->GetComponentPtr<RectTransform>() : nullptr;
    if (!rt) continue;
    total += rt->sizeDelta[axis];
    ++count;
  }
  // Gaps lie between children, so three children of 50 with spacing 10 and padding 5 + 5 total 150
  // + 20 + 10 = 180.
  if (count > 1) total += spacing * static_cast<float>(count - 1);
  total += vertical ? padding.top + padding.bottom : padding.left + padding.right;
  RectTransform* container = self.GetComponentPtr<RectTransform>();
  if (fitContent && container) {
    Vector2 size = container->Size();
    size[axis] = total;
    container->SetSize(size);
  }
  // Read after the container is resized, so the free space below reflects the fitted length.
  const UiRect r = ui::FrameOf(self).rect;
  const float length = vertical ? r.Height() : r.Width();
  // The alignment counts along rows of three from the top left: 5 gives column 2 and row 1, the
  // right edge at middle height.
  const int h = static_cast<int>(childAlignment) % 3, v = static_cast<int>(childAlignment) / 3;
  // Along the axis: from the top (vertical) or the left (horizontal), shifted by the alignment's
  // share of the free space. Across it: the alignment's edge or centre, inside the padding.
  const float alongShare = (vertical ? static_cast<float>(v) : static_cast<float>(h)) * 0.5f;
  // A vertical group 300 long with a total of 180, centred, starts at 120 * 0.5 plus the top
  // padding.
  float cursor = (length - total) * alongShare + (vertical ? padding.top : padding.left);
  // Rows count downwards while y points up, hence 2 - v.
  const float crossShare = (vertical ? static_cast<float>(h) : static_cast<float>(2 - v)) * 0.5f;
  const float crossLow = vertical ? padding.left : padding.bottom, crossHigh = vertical ? padding.right : padding.top;
  for (Object* c : self.ChildrenView()) {
    RectTransform* rt = c->IsAlive() && c->ActiveSelf() ? c->GetComponentPtr<RectTransform>() : nullptr;
    if (!rt) continue;
    const Vector2 size = rt->sizeDelta;
    Vector2 anchor;
    anchor[cross] = crossShare;
    anchor[axis] = vertical ? 1.0f : 0.0f;
    // Joining the anchors in one point makes sizeDelta the child's actual size, which the sums
    // here rely on.
    rt->anchorMin = rt->anchorMax = anchor;
    Vector2 pos;
    // With paddings 10 and 20, size 40 and a central pivot, this gives 30 at the low edge, -5
    // centred and -40 at the high edge.
    pos[cross] = crossLow * (1 - crossShare) - crossHigh * crossShare + (rt->pivot[cross] - crossShare) * size[cross];
    if (vertical) {
      // The cursor runs down from the top, so it is negated: a cursor of 65 and a height of 50
      // with a central pivot give -90.
      pos[axis] = -(cursor + (1 - rt->pivot.y) * size.y);
    } else {
      pos[axis] = cursor + rt->pivot.x * size.x;
    }
    rt->anchoredPosition = pos;
    cursor += size[axis] + spacing;
  }
}

// ---- UiBody ----------------------------------------------------------------------------------

namespace {
// Never destroyed, for the same reason as the canvas list: the world's teardown at exit comes
// after it, and every body leaves the list as it goes.
std::vector<UiBody*>& Bodies() {
  static auto* list = new std::vector<UiBody*>;
  return *list;
}
}  // namespace

UiBody::~UiBody() {
  if (listed_) std::erase(Bodies(), this);
}
void UiBody::OnEnable() {
  // A body listed twice would be stepped twice in each fixed step.
  if (!listed_) Bodies().push_back(this);
  listed_ = true;
}
void UiBody::OnDisable() {
  std::erase(Bodies(), this);
  listed_ = false;
}
// Adds one fixed step's worth of acceleration, so a lasting force has to be added again each step.
// The lower limit on mass avoids dividing by zero.
void UiBody::AddForce(const Vector2& f) { velocity += f * Time::FixedDeltaTime() / std::max(mass, 1e-6f); }

void UiBody::Step(float h) {
  Object& o = GetObject();
  RectTransform* rt = o.GetComponentPtr<RectTransform>();
  Vector2 p = rt ? rt->LocalPosition() : Vector2{o.LocalPosition().x, o.LocalPosition().y};
  // Velocity changes before position, so gravity acts within the same step: from rest, gravity
  // 1000 and a step of 0.02 give -20 and a move of -0.4.
  velocity.y -= gravity * h;
  p += velocity * h;
  if (floorY && p.y <= *floorY) {
    p.y = *floorY;
    // Landing stops sideways motion as well, so a body doesn't slide along the floor.
    velocity = {0, 0};
  }
  if (rt) {
    rt->SetLocalPosition(p);
  } else {
    o.SetLocalPosition({p.x, p.y, o.LocalPosition().z});
  }
}

void UiBody::StepAll() {
  const float h = Time::FixedDeltaTime();
  // Creation order, so the same run moves the same way; bodies are few.
  auto& l = Bodies();
  // Enabling appends to the list, so a body switched off and on again would otherwise move to the
  // end of the order.
  std::sort(l.begin(), l.end(), [](const UiBody* a, const UiBody* b) { return a->Sequence() < b->Sequence(); });
  for (size_t i = 0; i < l.size(); ++i) {
    UiBody* b = l[i];
    if (b->IsAlive() && b->IsActiveAndEnabled()) b->Step(h);
  }
}

}  // namespace engine
