// Layout, canvases, touch routing and the draw list.
#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/frame.h"
#include "engine/core/internal/world_frame.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/internal/text_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

namespace engine {

// ---- Layout ----------------------------------------------------------------------------------

namespace ui {

// Device pixels per reference pixel, from the height alone: a screen 1.5 times kReferenceHeight
// tall gives 1.5. An unknown height gives 1, so ReferenceWidth never divides by zero.
float CanvasScale() {
  const int h = Device::ScreenHeight();
  return h > 0 ? static_cast<float>(h) / kReferenceHeight : 1.0f;
}
float ReferenceWidth() {
  const int w = Device::ScreenWidth();
  return w > 0 ? static_cast<float>(w) / CanvasScale() : kReferenceWidth;
}

namespace {

// The root frame has its origin in the middle of the screen and always the reference height; only
// its width follows the screen's shape. Scaling comes before the shift, which is already in device
// pixels.
Frame ScreenFrame() {
  const float k = CanvasScale(), w = ReferenceWidth();
  Frame f;
  f.rect = {-w / 2, -kReferenceHeight / 2, w / 2, kReferenceHeight / 2};
  f.toScreen = Affine2::Translate({w * k / 2, kReferenceHeight * k / 2}) * Affine2::Scale({k, k});
  return f;
}

// The element's own frame given its parent's: anchors pick points of the parent rectangle, the
// pivot lands at the anchored position from them.
Frame ChildFrame(const Object& o, const Frame& parent) {
  const RectTransform* rt = o.GetComponentPtr<RectTransform>();
  Frame f;
  Vector2 size, pivotPos;
  const Vector2 pMin{parent.rect.xMin, parent.rect.yMin};
  const Vector2 pSize{parent.rect.Width(), parent.rect.Height()};
  if (rt) {
    // For a parent from -100 to 100 with anchors 0.25 and 0.75, the anchor points are -50 and 50.
    // A sizeDelta of -20 makes the element 80 wide, and pivot 0.5 with anchoredPosition 10 puts
    // the pivot at 10.
    const Vector2 a0 = pMin + rt->anchorMin * pSize, a1 = pMin + rt->anchorMax * pSize;
    size = (a1 - a0) + rt->sizeDelta;
    pivotPos = a0 + (a1 - a0) * rt->pivot + rt->anchoredPosition;
    // The rectangle is measured from the pivot, which makes the pivot the local origin that
    // rotation and scale turn about.
    f.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, (1 - rt->pivot.x) * size.x, (1 - rt->pivot.y) * size.y};
  } else {
    // A plain grouping object covers its parent, pivot where the parent's is.
    pivotPos = {0, 0};
    f.rect = parent.rect;
  }
  f.pivotInParent = pivotPos;
  const Vector3 s = o.LocalScale();
  const float rz = o.LocalEulerAngles().z;
  // Read from right to left: scale, then rotate, then move to the pivot's place in the parent.
  Affine2 local = Affine2::Translate(pivotPos);
  if (rz != 0.0f) local = local * Affine2::Rotate(rz);
  if (s.x != 1.0f || s.y != 1.0f) local = local * Affine2::Scale({s.x, s.y});
  f.toScreen = parent.toScreen * local;
  return f;
}

}  // namespace

// Climbs to the nearest canvas or the root and builds the frames on the way back. Nothing is
// cached, so the result follows the current values and the cost grows with depth. A canvas fills
// the screen whatever its parent.
Frame FrameOf(const Object& object) {
  if (object.GetComponentPtr<Canvas>()) return ScreenFrame();
  const Object* parent = object.ParentPtr();
  const Frame parentFrame = parent ? FrameOf(*parent) : ScreenFrame();
  return ChildFrame(object, parentFrame);
}

}  // namespace ui

UiRect RectTransform::Rect() const { return ui::FrameOf(GetObject()).rect; }
Vector2 RectTransform::Size() const {
  const UiRect r = Rect();
  return {r.Width(), r.Height()};
}
Vector2 RectTransform::LocalPosition() const { return ui::FrameOf(GetObject()).pivotInParent; }
// The pivot moves one for one with anchoredPosition whatever the anchors, so adding the missing
// distance is enough.
void RectTransform::SetLocalPosition(const Vector2& p) { anchoredPosition += p - LocalPosition(); }
// The size is the anchor span plus sizeDelta, so the difference goes into sizeDelta: a stretched
// element 200 wide with sizeDelta 0, set to 150, ends with -50.
void RectTransform::SetSize(const Vector2& size) { sizeDelta += size - Size(); }
void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

