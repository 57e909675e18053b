#include "game/ui/gradient.h"

#include <algorithm>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace {

uint8_t Blend(uint8_t from, uint8_t to, float t) {
  return static_cast<uint8_t>(static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t);
}

}  // namespace

void Gradient::ModifyText(std::span<engine::UiVertex> quads) {
  if (quads.empty() || !IsActiveAndEnabled()) return;
  const bool vertical = GradientType == Type::Vertical;
  if (!vertical && GradientType != Type::Horizontal) return;
  auto along = [vertical](const engine::UiVertex& v) { return vertical ? v.position.y : v.position.x; };
  float smallest = along(quads.front()), largest = smallest;
  for (const engine::UiVertex& v : quads) {
    smallest = std::min(smallest, along(v));
    largest = std::max(largest, along(v));
  }
  const float extent = largest - smallest;
  for (engine::UiVertex& v : quads) {
    // A flat run of glyphs (zero extent) sits wholly at the EndColor edge.
    const float position = extent > 0.0f ? (along(v) - smallest) / extent : 0.0f;
    const float t = engine::Clamp01(position - Offset);
    v.color = {Blend(EndColor.r, StartColor.r, t), Blend(EndColor.g, StartColor.g, t),
               Blend(EndColor.b, StartColor.b, t), Blend(EndColor.a, StartColor.a, t)};
  }
}

void Gradient::Refresh() {
  engine::Text* text = GetObject().GetComponentPtr<engine::Text>();
  if (!text) return;
  // The text lays itself out again only when one of its inputs changes: changing the string
  // away and back marks it without changing what it shows.
  std::string value = text->GetText();
  text->SetText(value + " ");
  text->SetText(std::move(value));
}
