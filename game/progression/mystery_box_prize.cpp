// The mystery box's odds, amounts, limits and the gift (see mystery_box_prize.h).
#include "game/progression/mystery_box_prize.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/core/random.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"

namespace prize {
namespace {

// The first draw of each kind; the last kind runs to 99.
constexpr std::array<int, kKinds + 1> kFirstDraw = {0, 40, 60, 75, 90, 100};

void SaveCounter(int kind) {
  switch (kind) {
    case coins: Modules::SaveCoin(); break;
    case keys: Modules::SaveKey(); break;
    case hoverboards: Modules::SaveSkis(); break;
    case headStarts: Modules::SaveHeadStart(); break;
    case scoreBoosters: Modules::SaveScoreBooster(); break;
    default: break;
  }
}

}  // namespace

int KindOfDraw(int draw) {
  const int r = std::clamp(draw, 0, 99);
  int kind = 0;
  while (kind + 1 < kKinds && r >= kFirstDraw[static_cast<size_t>(kind + 1)]) ++kind;
  return kind;
}

int DrawKind() { return KindOfDraw(engine::RandomRange(0, 100)); }

int ChanceOf(int kind) {
  if (kind < 0 || kind >= kKinds) return 0;
  return kFirstDraw[static_cast<size_t>(kind + 1)] - kFirstDraw[static_cast<size_t>(kind)];
}

int DrawAmount(engine::Vector2 range) { return engine::RoundToInt(engine::RandomRange(range.x, range.y)); }

int CoinPrize(int amount) {
  const int atLeast = std::max(amount, 100);
  return engine::RoundToInt(static_cast<double>(atLeast) / 100.0) * 100;
}

int32_t* Counter(int kind) {
  switch (kind) {
    case coins: return &Modules::totalCoin;
    case keys: return &Modules::totalKey;
    case hoverboards: return &Modules::totalSkis;
    case headStarts: return &Modules::totalHeadStart;
    case scoreBoosters: return &Modules::totalScoreBooster;
    default: return nullptr;
  }
}

int Limit(int kind) {
  switch (kind) {
    case hoverboards: return Modules::maxHoverboard;
    case headStarts: return Modules::maxHeadstart;
    case scoreBoosters: return Modules::maxScorebooster;
    default: return 0;
  }
}

int Add(int kind, int amount) {
  int32_t* counter = Counter(kind);
  if (!counter) return 0;
  const int64_t wanted = kind == coins ? CoinPrize(amount) : std::max(amount, 0);
  // A counter already past its limit (an old save) keeps what it has; coins and keys only stop
  // short of overflowing.
  const int limit = Limit(kind);
  const int64_t ceiling = limit > 0 ? std::max<int64_t>(limit, *counter) : std::numeric_limits<int32_t>::max();
  const int64_t after = std::min<int64_t>(static_cast<int64_t>(*counter) + wanted, ceiling);
  const int gained = static_cast<int>(after - *counter);
  *counter = static_cast<int32_t>(after);
  SaveCounter(kind);
  return gained;
}

int Give(int kind, int amount) {
  if (!Counter(kind)) return 0;
  SaveLoadData::Batch gift;
  const int gained = Add(kind, amount);
  Modules::totalMysteryBox = std::max(0, Modules::totalMysteryBox - 1);
  Modules::SaveMysteryBox();
  return gained;
}

}  // namespace prize
