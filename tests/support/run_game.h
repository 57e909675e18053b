// Runs the real `vexadrome` binary (VX_GAME_BINARY, defined for every test program) with a
// command line, collecting its exit code and everything it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace vxtest {

struct GameRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// `environment` goes in front of the command ("SDL_VIDEODRIVER=none").
inline GameRun RunGame(const std::string& args, const std::string& environment = "") {
  std::string cmd = environment + " " + std::string(VX_GAME_BINARY) + " " + args + " 2>&1";
  GameRun r;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.output.append(buf, n);
  int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace vxtest
