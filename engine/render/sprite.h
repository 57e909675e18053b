// Sprites: a rectangle of a texture with a pivot, as the UI and world quads show them.
// Owns the rectangle and pivot; shares the texture. A shared asset held by SpriteRef
// (engine/core/asset_refs.h), alive while a reference holds it; it never changes after Create.
#pragma once

#include <memory>

#include "engine/core/asset_refs.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

class Sprite {
 public:
  // rect in pixels from the texture's lower left, clipped to it (one RENDER: line when it had
  // to be); pivot normalised, (0, 0) = lower left. Null texture: null.
  static SpriteRef Create(TextureRef texture, const PixelRect& rect, const Vector2& pivot, float pixelsPerUnit = 100);

  const TextureRef& GetTexture() const { return texture_; }
  const PixelRect& Rect() const { return rect_; }
  const Vector2& Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }

 private:
  TextureRef texture_;
  PixelRect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100;
};

}  // namespace engine
