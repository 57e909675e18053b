// Text: a UI label's string, colour, font and size. This is the label's data; shaping, the glyph
// atlas and drawing are built on it by the text renderer. Text() is the stored string exactly,
// rich-text tags included.
#pragma once

#include <string>

#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Text : public ComponentT<Text> {
 public:
  const char* TypeName() const override { return "Text"; }
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  const FontRef& GetFont() const { return font_; }
  void SetFont(FontRef font) { font_ = std::move(font); }
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }

 private:
  std::string text_;
  Color color_ = Color::Black();
  FontRef font_;
  float fontSize_ = 24;
};

}  // namespace engine
