// The real `vexadrome-server` binary (VX_SERVER_BINARY) started as a child process, its stderr
// in a file, for tests that drive it from outside: its flags and exit codes, signals, games
// pointed at it. Owns the child; the destructor kills and reaps one still running, so a failed
// assertion never leaves a server behind.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vxtest {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The port of the server writing `errFile`, once its "HTTP: listening on HOST:PORT" line is
// complete; 0 when none came within `patience`.
inline int ListeningPort(const std::string& errFile, std::chrono::milliseconds patience = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const std::string text = ReadFile(errFile);
    const size_t at = text.find("HTTP: listening on ");
    const size_t end = at == std::string::npos ? at : text.find('\n', at);
    if (end != std::string::npos) {
      const size_t colon = text.rfind(':', end);
      return std::stoi(text.substr(colon + 1, end - colon - 1));
    }
    if (std::chrono::steady_clock::now() > deadline) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class ServerProcess {
 public:
  ServerProcess(const std::vector<std::string>& args, const std::string& errFile) : errFile_(errFile) {
    std::vector<std::string> argv = {VX_SERVER_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, raw[0], &actions, nullptr, raw.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ServerProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // The exit code, or 128 + the signal that ended it.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  void Signal(int sig) { kill(pid_, sig); }

  // The port of its "HTTP: listening on HOST:PORT" line, once printed (up to 10 s); 0 if never.
  int ListeningPort() const { return vxtest::ListeningPort(errFile_); }
  std::string Stderr() const { return ReadFile(errFile_); }

 private:
  std::string errFile_;
  pid_t pid_ = -1;
};

}  // namespace vxtest
