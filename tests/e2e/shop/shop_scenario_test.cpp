// A returning player with saved coins, played through the real binary with scripted taps: the
// menu's shop button, the upgrades tab, the magnet's upgrade, the items tab, a hoverboard, and the
// back key to the menu, where a tap starts a run. The dump shows what was bought and paid, and a restart on the same data
// folder keeps it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "content/ui/shop_view.h"
#include "support/run_game.h"
#include "support/saved_progress.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

constexpr int kCoins = 100000;
constexpr int kSkis = 5;

// Reference pixels of the 480 × 800 canvas (headless), origin top left.
constexpr const char* kScript =
    "5.0 press ButtonShop\n"  // the menu's SHOP
    "6.0 tap 350 118\n"       // the upgrades tab
    "7.0 tap 385 430\n"       // the coin magnet's buy button
    "8.0 tap 130 118\n"       // the items tab
    "9.0 tap 385 252\n"       // the hoverboard's buy button
    "10.0 key back\n"         // back to the menu
    "11.0 tap 240 400\n";     // tap to play: it reaches the menu only once the shop has gone

json Modules(const std::filesystem::path& dump) {
  std::ifstream in(dump);
  return json::parse(in)["modules"];
}

TEST(ShopScenario, AScriptedPlayerBuysAMagnetLevelAndAHoverboardAndARestartKeepsThem) {
  vxtest::TempDir temp{"vx-shop"};
  const std::string data = (temp.path() / "data").string();
  vxtest::GameRun first = vxtest::RunGame("--headless --frames 2 --data-dir " + data);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ASSERT_TRUE(vxtest::SaveAsTheGameWould(
      data, {{"SaveGameGuide", "NO"}, {"SaveCoin", std::to_string(kCoins)}, {"SaveSkis", std::to_string(kSkis)}}));
  const std::filesystem::path input = temp.path() / "input.txt";
  std::ofstream(input) << kScript;

  const std::filesystem::path dump = temp.path() / "shop.json";
  vxtest::GameRun run = vxtest::RunGame("--headless --seconds 13 --lang en --data-dir " + data + " --input " +
                                        input.string() + " --dump " + dump.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const json m = Modules(dump);
  const int paid = 500 + content::kShopItemPrices[0];
  EXPECT_EQ(m["levelUpgradeMagnet"], 1) << run.output;
  EXPECT_EQ(m["totalSkis"], kSkis + 1);
  EXPECT_EQ(m["totalCoin"], kCoins - paid);
  EXPECT_EQ(m["levelUpgradeRocket"], 0) << "only the magnet was upgraded";
  EXPECT_NE(m["statusGame"], "menu") << "the tap after the back key did not reach the menu";

  const std::filesystem::path again = temp.path() / "restart.json";
  vxtest::GameRun restart = vxtest::RunGame("--headless --frames 2 --data-dir " + data + " --dump " + again.string());
  ASSERT_EQ(restart.exitCode, 0) << restart.output;
  const json r = Modules(again);
  EXPECT_EQ(r["levelUpgradeMagnet"], 1);
  EXPECT_EQ(r["totalSkis"], kSkis + 1);
  EXPECT_EQ(r["totalCoin"], kCoins - paid);
}

TEST(ShopScenario, ASaveEditedOutOfRangeOpensTheShopInRangeAndRefusesWithoutCrashing) {
  vxtest::TempDir temp{"vx-shop-range"};
  const std::string data = (temp.path() / "data").string();
  vxtest::GameRun first = vxtest::RunGame("--headless --frames 2 --data-dir " + data);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ASSERT_TRUE(vxtest::SaveAsTheGameWould(
      data, {{"SaveGameGuide", "NO"}, {"SaveCoin", "-500"}, {"SaveLevelMagnet", "99"}, {"SaveHeadStart", "50"}}));
  const std::filesystem::path input = temp.path() / "input.txt";
  // The shop, the upgrades tab, the maxed magnet, the items tab, a head start: both refused.
  std::ofstream(input) << "5.0 press ButtonShop\n6.0 tap 350 118\n7.0 tap 385 430\n8.0 tap 130 118\n"
                          "9.0 tap 385 440\n";
  const std::filesystem::path dump = temp.path() / "shop.json";
  vxtest::GameRun run = vxtest::RunGame("--headless --seconds 11 --lang en --data-dir " + data + " --input " +
                                        input.string() + " --dump " + dump.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const json m = Modules(dump);
  EXPECT_EQ(m["levelUpgradeMagnet"], 10);
  EXPECT_EQ(m["totalCoin"], 0);
  EXPECT_EQ(m["totalHeadStart"], 10);
}

}  // namespace
