// An hour of game time autoplayed headless on a fresh data folder, run after run. The game's
// stdout is read line by line while it plays; at each run line the process's resident memory
// (VmRSS in /proc/<pid>/status) is read, so the samples follow the session as it goes rather
// than only its peak. The verdict and its rules are in soak_rules.h. Long: label soak, left out
// of the default test run.
// To try the test out: VX_SOAK_SECONDS=N plays N seconds of game time instead of 3600 (above
// 300, or nothing is settled to compare against); VX_SOAK_PLAYER=DIR starts from a copy of that
// data folder (a returning player's, say) instead of an empty one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/soak/soak_rules.h"
#include "support/autoplay_lines.h"
#include "support/spawned_game.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Ten minutes of wall time without a line: the game is stuck, not slow (a run line comes every
// minute or two of game time, and headless game time runs many times faster than the clock).
constexpr int kSilenceLimitMs = 10 * 60 * 1000;

int64_t ReadRssKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
  return -1;
}

struct Session {
  std::vector<vxtest::SoakSample> samples;
  vxtest::SoakEnd end;
  std::vector<std::string> otherLines;  // stdout lines that were neither run nor summary lines
  bool hung = false;
};

// Plays `seconds` of game time with the game's stderr in `logFile`.
Session Play(const std::string& dataDir, const std::string& seconds, const std::string& logFile) {
  Session s;
  vxtest::SpawnedGame game({"--headless", "--autoplay", "--seconds", seconds, "--data-dir", dataDir}, logFile);
  if (!game.Started()) return s;
  std::string line;
  while (game.NextLine(line, vxtest::SpawnedGame::Clock::now() + std::chrono::milliseconds(kSilenceLimitMs))) {
    if (auto run = vxtest::ParseAutoplayRun(line)) {
      // Read now, while the game is where the line says it is.
      s.samples.push_back({*run, ReadRssKb(game.Pid())});
    } else if (auto summary = vxtest::ParseAutoplaySummary(line)) {
      s.end.summary = summary;
    } else {
      s.otherLines.push_back(line);
    }
  }
  if (!game.Closed()) {
    s.hung = true;
    game.Kill();
  }
  game.Wait();
  s.end.exited = game.ExitCode() >= 0;
  s.end.exitCode = game.ExitCode();
  s.end.signal = game.Signal();
  return s;
}

std::string Tail(const std::string& file, size_t lines) {
  std::ifstream in(file);
  std::vector<std::string> all;
  for (std::string l; std::getline(in, l);) all.push_back(l);
  std::string out;
  for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) out += all[i] + "\n";
  return out;
}

TEST(Soak, AnHourAutoplayedNeitherCrashesNorGrows) {
  const char* asked = std::getenv("VX_SOAK_SECONDS");
  const std::string seconds = asked && *asked ? asked : "3600";
  vxtest::TempDir dir{"vx-soak"};
  const fs::path data = dir.path() / "data";
  if (const char* player = std::getenv("VX_SOAK_PLAYER"); player && *player)
    fs::copy(player, data, fs::copy_options::recursive);
  fs::create_directories(data);
  const std::string log = (dir.path() / "stderr.txt").string();

  const Session s = Play(data.string(), seconds, log);
  const vxtest::SoakVerdict v = vxtest::JudgeSoak(s.samples, s.end);

  // The samples go out whatever the verdict: a passing soak's figures are worth reading too.
  std::printf("soak: %zu run lines over %s s of game time\n%s", s.samples.size(), seconds.c_str(),
              vxtest::SoakTable(s.samples, v).c_str());
  std::printf(
      "soak: settled %.1f MiB, peak %.1f MiB; objects: first 5 minutes' highest %lld; first half median %lld, "
      "highest %lld; second half median %lld, highest %lld\n",
      static_cast<double>(v.settledRssKb) / 1024.0, static_cast<double>(v.peakRssKb) / 1024.0,
      static_cast<long long>(v.earlyObjectsMax), static_cast<long long>(v.firstHalfObjectsMedian),
      static_cast<long long>(v.firstHalfObjectsMax), static_cast<long long>(v.secondHalfObjectsMedian),
      static_cast<long long>(v.secondHalfObjectsMax));
  if (s.end.summary)
    std::printf("soak: summary runs %lld, mean duration %.1f s, longest %.1f s, best score %lld\n",
                static_cast<long long>(s.end.summary->runs), s.end.summary->meanDuration, s.end.summary->longest,
                static_cast<long long>(s.end.summary->bestScore));
  for (const std::string& n : v.notes) std::printf("soak note: %s\n", n.c_str());

  std::ostringstream why;
  if (s.hung) why << "no line for " << kSilenceLimitMs / 60000 << " minutes of wall time: the game was killed\n";
  for (const std::string& f : v.failures) why << f << "\n";
  int unreadable = 0;
  for (const std::string& l : s.otherLines) {
    if (l.rfind("AUTOPLAY:", 0) != 0) continue;
    why << "an AUTOPLAY line of an unknown shape: " << l << "\n";
    ++unreadable;
  }
  EXPECT_FALSE(s.hung);
  EXPECT_EQ(unreadable, 0) << "the run and summary lines have one shape (support/autoplay_lines.h)";
  EXPECT_TRUE(v.Passed()) << why.str() << "the game's last log lines:\n" << Tail(log, 30);
}

}  // namespace
