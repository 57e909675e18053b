#include "game/progression/hero_ownership.h"

#include <algorithm>

#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/progression/skis_controller.h"
#include "game/runner/hero_controller.h"

namespace hero_ownership {

bool Owns(const std::vector<std::string>& owned, const std::string& code) {
  return std::find(owned.begin(), owned.end(), code) != owned.end();
}

namespace {

// Drops, in place, what `isKnown` refuses and every repeat, and puts the starter first when it is
// missing: a sound list is left as it is and nothing is allocated for it, so the repair the menu
// runs on every return costs nothing.
template <class IsKnown>
void CleanOwnedIf(std::vector<std::string>& owned, IsKnown isKnown) {
  size_t kept = 0;
  for (size_t i = 0; i < owned.size(); ++i) {
    const auto end = owned.begin() + static_cast<std::ptrdiff_t>(kept);
    if (!isKnown(owned[i]) || std::find(owned.begin(), end, owned[i]) != end) continue;
    if (kept != i) owned[kept] = std::move(owned[i]);
    ++kept;
  }
  owned.resize(kept);
  if (!Owns(owned, kStarterCode)) owned.insert(owned.begin(), kStarterCode);
}

// Whether a code is some template's; every code counts while no template carries the component.
template <class Component, class Id>
bool IsTemplateCode(const std::vector<Modules::ObjectRef>& templates, const std::string& code, Id id) {
  bool any = false;
  for (const auto& t : templates) {
    const Component* c = t ? t->GetComponentPtr<Component>() : nullptr;
    if (!c) continue;
    if (id(*c) == code) return true;
    any = true;
  }
  return !any;
}

}  // namespace

void CleanOwned(std::vector<std::string>& owned, const std::vector<std::string>& known) {
  CleanOwnedIf(owned, [&known](const std::string& code) { return known.empty() || Owns(known, code); });
}

void CleanChoice(std::string& chosen, const std::vector<std::string>& owned) {
  if (!Owns(owned, chosen)) chosen = kStarterCode;
}

void Repair() {
  CleanOwnedIf(Modules::listHeroUnlock, [](const std::string& code) {
    return IsTemplateCode<HeroController>(Modules::listHeroUse, code,
                                          [](const HeroController& h) -> const std::string& { return h.idHero; });
  });
  CleanOwnedIf(Modules::listSkisUnlock, [](const std::string& code) {
    return IsTemplateCode<SkisController>(Modules::listSkisUse, code,
                                          [](const SkisController& k) -> const std::string& { return k.idSkis; });
  });
  CleanChoice(Modules::codeHeroUse, Modules::listHeroUnlock);
  CleanChoice(Modules::codeSkisUse, Modules::listSkisUnlock);
}

namespace {

BuyResult Buy(const std::string& code, int price, std::vector<std::string>& owned, std::string& chosen,
              void (*saveList)(), void (*saveChoice)()) {
  if (Owns(owned, code)) return BuyResult::alreadyOwned;
  if (price < 0 || Modules::totalCoin < price) return BuyResult::notEnough;
  SaveLoadData::Batch batch;
  Modules::totalCoin -= price;
  Modules::SaveCoin();
  owned.push_back(code);
  saveList();
  chosen = code;
  saveChoice();
  return BuyResult::bought;
}

}  // namespace

BuyResult BuyHero(const std::string& code, int price) {
  return Buy(code, price, Modules::listHeroUnlock, Modules::codeHeroUse, &Modules::SaveListHeroUnlock,
             &Modules::SaveBodyHero);
}

BuyResult BuySkis(const std::string& code, int price) {
  return Buy(code, price, Modules::listSkisUnlock, Modules::codeSkisUse, &Modules::SaveListSkisUnlock,
             &Modules::SaveSkisHero);
}

}  // namespace hero_ownership