// ---- Canvases ---------------------------------------------------------------------------------

namespace {
// Never destroyed: the world is a function-local static made before the first canvas joins, so
// at exit it is torn down after this list would be, and every canvas leaves the list as it goes.
std::vector<Canvas*>& CanvasList() {
  static auto* list = [] {
    auto* made = new std::vector<Canvas*>;
    made->reserve(64);  // every dialog is a canvas, listed while shown
    return made;
  }();
  return *list;
}
bool canvasOrderDirty = true;
}  // namespace

// A canvas destroyed while still listed must take itself out, or the next walk would follow a
// dangling pointer.
Canvas::~Canvas() {
  if (listed_) {
    auto& l = CanvasList();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
  }
}
void Canvas::OnEnable() {
  // The flag stops a repeated enable from listing the canvas twice, which would draw it twice.
  if (!listed_) CanvasList().push_back(this);
  listed_ = true;
  canvasOrderDirty = true;
}
void Canvas::OnDisable() {
  auto& l = CanvasList();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
  listed_ = false;
}
// Returns the live list, not a copy: enabling or disabling a canvas while looping over it changes
// the vector under the loop.
const std::vector<Canvas*>& Canvas::InDrawOrder() {
  auto& l = CanvasList();
  // Sort orders change by assignment, so order every time; an insertion sort is stable, in
  // place, and the list is short.
  (void)canvasOrderDirty;
  // Equal sort orders fall back to the sequence number, so the order of two canvases does not
  // depend on when they were last enabled.
  auto before = [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->Sequence() < b->Sequence();
  };
  for (size_t i = 1; i < l.size(); ++i) {
    for (size_t j = i; j > 0 && before(l[j], l[j - 1]); --j) std::swap(l[j], l[j - 1]);
  }
  return l;
}

// ---- Buttons ---------------------------------------------------------------------------------

namespace {
// Brings the point into the element's own space, so rotated and scaled elements are tested
// exactly. A scale of zero cannot be inverted and contains nothing.
bool ContainsScreenPoint(const Object& o, const Vector2& screen) {
  const ui::Frame f = ui::FrameOf(o);
  Affine2 inv;
  if (!f.toScreen.Invert(inv)) return false;
  return f.rect.Contains(inv.Apply(screen));
}
}  // namespace

void Button::OnPointerDown(const PointerEvent&) {
  pressed_ = true;
  // No test is needed: the touch was routed here because it hit this object or something below it.
  inside_ = true;
}
void Button::OnPointerMove(const PointerEvent& e) {
  if (pressed_) inside_ = ContainsScreenPoint(GetObject(), e.position);
}
void Button::OnPointerUp(const PointerEvent& e) {
  // Tests the release point afresh instead of using inside_, since the finger may have lifted
  // somewhere no move event reported.
  const bool click = pressed_ && ContainsScreenPoint(GetObject(), e.position);
  pressed_ = false;
  inside_ = false;
  // Click comes last, after the press state is cleared, so handlers find the button released and
  // nothing here reads the button after them.
  if (click) Click();
}

// ---- Text ------------------------------------------------------------------------------------

std::span<const UiVertex> Text::Quads() const {
  const UiRect rect = ui::FrameOf(GetObject()).rect;
  // Gathers the current inputs and compares them with those of the last layout. The public fields
  // change by plain assignment with no setter to notice it, so the comparison is made on every
  // call.
  Key key;
  key.version = version_;
  key.font = font_.get();
  key.size = fontSize_;
  key.k = ui::CanvasScale();
  key.width = rect.Width();
  key.height = rect.Height();
  key.lineSpacing = lineSpacing;
  key.color = color_;
  key.alignment = alignment;
  key.wrap = wrap;
  key.rich = richText;
  key.atlas = text::AtlasGeneration();
  // A fresh key_ holds version ~0, which the counter starting at 0 does not match, so the first
  // call lays out.
  if (!(key == key_)) {
    text::LayoutParams p;
    p.font = font_.get();
    p.size = fontSize_;
    p.k = key.k;
    p.rect = rect;
    p.alignment = alignment;
    p.wrap = wrap;
    p.lineSpacing = lineSpacing;
    p.rich = richText;
    p.color = color_;
    const uint64_t atlasBefore = text::AtlasGeneration();
    quads_.clear();
    text::Layout(text_, p, &quads_, nullptr);
    if (text::AtlasGeneration() != atlasBefore) {
      // The atlas filled up and was cleared half way: the glyphs placed before are gone.
      quads_.clear();
      text::Layout(text_, p, &quads_, nullptr);
    }
    // Read again because the layout itself may have raised the generation; with the old number the
    // next call would see a difference and rebuild for nothing.
    key.atlas = text::AtlasGeneration();
    key_ = key;
    ++rebuilds_;
    for (Component* c : GetObject().ComponentsView()) {
      // Modifiers run only after a rebuild, on fresh quads. Run on every call, they would apply
      // their change on top of the last one.
      if (auto* m = dynamic_cast<TextVertexModifier*>(c); m && c->IsAlive() && c->Enabled()) m->ModifyText(quads_);
    }
  }
  // The span points into the reused buffer and holds only until the next rebuild.
  return quads_;
}

