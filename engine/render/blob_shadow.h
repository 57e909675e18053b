// BlobShadow: a soft dark disc multiplied onto whatever lies below it — the cheap shadow under
// heroes, trains and menu characters. The disc lies in the object's x-z plane, one unit across
// before the object's scale; `darkness` is the multiplier's depth at the centre (0 = none,
// 1 = black) and `softness` the share of the radius that fades out.
// Owns its two values; lives on its object (the game's ShadowFixed places it 0.1 above ground).
#pragma once

#include <vector>

#include "engine/render/internal/registry.h"
#include "engine/render/renderer.h"

namespace engine {

class BlobShadow : public ComponentT<BlobShadow, Renderer> {
 public:
  const char* TypeName() const override { return "BlobShadow"; }
  float darkness = 0.55f;
  float softness = 0.6f;

  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<BlobShadow*>& Drawable();
  detail::RegistryIndex& RegistrySlot() { return registered_; }

 private:
  detail::RegistryIndex registered_;
};

}  // namespace engine
