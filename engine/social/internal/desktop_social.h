// The desktop's social service: the local profile (SocialService::LocalAnswer), every call
// answered half a second later on unscaled time.
#pragma once

#include <memory>

#include "engine/social/social_service.h"

namespace engine {

std::unique_ptr<SocialService> MakeDesktopSocialService();

// How long every desktop call takes, in unscaled seconds.
inline constexpr double kDesktopSocialSeconds = 0.5;

}  // namespace engine
