// The mystery box's prize rules on the game record: the odds table (one draw of 0..99 picks the
// kind), the amount drawn from a template's range, the coin rounding, the limits, and the gift
// itself, which fills the counter and takes the box off the count in one commit, so a killed
// game has either given the prize and used the box or done neither.
// Owns nothing; the counters are Modules' fields.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace prize {

enum Kind : int { coins = 0, keys = 1, hoverboards = 2, headStarts = 3, scoreBoosters = 4 };
inline constexpr int kKinds = 5;

// The kind a draw of 0..99 gives: 0-39 coins, 40-59 keys, 60-74 hoverboards, 75-89 head starts,
// 90-99 score boosters. A draw outside 0..99 reads as the nearest end.
int KindOfDraw(int draw);
// One draw from the game's generator.
int DrawKind();
// The chance of a kind, in hundredths.
int ChanceOf(int kind);

// A whole amount between the range's ends, both included, rounded half to even.
int DrawAmount(engine::Vector2 range);
// Coins come in hundreds: at least 100, rounded to the nearest hundred (halves to the even one).
int CoinPrize(int amount);

// The counter of a kind, and the most it may hold (0: no limit).
int32_t* Counter(int kind);
int Limit(int kind);

// Adds `amount` (coins rounded as above) to the kind's counter, no further than its limit (coins
// and keys: short of overflowing), and saves it. Returns what the counter actually gained.
// Missions, challenges and the bonus road's reward box pay through it too.
int Add(int kind, int amount);
// Add, and takes one box off Modules::totalMysteryBox (never below 0) and commits both. Returns what
// the counter actually gained.
int Give(int kind, int amount);

}  // namespace prize
