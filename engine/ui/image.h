// Image: a UI picture's sprite, colour and fill. The UI draws it (ui.h) into its canvas's batch;
// without a sprite it is a plain colour. The fill amount is clamped to [0, 1].
// Owns these values and shares the sprite. Lifetime: a plain component on its object.
#pragma once

#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Image : public ComponentT<Image> {
 public:
  // Horizontal fills from the left, vertical from the bottom, radial from the top, clockwise.
  enum class FillMethod { Horizontal, Vertical, Radial };
  enum class Type { Simple, Filled };
  const char* TypeName() const override { return "Image"; }
  const SpriteRef& GetSprite() const { return sprite_; }
  void SetSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  float FillAmount() const { return fill_; }
  void SetFillAmount(float amount) { fill_ = Clamp01(amount); }
  // `filled` true is Type::Filled; kept as a flag because game code sets it directly.
  bool filled = false;
  Type GetType() const { return filled ? Type::Filled : Type::Simple; }
  void SetType(Type t) { filled = t == Type::Filled; }
  FillMethod fillMethod = FillMethod::Horizontal;
  // Fits the sprite inside the rectangle with its own aspect ratio, centred.
  bool keepRatio = false;
  bool raycastTarget = true;

 private:
  SpriteRef sprite_;
  Color color_ = Color::White();
  float fill_ = 1;
};

}  // namespace engine
