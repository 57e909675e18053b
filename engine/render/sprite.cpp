// Sprite creation.
#include "engine/render/sprite.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

SpriteRef Sprite::Create(TextureRef texture, const PixelRect& rect, const Vector2& pivot, float pixelsPerUnit) {
  if (!texture) {
    Log("RENDER", "Sprite::Create: no texture; no sprite", LogLevel::Warn);
    return nullptr;
  }
  const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  PixelRect r;
  r.x = std::clamp(rect.x, 0.0f, w);
  r.y = std::clamp(rect.y, 0.0f, h);
  r.width = std::clamp(rect.x + rect.width, r.x, w) - r.x;
  r.height = std::clamp(rect.y + rect.height, r.y, h) - r.y;
  if (!(r == rect))
    Log("RENDER", "Sprite::Create: the rectangle reaches outside the picture; clipped to it", LogLevel::Warn);
  auto sprite = std::make_shared<Sprite>();
  sprite->texture_ = std::move(texture);
  sprite->rect_ = r;
  sprite->pivot_ = pivot;
  sprite->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return sprite;
}

}  // namespace engine