// Runs a full layout on every call and keeps nothing, so callers should hold on to the result.
// With wrapping off the rectangle plays no part and can stay empty.
float Text::PreferredWidth() const {
  text::LayoutParams p;
  p.font = font_.get();
  p.size = fontSize_;
  p.k = ui::CanvasScale();
  p.wrap = false;
  p.lineSpacing = lineSpacing;
  p.rich = richText;
  text::Metrics m;
  text::Layout(text_, p, nullptr, &m);
  return m.width;
}
float Text::PreferredHeight() const {
  text::LayoutParams p;
  p.font = font_.get();
  p.size = fontSize_;
  p.k = ui::CanvasScale();
  // The wrapped height depends on the rectangle's width, so the width must be settled before this
  // is asked.
  p.rect = ui::FrameOf(GetObject()).rect;
  p.wrap = wrap;
  p.lineSpacing = lineSpacing;
  p.rich = richText;
  text::Metrics m;
  text::Layout(text_, p, nullptr, &m);
  return m.height;
}

// ---- Walking the canvases ---------------------------------------------------------------------

namespace {

struct HitEntry {
  Object* object;
  UiRect rect;
  Affine2 toScreen;
};

// The interface's state shared between calls: the reused draw and hit lists and the one tracked
// touch. finger and the positions mean something only while touchDown is set. The owner is kept as
// a handle and looked up at each event.
struct UiState {
  UiDrawList list;
  std::vector<HitEntry> hits;
  bool touchDown = false;
  int finger = 0;
  Handle<Component> owner;
  Vector2 lastPosition{0, 0};
  Vector2 downPosition{0, 0};
};
UiState& State() {
  static UiState s;
  return s;
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

class Walker {
 public:
  Walker(UiDrawList* draw, std::vector<HitEntry>* hits, std::vector<ShownElement>* shown = nullptr)
      : draw_(draw), hits_(hits), shown_(shown) {}

  void Canvas(Object& root) { Visit(root, ui::FrameOf(root), 1.0f, true); }

 private:
  void Visit(Object& o, const ui::Frame& given, float alpha, bool interactable) {
    if (!o.ActiveInHierarchy()) return;
    ui::Frame frame = given;
    if (auto* g = o.GetComponentPtr<LayoutGroup>(); g && g->Enabled()) {
      // Placed before anything of it is drawn, so a fitted container shows its new size now.
      g->Rebuild();
      if (g->fitContent) frame = ui::FrameOf(o);
    }
    for (Component* c : o.ComponentsView()) {
      if (!c->IsAlive() || !c->Enabled()) continue;
      if (auto* g = dynamic_cast<CanvasGroup*>(c)) alpha *= g->alpha;
      if (auto* g = dynamic_cast<UiGroup*>(c); g && !g->interactable) interactable = false;
    }
    bool target = false;
    for (Component* c : o.ComponentsView()) {
      if (!c->IsAlive() || !c->Enabled()) continue;
      if (auto* img = dynamic_cast<Image*>(c)) {
        target = target || img->raycastTarget;
        if (draw_) DrawImage(o, *img, frame, alpha);
      } else if (auto* t = dynamic_cast<Text*>(c)) {
        target = target || t->raycastTarget;
        if (draw_) DrawText(*t, frame, alpha);
      }
    }
    if (hits_ && target && interactable) hits_->push_back({&o, frame.rect, frame.toScreen});
    if (shown_) {
      if (const PointerTarget* t = TargetOn(o)) shown_->push_back(Shown(o, frame, interactable && t->AcceptsTouches()));
    }
    for (Object* child : o.ChildrenView()) {
      // A nested canvas draws in its own turn.
      if (child->GetComponentPtr<engine::Canvas>()) continue;
      Visit(*child, ui::ChildFrameOf(*child, frame), alpha, interactable);
    }
  }

  // Opens a new batch only when the texture changes, and must be called before Tri, which counts
  // into the last batch. Text and plain images both pass null, so neighbours of either kind share
  // a batch.
  void Begin(const Texture* texture) {
    auto& b = draw_->batches;
    if (b.empty() || b.back().texture != texture) {
      b.push_back({texture, static_cast<uint32_t>(draw_->vertices.size()), 0});
    }
  }
  void Tri(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    draw_->vertices.push_back(a);
    draw_->vertices.push_back(b);
    draw_->vertices.push_back(c);
    draw_->batches.back().count += 3;
  }

  void DrawImage(const Object& o, const Image& img, const ui::Frame& frame, float alpha) {
    Color color = img.GetColor();
    if (const Button* b = o.GetComponentPtr<Button>()) color = Multiply(color, b->Tint());
    color.a *= alpha;
    // A fully transparent image draws nothing but can still take touches, since Visit decides that
    // separately.
    if (color.a <= 0.0f) return;
    const Color32 c32 = ToColor32(color);
    const Sprite* sprite = img.GetSprite().get();
    const Texture* texture = sprite ? sprite->GetTexture().get() : nullptr;
    UiRect r = frame.rect;
    // Without a sprite all corners read the same white texel, so the image comes out in its plain
    // colour.
    Vector2 uv0 = text::WhiteUv(), uv1 = uv0;
    if (sprite && texture) {
      const PixelRect& pr = sprite->Rect();
      const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
      // Turns the sprite's pixels into texture fractions: x 64 and width 32 in a texture 256 wide
      // give 0.25 to 0.375.
      uv0 = {pr.x / tw, pr.y / th};
      uv1 = {(pr.x + pr.width) / tw, (pr.y + pr.height) / th};
      if (img.keepRatio && pr.width > 0 && pr.height > 0) {
        const float aspect = pr.width / pr.height;
        // Shrinks the longer side about the centre: a square sprite in a 200 by 100 rectangle is
        // drawn 100 by 100. The lower bound on the height avoids dividing by zero.
        if (r.Width() / std::max(r.Height(), 1e-6f) > aspect) {
          const float w = r.Height() * aspect, cx = (r.xMin + r.xMax) / 2;
          r.xMin = cx - w / 2;
          r.xMax = cx + w / 2;
        } else {
          const float h = r.Width() / aspect, cy = (r.yMin + r.yMax) / 2;
          r.yMin = cy - h / 2;
          r.yMax = cy + h / 2;
        }
      }
    }
    Begin(texture);
    const float f = img.filled ? img.FillAmount() : 1.0f;
    if (f <= 0.0f) return;
    // Position and texture coordinate move together, so a partial fill cuts the picture off
    // instead of squeezing it.
    auto vert = [&](float tx, float ty) {
      // tx, ty in [0, 1] across the rectangle.
      UiVertex v;
      v.position = frame.toScreen.Apply({r.xMin + tx * r.Width(), r.yMin + ty * r.Height()});
      v.uv = {uv0.x + tx * (uv1.x - uv0.x), uv0.y + ty * (uv1.y - uv0.y)};
      v.color = c32;
      return v;
    };
    if (!img.filled || img.fillMethod != Image::FillMethod::Radial || f >= 1.0f) {
      float x1 = 1, y1 = 1;
      // A horizontal fill grows from the left edge, a vertical one from the bottom.
      if (img.filled && img.fillMethod == Image::FillMethod::Horizontal) x1 = f;
      if (img.filled && img.fillMethod == Image::FillMethod::Vertical) y1 = f;
      const UiVertex a = vert(0, 0), b = vert(x1, 0), c = vert(x1, y1), d = vert(0, y1);
      Tri(a, b, c);
      Tri(a, c, d);
      return;
    }
    // Radial from the top, clockwise: fan triangles from the centre to the rectangle's edge,
    // split at the corners (45°, 135°, 225°, 315° in the unit square).
    const float end = f * 360.0f;
    // Dividing by the larger component pushes the direction out to the edge of the square: 45°
    // reaches the corner (1, 1) and 90° the middle of the right side (1, 0.5).
    auto edge = [&](float degrees) {
      const float rad = degrees * kDeg2Rad;
      float dx = std::sin(rad), dy = std::cos(rad);
      const float m = std::max(std::fabs(dx), std::fabs(dy));
      dx /= m;
      dy /= m;
      return vert(0.5f + dx / 2, 0.5f + dy / 2);
    };
    const UiVertex centre = vert(0.5f, 0.5f);
    static constexpr float kStops[] = {0, 45, 135, 225, 315, 360};
    // Each triangle ends at a corner or at the fill angle, so its outer side never cuts across a
    // corner. A fill of 0.5 ends at 180° and takes three triangles: 0 to 45, 45 to 135 and 135 to
    // 180.
    for (int i = 0; i + 1 < 6 && kStops[i] < end; ++i) {
      const float to = std::min(kStops[i + 1], end);
      Tri(centre, edge(kStops[i]), edge(to));
    }
  }

  void DrawText(const Text& t, const ui::Frame& frame, float alpha) {
    const std::span<const UiVertex> q = t.Quads();
    if (q.empty() || alpha <= 0.0f) return;
    Begin(nullptr);
    for (size_t i = 0; i + 3 < q.size(); i += 4) {
      UiVertex v[4];
      for (int j = 0; j < 4; ++j) {
        // Works on copies, so the quads Text keeps stay in local pixels and can be drawn again
        // after the object moves or fades.
        v[j] = q[i + static_cast<size_t>(j)];
        v[j].position = frame.toScreen.Apply(v[j].position);
        // The colour already carries the text's own alpha, so only that of the groups is applied:
        // 200 at 0.5 becomes 100.
        v[j].color.a = static_cast<uint8_t>(std::lround(v[j].color.a * Clamp01(alpha)));
      }
      Tri(v[0], v[1], v[2]);
      Tri(v[0], v[2], v[3]);
    }
  }

  static const PointerTarget* TargetOn(const Object& o) {
    for (const Component* c : o.ComponentsView()) {
      if (!c->IsAlive() || !c->Enabled()) continue;
      if (const auto* t = dynamic_cast<const PointerTarget*>(c)) return t;
    }
    return nullptr;
  }

  static const Text* LabelOf(const Object& o, bool isElement) {
    if (!o.ActiveInHierarchy()) return nullptr;
    if (!isElement && TargetOn(o)) return nullptr;  // a nested element keeps its label
    if (const Text* t = o.GetComponentPtr<Text>(); t && t->IsAlive() && t->Enabled()) return t;
    for (const Object* child : o.ChildrenView()) {
      if (const Text* t = LabelOf(*child, false)) return t;
    }
    return nullptr;
  }

  static ShownElement Shown(Object& o, const ui::Frame& frame, bool enabled) {
    ShownElement e;
    e.object = &o;
    e.enabled = enabled;
    const UiRect& r = frame.rect;
    const Vector2 corners[4] = {frame.toScreen.Apply({r.xMin, r.yMin}), frame.toScreen.Apply({r.xMax, r.yMin}),
                                frame.toScreen.Apply({r.xMax, r.yMax}), frame.toScreen.Apply({r.xMin, r.yMax})};
    e.screen = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vector2& p : corners) {
      e.screen.xMin = std::min(e.screen.xMin, p.x);
      e.screen.yMin = std::min(e.screen.yMin, p.y);
      e.screen.xMax = std::max(e.screen.xMax, p.x);
      e.screen.yMax = std::max(e.screen.yMax, p.y);
    }
    if (const Text* label = LabelOf(o, true)) e.text = AsDrawn(*label);
    return e;
  }

  // The label's string without its colour tags, as the layout reads them.
  static std::string AsDrawn(const Text& t) {
    const std::string& s = t.GetText();
    if (!t.richText || s.find('<') == std::string::npos) return s;
    std::vector<uint32_t> codePoints;
    std::vector<Color32> colors;
    text::ParseRich(s, true, t.GetColor(), codePoints, colors);
    std::string out;
    for (uint32_t c : codePoints) AppendUtf8(out, c);
    return out;
  }
  static void AppendUtf8(std::string& out, uint32_t c) {
    auto byte = [&](uint32_t b) { out.push_back(static_cast<char>(b)); };
    if (c < 0x80) {
      byte(c);
    } else if (c < 0x800) {
      byte(0xC0 | (c >> 6));
      byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      byte(0xE0 | (c >> 12));
      byte(0x80 | ((c >> 6) & 0x3F));
      byte(0x80 | (c & 0x3F));
    } else {
      byte(0xF0 | (c >> 18));
      byte(0x80 | ((c >> 12) & 0x3F));
      byte(0x80 | ((c >> 6) & 0x3F));
      byte(0x80 | (c & 0x3F));
    }
  }

  UiDrawList* draw_;
  std::vector<HitEntry>* hits_;
  std::vector<ShownElement>* shown_;
};

// Rebuilds the list from scratch through the walk used for drawing, so a touch is tested against
// the layout of this moment, not of the last frame.
void CollectHits() {
  UiState& s = State();
  s.hits.clear();
  Walker w(nullptr, &s.hits);
  for (Canvas* c : Canvas::InDrawOrder()) {
    if (c->IsAlive() && c->IsActiveAndEnabled()) w.Canvas(c->GetObject());
  }
}

// Finds the nearest component that takes touches, starting at the object that was hit, so a label
// inside a button presses the button. The canvas itself is still checked, but the search does not
// go beyond it.
PointerTarget* HandlerAtOrAbove(Object* o) {
  for (; o; o = o->ParentPtr()) {
    for (Component* c : o->ComponentsView()) {
      if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
      if (auto* t = dynamic_cast<PointerTarget*>(c)) return t;
    }
    if (o->GetComponentPtr<Canvas>()) break;
  }
  return nullptr;
}

constexpr float kDragClaim = 10;  // reference px

// The same climb as HandlerAtOrAbove, but passing over targets that do not claim drags.
PointerTarget* DragClaimerAbove(Object* o) {
  for (; o; o = o->ParentPtr()) {
    for (Component* c : o->ComponentsView()) {
      if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
      if (auto* t = dynamic_cast<PointerTarget*>(c); t && t->ClaimsDrags()) return t;
    }
    if (o->GetComponentPtr<Canvas>()) break;
  }
  return nullptr;
}

PointerEvent EventAt(const Vector2& p) { return {p, Time::UnscaledTimeSinceStart()}; }

}  // namespace

