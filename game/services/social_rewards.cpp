// The share and invitation rewards (social_rewards.h).
#include "game/services/social_rewards.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/log.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/services/social_replies.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

namespace social_rewards {

void SendInvitation(bool pay) {
  engine::SocialDone done;
  if (pay) done = [](const engine::SocialResult& r) { PayInvitation(r); };
  engine::SocialService::Get().AppRequest(lang::Entry(AllLanguages::menuMessageInvite), 100, "",
                                          lang::Entry(AllLanguages::menuTitleInvite), std::move(done));
}

int PayInvitation(const engine::SocialResult& result) {
  if (!result.error.empty()) {
    engine::Log("SOCIAL", "invitation failed: " + result.error);
    return 0;
  }
  const int invited = social_replies::InvitedCount(result.json);
  if (invited == 0) return 0;
  const int64_t earned = static_cast<int64_t>(invited) * std::max(0, Modules::coinBonusInvite);
  const int reward = static_cast<int>(std::clamp<int64_t>(earned, 0, std::max(0, Modules::coinMaxInvite)));
  if (reward == 0) return 0;
  SaveLoadData::Batch batch;
  Modules::totalCoin += reward;
  Modules::SaveCoin();
  Modules::coinMaxInvite -= reward;
  Modules::SaveCheckInviteFB();
  return reward;
}

}  // namespace social_rewards
