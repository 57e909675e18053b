// Runs the real `vexadrome` binary as a child process for the benchmarks that measure the whole
// program: start-up and peak memory. Every line it prints (stdout and stderr) is kept with the
// wall time from just before the fork to its arrival, so a benchmark can time a given log line;
// the end is reaped with the child's peak resident memory (tests/support/spawned_game.h does
// the process work).
// Owns nothing past one call: the child is gone when it returns. Not for use inside a measured
// game frame; it blocks until the child ends.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/spawned_game.h"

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
  GameProcess out;
  vxtest::SpawnedGame game(args);
  if (!game.Started()) return out;
  out.started = true;
  std::string line;
  // The child ends by itself (every caller gives it --frames or --seconds); an hour's wait is
  // only there so a stuck child cannot hold the benchmark for ever.
  const auto giveUp = vxtest::SpawnedGame::Clock::now() + std::chrono::hours(1);
  while (game.NextLine(line, giveUp)) out.lines.push_back({game.SecondsSinceStart(), line});
  if (!game.Closed()) game.Kill();
  game.Wait();
  out.wallSeconds = game.SecondsSinceStart();
  out.exitCode = game.ExitCode();
  out.signal = game.Signal();
  out.peakRssKb = game.PeakRssKb();
  return out;
}

}  // namespace bench