namespace ui {
Frame ChildFrameOf(const Object& child, const Frame& parent) { return ChildFrame(child, parent); }
}  // namespace ui

Object* Ui::HitTest(const Vector2& screen) {
  CollectHits();
  auto& hits = State().hits;
  // Goes from the last drawn to the first, so the topmost element under the point wins.
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    Affine2 inv;
    if (it->toScreen.Invert(inv) && it->rect.Contains(inv.Apply(screen))) return it->object;
  }
  return nullptr;
}

void Ui::ShownInteractables(std::vector<ShownElement>& out) {
  out.clear();
  Walker w(nullptr, nullptr, &out);
  for (Canvas* c : Canvas::InDrawOrder()) {
    if (c->IsAlive() && c->IsActiveAndEnabled()) w.Canvas(c->GetObject());
  }
  // Walked in draw order; touches look from the top down.
  std::reverse(out.begin(), out.end());
}

bool Ui::Wheel(float x, float y, float notches) {
  for (Object* o = HitTest({x, y}); o; o = o->Parent().Get()) {
    if (auto* list = o->GetComponentPtr<ScrollList>()) {
      list->ScrollBy(notches);
      return true;
    }
  }
  return false;
}

PointerTarget* Ui::TouchOwner() {
  UiState& s = State();
  if (!s.touchDown) return nullptr;
  // The cast holds because the owner is only ever set from a PointerTarget's Self.
  return static_cast<PointerTarget*>(s.owner.Get());
}

