// A returning player's whole way through the menu, played through the real binary: SHOP, a
// magnet level and a hoverboard, back, HERO, the second character bought and chosen, PLAY. The
// run is the new character's, the dump shows what was bought and paid, and a restart keeps it.
#include <gtest/gtest.h>

#include <string>

#include "content/ui/shop_view.h"
#include "support/scenario_run.h"

namespace {

using vxtest::At;

class MenuJourney : public vxtest::ScenarioRun {};

TEST_F(MenuJourney, ShopThenCharactersThenARunAndARestartKeepsEverything) {
  constexpr int kCoins = 100000;
  ReturningPlayer({{"SaveCoin", std::to_string(kCoins)}, {"SaveSkis", "5"}});
  // Reference pixels of the 480 × 800 canvas, top left origin, for what has no name of its own.
  const std::string script = At(5, "press ButtonShop") + At(6, "tap 350 118") +  // the upgrades tab
                             At(7, "tap 385 430") +                              // the magnet's level
                             At(8, "tap 130 118") +                              // the items tab
                             At(9, "tap 385 252") +                              // a hoverboard
                             At(10, "key back") + At(11, "press ButtonHero") +
                             At(12.5, "tap 184 562") +  // the second character's tile
                             At(13.5, "tap 240 474") +  // buy it
                             At(14.5, "tap 240 474") +  // and choose it
                             At(15.5, "tap 240 756");   // the page's PLAY
  json dump = Play(script, 18);
  const int paid = 500 + content::kShopItemPrices[0] + 8000;
  EXPECT_EQ(dump["modules"]["levelUpgradeMagnet"], 1) << last_.output;
  EXPECT_EQ(dump["modules"]["totalSkis"], 6);
  EXPECT_EQ(dump["modules"]["codeHeroUse"], "002");
  EXPECT_EQ(dump["modules"]["statusGame"], "play");
  ASSERT_TRUE(dump["hero"].is_object());
  EXPECT_EQ(dump["hero"]["idHero"], "002");
  const int coinsAfter = dump["modules"]["totalCoin"].get<int>();
  EXPECT_GE(coinsAfter, kCoins - paid) << "paid once for each, and the run may have added coins";
  EXPECT_LT(coinsAfter, kCoins - paid + 500);

  json again = Play("", 8);
  EXPECT_EQ(again["modules"]["levelUpgradeMagnet"], 1);
  EXPECT_EQ(again["modules"]["codeHeroUse"], "002");
  EXPECT_EQ(again["modules"]["listHeroUnlock"], json::array({"001", "002"}));
  EXPECT_GE(again["modules"]["totalSkis"].get<int>(), 5) << "the run may have used the board it bought";
  EXPECT_GE(again["modules"]["totalCoin"].get<int>(), kCoins - paid);
  EXPECT_EQ(again["hero"]["idHero"], "002");
}

}  // namespace
