// An upgrade row's price and progress.
#include "game/progression/upgrades_controller.h"

#include <algorithm>
#include <string>

#include "engine/core/object.h"
#include "game/core/modules.h"
#include "game/progression/shop_rules.h"

void UpgradesController::RegisterMethods(engine::MethodTable<UpgradesController>& t) {
  t.Add("LoadDataNow", &UpgradesController::LoadDataNow);
}

void UpgradesController::Start() {
  LoadDataNow();
  if (engine::Text* note = textNote.Get()) note->GetObject().SetActive(false);
}

void UpgradesController::LoadDataNow() {
  const int32_t* level = shop::UpgradeLevel(codeItem);
  const int l = level ? *level : 0;
  if (engine::Text* cost = textCost.Get()) cost->SetText(std::to_string(shop::UpgradePrice(l, maxCost)));
  if (engine::Image* fill = progressBox.Get()) {
    const float top = static_cast<float>(std::max(1, Modules::maxLevelItem));
    fill->SetFillAmount(static_cast<float>(l) / top);
  }
}
