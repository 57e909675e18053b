// Peak resident memory of the real game over 10 minutes of game time, headless (frames of 1/60 s
// as fast as the machine runs them): the kernel's high-water mark of the process (wait4's
// ru_maxrss), in MB of 2^20 bytes. Budget: 300 MB for a 10-minute autoplayed session.
// Three figures: the autoplayed session, run after run, on a fresh data folder (the first run is
// the tutorial) and on a returning player's (the tutorial done, so every run meets the whole
// track); and the menu left idle for the same time, the floor that the pooled track, the sounds
// and the characters cost before anyone plays.
// A build whose command line does not know --autoplay yet answers it with exit code 2: the
// session figure is then taken without the flag (the menu idle) and its label says so.
// The peak includes the few MB the benchmark process itself had resident when it forked.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game_process.h"
#include "tests/support/autoplay_lines.h"
#include "tests/support/saved_progress.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kSeconds = "600";
constexpr int kBadFlagExit = 2;

std::vector<std::string> HeadlessArgs(const std::string& dataDir, bool autoplay) {
  std::vector<std::string> args{"--headless", "--seconds", kSeconds, "--data-dir", dataDir};
  if (autoplay) args.insert(args.begin() + 1, "--autoplay");
  return args;
}

// Counters from one finished process; false (and the benchmark skipped) when it did not end well.
bool Report(benchmark::State& state, const bench::GameProcess& p) {
  if (!p.ExitedCleanly()) {
    state.SkipWithError(("the game " + p.Describe()).c_str());
    return false;
  }
  state.SetIterationTime(p.wallSeconds);
  state.counters["peak_rss_mb"] = static_cast<double>(p.peakRssKb) / 1024.0;
  state.counters["wall_s"] = p.wallSeconds;
  return true;
}

// The session in `dir`, with the flag when the build knows it.
void AutoplaySession(benchmark::State& state, const vxtest::TempDir& dir) {
  bench::GameProcess p = bench::RunGameProcess(HeadlessArgs(dir.str(), true));
  bool autoplayed = true;
  if (p.exitCode == kBadFlagExit && p.Printed("--autoplay")) {
    p = bench::RunGameProcess(HeadlessArgs(dir.str(), false));
    autoplayed = false;
  }
  if (!Report(state, p)) return;
  if (autoplayed) {
    // Runs that ended; the one in progress at exit is not counted.
    int runs = 0;
    for (const bench::GameLine& l : p.lines)
      if (auto r = vxtest::ParseAutoplayRun(l.text); r && r->end != "unfinished") ++runs;
    state.counters["runs"] = runs;
    state.SetLabel("--autoplay, 600 s");
  } else {
    state.SetLabel("NO --autoplay in this build: menu idle, 600 s");
  }
}

void BM_Memory_AutoplayFreshFolder(benchmark::State& state) {
  for (auto _ : state) {
    vxtest::TempDir dir("vx-bench-memory");
    AutoplaySession(state, dir);
  }
}
BENCHMARK(BM_Memory_AutoplayFreshFolder)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_Memory_AutoplayReturningPlayer(benchmark::State& state) {
  for (auto _ : state) {
    vxtest::TempDir dir("vx-bench-memory");
    // The device id comes from a first start; the tutorial's end is then saved as the game would.
    const bench::GameProcess first = bench::RunGameProcess({"--headless", "--frames", "2", "--data-dir", dir.str()});
    if (!first.ExitedCleanly() || !vxtest::SaveAsTheGameWould(dir.path(), {{"SaveGameGuide", "NO"}})) {
      state.SkipWithError("could not prepare a returning player's folder");
      return;
    }
    AutoplaySession(state, dir);
  }
}
BENCHMARK(BM_Memory_AutoplayReturningPlayer)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_Memory_MenuIdle(benchmark::State& state) {
  for (auto _ : state) {
    vxtest::TempDir dir("vx-bench-memory");
    if (!Report(state, bench::RunGameProcess(HeadlessArgs(dir.str(), false)))) return;
    state.SetLabel("menu idle, 600 s");
  }
}
BENCHMARK(BM_Memory_MenuIdle)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
