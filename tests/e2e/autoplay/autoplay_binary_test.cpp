// The --autoplay bot in the real binary, headless: it starts runs, plays them to their end and
// reports each in the line format the soak test reads; the same seed plays the same runs.
// A returning player (tutorial done) meets the whole track; a fresh one gets the tutorial.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/run_game.h"
#include "support/saved_progress.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const std::regex kRunLine(
    R"(AUTOPLAY: run (\d+) score (\d+) coins (\d+) duration (\d+\.\d)s end (crash-front|crash-back|crash-side|caught|left-world|unfinished) revives (\d+) objects (\d+) time (\d+\.\d)s)");
const std::regex kSummaryLine(
    R"(AUTOPLAY: summary runs (\d+) time (\d+\.\d)s mean-duration (\d+\.\d)s longest (\d+\.\d)s best-score (\d+) coins (\d+))");

struct Report {
  std::vector<std::string> runs;  // the run lines, in order
  std::string summary;
  std::vector<std::string> lines;  // every AUTOPLAY line
};

Report Read(const std::string& output) {
  Report r;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("AUTOPLAY:", 0) != 0) continue;
    r.lines.push_back(line);
    if (std::regex_match(line, kSummaryLine)) {
      r.summary = line;
    } else {
      r.runs.push_back(line);
    }
  }
  return r;
}

class AutoplayBinary : public ::testing::Test {
 protected:
  // A returning player in `dir`: the tutorial done, a few keys for revives.
  static void ReturningPlayer(const fs::path& dir) {
    vxtest::GameRun r = vxtest::RunGame("--headless --frames 2 --data-dir " + dir.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(vxtest::SaveAsTheGameWould(dir, {{"SaveGameGuide", "NO"}, {"SaveKey", "3"}}));
    // VX_KEEP_PLAYER=DIR keeps a copy, to autoplay it by hand.
    if (const char* keep = std::getenv("VX_KEEP_PLAYER")) {
      fs::remove_all(keep);
      fs::copy(dir, keep, fs::copy_options::recursive);
    }
  }
  static vxtest::GameRun Autoplay(const fs::path& dir, double seconds, const std::string& extra = "") {
    return vxtest::RunGame("--headless --autoplay --seconds " + std::to_string(seconds) + " --data-dir " +
                           dir.string() + " --lang en " + extra);
  }
  vxtest::TempDir temp_{"vx-autoplay"};
};

TEST_F(AutoplayBinary, PlaysRunsToTheirEndAndReportsEachInTheSharedFormat) {
  const fs::path data = temp_.path() / "data";
  ReturningPlayer(data);
  vxtest::GameRun g = Autoplay(data, 300, "--seed 1");
  ASSERT_EQ(g.exitCode, 0) << g.output;
  const Report r = Read(g.output);
  ASSERT_FALSE(r.summary.empty()) << g.output;
  EXPECT_EQ(r.lines.back(), r.summary) << "the summary comes last";
  ASSERT_FALSE(r.runs.empty()) << g.output;
  int ended = 0;
  double longest = 0;
  for (size_t i = 0; i < r.runs.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(r.runs[i], m, kRunLine)) << r.runs[i];
    EXPECT_EQ(std::stoi(m[1]), static_cast<int>(i + 1)) << "runs are numbered in order";
    const bool unfinished = m[5] == "unfinished";
    if (unfinished) {
      EXPECT_EQ(i + 1, r.runs.size()) << "only the run in progress at exit is unfinished";
    } else {
      ++ended;
    }
    // Three keys pay the first revive (one key) of the first run, so its first crash is revived;
    // a run that ended in a crash declined an offer it could not pay, then the gift and PLAY
    // followed. (Leaving the world makes no offer.)
    if (i == 0 && !unfinished && m[5] != "left-world") {
      EXPECT_GE(std::stoi(m[6]), 1) << "the first crash is revived: " << r.runs[i];
    }
    longest = std::max(longest, std::stod(m[4]));
    EXPECT_LE(std::stod(m[4]), std::stod(m[8])) << "a run lasts no longer than the process has: " << r.runs[i];
    EXPECT_GT(std::stoi(m[7]), 0) << "live objects";
  }
  EXPECT_GE(ended, 1) << "at least one run ends within five minutes\n" << g.output;
  std::smatch s;
  ASSERT_TRUE(std::regex_match(r.summary, s, kSummaryLine));
  EXPECT_EQ(std::stoi(s[1]), static_cast<int>(r.runs.size()));
  EXPECT_EQ(s[2], "300.0");
  EXPECT_NEAR(std::stod(s[4]), longest, 0.051);
}

TEST_F(AutoplayBinary, TheSameSeedPlaysTheSameRuns) {
  const fs::path prepared = temp_.path() / "prepared";
  ReturningPlayer(prepared);
  std::vector<std::vector<std::string>> plays;
  for (const char* name : {"a", "b"}) {
    const fs::path data = temp_.path() / name;
    fs::copy(prepared, data, fs::copy_options::recursive);
    vxtest::GameRun g = Autoplay(data, 150, "--seed 11");
    ASSERT_EQ(g.exitCode, 0) << g.output;
    plays.push_back(Read(g.output).lines);
  }
  ASSERT_GE(plays[0].size(), 2u);
  EXPECT_EQ(plays[0], plays[1]);
}

// A fresh install's first run is the tutorial: the bot makes each taught move in turn (the four
// swipes and the board's double tap), so the guide moves past them.
TEST_F(AutoplayBinary, AFirstRunMakesTheTutorialsMoves) {
  const fs::path data = temp_.path() / "fresh";
  const fs::path dump = temp_.path() / "out.json";
  vxtest::GameRun g = Autoplay(data, 25, "--dump " + dump.string());
  ASSERT_EQ(g.exitCode, 0) << g.output;
  std::ifstream in(dump);
  const nlohmann::json d = nlohmann::json::parse(in);
  EXPECT_EQ(d["modules"]["statusGame"], "play");
  EXPECT_GE(d["modules"]["stepGuide"].get<int>(), 5) << "left, right, up, down and the board were made";
}

}  // namespace
