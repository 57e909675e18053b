// Builders the main page, its pages, run dialogs and banners share, so they all look like one
// game: the palette of the dialogs (navy face, gold edge, blue header, green action), anchored
// rectangles, pictures that let touches through, rounded buttons with a darker lip, labels with a
// drop shadow or an outline, the dialog shell (a canvas with a dim, a popping panel and the
// controller), the binding of buttons to their handlers; and three small components the views carry: a shadow that follows its label, a label that
// shrinks to its width, and an object that takes its place from its own local position.
// The builders own nothing: every object made here belongs to the tree it is put in. The shared
// clips and controllers are built once per process and live until exit. The components own only
// what they last copied or measured, and live on their objects.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"

namespace engine {
class Object;
class Image;
class Button;
class Text;
}  // namespace engine

namespace content::view {

// The colours of the sample dialog, which every dialog here follows.
namespace palette {
inline constexpr engine::Color kDim{0.02f, 0.03f, 0.08f, 0.55f};
inline constexpr engine::Color kEdge{0.98f, 0.78f, 0.18f, 1};
inline constexpr engine::Color kFace{0.13f, 0.17f, 0.36f, 1};
inline constexpr engine::Color kHeader{0.22f, 0.30f, 0.62f, 1};
inline constexpr engine::Color kWell{0.07f, 0.09f, 0.21f, 1};
inline constexpr engine::Color kGreen{0.16f, 0.72f, 0.33f, 1};
inline constexpr engine::Color kBlue{0.20f, 0.52f, 0.95f, 1};
inline constexpr engine::Color kRed{0.90f, 0.28f, 0.30f, 1};
inline constexpr engine::Color kPurple{0.55f, 0.30f, 0.92f, 1};
inline constexpr engine::Color kGold{1.00f, 0.80f, 0.16f, 1};
inline constexpr engine::Color kInk{1, 1, 1, 1};
inline constexpr engine::Color kSoftInk{0.86f, 0.90f, 1, 1};
inline constexpr engine::Color kShadow{0.03f, 0.04f, 0.12f, 0.65f};
inline constexpr engine::Color kPill{0.05f, 0.07f, 0.18f, 0.62f};
// The full-screen pages (the shop, the leaderboard): a sky behind their lists, blue bars with a
// gold edge at top and bottom, blue tabs, dark ink on light rows.
inline constexpr engine::Color kPageSky{0.47f, 0.78f, 0.99f, 1};
inline constexpr engine::Color kPageBar{0.16f, 0.38f, 0.86f, 1};
inline constexpr engine::Color kPageTab{0.30f, 0.50f, 0.90f, 1};
inline constexpr engine::Color kInkDark{0.10f, 0.14f, 0.34f, 1};
}  // namespace palette

// A child rectangle: anchors at `anchor` of the parent (both corners), pivot `pivot`, its pivot
// `at` reference px from the anchor point, `size` across.
engine::Handle<engine::Object> Anchored(const char* name, engine::Handle<engine::Object> parent, engine::Vector2 anchor,
                                        engine::Vector2 pivot, engine::Vector2 at, engine::Vector2 size);
// A child covering its parent.
engine::Handle<engine::Object> Stretched(const char* name, engine::Handle<engine::Object> parent);
// An Image that never takes a touch, so the button or touch area under it does; keeps the
// sprite's ratio.
engine::Image* Picture(engine::Handle<engine::Object> o, const engine::SpriteRef& sprite,
                       const engine::Color& tint = palette::kInk);
// A rounded panel with a gold edge (pass a zero edge colour alpha for none) on `o`.
void Card(engine::Handle<engine::Object> o, float radius, const engine::Color& face, const engine::Color& edge,
          float edgeWidth = 4);
// A rounded button on `o`: a darker lip under a lighter face, a clear hit Image on the object
// itself (what the Button tints and HitTest finds) and the Button.
engine::Button* RoundButton(engine::Handle<engine::Object> o, float radius, const engine::Color& colour);
// A label with a soft drop shadow (its font shrinking to fit its width): a sibling "<name>Shadow" made just before it (so drawn under
// it) whose LabelShadow copies the face's string, font, size, alignment, rectangle, scale and
// alpha whenever they change, so the game sets only the face.
engine::Text* ShadowText(const char* name, engine::Handle<engine::Object> parent, engine::Vector2 anchor,
                         engine::Vector2 pivot, engine::Vector2 at, engine::Vector2 size, const std::string& text,
                         const engine::FontRef& font, float fontSize, engine::TextAnchor alignment,
                         const engine::Color& colour, float drop = 3);

// Keeps a shadow text in step with its face (see ShadowText). Colour tags of the face are left
// out of the shadow's copy so the shadow stays one colour.
class LabelShadow : public engine::ComponentT<LabelShadow> {
 public:
  const char* TypeName() const override { return "LabelShadow"; }
  void VisitHandles(engine::HandleVisitor& v) override { v(face); }
  void LateUpdate() override { Follow(); }
  // What LateUpdate does; also called once when built so the first frame is right.
  void Follow();

  engine::Handle<engine::Text> face;
  engine::Vector2 drop{0, -3};
  float alpha = 0.65f;

