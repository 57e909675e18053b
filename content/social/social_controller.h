// The social-network controller's object, kept for the whole game: made with the loading scene so
// the profile is known by the first menu. It also names the character the share unlocks.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace content {

// "Stella", the character the share of the store link unlocks.
inline constexpr const char* kShareRewardHero = "002";

engine::Handle<engine::Object> BuildFacebookController();

}  // namespace content
