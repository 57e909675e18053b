// Modules' social-network functions: the share of the store link and its one reward.
#include <charconv>
#include <string>

#include "engine/core/log.h"
#include "engine/social/social_service.h"
#include "game/core/modules.h"
#include "game/progression/hero_ownership.h"
#include "game/runner/hero_controller.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

namespace {

// The best score as a plain decimal ("1234", "1234.5"), never in exponent form.
std::string ScoreText(float score) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, score, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Whether some character template carries `code` (none registered: any code but "Null" does).
bool IsCharacterCode(const std::string& code) {
  if (code.empty() || code == "Null") return false;
  bool any = false;
  for (const Modules::ObjectRef& t : Modules::listHeroUse) {
    const engine::Object* o = t.Get();
    const HeroController* hero = o ? o->GetComponentPtr<HeroController>() : nullptr;
    if (!hero) continue;
    if (hero->idHero == code) return true;
    any = true;
  }
  return !any;
}

}  // namespace

void Modules::ClickShareFB() {
  const std::string description = lang::Entry(AllLanguages::menuInforStart) + " " + ScoreText(totalScore) + " " +
                                  lang::Entry(AllLanguages::menuInforEnd);
  const std::string full = lang::Entry(AllLanguages::menuInforDetail) + ". " + description;
  engine::SocialService::Get().ShareLink(linkServerHost + linkChange + linkStoreGame, "Zindralo", full,
                                         linkServerHost + linkIconGame,
                                         [](const engine::SocialResult&) { Modules::RewardShareFB(); });
}

void Modules::RewardShareFB() {
  if (CheckReceivedFB()) return;
  if (!IsCharacterCode(codeHeroReward)) {
    engine::Log("SOCIAL", "share reward: no character \"" + codeHeroReward + "\"", engine::LogLevel::Debug);
    return;
  }
  listHeroUnlock.push_back(codeHeroReward);
  SaveListHeroUnlock();
}

bool Modules::CheckReceivedFB() { return hero_ownership::Owns(listHeroUnlock, codeHeroReward); }
