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

void CleanOwned(std::vector<std::string>& owned, const std::vector<std::string>& known) {
  std::vector<std::string> kept;
  kept.reserve(owned.size() + 1);
  for (const std::string& code : owned) {
    if (!known.empty() && !Owns(known, code)) continue;
    if (Owns(kept, code)) continue;
    kept.push_back(code);
  }
  if (!Owns(kept, kStarterCode)) kept.insert(kept.begin(), kStarterCode);
  owned = std::move(kept);
}

void CleanChoice(std::string& chosen, const std::vector<std::string>& owned) {
  if (!Owns(owned, chosen)) chosen = kStarterCode;
}

std::vector<std::string> KnownHeroCodes() {
  std::vector<std::string> codes;
  for (const auto& t : Modules::listHeroUse) {
    if (const auto* hero = t ? t->GetComponentPtr<HeroController>() : nullptr) codes.push_back(hero->idHero);
  }
  return codes;
}

std::vector<std::string> KnownSkisCodes() {
  std::vector<std::string> codes;
  for (const auto& t : Modules::listSkisUse) {
    if (const auto* skis = t ? t->GetComponentPtr<SkisController>() : nullptr) codes.push_back(skis->idSkis);
  }
  return codes;
}

namespace {

// Whether CleanOwned would leave `owned` as it is, read straight off the templates so the menu's
// every return (which repairs before it makes its hero) allocates nothing for a sound save.
template <class Component, class Id>
bool IsClean(const std::vector<std::string>& owned, const std::vector<Modules::ObjectRef>& templates, Id id) {
  bool anyKnown = false;
  for (const auto& t : templates) anyKnown = anyKnown || (t && t->GetComponentPtr<Component>());
  bool starter = false;
  for (size_t i = 0; i < owned.size(); ++i) {
    const std::string& code = owned[i];
    if (std::find(owned.begin(), owned.begin() + static_cast<std::ptrdiff_t>(i), code) !=
        owned.begin() + static_cast<std::ptrdiff_t>(i)) {
      return false;  // a repeat
    }
    bool known = !anyKnown;
    for (const auto& t : templates) {
      const Component* c = t ? t->GetComponentPtr<Component>() : nullptr;
      known = known || (c && id(*c) == code);
    }
    if (!known) return false;
    starter = starter || code == kStarterCode;
  }
  return starter;
}

}  // namespace

void Repair() {
  if (!IsClean<HeroController>(Modules::listHeroUnlock, Modules::listHeroUse,
                               [](const HeroController& h) -> const std::string& { return h.idHero; })) {
    CleanOwned(Modules::listHeroUnlock, KnownHeroCodes());
  }
  if (!IsClean<SkisController>(Modules::listSkisUnlock, Modules::listSkisUse,
                               [](const SkisController& k) -> const std::string& { return k.idSkis; })) {
    CleanOwned(Modules::listSkisUnlock, KnownSkisCodes());
  }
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
