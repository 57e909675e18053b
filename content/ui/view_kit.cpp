// The shared look of the page, dialogs and banners (see view_kit.h).
#include "content/ui/view_kit.h"

#include <memory>

#include "content/ui/icon_atlas.h"
#include "content/ui/ui_kit.h"
#include "engine/anim/animator.h"
#include "engine/anim/ui_clips.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/all_languages.h"

namespace content::view {

using engine::Color;
using engine::Handle;
using engine::Object;
using engine::Vector2;

namespace {

// Alpha is kept, so a translucent button gets an equally translucent lip. Nothing is clamped, so f
// is expected between 0 and 1.
Color Darker(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The shadow's copy: the face's string without colour tags.
void StripTags(const std::string& in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '<') {
      // compare stops at the end of the string, so a '<' among the last characters just fails to
      // match.
      const bool open = in.compare(i, 7, "<color=") == 0, close = in.compare(i, 8, "</color>") == 0;
      const size_t end = in.find('>', i);
      // Only a complete colour tag is dropped: "a<color=red>b</color>" becomes "ab", while "3 < 5"
      // or a "<color=" with no '>' after it is copied as it stands.
      if ((open || close) && end != std::string::npos) {
        // Lands on the '>', and the loop's own increment then steps past it.
        i = end;
        continue;
      }
    }
    out.push_back(in[i]);
  }
}

}  // namespace

// With both anchors on one point, sizeDelta is the size itself and does not change with the
// parent's.
Handle<Object> Anchored(const char* name, Handle<Object> parent, Vector2 anchor, Vector2 pivot, Vector2 at,
                        Vector2 size) {
  Handle<Object> o = engine::CreateObject(name, parent);
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->anchorMin = anchor;
  rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = at;
  rt->sizeDelta = size;
  return o;
}

Handle<Object> Stretched(const char* name, Handle<Object> parent) {
  Handle<Object> o = engine::CreateObject(name, parent);
  o->AddComponent<engine::RectTransform>()->Stretch();
  return o;
}

engine::Image* Picture(Handle<Object> o, const engine::SpriteRef& sprite, const Color& tint) {
  auto* img = o->AddComponent<engine::Image>();
  img->SetSprite(sprite);
  img->SetColor(tint);
  // Without a sprite there is no ratio to keep, and the image is a plain tinted rectangle.
  img->keepRatio = static_cast<bool>(sprite);
  img->raycastTarget = false;
  return img;
}

void Card(Handle<Object> o, float radius, const Color& face, const Color& edge, float edgeWidth) {
  // Made before the face so that it lies behind it. An edgeWidth of 5 adds 10 px to each
  // dimension, 5 px per side, and the radius grows by the same 5 so the band is equally wide
  // around the corners.
  if (edge.a > 0) {
    Handle<Object> e = Stretched("Edge", o);
    e->GetComponent<engine::RectTransform>()->sizeDelta = {edgeWidth * 2, edgeWidth * 2};
    RoundedFill(e, radius + edgeWidth, edge);
  }
  Handle<Object> f = Stretched("Face", o);
  RoundedFill(f, radius, face);
}

engine::Button* RoundButton(Handle<Object> o, float radius, const Color& colour) {
  // The lip: the button's colour darkened, showing 6 px under the face.
  Handle<Object> lip = Stretched("Lip", o);
  auto* lrt = lip->GetComponentPtr<engine::RectTransform>();
  // Growing by 6 adds 3 px above and below; moving down 3 cancels the part above, so the lip's top
  // lines up with the face's and all 6 px show at the bottom.
  lrt->anchoredPosition = {0, -3};
  lrt->sizeDelta = {0, 6};
  RoundedFill(lip, radius, Darker(colour, 0.62f));
  Handle<Object> face = Stretched("Face", o);
  RoundedFill(face, radius, colour);
  // A lighter band over the top half: the gloss of a pressable key.
  Handle<Object> gloss = engine::CreateObject("Gloss", face);
  auto* grt = gloss->AddComponent<engine::RectTransform>();
  grt->anchorMin = {0, 0.52f};
  grt->anchorMax = {1, 1};
  // Insets the band by half the radius at each side. The 5 px off the height, with the 2.5 px
  // shift down, all come off the top, so the lower edge stays on the 52% line.
  grt->sizeDelta = {-radius, -5};
  grt->anchoredPosition = {0, -2.5f};
  RoundedFill(gloss, radius * 0.6f, {1, 1, 1, 0.14f});
  auto* hit = o->AddComponent<engine::Image>();
  hit->SetColor({0, 0, 0, 0});
  return o->AddComponent<engine::Button>();
}