void Ui::Pointer(PointerPhase phase, float x, float y, int finger) {
  UiState& s = State();
  const Vector2 p{x, y};
  switch (phase) {
    case PointerPhase::Down: {
      if (s.touchDown) return;  // one finger at a time
      s.touchDown = true;
      s.finger = finger;
      s.lastPosition = s.downPosition = p;
      // A touch that hits no handler is still tracked, without an owner, so sliding onto a button
      // later does not press it.
      PointerTarget* t = HandlerAtOrAbove(HitTest(p));
      s.owner = t ? t->Self() : Handle<Component>{};
      if (t) t->OnPointerDown(EventAt(p));
      break;
    }
    case PointerPhase::Move:
      if (!s.touchDown || finger != s.finger) return;
      s.lastPosition = p;
      if (PointerTarget* t = TouchOwner()) {
        // The distance is measured from where the finger landed, in device pixels: at scale 1.5
        // the touch must travel more than 15. An owner that claims drags keeps the touch, so it is
        // handed over at most once.
        if (!t->ClaimsDrags() && glm::length(p - s.downPosition) > kDragClaim * ui::CanvasScale()) {
          // A drag list above the owner takes the touch once the finger has clearly moved.
          if (PointerTarget* list = DragClaimerAbove(t->GetObject().ParentPtr())) {
            // The old owner is cancelled before the list is told, so two targets never hold the
            // touch at once and a button does not click after a scroll. The list gets its press at
            // the original point and then the current move, so it sees the whole distance.
            t->OnPointerCancel();
            s.owner = list->Self();
            list->OnPointerDown(EventAt(s.downPosition));
            t = list;
          }
        }
        t->OnPointerMove(EventAt(p));
      }
      break;
    case PointerPhase::Up:
      if (!s.touchDown || finger != s.finger) return;
      s.lastPosition = p;
      if (PointerTarget* t = TouchOwner()) {
        // Cleared before the call, so a handler that asks for the touch owner already finds none.
        s.touchDown = false;
        s.owner = {};
        t->OnPointerUp(EventAt(p));
      }
      s.touchDown = false;
      s.owner = {};
      break;
  }
}