 private:
  std::string copied_;
  bool first_ = true;
};

// A big title with a dark outline (eight offset copies) and a drop shadow, under `o`; the copies
// use plain text, the face may carry colour tags. Returns the face.
engine::Text* OutlinedTitle(engine::Handle<engine::Object> o, const std::string& plain, const std::string& face,
                            const engine::FontRef& font, float size, const engine::Color& colour,
                            const engine::Color& outline, float width);

// The shell of a run dialog: a Canvas root named `name` at `sortOrder` holding a full-screen dim
// "Outside" (it takes every touch the panel does not) and a "Panel" w × h with the gold edge and
// navy face, an Animator running the dialog controller (the panel pops, the whole dialog fades
// through a UiGroup on the root), hidden.
struct DialogShell {
  engine::Handle<engine::Object> root, outside, panel;
};
DialogShell MakeDialogShell(const char* name, int sortOrder, engine::Vector2 size, bool unscaledTime = false);
// The shell of a full-screen page: a Canvas root named `name` at `sortOrder`, its "MainCamera"
// child (the object the page switch sends "CallStart" to) and a "Background" of one colour.
struct PageShell {
  engine::Handle<engine::Object> root, mainCamera;
};
PageShell MakePageShell(const char* name, int sortOrder, const engine::Color& background);
// A page's bar across its full width, `height` tall, at its top (`side` 1) or bottom (0), with
// a gold edge along its inner side when `edge`.
engine::Handle<engine::Object> PageBar(const char* name, engine::Handle<engine::Object> parent, float side,
                                       float height, bool edge);
// A blue header bar across the top of a dialog's panel, with its title label.
engine::Text* DialogHeader(engine::Handle<engine::Object> panel, float panelWidth, float panelHeight,
                           const std::string& title, const engine::FontRef& font);
// A labelled button (an optional icon left of the label) under `parent`; returns its object.
struct LabelledButton {
  engine::Handle<engine::Object> object;
  engine::Button* button = nullptr;
  engine::Text* label = nullptr;
  engine::Image* icon = nullptr;
};
LabelledButton MakeLabelledButton(const char* name, engine::Handle<engine::Object> parent, engine::Vector2 at,
                                  engine::Vector2 size, const engine::Color& colour, const std::string& text,
                                  const engine::FontRef& font, float fontSize, const engine::SpriteRef& icon = {});

// Shrinks a one-line label's font until the line fits its rectangle's width, from the size it was
// authored at, whenever its string or font changes (a language switch, a longer number), so a
// long translation never spills out of its button.
class FitToWidth : public engine::ComponentT<FitToWidth> {
 public:
  const char* TypeName() const override { return "FitToWidth"; }
  void LateUpdate() override { Fit(); }
  void Fit();

  float authoredSize = 24;

 private:
  std::string seen_;
  const void* font_ = nullptr;
  float width_ = -1;
};

// The same for a wrapped label (a dialog's note): its font shrinks until the wrapped lines fit its
// rectangle's height, so a long translation stays inside the space left for it.
class FitWrapped : public engine::ComponentT<FitWrapped> {
 public:
  const char* TypeName() const override { return "FitWrapped"; }
  void LateUpdate() override { Fit(); }
  void Fit();

  float authoredSize = 22;

 private:
  std::string seen_;
  const void* font_ = nullptr;
  engine::Vector2 room_{-1, -1};
};

// A one-line label that shrinks to its width (FitToWidth from `fontSize`).
engine::Handle<engine::Text> FitLabel(const char* name, engine::Handle<engine::Object> parent, engine::Vector2 anchor,
                                      engine::Vector2 pivot, engine::Vector2 at, engine::Vector2 size,
                                      const std::string& text, const engine::FontRef& font, float fontSize,
                                      engine::TextAnchor alignment, const engine::Color& colour);
// A page's pill at its top left: an icon and a white number, "0" until it is set.
engine::Handle<engine::Text> TotalPill(const char* name, engine::Handle<engine::Object> parent, float x, float width,
                                       const engine::SpriteRef& icon, const engine::FontRef& font);

// Carries the object's own local position (what Instantiate at a point, SetParent and position
// clips write) into its RectTransform, which is what the interface lays out from: a copy made at
// a point, or a child moved by a clip, shows there. Runs after the frame's updates.
class FollowLocalPosition : public engine::ComponentT<FollowLocalPosition> {
 public:
  const char* TypeName() const override { return "FollowLocalPosition"; }
  void LateUpdate() override;

 private:
  engine::Vector2 last_{0, 0};
  bool applied_ = false;
};

// Moves an object laid out in its parent's centre to `at` reference px from the parent's point
// `anchor` (both anchors there), for the builders that make a button first and place it after.
void PlaceAt(engine::Handle<engine::Object> o, engine::Vector2 anchor, engine::Vector2 at);

// A button that calls `method` of `target` by name when clicked.
void BindMethod(engine::Handle<engine::Button> button, engine::Component* target, const char* method);

// A button that calls one of a page's own steps, `step(page)`, while the page lives.
template <class Page, class Step>
void BindStep(engine::Handle<engine::Button> button, engine::Handle<Page> page, Step step) {
  if (engine::Button* b = button.Get()) {
    b->OnClick([page, step] {
      if (Page* p = page.Get()) step(*p);
    });
  }
}

// The handle of a component the builders just made (one of its type on its object).
template <class T>
engine::Handle<T> HandleOf(T* component) {
  return engine::Handle<T>(component->Self().Index(), component->Self().Generation());
}

// The page's language, clamped to the table.
int LanguageOr0(int language);

}  // namespace content::view