// Polls the face instead of being told of changes, so code that sets the face needs no knowledge
// of the shadow. If the face is gone, the shadow keeps its last look.
void LabelShadow::Follow() {
  engine::Text* src = face.Get();
  engine::Text* mine = GetObject().GetComponentPtr<engine::Text>();
  if (!src || !mine) return;
  // copied_ holds the face's string with its tags, so stripping runs only on a change. first_
  // forces the first copy, because an empty face would otherwise match the empty copied_.
  if (first_ || src->GetText() != copied_) {
    copied_ = src->GetText();
    std::string plain;
    StripTags(copied_, plain);
    mine->SetText(std::move(plain));
    first_ = false;
  }
  if (mine->GetFont() != src->GetFont()) mine->SetFont(src->GetFont());
  if (mine->FontSize() != src->FontSize()) mine->SetFontSize(src->FontSize());
  mine->alignment = src->alignment;
  mine->wrap = src->wrap;
  mine->lineSpacing = src->lineSpacing;
  Color c = mine->GetColor();
  // The shadow is a sibling of the face, so hiding the face does not hide it; zero alpha does.
  // Otherwise the two alphas multiply: 0.65 under a half-faded face gives 0.325.
  c.a = src->GetObject().ActiveInHierarchy() ? alpha * src->GetColor().a : 0.0f;
  mine->SetColor(c);
  const auto* from = src->GetObject().GetComponentPtr<engine::RectTransform>();
  auto* to = GetObject().GetComponentPtr<engine::RectTransform>();
  if (from && to) {
    to->anchorMin = from->anchorMin;
    to->anchorMax = from->anchorMax;
    to->pivot = from->pivot;
    to->anchoredPosition = from->anchoredPosition + drop;
    to->sizeDelta = from->sizeDelta;
  }
  // Lets a clip that scales or turns the face carry the shadow along.
  GetObject().SetLocalScale(src->GetObject().LocalScale());
  GetObject().SetLocalRotation(src->GetObject().LocalRotation());
}

engine::Text* ShadowText(const char* name, Handle<Object> parent, Vector2 anchor, Vector2 pivot, Vector2 at,
                         Vector2 size, const std::string& text, const engine::FontRef& font, float fontSize,
                         engine::TextAnchor alignment, const Color& colour, float drop) {
  const std::string shadowName = std::string(name) + "Shadow";
  Handle<Object> s = Anchored(shadowName.c_str(), parent, anchor, pivot, at, size);
  Handle<Object> o = Anchored(name, parent, anchor, pivot, at, size);
  engine::Text* faceText = Label(o, text, font, fontSize, alignment, colour);
  faceText->wrap = false;
  auto* fit = o->AddComponent<FitToWidth>();
  fit->authoredSize = fontSize;
  // Must come before Follow below, which copies the font size: only the face has a FitToWidth, and
  // the shadow takes the fitted result.
  fit->Fit();
  // The empty string and zero alpha last only until Follow fills them in. The red, green and blue
  // given here stay, as Follow rewrites alpha alone.
  Label(s, "", font, fontSize, alignment, {palette::kShadow.r, palette::kShadow.g, palette::kShadow.b, 0});
  auto* follow = s->AddComponent<LabelShadow>();
  follow->face = o->GetComponent<engine::Text>();
  follow->drop = {0, -drop};
  follow->alpha = palette::kShadow.a;
  follow->Follow();
  return faceText;
}

engine::Text* OutlinedTitle(Handle<Object> o, const std::string& plain, const std::string& face,
                            const engine::FontRef& font, float size, const Color& colour, const Color& outline,
                            float width) {
  auto copy = [&](const char* name, Vector2 off, const Color& c) {
    Handle<Object> t = Stretched(name, o);
    t->GetComponent<engine::RectTransform>()->anchoredPosition = off;
    engine::Text* text = Label(t, plain, font, size, engine::TextAnchor::MiddleCenter, c);
    text->wrap = false;
    // Any tag in the plain string would be shown as text, so callers pass it already stripped.
    text->richText = false;
  };
  copy("Drop", {0, -width * 2.2f}, {0.02f, 0.02f, 0.08f, 0.55f});
  // 0.7071 is 1/√2, which puts the diagonal copies as far out as the straight ones: a width of 4
  // gives offsets of 2.83 each way, again 4 px from the centre.
  const float d = width, e = width * 0.7071f;
  const Vector2 ring[8] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {e, e}, {-e, e}, {e, -e}, {-e, -e}};
  for (const Vector2& off : ring) copy("Outline", off, outline);
  Handle<Object> f = Stretched("Face", o);
  engine::Text* text = Label(f, face, font, size, engine::TextAnchor::MiddleCenter, colour);
  text->wrap = false;
  return text;
}

PageShell MakePageShell(const char* name, int sortOrder, const engine::Color& background) {
  PageShell shell;
  shell.root = engine::CreateObject(name);
  shell.root->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
  shell.mainCamera = engine::CreateObject("MainCamera", shell.root);
  Stretched("Background", shell.root)->AddComponent<engine::Image>()->SetColor(background);
  return shell;
}