void Ui::Tick() {
  UiState& s = State();
  // Repeats the last known position to the owner, since a finger at rest sends no move events.
  if (PointerTarget* t = TouchOwner()) {
    if (t->IsActiveAndEnabled()) t->OnPointerHeld(EventAt(s.lastPosition));
  }
}

namespace {
// The active interface objects in the order a back press visits them, reused from press to
// press; its room is made when the frame hook is installed, at start-up.
std::vector<Object*>& BackKeyOrder() {
  static std::vector<Object*> order;
  return order;
}
constexpr size_t kBackKeyRoom = 4096;
}  // namespace

void Ui::InstallFrameHook() {
  BackKeyOrder().reserve(kBackKeyRoom);
  FrameHooks& hooks = Frame::Hooks();
  hooks.uiTick = [] { Tick(); };
  hooks.uiBodies = [] { UiBody::StepAll(); };
  hooks.backKey = [] { return DeliverBackKey(); };
}

void Ui::UninstallFrameHook() {
  FrameHooks& hooks = Frame::Hooks();
  hooks.uiTick = nullptr;
  hooks.uiBodies = nullptr;
  hooks.backKey = nullptr;
}

namespace {
// Lists a parent before its children and leaves out inactive branches. Nested canvases are skipped
// because they are in the canvas list themselves and would otherwise be visited twice.
void PreOrder(Object& o, std::vector<Object*>& out) {
  if (!o.ActiveInHierarchy()) return;
  out.push_back(&o);
  for (Object* c : o.ChildrenView()) {
    if (!c->GetComponentPtr<Canvas>()) PreOrder(*c, out);
  }
}
}  // namespace

