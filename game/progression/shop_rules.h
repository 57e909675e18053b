// The shop's rules on the game record: upgrade prices, which counter and which saved key each
// item code means, the limits of the counters, and the two purchases. A purchase changes the
// coins and what it bought together and commits both in one SaveLoadData::Batch, so a killed
// game has either paid and received or done neither.
// Owns nothing; the counters are Modules' fields.
#pragma once

#include <cstdint>

namespace shop {

// Upgrade codes: 0 jetpack, 1 super sneakers, 2 coin magnet, 3 score multiplier, 4 hoverbike,
// 5 hoverboard. Item codes: 0 coins, 1 keys, 2 hoverboards, 3 mystery boxes, 4 head starts,
// 5 score boosters.
inline constexpr int kUpgradeKinds = 6;
inline constexpr int kDefaultMaxCost = 256000;

// 250 × 2^(level + 1), worked out in floating point as the scene's labels always were, capped at
// maxCost. Levels outside 0..maxLevelItem are read as the nearest end.
int UpgradePrice(int level, int maxCost = kDefaultMaxCost);

// The level field of an upgrade code, or null for an unknown code.
int32_t* UpgradeLevel(int codeItem);
void SaveUpgradeLevel(int codeItem);

// The counter of an item code, or null for an unknown code.
int32_t* ItemCounter(int codeItem);
// The most a counter may hold; 0 when it has no limit.
int ItemLimit(int codeItem);
void SaveItemCounter(int codeItem);

enum class Purchase {
  bought,
  notEnoughCoins,  // the coin check comes first, also at the top level or a full counter
  maxLevel,
  maxNumber,
  unknownItem,
};

// One upgrade level for `price` coins (the price shown on the row).
Purchase BuyUpgradeLevel(int codeItem, int price);
// One hoverboard, head start, score booster or mystery box for `price` coins. The box joins the
// count of boxes still to open, saved with the coins, and the shop then opens it.
Purchase BuyItem(int codeItem, int price);

// Saved values edited out of range are brought back into it after loading: a negative total
// (boxes to open included) to 0, a level to 0..maxLevelItem, a counter to 0..its limit. The store is left as it is until
// the next change saves the value.
void ClampLoadedTotals();

}  // namespace shop
