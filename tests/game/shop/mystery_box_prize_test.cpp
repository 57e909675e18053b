// The mystery box's prize rules: the odds of each kind over many seeded draws, the table's
// edges, the coin rounding, the amount's range, and the gift — within each counter's limit,
// one box off the count (never below none) and both saved — plus an altered save's negative
// count of boxes.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/core/modules.h"
#include "game/core/save_fixture.h"
#include "game/progression/mystery_box_prize.h"

namespace {

TEST(MysteryBoxOdds, OverAHundredThousandSeededDrawsEachKindKeepsItsShareOfTheTable) {
  constexpr int kDraws = 100000;
  const std::array<double, prize::kKinds> table = {0.40, 0.20, 0.15, 0.15, 0.10};
  for (uint64_t seed : {1u, 77u, 20240517u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine::RandomSeed(seed);
    std::array<int, prize::kKinds> seen{};
    for (int i = 0; i < kDraws; ++i) {
      const int kind = prize::DrawKind();
      ASSERT_GE(kind, 0);
      ASSERT_LT(kind, prize::kKinds);
      ++seen[static_cast<size_t>(kind)];
    }
    for (size_t k = 0; k < table.size(); ++k) {
      const double share = static_cast<double>(seen[k]) / kDraws;
      EXPECT_NEAR(share, table[k], 0.005) << "kind " << k;
      EXPECT_EQ(prize::ChanceOf(static_cast<int>(k)), static_cast<int>(table[k] * 100 + 0.5)) << "kind " << k;
    }
  }
}

TEST(MysteryBoxOdds, EachDrawFallsInTheKindItsRowOfTheTableNames) {
  struct Case {
    int draw, kind;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {0, 0}, {39, 0}, {40, 1}, {59, 1}, {60, 2}, {74, 2}, {75, 3}, {89, 3}, {90, 4}, {99, 4},
      {-5, 0}, {100, 4}, {1000, 4},  // outside the draw: the nearest end
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(prize::KindOfDraw(c.draw), c.kind) << "draw " << c.draw;
}

TEST(MysteryBoxCoins, ComeInHundredsAtLeastOneHalvesToTheEvenHundred) {
  struct Case {
    int drawn, paid;
  };
  const std::vector<Case> cases = {{40, 100},  {0, 100},   {-20, 100},   {100, 100},   {149, 100},   {150, 200},
                                   {250, 200}, {351, 400}, {1250, 1200}, {1350, 1400}, {1449, 1400}, {1500, 1500}};
  for (const Case& c : cases) EXPECT_EQ(prize::CoinPrize(c.drawn), c.paid) << "drawn " << c.drawn;
}

TEST(MysteryBoxAmount, StaysWithinItsRangeAndReachesBothEnds) {
  engine::RandomSeed(5);
  bool low = false, high = false;
  for (int i = 0; i < 2000; ++i) {
    const int amount = prize::DrawAmount({1, 3});
    ASSERT_GE(amount, 1);
    ASSERT_LE(amount, 3);
    low = low || amount == 1;
    high = high || amount == 3;
  }
  EXPECT_TRUE(low);
  EXPECT_TRUE(high);
  EXPECT_EQ(prize::DrawAmount({2, 2}), 2);
}

class MysteryBoxGift : public SaveStoreTest {
 protected:
  void SetUp() override {
    SaveStoreTest::SetUp();
    Modules::LoadDataSave();
  }
};

TEST_F(MysteryBoxGift, FillsTheCounterNoFurtherThanItsLimitAndSavesItWithOneBoxLess) {
  struct Case {
    const char* name;
    int kind;
    int before, amount;
    int after, gained;
    const char* key;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"coins drawn as 1250",            prize::coins,         300,  1250, 1500, 1200, "SaveCoin"},
      {"coins drawn as 40",              prize::coins,         0,    40,   100,  100,  "SaveCoin"},
      {"keys",                           prize::keys,          4,    2,    6,    2,    "SaveKey"},
      {"boards",                         prize::hoverboards,   5,    3,    8,    3,    "SaveSkis"},
      {"boards at the top",              prize::hoverboards,   9998, 3,    9999, 1,    "SaveSkis"},
      {"head starts at 9 with 3",        prize::headStarts,    9,    3,    10,   1,    "SaveHeadStart"},
      {"head starts full",               prize::headStarts,    10,   2,    10,   0,    "SaveHeadStart"},
      {"boosters at 6 with 2",           prize::scoreBoosters, 6,    2,    7,    1,    "SaveScoreBooster"},
      {"boosters below",                 prize::scoreBoosters, 0,    2,    2,    2,    "SaveScoreBooster"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *prize::Counter(c.kind) = c.before;
    Modules::totalMysteryBox = 2;
    EXPECT_EQ(prize::Give(c.kind, c.amount), c.gained);
    EXPECT_EQ(*prize::Counter(c.kind), c.after);
    EXPECT_EQ(Modules::totalMysteryBox, 1);
    EXPECT_EQ(Stored(c.key), std::to_string(c.after));
    EXPECT_EQ(Stored("SaveMysteryBox"), "1");
    Restart();
    EXPECT_EQ(*prize::Counter(c.kind), c.after) << "kept by the next start";
    EXPECT_EQ(Modules::totalMysteryBox, 1);
  }
}

TEST_F(MysteryBoxGift, ABoxCountNeverGoesBelowNoneNorLoadsNegativeFromAnAlteredSave) {
  Modules::totalMysteryBox = 0;
  Modules::totalKey = 1;
  prize::Give(prize::keys, 1);
  EXPECT_EQ(Modules::totalMysteryBox, 0);
  EXPECT_EQ(Modules::totalKey, 2) << "a box bought and opened in one go still pays";
  for (const char* altered : {"-3", "-1", "-2147483648"}) {
    SCOPED_TRACE(altered);
    Store("SaveMysteryBox", altered);
    Restart();
    EXPECT_EQ(Modules::totalMysteryBox, 0);
  }
  Store("SaveMysteryBox", "4");
  Restart();
  EXPECT_EQ(Modules::totalMysteryBox, 4) << "boxes not yet opened are kept";
}

TEST_F(MysteryBoxGift, AnUnknownKindGivesNothingAndKeepsTheBox) {
  Modules::totalMysteryBox = 1;
  EXPECT_EQ(prize::Give(7, 5), 0);
  EXPECT_EQ(prize::Give(-1, 5), 0);
  EXPECT_EQ(Modules::totalMysteryBox, 1);
}

}  // namespace