bool Ui::DeliverBackKey() {
  std::vector<Object*>& order = BackKeyOrder();  // a back press in a running game does not allocate
  order.clear();
  for (Canvas* c : Canvas::InDrawOrder()) {
    if (c->IsAlive() && c->IsActiveAndEnabled()) PreOrder(c->GetObject(), order);
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    for (Component* c : (*it)->ComponentsView()) {
      if (c->IsAlive() && c->IsActiveAndEnabled() && c->OnBackKey()) return true;
    }
  }
  // Everything else in creation order. Components under canvases are offered again here; they
  // declined a moment ago and nothing has changed for them since.
  return WorldFrame::DeliverBackKey();
}

// Refills one list and returns it by reference, so the result holds until the next build or Reset.
const UiDrawList& Ui::BuildDrawList() {
  UiState& s = State();
  s.list.Clear();
  Walker w(&s.list, nullptr);
  for (Canvas* c : Canvas::InDrawOrder()) {
    if (c->IsAlive() && c->IsActiveAndEnabled()) w.Canvas(c->GetObject());
  }
  return s.list;
}

// Drops the tracked touch without telling its owner: no up or cancel is sent.
void Ui::Reset() {
  UiState& s = State();
  s.touchDown = false;
  s.owner = {};
  s.list.Clear();
  s.hits.clear();
}

}  // namespace engine
