// A returning player with saved coins opens the characters page from the menu, buys and chooses
// the second character, plays: the run is the new character's, the coins are paid once, and a
// restart keeps the choice. A hand-edited save with codes no template has plays as the starter.
#include <gtest/gtest.h>

#include <string>

#include "support/scenario_run.h"

namespace {

using vxtest::At;

// Reference pixels of the 480 × 800 canvas, top left origin: the menu's HERO button, the second
// tile of the characters' grid, the price button and the page's PLAY.
const std::string kHeroButton = "press ButtonHero";
const std::string kSecondTile = "tap 184 562";
const std::string kPriceButton = "tap 240 474";
const std::string kPlay = "tap 240 756";

class HeroPurchase : public vxtest::ScenarioRun {};

TEST_F(HeroPurchase, BuyingTheSecondCharacterPaysOnceAndTheNextRunsUseIt) {
  ReturningPlayer({{"SaveCoin", "25000"}});
  const std::string script =
      At(7, kHeroButton) + At(8.5, kSecondTile) + At(9.5, kPriceButton) + At(10.5, kPriceButton) + At(11.5, kPlay);
  json dump = Play(script, 14, 1);
  ASSERT_FALSE(periodic_.empty());
  // Just after the purchase, before the run: Stella's 8000 paid once, the second click only chose.
  const json& bought = periodic_.upper_bound(11.0)->second;
  EXPECT_EQ(bought["modules"]["totalCoin"], 17000) << last_.output;
  EXPECT_EQ(bought["modules"]["codeHeroUse"], "002");
  EXPECT_EQ(bought["modules"]["listHeroUnlock"], json::array({"001", "002"}));
  // PLAY went straight into a run with the new character on its own board.
  EXPECT_EQ(dump["modules"]["statusGame"], "play") << last_.output;
  ASSERT_TRUE(dump["hero"].is_object());
  EXPECT_EQ(dump["hero"]["idHero"], "002");
  EXPECT_EQ(dump["hero"]["mySkis"], "001");

  // A restart: the menu's hero is the one bought, nothing paid again.
  json again = Play("", 8);
  EXPECT_EQ(again["modules"]["codeHeroUse"], "002");
  EXPECT_EQ(again["modules"]["listHeroUnlock"], json::array({"001", "002"}));
  EXPECT_GE(again["modules"]["totalCoin"].get<int>(), 17000);
  EXPECT_EQ(again["hero"]["idHero"], "002");
}

TEST_F(HeroPurchase, TooFewCoinsBuyNothing) {
  ReturningPlayer({{"SaveCoin", "7999"}});
  json dump = Play(At(7, kHeroButton) + At(8.5, kSecondTile) + At(9.5, kPriceButton), 11);
  EXPECT_EQ(dump["modules"]["totalCoin"], 7999);
  EXPECT_EQ(dump["modules"]["codeHeroUse"], "001");
  EXPECT_EQ(dump["modules"]["listHeroUnlock"], json::array({"001"}));
}

TEST_F(HeroPurchase, AnEditedSaveWithUnknownCodesPlaysAsTheStarterAndBuyingStillWorks) {
  // Unknown choices, an unlock list with unknown and repeated codes.
  ReturningPlayer({{"SaveCoin", "8000"},
                   {"SaveBodyHero", "999"},
                   {"SaveSkisHero", "0a0"},
                   {"SaveHeroUnlock", "001;999;;001;xyz"},
                   {"SaveSkisUnlock", "777;777"}});
  json dump = Play(At(7, kHeroButton) + At(8.5, kSecondTile) + At(9.5, kPriceButton) + At(10.5, kPlay), 13);
  EXPECT_EQ(dump["modules"]["listHeroUnlock"], json::array({"001", "002"})) << last_.output;
  EXPECT_EQ(dump["modules"]["listSkisUnlock"], json::array({"001"}));
  EXPECT_EQ(dump["modules"]["codeHeroUse"], "002");
  EXPECT_EQ(dump["modules"]["codeSkisUse"], "001");
  // Exactly the price: nothing left (a run's coins are added only when it ends).
  EXPECT_EQ(dump["modules"]["totalCoin"], 0);
  EXPECT_EQ(dump["hero"]["idHero"], "002");
  EXPECT_EQ(dump["hero"]["mySkis"], "001");
}

}  // namespace
