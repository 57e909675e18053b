// The rewards of sharing and inviting. A share of the store link unlocks the share reward's
// character once, whatever the share's outcome; an invitation pays coinBonusInvite coins per
// distinct invited friend, never more than the day's remaining budget (coinMaxInvite, restored
// by the new-day step of the load) and never less than nothing. Each payment is one commit.
// Modules' side (ClickShareFB, RewardShareFB, CheckReceivedFB) is in game/core/modules_social.cpp.
#pragma once

#include "engine/social/social_service.h"

namespace social_rewards {

// The invitation request of the current language (menuMessageInvite, at most 100 recipients,
// title menuTitleInvite); `pay`: its completion pays through PayInvitation.
void SendInvitation(bool pay);
// Pays the friends the reply invited; the coins paid.
int PayInvitation(const engine::SocialResult& result);

}  // namespace social_rewards
