// The shop's prices, counters, limits and purchases (see shop_rules.h).
#include "game/progression/shop_rules.h"

#include <algorithm>
#include <cmath>

#include "game/core/modules.h"
#include "game/core/save_load_data.h"

namespace shop {

int UpgradePrice(int level, int maxCost) {
  const int l = std::clamp(level, 0, std::max(0, Modules::maxLevelItem));
  const float price = 250.0f * std::pow(2.0f, static_cast<float>(l + 1));
  return static_cast<int>(std::min(price, static_cast<float>(maxCost)));
}

int32_t* UpgradeLevel(int codeItem) {
  switch (codeItem) {
    case 0: return &Modules::levelUpgradeRocket;
    case 1: return &Modules::levelUpgradePower;
    case 2: return &Modules::levelUpgradeMagnet;
    case 3: return &Modules::levelUpgradeXPoint;
    case 4: return &Modules::levelUpgradeCable;
    case 5: return &Modules::levelUpgradeSkis;
    default: return nullptr;
  }
}

void SaveUpgradeLevel(int codeItem) {
  switch (codeItem) {
    case 0: Modules::SaveLevelRocket(); break;
    case 1: Modules::SaveLevelPower(); break;
    case 2: Modules::SaveLevelMagnet(); break;
    case 3: Modules::SaveLevelXPoint(); break;
    case 4: Modules::SaveLevelCable(); break;
    case 5: Modules::SaveLevelSkis(); break;
    default: break;
  }
}

int32_t* ItemCounter(int codeItem) {
  switch (codeItem) {
    case 0: return &Modules::totalCoin;
    case 1: return &Modules::totalKey;
    case 2: return &Modules::totalSkis;
    case 3: return &Modules::totalMysteryBox;
    case 4: return &Modules::totalHeadStart;
    case 5: return &Modules::totalScoreBooster;
    default: return nullptr;
  }
}

int ItemLimit(int codeItem) {
  switch (codeItem) {
    case 2: return Modules::maxHoverboard;
    case 4: return Modules::maxHeadstart;
    case 5: return Modules::maxScorebooster;
    default: return 0;
  }
}

void SaveItemCounter(int codeItem) {
  switch (codeItem) {
    case 0: Modules::SaveCoin(); break;
    case 1: Modules::SaveKey(); break;
    case 2: Modules::SaveSkis(); break;
    case 4: Modules::SaveHeadStart(); break;
    case 5: Modules::SaveScoreBooster(); break;
    case 3: Modules::SaveMysteryBox(); break;
    default: break;
  }
}

Purchase BuyUpgradeLevel(int codeItem, int price) {
  int32_t* level = UpgradeLevel(codeItem);
  if (!level) return Purchase::unknownItem;
  if (Modules::totalCoin < price) return Purchase::notEnoughCoins;
  if (*level >= Modules::maxLevelItem) return Purchase::maxLevel;
  SaveLoadData::Batch purchase;
  *level += 1;
  Modules::totalCoin -= price;
  Modules::SaveCoin();
  SaveUpgradeLevel(codeItem);
  return Purchase::bought;
}

Purchase BuyItem(int codeItem, int price) {
  int32_t* counter = ItemCounter(codeItem);
  if (!counter || codeItem < 2) return Purchase::unknownItem;
  if (Modules::totalCoin < price) return Purchase::notEnoughCoins;
  const int limit = ItemLimit(codeItem);
  if (limit > 0 && *counter >= limit) return Purchase::maxNumber;
  SaveLoadData::Batch purchase;
  *counter += 1;
  Modules::totalCoin -= price;
  Modules::SaveCoin();
  SaveItemCounter(codeItem);
  return Purchase::bought;
}

void ClampLoadedTotals() {
  Modules::totalCoin = std::max(0, Modules::totalCoin);
  Modules::totalKey = std::max(0, Modules::totalKey);
  Modules::totalMysteryBox = std::max(0, Modules::totalMysteryBox);
  for (int code = 0; code < kUpgradeKinds; ++code) {
    int32_t* level = UpgradeLevel(code);
    *level = std::clamp(*level, 0, Modules::maxLevelItem);
  }
  for (int code : {2, 4, 5}) {
    int32_t* counter = ItemCounter(code);
    *counter = std::clamp(*counter, 0, ItemLimit(code));
  }
}

}  // namespace shop
