// An hour of game time autoplayed headless on a fresh data folder, run after run. The game's
// stdout is read line by line while it plays; at each run line the process's resident memory
// (VmRSS in /proc/<pid>/status) is read, so the samples follow the session as it goes rather
// than only its peak. The verdict and its rules are in soak_rules.h. Long: label soak, left out
// of the default test run.
// To try the test out: VX_SOAK_SECONDS=N plays N seconds of game time instead of 3600 (above
// 300, or nothing is settled to compare against); VX_SOAK_PLAYER=DIR starts from a copy of that
// data folder (a returning player's, say) instead of an empty one.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/soak/soak_rules.h"
#include "support/autoplay_lines.h"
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
  int fds[2];
  if (pipe(fds) != 0) return s;
  std::vector<std::string> args{VX_GAME_BINARY, "--headless", "--autoplay", "--seconds", seconds, "--data-dir", dataDir};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return s;
  if (pid == 0) {
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log >= 0) dup2(log, STDERR_FILENO);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string pending;
  char buf[4096];
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    const int ready = poll(&p, 1, kSilenceLimitMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      s.hung = true;
      kill(pid, SIGKILL);
      break;
    }
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buf, static_cast<size_t>(n));
    size_t begin = 0;
    for (size_t nl; (nl = pending.find('\n', begin)) != std::string::npos; begin = nl + 1) {
      const std::string line = pending.substr(begin, nl - begin);
      if (auto run = vxtest::ParseAutoplayRun(line)) {
        // Read now, while the game is where the line says it is.
        s.samples.push_back({*run, ReadRssKb(pid)});
      } else if (auto summary = vxtest::ParseAutoplaySummary(line)) {
        s.end.summary = summary;
      } else {
        s.otherLines.push_back(line);
      }
    }
    pending.erase(0, begin);
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  s.end.exited = WIFEXITED(status);
  s.end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  s.end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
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
  std::printf("soak: settled %.1f MiB, peak %.1f MiB; objects: first 5 minutes' highest %lld; first half median %lld, "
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
