// CurvedWorld: the bend of the drawn world. In view space, with d = max(0, view depth):
//   x += 0.001 * (bendX * d^2 + biasX * d),  y += 0.001 * (bendY * d^2 + biasY * d)
// applied to world geometry, particles and shadows (not the sky or UI). The renderer uses the
// first active, enabled CurvedWorld in creation order; none gives a flat world. Physics, rays
// and triggers stay flat. The game's CurvedController writes the four fields every step.
// Owns the four values; lives on its object.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/internal/registry.h"

namespace engine {

class CurvedWorld : public ComponentT<CurvedWorld> {
 public:
  const char* TypeName() const override { return "CurvedWorld"; }
  float bendX = 0, bendY = 0, biasX = 0, biasY = 0;

  void OnEnable() override;
  void OnDisable() override;
  // The one the renderer uses, or null (flat).
  static const CurvedWorld* Current();
  detail::RegistryIndex& RegistrySlot() { return registered_; }

 private:
  detail::RegistryIndex registered_;
};

}  // namespace engine
