// A player buying in the shop, killed with SIGKILL while the game commits a purchase, again and
// again on one data folder, each round from the same purse. One purchase is one commit, so after
// every restart what was paid matches what was received: the starting coins equal the coins left
// plus the price of every hoverboard and magnet level owned. The restart also holds at least what the "STORE: committed"
// lines had reported (see kill_test.cpp for how those lines are trusted).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "content/ui/shop_view.h"
#include "game/core/modules.h"
#include "game/progression/shop_rules.h"
#include "support/kill_seed.h"
#include "support/run_game.h"
#include "support/saved_progress.h"
#include "support/spawned_game.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kRounds = 10;
constexpr int kCoins = 2000000;
constexpr int kSkis = 5;

// What the coins bought, in coins: every hoverboard beyond the first five and every magnet level.
int Spent(int skis, int magnetLevel) {
  Modules::ResetToDefaults();
  int spent = (skis - kSkis) * content::kShopItemPrices[0];
  for (int level = 0; level < magnetLevel; ++level) spent += shop::UpgradePrice(level);
  return spent;
}

// Headless reference pixels: the menu's SHOP, then the hoverboard bought every tenth of a second,
// then the upgrades tab and the magnet every half second.
std::string Script() {
  std::string s = "5.0 press ButtonShop\n";
  for (double t = 6.0; t < 16.0; t += 0.1) s += std::to_string(t) + " tap 385 252\n";
  s += "16.5 tap 350 118\n";
  for (double t = 17.0; t < 23.0; t += 0.5) s += std::to_string(t) + " tap 385 430\n";
  return s;
}

struct Committed {
  int coins = kCoins, skis = kSkis, magnet = 0;
  void Read(const std::string& line) {
    if (line.rfind("STORE: committed ", 0) != 0) return;
    static const std::regex coin(" SaveCoin=([0-9]+)"), skisValue(" SaveSkis=([0-9]+)"),
        magnetValue(" SaveLevelMagnet=([0-9]+)");
    std::smatch m;
    if (std::regex_search(line, m, coin)) coins = std::stoi(m[1]);
    if (std::regex_search(line, m, skisValue)) skis = std::stoi(m[1]);
    if (std::regex_search(line, m, magnetValue)) magnet = std::stoi(m[1]);
  }
};

TEST(KilledShopper, APurchaseKilledWhileItCommitsIsPaidAndGivenOrNeither) {
  const uint32_t seed = vxtest::KillSeed();
  SCOPED_TRACE(vxtest::KillSeedTrace(seed));
  std::mt19937 random(seed);

  vxtest::TempDir temp{"vx-shop-kill"};
  const std::string data = (temp.path() / "data").string();
  vxtest::GameRun first = vxtest::RunGame("--headless --frames 2 --data-dir " + data);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ASSERT_TRUE(vxtest::SaveAsTheGameWould(
      data, {{"SaveGameGuide", "NO"}, {"SaveCoin", std::to_string(kCoins)}, {"SaveSkis", std::to_string(kSkis)}}));
  const fs::path input = temp.path() / "input.txt";
  std::ofstream(input) << Script();

  Committed committed;
  int boardHits = 0, magnetHits = 0;
  std::string story;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Every round starts from the same purse on the same folder: a session that ran to its end
    // (its kill never struck) must not leave the magnet at its top level, where the next magnet
    // round would find nothing left to buy.
    ASSERT_TRUE(vxtest::SaveAsTheGameWould(
        data, {{"SaveCoin", std::to_string(kCoins)}, {"SaveSkis", std::to_string(kSkis)}, {"SaveLevelMagnet", "0"}}));
    committed = Committed{};
    // Even rounds strike a hoverboard's commit (a session makes up to a hundred; fewer when the
    // store's writer lags and takes several flushes in one), odd ones a magnet level's (up to ten a
    // session); a session whose count never comes ends by itself and the round is not met.
    const bool boards = round % 2 == 0;
    const std::string key = boards ? " SaveSkis " : " SaveLevelMagnet ";
    const int nth = std::uniform_int_distribution<int>(1, boards ? 20 : 3)(random);
    const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(-200, 400)(random));
    vxtest::SpawnedGame game({"--headless", "--seconds", "3600", "--data-dir", data, "--input", input.string(),
                              "--log-level", "debug", "--lang", "en"});
    ASSERT_TRUE(game.Started());
    const auto giveUp = vxtest::SpawnedGame::Clock::now() + std::chrono::seconds(30);
    int seen = 0;
    bool hit = false;
    std::string line;
    while (!hit && game.NextLine(line, giveUp)) {
      if (line.rfind("STORE: committing", 0) != 0 || (line + " ").find(key) == std::string::npos) continue;
      hit = ++seen == nth;
    }
    if (hit && delay.count() > 0) std::this_thread::sleep_for(delay);
    game.Kill();
    const int status = game.Wait();
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    const bool finished = !hit && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    ASSERT_TRUE(killed || finished) << "the game ended by itself before the kill (status " << status << ")\n"
                                    << game.Output();
    std::istringstream lines(game.Output());
    while (std::getline(lines, line)) {
      committed.Read(line);
      // Nothing but purchases moves the coins here, and each lands on disk with what it bought.
      if (line.rfind("STORE: committed ", 0) == 0 && line.find(" SaveCoin=") != std::string::npos) {
        EXPECT_TRUE(line.find(" SaveSkis=") != std::string::npos || line.find(" SaveLevelMagnet=") != std::string::npos)
            << "coins committed without what they bought: " << line;
      }
    }
    (boards ? boardHits : magnetHits) += hit ? 1 : 0;

    const fs::path dump = temp.path() / "restart.json";
    vxtest::GameRun restart =
        vxtest::RunGame("--headless --frames 2 --log-level debug --data-dir " + data + " --dump " + dump.string());
    ASSERT_EQ(restart.exitCode, 0) << story << restart.output;
    EXPECT_EQ(restart.output.find("is damaged"), std::string::npos) << restart.output;
    std::ifstream in(dump);
    const json m = json::parse(in)["modules"];
    const int coins = m["totalCoin"], skis = m["totalSkis"], magnet = m["levelUpgradeMagnet"];
    story += "round " + std::to_string(round) + (hit ? " (met)" : " (not met)") + ": coins " + std::to_string(coins) +
             " boards " + std::to_string(skis) + " magnet " + std::to_string(magnet) + "\n";
    EXPECT_EQ(coins + Spent(skis, magnet), kCoins) << "paid and received differ\n" << story;
    EXPECT_GE(skis, committed.skis) << story;
    EXPECT_GE(magnet, committed.magnet) << story;
    EXPECT_LE(coins, committed.coins) << story;
    committed = {coins, skis, magnet};
    if (HasFailure()) return;
  }
  // The kills must have struck where they aimed; otherwise the test tested nothing.
  EXPECT_GE(boardHits, kRounds / 4) << story;
  EXPECT_GE(magnetHits, 1) << story;
  std::printf("%s", story.c_str());
}

}  // namespace
