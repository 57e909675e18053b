// A returning player's game killed with SIGKILL again and again on one data folder, as a phone
// kills a game the player swipes away: at any moment of a run, and on purpose while the game is
// committing a save (a run's end, the first-crash gift). After each kill the game starts again on
// the folder and must load what it had saved.
//
// How the test knows what had been saved: the game runs at debug level, where the settings store
// prints "STORE: committing <keys>" before each commit and "STORE: committed key=value ..." once
// the commit has returned, i.e. the values are on disk. Only the second line is trusted, and it is
// printed after the commit: a kill between the two leaves the test believing an older value, so
// the check can only be too lenient by one save, never report a loss that did not happen. The
// first line is where the aimed kills strike.
//
// The seed of the kill moments is printed on failure; VX_KILL_SEED=N replays its choices (which
// commit each round aims at, how long after it, or when unaimed), though not the exact instants:
// those depend on the machine's speed. The wall-clock figures below are a Release build's.
#include <gtest/gtest.h>

#include <algorithm>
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
#include <utility>
#include <vector>

#include "support/kill_seed.h"
#include "support/run_game.h"
#include "support/saved_progress.h"
#include "support/spawned_game.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kKills = 20;
// Reference-pixel point of the gift's "OKAY" (see tests/e2e/loop/run_loop_test.cpp): tapped every
// half second, with the leaderboard's play pressed by name between, it declines the save-me offer
// by letting it run out, takes the gift and plays again, run after run.
constexpr const char* kOkayAndPlay = "240 594";

// The first crash pays 5000 coins once; a run itself earns a few dozen.
constexpr int kGift = 5000;

// The last committed values of the keys the check is about, read from "STORE: committed" lines.
struct Committed {
  int coins = -1;
  int score = -1;
  int gifts = 0;  // commits that raised the coins by a gift or more

  void Read(const std::string& line) {
    if (line.rfind("STORE: committed ", 0) != 0) return;
    static const std::regex coinValue(" SaveCoin=([0-9]+)"), scoreValue(" SaveScore=([0-9]+)");
    std::smatch m;
    if (std::regex_search(line, m, coinValue)) {
      const int now = std::stoi(m[1]);
      if (coins >= 0 && now - coins >= kGift) ++gifts;
      coins = now;
    }
    if (std::regex_search(line, m, scoreValue)) score = std::stoi(m[1]);
  }
};

// Where a round's kill lands.
enum class Aim {
  GiftOrScore,  // the gift's commits while it is unpaid, afterwards a best score's or a run's coins
  AnyMoment,    // a random wall-clock moment of the session
  RunEnd,       // the commit of a run's coins (the gift's or the game over's)
  AnyCommit,    // the n-th commit of the session
};

const char* AimName(Aim a) {
  switch (a) {
    case Aim::AnyMoment: return "a random moment";
    case Aim::RunEnd: return "a run's coin commit";
    case Aim::GiftOrScore: return "the gift's, a best score's or a run's coin commit";
    case Aim::AnyCommit: return "the n-th commit";
  }
  return "?";
}

bool IsCommitting(const std::string& line) { return line.rfind("STORE: committing", 0) == 0; }
// A "committing" line lists the keys of the commit, each after a space.
bool Names(const std::string& line, const std::string& key) {
  return (line + " ").find(" " + key + " ") != std::string::npos;
}

class KilledGame : public ::testing::Test {
 protected:
  void SetUp() override {
    vxtest::GameRun first = vxtest::RunGame("--headless --frames 2 --data-dir " + Data());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // No keys, so every crash ends the run; the tutorial done, so the track has obstacles; a low
    // best score, so runs beat it now and then and the best score is saved too.
    ASSERT_TRUE(vxtest::SaveAsTheGameWould(
        Data(), {{"SaveGameGuide", "NO"}, {"SaveKey", "0"}, {"SaveCoin", "10"}, {"SaveScore", "1"}}));
    std::string script = "5.0 tap 240 400\n";
    // Between the taps, the leaderboard's play button wherever it is (during a run it is not shown).
    for (double t = 9.0; t < 600; t += 0.5) {
      script += std::to_string(t) + " tap " + kOkayAndPlay + "\n";
      script += std::to_string(t + 0.25) + " press ButtonPlayAgain\n";
    }
    std::ofstream(Input()) << script;
  }

  std::string Data() const { return (temp_.path() / "data").string(); }
  std::string Input() const { return (temp_.path() / "input.txt").string(); }

  vxtest::TempDir temp_{"vx-kill"};
};

