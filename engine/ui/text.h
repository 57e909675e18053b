// Text: a UI label — its string (rich-text colour tags included), colour, font, size, alignment,
// wrapping and line spacing — and the glyph quads last laid out for it.
// Owns its values and its quads (rebuilt only when an input changes: string, font, size,
// colour, alignment, wrap, spacing, rectangle size, canvas scale or the atlas being reset; the
// buffer is reused, so a label that changes every frame does not allocate once it has grown).
// Shaping, fonts and the glyph atlas live in internal/text_layout.h; drawing in ui.h.
// Lifetime: a plain component on its object.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

// clang-format off
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
// clang-format on

class Text : public ComponentT<Text> {
 public:
  const char* TypeName() const override { return "Text"; }
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    ++version_;
  }
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  const FontRef& GetFont() const { return font_; }
  void SetFont(FontRef font) { font_ = std::move(font); }
  // Reference px; the atlas holds glyphs at size × k.
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }

  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1;
  bool richText = true;
  bool raycastTarget = false;

  // Reference px: the widest line laid out without wrapping / the height wrapped at the
  // current rectangle width.
  float PreferredWidth() const;
  float PreferredHeight() const;

  // Glyph quads (4 vertices each, local reference px around the pivot, colour with the text's
  // alpha) in visual order, lines top to bottom, laid out again if an input changed.
  std::span<const UiVertex> Quads() const;
  // Bumped at every rebuild, so callers can tell a fresh layout from a kept one.
  uint64_t Rebuilds() const { return rebuilds_; }

 private:
  struct Key {
    uint64_t version = ~0ull;
    const void* font = nullptr;
    float size = 0, k = 0, width = 0, height = 0, lineSpacing = 0;
    Color color;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false, rich = false;
    uint64_t atlas = 0;
    bool operator==(const Key&) const = default;
  };
  std::string text_;
  Color color_ = Color::Black();
  FontRef font_;
  float fontSize_ = 24;
  uint64_t version_ = 0;
  mutable Key key_;
  mutable std::vector<UiVertex> quads_;
  mutable uint64_t rebuilds_ = 0;
};

// Components implementing this on a text's object get its glyph quads after every rebuild and
// may change them (a vertical gradient, a wave).
class TextVertexModifier : public Component {
 public:
  virtual void ModifyText(std::span<UiVertex> quads) = 0;
};

}  // namespace engine
