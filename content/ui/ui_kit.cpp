// Small builders every interface page of content/ uses: a rectangle, a rounded fill made of
// plain bars and quarter discs (the engine's Image does not nine-slice), a label, and a
// language's fonts and texts with safe fallbacks.
#include "content/ui/ui_kit.h"

#include "content/ui/icon_atlas.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/language_text.h"

namespace content {

using engine::Color;
using engine::Handle;
using engine::Object;
using engine::Vector2;

Handle<Object> Rect(const char* name, Handle<Object> parent, Vector2 at, Vector2 size) {
  Handle<Object> o = engine::CreateObject(name, parent);
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->anchoredPosition = at;
  rt->sizeDelta = size;
  return o;
}

// A rounded rectangle without nine-slicing: three plain bars that do not overlap (so a
// translucent colour stays even) and four tinted quarter discs in the corners. `root` carries
// the size; the pieces stretch with it through their anchors.
void RoundedFill(Handle<Object> root, float radius, const Color& colour) {
  const IconAtlas& icons = Icons();
  auto piece = [&](const char* name, Vector2 aMin, Vector2 aMax, Vector2 offMin, Vector2 offMax) {
    Handle<Object> o = engine::CreateObject(name, root);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchorMin = aMin;
    rt->anchorMax = aMax;
    rt->pivot = {0, 0};
    rt->anchoredPosition = offMin;
    rt->sizeDelta = offMax - offMin;
    auto* img = o->AddComponent<engine::Image>();
    img->SetColor(colour);
    img->raycastTarget = false;
    return img;
  };
  const float r = radius;
  piece("Middle", {0, 0}, {1, 1}, {r, 0}, {-r, 0});
  piece("Left", {0, 0}, {0, 1}, {0, r}, {r, -r});
  piece("Right", {1, 0}, {1, 1}, {-r, r}, {0, -r});
  const Vector2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (size_t i = 0; i < 4; ++i) {
    const Vector2 c = corners[i];
    engine::Image* img =
        piece("Corner", c, c, {c.x > 0 ? -r : 0, c.y > 0 ? -r : 0}, {c.x > 0 ? 0 : r, c.y > 0 ? 0 : r});
    img->SetSprite(icons.discQuarters[i]);
  }
}

engine::FontPair FontsOf(int language) {
  engine::FontPair pair = engine::Fonts::ForLanguage(language);
  if (engine::FontRef a = lang::FontA(language)) pair.a = std::move(a);
  if (engine::FontRef b = lang::FontB(language)) pair.b = std::move(b);
  return pair;
}

const std::string& Entry(const std::vector<std::string>& entry, int language) { return lang::Entry(entry, language); }

engine::Text* Label(Handle<Object> o, const std::string& text, const engine::FontRef& font, float size,
                    engine::TextAnchor alignment, const Color& colour) {
  auto* t = o->AddComponent<engine::Text>();
  t->SetFont(font);
  t->SetFontSize(size);
  t->SetColor(colour);
  t->alignment = alignment;
  t->SetText(text);
  return t;
}

}  // namespace content