engine::Handle<engine::Object> PageBar(const char* name, engine::Handle<engine::Object> parent, float side,
                                       float height, bool edge) {
  engine::Handle<engine::Object> bar = Anchored(name, parent, {0.5f, side}, {0.5f, side}, {0, 0}, {0, height});
  auto* rt = bar->GetComponentPtr<engine::RectTransform>();
  rt->anchorMin = {0, side};
  rt->anchorMax = {1, side};
  rt->sizeDelta = {0, height};
  bar->AddComponent<engine::Image>()->SetColor(palette::kPageBar);
  if (!edge) return bar;
  engine::Handle<engine::Object> line = Anchored("Edge", bar, {0.5f, 1 - side}, {0.5f, side}, {0, 0}, {0, 5});
  auto* lrt = line->GetComponentPtr<engine::RectTransform>();
  lrt->anchorMin = {0, 1 - side};
  lrt->anchorMax = {1, 1 - side};
  lrt->sizeDelta = {0, 5};
  line->AddComponent<engine::Image>()->SetColor(palette::kEdge);
  return bar;
}

DialogShell MakeDialogShell(const char* name, int sortOrder, Vector2 size, bool unscaledTime) {
  // One controller for every dialog built here: the pop is the same and assets are shared.
  static const engine::ControllerRef controller = engine::MakeDialogController(engine::DialogPop{"Panel", ""});
  DialogShell shell;
  shell.root = engine::CreateObject(name);
  shell.root->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
  shell.root->AddComponent<engine::UiGroup>();
  shell.outside = Stretched("Outside", shell.root);
  shell.outside->AddComponent<engine::Image>()->SetColor(palette::kDim);
  // The name must stay "Panel", as the shared controller's pop looks for it by that name.
  shell.panel = content::Rect("Panel", shell.root, {0, 0}, size);
  Card(shell.panel, 30, palette::kFace, palette::kEdge, 5);
  auto* animator = shell.root->AddComponent<engine::Animator>();
  animator->unscaledTime = unscaledTime;
  animator->SetController(controller);
  // Hidden last, once the tree is complete; the caller activates the root to show the dialog.
  shell.root->SetActive(false);
  return shell;
}

engine::Text* DialogHeader(Handle<Object> panel, float panelWidth, float panelHeight, const std::string& title,
                           const engine::FontRef& font) {
  Handle<Object> header = content::Rect("Header", panel, {0, panelHeight / 2 - 50}, {panelWidth - 24, 76});
  RoundedFill(header, 20, palette::kHeader);
  Handle<Object> band = engine::CreateObject("Shine", header);
  auto* brt = band->AddComponent<engine::RectTransform>();
  brt->anchorMin = {0, 0.55f};
  brt->anchorMax = {1, 1};
  // Leaves 15 px at each side and 6 px at the top; the lower edge stays on the 55% line.
  brt->sizeDelta = {-30, -6};
  brt->anchoredPosition = {0, -3};
  RoundedFill(band, 12, {1, 1, 1, 0.08f});
  return ShadowText("Title", header, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {panelWidth - 60, 70}, title, font, 40,
                    engine::TextAnchor::MiddleCenter, palette::kInk);
}

LabelledButton MakeLabelledButton(const char* name, Handle<Object> parent, Vector2 at, Vector2 size,
                                  const Color& colour, const std::string& text, const engine::FontRef& font,
                                  float fontSize, const engine::SpriteRef& icon) {
  LabelledButton b;
  b.object = content::Rect(name, parent, at, size);
  // The radius follows the height up to a cap: 60 px gives 20.4, 100 px gives 26.
  b.button = RoundButton(b.object, std::min(size.y * 0.34f, 26.0f), colour);
  b.button->pressedTint = {0.82f, 0.82f, 0.82f, 1};
  float labelX = 0, labelW = size.x - 24;
  if (icon) {
    // For a 240 x 100 button, s is 62 and the icon spans x -104 to -42. The label is then centred
    // at 37 and 138 wide, from -32 to 106, which leaves 10 px after the icon and 14 at the right
    // edge.
    const float s = size.y * 0.62f;
    Handle<Object> io = content::Rect("Icon", b.object, {-size.x / 2 + 16 + s / 2, 1}, {s, s});
    b.icon = Picture(io, icon);
    labelX = s / 2 + 6;
    labelW = size.x - s - 40;
  }
  b.label = ShadowText("Label", b.object, {0.5f, 0.5f}, {0.5f, 0.5f}, {labelX, 1}, {labelW, size.y - 8}, text, font,
                       fontSize, engine::TextAnchor::MiddleCenter, palette::kInk, 2.5f);
  return b;
}

