// Start-up of the real game, offscreen at its default 540 x 960: from just before the process is
// spawned to the line the SDL loop prints after the first frame's swap (the loading screen's
// first frame), and to the line the loader prints when it hands over to the main scene (the
// menu). Budgets: first frame 500 ms; the menu as soon as the pool allows. Two data folders: a
// first start (an empty folder, made anew for every iteration) and a returning player's (device
// id, settings and the tutorial done, made once before the timing), since a first start writes
// the device id and the default settings and a returning one reads them.
// Each iteration is a whole 8 s process; the figures are the means over the iterations, with the
// slowest beside them (the first spawn pays for a cold page cache on a fresh machine).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_process.h"
#include "tests/support/saved_progress.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kFirstFrameLine = "SDL: first frame drawn";
constexpr const char* kMenuLine = "opening MainGame";

std::vector<std::string> StartUpArgs(const std::string& dataDir) {
  return {"--offscreen", "--log-level", "debug", "--seconds", "8", "--data-dir", dataDir};
}

struct StartUpFigures {
  double firstFrameSum = 0, firstFrameMax = 0;
  double menuSum = 0, menuMax = 0;
  int runs = 0;

  // False (and the benchmark skipped with the reason) when a run did not show both lines.
  bool Add(benchmark::State& state, const bench::GameProcess& p) {
    const double firstFrame = p.FirstLineWith(kFirstFrameLine);
    const double menu = p.FirstLineWith(kMenuLine);
    if (!p.ExitedCleanly() || firstFrame < 0 || menu < 0) {
      const std::string why = "the game " + p.Describe() + (firstFrame < 0 ? ", no first-frame line" : "") +
                              (menu < 0 ? ", no menu line" : "");
      state.SkipWithError(why.c_str());
      return false;
    }
    state.SetIterationTime(firstFrame);
    firstFrameSum += firstFrame;
    menuSum += menu;
    firstFrameMax = std::max(firstFrameMax, firstFrame);
    menuMax = std::max(menuMax, menu);
    ++runs;
    return true;
  }

  void Report(benchmark::State& state) const {
    if (runs == 0) return;
    state.counters["first_frame_ms"] = firstFrameSum / runs * 1000.0;
    state.counters["first_frame_ms_max"] = firstFrameMax * 1000.0;
    state.counters["menu_ms"] = menuSum / runs * 1000.0;
    state.counters["menu_ms_max"] = menuMax * 1000.0;
  }
};

void BM_StartUp_FreshFolder(benchmark::State& state) {
  StartUpFigures figures;
  for (auto _ : state) {
    vxtest::TempDir dir("vx-bench-startup");
    if (!figures.Add(state, bench::RunGameProcess(StartUpArgs(dir.str())))) return;
  }
  figures.Report(state);
}
BENCHMARK(BM_StartUp_FreshFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartUp_ReturningPlayer(benchmark::State& state) {
  vxtest::TempDir dir("vx-bench-startup");
  // The game makes the device id on its first start; the saved values are then written as the
  // game would, enciphered with that id.
  const bench::GameProcess first = bench::RunGameProcess({"--headless", "--frames", "2", "--data-dir", dir.str()});
  if (!first.ExitedCleanly() || !vxtest::SaveAsTheGameWould(dir.path(), {{"SaveGameGuide", "NO"}})) {
    state.SkipWithError("could not prepare a returning player's folder");
    return;
  }
  StartUpFigures figures;
  for (auto _ : state) {
    if (!figures.Add(state, bench::RunGameProcess(StartUpArgs(dir.str())))) return;
  }
  figures.Report(state);
}
BENCHMARK(BM_StartUp_ReturningPlayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