TEST_F(KilledGame, KilledAtAnyMomentTheSaveLoadsAndKeepsWhatWasCommitted) {
  const uint32_t seed = vxtest::KillSeed();
  SCOPED_TRACE(vxtest::KillSeedTrace(seed));
  std::mt19937 random(seed);

  Committed committed;
  committed.coins = 10;
  bool giftPaid = false;
  int hits = 0;
  double firstRunEnd = 0;  // the latest first run end of a session so far, in wall seconds
  std::string story;       // every round in a line, for a failure message

  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const Aim aim = static_cast<Aim>(round % 4);
    // Headless Release, a session ends its first run about 0.8 s (wall clock) after the start and
    // then one every few hundredths of a second; a commit takes well under a millisecond. Slower
    // builds (Debug, sanitizers) stretch the span by what the sessions so far have shown.
    const double span = std::max(2.0, 2.5 * firstRunEnd);
    const double killAt = 0.1 + std::uniform_real_distribution<double>(0.0, 1.0)(random) * span;
    int nth = std::uniform_int_distribution<int>(1, aim == Aim::AnyCommit ? 60 : 8)(random);
    if (aim == Aim::GiftOrScore && !giftPaid) nth = 1;
    const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(-200, 400)(random));

    // Long enough never to end before the kill.
    vxtest::SpawnedGame game({"--headless", "--seconds", "3600", "--data-dir", Data(), "--input", Input(),
                              "--log-level", "debug", "--lang", "en"});
    ASSERT_TRUE(game.Started());
    // An aimed kill gives up waiting after a while and strikes wherever the game is.
    const auto giveUp = vxtest::SpawnedGame::Clock::now() +
                        std::chrono::microseconds(static_cast<int64_t>(killAt * 1e6)) +
                        std::chrono::seconds(aim == Aim::AnyMoment ? 0 : 30);
    int seen = 0;
    bool hit = false;
    bool sawRunEnd = false;
    std::string line;
    while (!hit && game.NextLine(line, giveUp)) {
      if (!sawRunEnd && IsCommitting(line) && Names(line, "SaveCoin")) {
        firstRunEnd = std::max(firstRunEnd, game.SecondsSinceStart());
        sawRunEnd = true;
      }
      if (line.rfind("STORE: committed ", 0) == 0 && line.find(" SaveBonusWinFirst=") != std::string::npos) {
        giftPaid = true;
      }
      if (aim == Aim::AnyMoment || !IsCommitting(line)) continue;
      bool target = true;
      if (aim == Aim::RunEnd) target = Names(line, "SaveCoin");
      if (aim == Aim::GiftOrScore) {
        // Runs rarely beat the best score after the first session, so a run's coins stand in.
        // While unpaid: the commit of the gift's board or flag, which comes right after its
        // coins' unless all three commit together.
        target = giftPaid ? Names(line, "SaveScore") || Names(line, "SaveCoin")
                          : Names(line, "SaveSkisUnlock") || Names(line, "SaveBonusWinFirst");
      }
      hit = target && ++seen == nth;
    }
    // Mostly a little after the line, while the commit runs; a third of the kills at once.
    if (hit && delay.count() > 0) std::this_thread::sleep_for(delay);
    game.Kill();
    const int status = game.Wait();
    const double killedAt = game.SecondsSinceStart();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended before the kill\n"
                                                                    << game.Output();
    // Lines read after the aim count too: they were printed, so their commits had returned.
    std::istringstream lines(game.Output());
    while (std::getline(lines, line)) {
      committed.Read(line);
      if (line.rfind("STORE: committed ", 0) == 0 && line.find(" SaveBonusWinFirst=") != std::string::npos) {
        giftPaid = true;
      }
    }
    hits += hit ? 1 : 0;
    const char* how = aim == Aim::AnyMoment ? "" : hit ? " (met)" : " (not met; timed)";
    story += "round " + std::to_string(round) + ": " + AimName(aim) + how + ", killed at " +
             std::to_string(killedAt).substr(0, 5) + " s, coins " + std::to_string(committed.coins) + " score " +
             std::to_string(committed.score) + "\n";

    // The restart: the save must open as it is, and hold at least what had been committed.
    const fs::path dump = temp_.path() / "restart.json";
    vxtest::GameRun restart =
        vxtest::RunGame("--headless --frames 2 --log-level debug --data-dir " + Data() + " --dump " + dump.string());
    ASSERT_EQ(restart.exitCode, 0) << story << restart.output;
    EXPECT_EQ(restart.output.find("is damaged"), std::string::npos) << story << restart.output;
    EXPECT_EQ(restart.output.find("cannot be saved"), std::string::npos) << story << restart.output;
    std::ifstream in(dump);
    const json m = json::parse(in)["modules"];
    EXPECT_GE(m["totalCoin"].get<int>(), committed.coins) << story;
    EXPECT_GE(m["totalScore"].get<double>(), committed.score) << story;
    // The gift's commit may have returned just before a kill cut its line off; the restart knows.
    if (m["bonusFirst"] == 1) giftPaid = true;
    EXPECT_LE(committed.gifts, 1) << "the first-crash gift was paid again after a kill\n" << story;
    std::istringstream restartLines(restart.output);
    while (std::getline(restartLines, line)) committed.Read(line);
    if (HasFailure()) return;
  }
  // The rounds must have struck where they aimed, and saves must have happened in between;
  // otherwise the test passed without testing anything.
  EXPECT_GE(hits, kKills / 2) << story;
  EXPECT_GT(committed.coins, 10) << story;
  EXPECT_GT(committed.score, 1) << story;
  EXPECT_TRUE(giftPaid) << story;
  std::printf("%s", story.c_str());
}

}  // namespace