// Measures again only when the string, font or width differs from the last time. authoredSize is
// not among these, so set it before the first call.
void FitToWidth::Fit() {
  engine::Text* t = GetObject().GetComponentPtr<engine::Text>();
  const auto* rt = GetObject().GetComponentPtr<engine::RectTransform>();
  if (!t || !rt) return;
  const float room = rt->Size().x;
  const std::string& now = t->GetText();
  if (t->GetFont().get() == font_ && room == width_) {
    if (now == seen_) return;
    // A counter that ticks every frame keeps its width while its digit count holds (the
    // families' figures are tabular), so it is not measured again for every new value.
    auto digits = [](const std::string& x) {
      return !x.empty() && x.find_first_not_of("0123456789") == std::string::npos;
    };
    // "199" to "200" skips the measuring; "99" to "100" does not.
    if (now.size() == seen_.size() && digits(now) && digits(seen_)) {
      seen_ = now;
      return;
    }
  }
  seen_ = now;
  font_ = t->GetFont().get();
  width_ = room;
  // Back to the authored size before measuring, so shrinking never compounds and a shorter string
  // gets its full size back.
  t->SetFontSize(authoredSize);
  const float need = t->PreferredWidth();
  // At size 40, a line needing 300 px in 240 px of room becomes 40 x 0.8 x 0.97 = 31.04; the 0.97
  // leaves a little slack.
  if (need > room && need > 0) t->SetFontSize(authoredSize * room / need * 0.97f);
}

void FitWrapped::Fit() {
  engine::Text* t = GetObject().GetComponentPtr<engine::Text>();
  const auto* rt = GetObject().GetComponentPtr<engine::RectTransform>();
  if (!t || !rt) return;
  const Vector2 room = rt->Size();
  if (t->GetText() == seen_ && t->GetFont().get() == font_ && room.x == room_.x && room.y == room_.y) return;
  seen_ = t->GetText();
  font_ = t->GetFont().get();
  room_ = room;
  // The height does not fall in step with the size (lines rewrap), so step down until it fits.
  for (float size = authoredSize; size > authoredSize * 0.5f; size *= 0.94f) {
    t->SetFontSize(size);
    if (t->PreferredHeight() <= room.y) return;
  }
}

void FollowLocalPosition::LateUpdate() {
  const engine::Vector3& p = GetObject().LocalPosition();
  // last_ starts at the origin, so applied_ is needed for an object that really is at (0, 0) to be
  // placed once. Changes in z alone are ignored.
  if (applied_ && p.x == last_.x && p.y == last_.y) return;
  if (auto* rt = GetObject().GetComponentPtr<engine::RectTransform>()) rt->SetLocalPosition({p.x, p.y});
  last_ = {p.x, p.y};
  applied_ = true;
}

// An index past the end gives 0, not the last language.
int LanguageOr0(int language) {
  return language < 0 || static_cast<size_t>(language) >= AllLanguages::kLanguageCount ? 0 : language;
}

void PlaceAt(Handle<Object> o, Vector2 anchor, Vector2 at) {
  auto* rt = o->GetComponentPtr<engine::RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = at;
}

void BindMethod(engine::Handle<engine::Button> button, engine::Component* target, const char* method) {
  if (engine::Button* b = button.Get()) b->SetClickMethod(target->Self(), method);
}

engine::Handle<engine::Text> FitLabel(const char* name, engine::Handle<engine::Object> parent, Vector2 anchor,
                                      Vector2 pivot, Vector2 at, Vector2 size, const std::string& text,
                                      const engine::FontRef& font, float fontSize, engine::TextAnchor alignment,
                                      const engine::Color& colour) {
  engine::Handle<engine::Object> o = Anchored(name, parent, anchor, pivot, at, size);
  engine::Text* t = Label(o, text, font, fontSize, alignment, colour);
  t->wrap = false;
  o->AddComponent<FitToWidth>()->authoredSize = fontSize;
  return HandleOf(t);
}

engine::Handle<engine::Text> TotalPill(const char* name, engine::Handle<engine::Object> parent, float x, float width,
                                       const engine::SpriteRef& icon, const engine::FontRef& font) {
  engine::Handle<engine::Object> pill = Anchored(name, parent, {0, 1}, {0, 1}, {x, -16}, {width, 50});
  RoundedFill(pill, 25, palette::kPill);
  Picture(Anchored("Icon", pill, {0, 0.5f}, {0.5f, 0.5f}, {25, 0}, {44, 44}), icon);
  return HandleOf(ShadowText("Text", pill, {0, 0.5f}, {0, 0.5f}, {50, 1}, {width - 58, 46}, "0", font, 28,
                             engine::TextAnchor::MiddleCenter, palette::kInk, 2));
}

}  // namespace content::view
