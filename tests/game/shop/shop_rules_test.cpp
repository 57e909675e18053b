// The shop's prices, limits and purchases on the game record and the save store: what a purchase
// costs and gives, what it refuses and keeps, that both halves are saved at once, and that a save
// edited out of range loads inside it and still buys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/modules.h"
#include "game/core/save_fixture.h"
#include "game/progression/shop_rules.h"

namespace {

using shop::Purchase;

TEST(UpgradePrice, DoublesFromFiveHundredAndStopsAtTheCap) {
  struct Case {
    int level, price;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {0, 500}, {1, 1000}, {2, 2000}, {3, 4000}, {4, 8000}, {5, 16000}, {6, 32000}, {7, 64000},
      {8, 128000}, {9, 256000}, {10, 256000},
      // Out of range reads as the nearest end.
      {-3, 500}, {99, 256000},
  };
  // clang-format on
  Modules::ResetToDefaults();
  for (const Case& c : cases) EXPECT_EQ(shop::UpgradePrice(c.level), c.price) << "level " << c.level;
  EXPECT_EQ(shop::UpgradePrice(9, 100000), 100000) << "a lower cap";
}

class ShopRules : public SaveStoreTest {
 protected:
  void SetUp() override {
    SaveStoreTest::SetUp();
    Modules::LoadDataSave();
  }
};

TEST_F(ShopRules, AnUpgradeLevelIsPaidOnlyWithTheCoinsAndBelowTheTopLevel) {
  struct Case {
    int level, coins;
    Purchase result;
    int levelAfter, coinsAfter;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {0, 600, Purchase::bought, 1, 100},
      {0, 500, Purchase::bought, 1, 0},             // exactly the price
      {0, 499, Purchase::notEnoughCoins, 0, 499},
      {9, 256000, Purchase::bought, 10, 0},
      {10, 300000, Purchase::maxLevel, 10, 300000},
      {10, 10, Purchase::notEnoughCoins, 10, 10},   // the coins are checked first
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", coins " + std::to_string(c.coins));
    Modules::levelUpgradeMagnet = c.level;
    Modules::totalCoin = c.coins;
    EXPECT_EQ(shop::BuyUpgradeLevel(2, shop::UpgradePrice(c.level)), c.result);
    EXPECT_EQ(Modules::levelUpgradeMagnet, c.levelAfter);
    EXPECT_EQ(Modules::totalCoin, c.coinsAfter);
  }
}

TEST_F(ShopRules, ASingleUseItemStopsAtItsLimitAndKeepsTheCoins) {
  struct Case {
    int code, count;
    Purchase result;
    int countAfter;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {2, 0, Purchase::bought, 1},       {2, 9998, Purchase::bought, 9999}, {2, 9999, Purchase::maxNumber, 9999},
      {4, 9, Purchase::bought, 10},      {4, 10, Purchase::maxNumber, 10},
      {5, 6, Purchase::bought, 7},       {5, 7, Purchase::maxNumber, 7},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.code) + " at " + std::to_string(c.count));
    *shop::ItemCounter(c.code) = c.count;
    Modules::totalCoin = 5000;
    EXPECT_EQ(shop::BuyItem(c.code, 2000), c.result);
    EXPECT_EQ(*shop::ItemCounter(c.code), c.countAfter);
    EXPECT_EQ(Modules::totalCoin, c.result == Purchase::bought ? 3000 : 5000);
  }
  // Too few coins refuses before the limit is looked at, and gives nothing.
  Modules::totalHeadStart = 10;
  Modules::totalCoin = 100;
  EXPECT_EQ(shop::BuyItem(4, 2000), Purchase::notEnoughCoins);
  Modules::totalHeadStart = 2;
  EXPECT_EQ(shop::BuyItem(4, 2000), Purchase::notEnoughCoins);
  EXPECT_EQ(Modules::totalHeadStart, 2);
  EXPECT_EQ(Modules::totalCoin, 100);
  // Coins and keys are not for sale.
  EXPECT_EQ(shop::BuyItem(0, 1), Purchase::unknownItem);
  EXPECT_EQ(shop::BuyItem(1, 1), Purchase::unknownItem);
  EXPECT_EQ(shop::BuyUpgradeLevel(6, 1), Purchase::unknownItem);
}

TEST_F(ShopRules, EveryPurchaseIsSavedAtOnceCoinsAndItemTogether) {
  Modules::totalCoin = 10000;
  ASSERT_EQ(shop::BuyUpgradeLevel(0, 500), Purchase::bought);
  ASSERT_EQ(shop::BuyItem(2, 300), Purchase::bought);
  ASSERT_EQ(shop::BuyItem(5, 3000), Purchase::bought);
  const int skis = Modules::totalSkis;
  EXPECT_EQ(Stored("SaveCoin"), "6200");
  EXPECT_EQ(Stored("SaveLevelRocket"), "1");
  Restart();
  EXPECT_EQ(Modules::totalCoin, 6200);
  EXPECT_EQ(Modules::levelUpgradeRocket, 1);
  EXPECT_EQ(Modules::totalSkis, skis);
  EXPECT_EQ(Modules::totalScoreBooster, 1);
}

TEST_F(ShopRules, ASaveEditedOutOfRangeLoadsInsideItAndStillBuys) {
  struct Case {
    const char* key;
    const char* value;
    int32_t* field;
    int loaded;
  };
  const std::vector<Case> cases = {
      {"SaveLevelMagnet", "99", &Modules::levelUpgradeMagnet, 10},
      {"SaveLevelRocket", "-4", &Modules::levelUpgradeRocket, 0},
      {"SaveCoin", "-500", &Modules::totalCoin, 0},
      {"SaveKey", "-1", &Modules::totalKey, 0},
      {"SaveHeadStart", "50", &Modules::totalHeadStart, 10},
      {"SaveScoreBooster", "-2", &Modules::totalScoreBooster, 0},
      {"SaveSkis", "123456", &Modules::totalSkis, 9999},
  };
  for (const Case& c : cases) Store(c.key, c.value);
  Restart();
  for (const Case& c : cases) EXPECT_EQ(*c.field, c.loaded) << c.key << " saved as " << c.value;
  EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::magnet).y,
            Modules::timeUseMagnet.y + Modules::timeAddPerLevel * static_cast<float>(Modules::maxLevelItem))
      << "a power-up lasts no longer than its top level";

  // Buying still works from there: coins earned, a booster bought, the maxed magnet refused.
  Modules::totalCoin = 4000;
  EXPECT_EQ(shop::BuyItem(5, 3000), Purchase::bought);
  EXPECT_EQ(shop::BuyUpgradeLevel(2, shop::UpgradePrice(Modules::levelUpgradeMagnet)), Purchase::notEnoughCoins);
  Modules::totalCoin = 300000;
  EXPECT_EQ(shop::BuyUpgradeLevel(2, shop::UpgradePrice(Modules::levelUpgradeMagnet)), Purchase::maxLevel);
  Restart();
  EXPECT_EQ(Modules::totalScoreBooster, 1);
  EXPECT_EQ(Modules::totalCoin, 1000);
}

}  // namespace
