// A purchase on the characters page is one commit: the coins, the unlock list and the choice are
// saved together. The game is killed with SIGKILL around that commit (before it, as it runs,
// after it) and started again on the folder: the player has either all of the purchase or none
// of it, never coins gone without the character or the character without the coins paid.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/run_game.h"
#include "support/saved_progress.h"
#include "support/spawned_game.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The menu's HERO button, Stella's tile (8000 coins), the price button.
constexpr const char* kScript = "7 press ButtonHero\n8.5 tap 184 562\n9.5 tap 240 474\n";

json LoadedState(const std::string& data, const fs::path& dump) {
  vxtest::GameRun r = vxtest::RunGame("--headless --frames 2 --data-dir " + data + " --dump " + dump.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::ifstream in(dump);
  return json::parse(in)["modules"];
}

TEST(HeroPurchaseKill, TheCoinsTheUnlockAndTheChoiceCommitTogether) {
  vxtest::TempDir temp{"vx-hero-kill"};
  const std::string prepared = (temp.path() / "prepared").string();
  vxtest::GameRun first = vxtest::RunGame("--headless --frames 2 --data-dir " + prepared);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ASSERT_TRUE(vxtest::SaveAsTheGameWould(prepared, {{"SaveGameGuide", "NO"}, {"SaveCoin", "25000"}}));
  const fs::path input = temp.path() / "input.txt";
  std::ofstream(input) << kScript;

  // Microseconds after the purchase's "committing" line: at once, while the commit runs, well
  // after; and a kill in the menu, seconds of game time before the purchase. (A kill on the
  // "buying" line itself raced the commit that follows it by microseconds, and on a loaded
  // machine the commit sometimes won.)
  struct Round {
    int delayUs;
    bool beforeTheLine;
  };
  int bought = 0, notBought = 0;
  for (const Round round : {Round{0, true}, Round{0, false}, Round{50, false}, Round{200, false}, Round{1000, false},
                            Round{20000, false}}) {
    SCOPED_TRACE("delay " + std::to_string(round.delayUs) + (round.beforeTheLine ? " before" : ""));
    const std::string data = (temp.path() / ("round" + std::to_string(bought + notBought))).string();
    fs::copy(prepared, data, fs::copy_options::recursive);
    vxtest::SpawnedGame game({"--headless", "--seconds", "60", "--data-dir", data, "--input", input.string(),
                              "--log-level", "debug", "--lang", "en"});
    ASSERT_TRUE(game.Started());
    const auto giveUp = vxtest::SpawnedGame::Clock::now() + std::chrono::seconds(30);
    std::string line;
    int purchaseCommits = 0;
    while (game.NextLine(line, giveUp)) {
      const bool committing = line.rfind("STORE: committing", 0) == 0;
      if (round.beforeTheLine && line.find("TRACK: menu track laid") != std::string::npos) break;
      if (committing && line.find(" SaveHeroUnlock") != std::string::npos) {
        ++purchaseCommits;
        // One commit holds all three.
        EXPECT_NE(line.find(" SaveCoin"), std::string::npos) << line;
        EXPECT_NE(line.find(" SaveBodyHero"), std::string::npos) << line;
        break;
      }
    }
    if (round.delayUs > 0) std::this_thread::sleep_for(std::chrono::microseconds(round.delayUs));
    game.Kill();
    const int status = game.Wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before the kill\n" << game.Output();
    if (!round.beforeTheLine) {
      EXPECT_EQ(purchaseCommits, 1) << game.Output();
    }

    const json loaded = LoadedState(data, temp.path() / "dump.json");
    if (loaded["codeHeroUse"] == "002") {
      ++bought;
      EXPECT_EQ(loaded["totalCoin"], 17000);
      EXPECT_EQ(loaded["listHeroUnlock"], json::array({"001", "002"}));
    } else {
      ++notBought;
      EXPECT_EQ(loaded["codeHeroUse"], "001");
      EXPECT_EQ(loaded["totalCoin"], 25000);
      EXPECT_EQ(loaded["listHeroUnlock"], json::array({"001"}));
    }
  }
  // The kill in the menu always finds the purchase not made; the late one always made.
  EXPECT_GE(notBought, 1);
  EXPECT_GE(bought, 1);
}

}  // namespace
