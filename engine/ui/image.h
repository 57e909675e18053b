// Image: a UI picture's sprite, colour and fill. Drawing is built on this data by the UI
// renderer. The fill amount is clamped to [0, 1].
#pragma once

#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Image : public ComponentT<Image> {
 public:
  enum class FillMethod { Horizontal, Vertical, Radial };
  const char* TypeName() const override { return "Image"; }
  const SpriteRef& GetSprite() const { return sprite_; }
  void SetSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  float FillAmount() const { return fill_; }
  void SetFillAmount(float amount) { fill_ = Clamp01(amount); }
  bool filled = false;
  FillMethod fillMethod = FillMethod::Horizontal;

 private:
  SpriteRef sprite_;
  Color color_ = Color::White();
  float fill_ = 1;
};

}  // namespace engine
