// The real `vexadrome` binary (VX_GAME_BINARY) started as a child process whose output is read
// line by line while it plays, so a test or a benchmark can wait for a moment the game announces,
// time it, sample the process, or kill it there; its end is reaped with its resource use (peak
// resident memory). Used by the fault runs, the soak run and the whole-program benchmarks.
// Owns the child (its pid and the read end of its output pipe); does not own the data folder.
// Lifetime: one game process; the destructor kills and reaps a child still running, so a failed
// assertion never leaves a game behind.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

namespace vxtest {

class SpawnedGame {
 public:
  using Clock = std::chrono::steady_clock;

  // `args` are the game's flags, without the program name. Its stdout and stderr both come down
  // the pipe, unless `stderrFile` names a file for stderr.
  explicit SpawnedGame(const std::vector<std::string>& args, const std::string& stderrFile = "") {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::vector<std::string> argv = {VX_GAME_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    started_ = Clock::now();
    pid_ = fork();
    if (pid_ == 0) {
      // Only async-signal-safe calls between fork and exec.
      const int log = stderrFile.empty() ? -1 : open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fds[1], STDOUT_FILENO);
      dup2(log >= 0 ? log : fds[1], STDERR_FILENO);
      close(fds[0]);
      close(fds[1]);
      execv(raw[0], raw.data());
      _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      return;
    }
    fd_ = fds[0];
  }
  ~SpawnedGame() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      Wait();
    }
    if (fd_ >= 0) close(fd_);
  }
  SpawnedGame(const SpawnedGame&) = delete;
  SpawnedGame& operator=(const SpawnedGame&) = delete;

  bool Started() const { return pid_ > 0 && fd_ >= 0; }
  pid_t Pid() const { return pid_; }
  double SecondsSinceStart() const { return std::chrono::duration<double>(Clock::now() - started_).count(); }

  // The next whole line the game printed, waiting at most until `deadline`; false at the deadline
  // or when the game closed its output (it ended: Closed()). A line cut off by a kill is never
  // returned.
  bool NextLine(std::string& line, Clock::time_point deadline) {
    for (;;) {
      const size_t end = pending_.find('\n');
      if (end != std::string::npos) {
        line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        output_ += line + '\n';
        return true;
      }
      if (closed_) return false;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        closed_ = true;
        continue;
      }
      pending_.append(buf, static_cast<size_t>(n));
    }
  }
  bool Closed() const { return closed_; }

  void Kill() {
    if (pid_ > 0 && !reaped_) kill(pid_, SIGKILL);
  }

  // Reads what is left and reaps the child; its wait status.
  int Wait() {
    std::string line;
    while (NextLine(line, Clock::now() + std::chrono::seconds(60))) {
    }
    if (!reaped_ && pid_ > 0) {
      rusage usage{};
      while (wait4(pid_, &status_, 0, &usage) < 0 && errno == EINTR) {
      }
      peakRssKb_ = usage.ru_maxrss;
      reaped_ = true;
    }
    return status_;
  }
  // After Wait: the exit code (-1 when it did not exit on its own), the signal that ended it (0
  // when none did), and its peak resident memory.
  int ExitCode() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
  int Signal() const { return WIFSIGNALED(status_) ? WTERMSIG(status_) : 0; }
  long PeakRssKb() const { return peakRssKb_; }

  // Every whole line read so far.
  const std::string& Output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  bool closed_ = false;
  bool reaped_ = false;
  int status_ = 0;
  long peakRssKb_ = 0;
  std::string pending_;
  std::string output_;
  Clock::time_point started_;
};

}  // namespace vxtest
