// The desktop's ad service: every load succeeds after a second, and a shown ad is the engine's own
// full-screen house ad (house_ad_overlay.h) on unscaled time.
#pragma once

#include <memory>

#include "engine/ads/ad_service.h"

namespace engine {

std::unique_ptr<AdService> MakeDesktopAdService();

// How long the desktop's ads take, in unscaled seconds.
inline constexpr double kDesktopAdLoadSeconds = 1.0;
inline constexpr double kDesktopAdShowSeconds = 5.0;

}  // namespace engine
