// Runs the real `vexadrome` binary (VX_GAME_BINARY) as a child process for the benchmarks that
// measure the whole program: start-up and peak memory. What the child prints (stdout and stderr
// on one pipe) is read line by line as it arrives, each line stamped with the wall time since just
// before the fork, so a benchmark can time when a given log line came; the exit is reaped with
// wait4 for the child's resource use (peak resident memory).
// Owns nothing past one Run call: the pipe and the child are gone when it returns. Not for use
// inside a measured game frame; it blocks until the child ends.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace bench {

struct GameLine {
  double seconds = 0;  // wall time from just before the fork to the line's arrival
  std::string text;
};

struct GameProcess {
  bool started = false;
  int exitCode = -1;   // -1 when the child did not exit on its own
  int signal = 0;      // the signal that ended it, if one did
  long peakRssKb = 0;  // ru_maxrss of the child
  double wallSeconds = 0;
  std::vector<GameLine> lines;

  // The arrival time of the first line containing `needle`; negative when none did.
  double FirstLineWith(const std::string& needle) const {
    for (const GameLine& l : lines)
      if (l.text.find(needle) != std::string::npos) return l.seconds;
    return -1;
  }
  bool Printed(const std::string& needle) const { return FirstLineWith(needle) >= 0; }
  bool ExitedCleanly() const { return started && exitCode == 0; }
  std::string Describe() const {
    if (!started) return "did not start";
    if (signal != 0) return "killed by signal " + std::to_string(signal);
    return "exit code " + std::to_string(exitCode);
  }
};

// `args` are the game's flags, without the program name.
inline GameProcess RunGameProcess(const std::vector<std::string>& args) {
  using Clock = std::chrono::steady_clock;
  GameProcess out;
  int fds[2];
  if (pipe(fds) != 0) return out;
  std::vector<std::string> argv0{VX_GAME_BINARY};
  argv0.insert(argv0.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv0) argv.push_back(a.data());
  argv.push_back(nullptr);

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return out;
  }
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  out.started = true;
  close(fds[1]);
  std::string pending;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    const double at = std::chrono::duration<double>(Clock::now() - start).count();
    pending.append(buf, static_cast<size_t>(n));
    size_t begin = 0;
    for (size_t nl; (nl = pending.find('\n', begin)) != std::string::npos; begin = nl + 1)
      out.lines.push_back({at, pending.substr(begin, nl - begin)});
    pending.erase(0, begin);
  }
  if (!pending.empty())
    out.lines.push_back({std::chrono::duration<double>(Clock::now() - start).count(), pending});
  close(fds[0]);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  out.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (WIFEXITED(status)) out.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) out.signal = WTERMSIG(status);
  out.peakRssKb = usage.ru_maxrss;
  return out;
}

// A fresh folder under the temporary directory, removed with its contents at the end of scope.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string str() const { return path_.string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace bench
