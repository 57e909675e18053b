// What the engine's own full-screen overlays share (the house ad, the clip's share dialog): the
// sort order that puts their canvas above any a game would use, and the component that takes
// the back key while one shows. The key always stops here; `onBack` (closing, usually) may
// destroy the overlay, component included, so it is run from a copy.
// Lifetime: a component on an overlay's root, gone with the overlay.
#pragma once

#include <functional>
#include <limits>

#include "engine/core/component.h"

namespace engine {

inline constexpr int kOverlaySortOrder = std::numeric_limits<int>::max() / 2;

class OverlayBackKey : public ComponentT<OverlayBackKey> {
 public:
  const char* TypeName() const override { return "OverlayBackKey"; }
  bool OnBackKey() override {
    if (onBack) {
      auto run = onBack;
      run();
    }
    return true;
  }
  std::function<void()> onBack;
};

}  // namespace engine
