// A player opening mystery boxes, killed with SIGKILL while the game commits a prize, again and
// again on one data folder, each round from the same boxes and empty pockets. A prize and the box
// it came from are one commit, so after every restart the boxes left and the counters are those
// of the last commit the log reported, or of the one the kill struck, whole: never a box gone
// without its prize, never a counter raised while the box stays. The restart also holds at
// least what the "STORE: committed" lines had reported (see kill_test.cpp for how those lines are
// trusted).
#include <gtest/gtest.h>

#include <array>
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

#include "support/kill_seed.h"
#include "support/run_game.h"
#include "support/saved_progress.h"
#include "support/spawned_game.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kRounds = 8;
constexpr int kBoxes = 12;
// The prize counters, as saved and as dumped.
constexpr std::array<const char*, 5> kKeys = {"SaveCoin", "SaveKey", "SaveSkis", "SaveHeadStart", "SaveScoreBooster"};
constexpr std::array<const char*, 5> kFields = {"totalCoin", "totalKey", "totalSkis", "totalHeadStart",
                                                "totalScoreBooster"};

struct State {
  int boxes = kBoxes;
  std::array<int, 5> counters{};
  bool operator==(const State&) const = default;
};

// A tap every 0.55 s from 5 s: each box is opened, waited for and gone on from in about 1.65 s.
std::string Script() {
  std::string s;
  for (double t = 5.0; t < 40.0; t += 0.55) s += std::to_string(t) + " tap 240 400\n";
  return s;
}

std::vector<std::pair<std::string, std::string>> Purse() {
  std::vector<std::pair<std::string, std::string>> v = {{"SaveGameGuide", "NO"},
                                                        {"SaveMysteryBox", std::to_string(kBoxes)}};
  for (const char* key : kKeys) v.emplace_back(key, "0");
  return v;
}

TEST(KilledBoxOpener, APrizeKilledWhileItCommitsIsGivenWithItsBoxOrNeither) {
  const uint32_t seed = vxtest::KillSeed();
  SCOPED_TRACE(vxtest::KillSeedTrace(seed));
  std::mt19937 random(seed);

  vxtest::TempDir temp{"vx-box-kill"};
  const std::string data = (temp.path() / "data").string();
  vxtest::GameRun first = vxtest::RunGame("--headless --frames 2 --data-dir " + data);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const fs::path input = temp.path() / "input.txt";
  std::ofstream(input) << Script();

  int hits = 0;
  std::string story;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(vxtest::SaveAsTheGameWould(data, Purse()));
    // Early commits, since a loaded machine folds several boxes into one commit (see below).
    const int nth = std::uniform_int_distribution<int>(1, 4)(random);
    const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(-200, 400)(random));
    vxtest::SpawnedGame game({"--headless", "--seconds", "3600", "--data-dir", data, "--input", input.string(),
                              "--log-level", "debug", "--lang", "en"});
    ASSERT_TRUE(game.Started());
    const auto giveUp = vxtest::SpawnedGame::Clock::now() + std::chrono::seconds(30);
    int seen = 0;
    bool hit = false;
    std::string line;
    while (!hit && game.NextLine(line, giveUp)) {
      if (line.rfind("STORE: committing", 0) != 0 || (line + " ").find(" SaveMysteryBox ") == std::string::npos) {
        continue;
      }
      hit = ++seen == nth;
    }
    if (hit && delay.count() > 0) std::this_thread::sleep_for(delay);
    game.Kill();
    const int status = game.Wait();
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // A round whose commits were folded into fewer than `nth` ends by itself: not met, and what it
    // left is checked all the same.
    ASSERT_TRUE(killed || (!hit && status == 0)) << "the game failed (status " << status << ")\n" << game.Output();

    // The last state the log reported on disk. Every commit of a box carries its prize; when the
    // store's writer falls behind it commits several hand-overs at once (never splitting one), so
    // a commit may carry the prizes of several boxes, but never a box without a prize.
    State committed;
    std::istringstream lines(game.Output());
    static const std::regex boxValue(" SaveMysteryBox=(-?[0-9]+)");
    while (std::getline(lines, line)) {
      if (line.rfind("STORE: committed ", 0) != 0) continue;
      std::smatch m;
      const bool box = std::regex_search(line, m, boxValue);
      if (box) committed.boxes = std::stoi(m[1]);
      int prizes = 0;
      for (size_t k = 0; k < kKeys.size(); ++k) {
        const std::regex value(std::string(" ") + kKeys[k] + "=(-?[0-9]+)");
        if (std::regex_search(line, m, value)) {
          committed.counters[k] = std::stoi(m[1]);
          ++prizes;
        }
      }
      if (box) {
        EXPECT_GE(prizes, 1) << "a box goes with its prize: " << line;
      } else {
        EXPECT_EQ(prizes, 0) << "a prize comes with its box: " << line;
      }
    }
    hits += hit ? 1 : 0;

    const fs::path dump = temp.path() / "restart.json";
    vxtest::GameRun restart =
        vxtest::RunGame("--headless --frames 2 --log-level debug --data-dir " + data + " --dump " + dump.string());
    ASSERT_EQ(restart.exitCode, 0) << story << restart.output;
    EXPECT_EQ(restart.output.find("is damaged"), std::string::npos) << restart.output;
    std::ifstream in(dump);
    const json m = json::parse(in)["modules"];
    State after;
    after.boxes = m["totalMysteryBox"];
    int changed = 0;
    for (size_t k = 0; k < kFields.size(); ++k) {
      after.counters[k] = m[kFields[k]];
      EXPECT_GE(after.counters[k], committed.counters[k]) << kFields[k] << "\n" << story;
      changed += after.counters[k] != committed.counters[k] ? 1 : 0;
    }
    story += "round " + std::to_string(round) + (hit ? " (met)" : " (not met)") + ": boxes " +
             std::to_string(after.boxes) + " of " + std::to_string(committed.boxes) + " committed, counters changed " +
             std::to_string(changed) + "\n";
    // The struck commit may hold several boxes' hand-overs (see above): each box gone gave one
    // prize to one counter, and no counter rose without a box going.
    const int opened = committed.boxes - after.boxes;
    EXPECT_GE(opened, 0) << "boxes came back\n" << story;
    if (opened == 0) {
      EXPECT_EQ(changed, 0) << "a prize without its box\n" << story;
    } else {
      EXPECT_GE(changed, 1) << "a box gone without its prize\n" << story;
      EXPECT_LE(changed, opened) << story;
    }
    if (HasFailure()) return;
  }
  EXPECT_GE(hits, kRounds / 2) << story;
  std::printf("%s", story.c_str());
}

}  // namespace
