// Gradient: a two-colour blend over a UI text's glyphs, bottom to top or left to right. The
// engine hands it the text's glyph quads after every layout; it recolours their vertices.
// Owns its colours and axis only. The banners change EndColor and call Refresh(): a colour change
// alone does not lay the text out again, so without it the old colours would stay on screen.
// Lifetime: a component on a text's object, next to the Text.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_geometry.h"

class Gradient : public engine::ComponentT<Gradient, engine::TextVertexModifier> {
 public:
  enum class Type : int32_t { Vertical = 0, Horizontal = 1 };

  const char* TypeName() const override { return "Gradient"; }

  // EndColor at the smallest coordinate (bottom or left), StartColor at the largest; the blend
  // factor is shifted down by Offset and clamped. An empty list, or a type other than the two
  // axes, is left as it is.
  void ModifyText(std::span<engine::UiVertex> quads) override;
  // Lays the text on this object out again, so a new colour shows at the next draw.
  void Refresh();

  Type GradientType = Type::Vertical;
  float Offset = 0.0f;
  engine::Color32 StartColor{255, 255, 255, 255};
  engine::Color32 EndColor{0, 0, 0, 255};
};
