// One 60 Hz frame of the whole game as a headless run plays it — logic, physics, animation, the
// interface's layout and the bot's look, no drawing — while the autoplay bot plays run after
// run from a fresh install: menu, runs, crashes, dialogs, results. The first minute of game
// time is left out (loading, the tutorial run, first-time growth of pools); then every frame is
// timed on the thread's CPU clock and its heap allocations counted.
// Figures: mean and 99th-percentile CPU time a frame, the mean as a share of a 16.67 ms frame,
// allocations a frame (all frames; frames of a run under way, `play`; the rest: menus, dialogs,
// intros; and apart, the frames of a balloon flight or a bonus road, entry and end included, and
// of those the frames after the process's first such sequence, past its first-time growth),
// allocations at each return to the menu (which builds fresh characters), and how much
// of the measured time was spent running. Only the frame loop's thread is counted; the other
// threads (the settings store's writer, the game's own web server) are counted apart.
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "app/cli_options.h"
#include "app/game_app.h"
#include "engine/core/frame.h"
#include "engine/platform/headless/headless_loop.h"
#include "game/core/modules.h"

namespace {

constexpr int kWarmupFrames = 60 * 60;        // the first minute
constexpr int kMeasuredFrames = 5 * 60 * 60;  // the next five

// A frame of the balloon flight or the bonus road (counted in play too while on the road).
bool InSequence() {
  return Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect ||
         Modules::useBonus;
}

// VX_BENCH_TRACE_SEQUENCE=1 prints a backtrace (addresses for addr2line) to stderr at every
// allocation in a sequence frame of the measured window.
bool gTracing = false;
bool gInTrace = false;
void TraceAllocation(std::size_t size) {
  if (!gTracing || gInTrace) return;
  gInTrace = true;
  void* frames[48];
  const int n = backtrace(frames, 48);
  char line[64];
  const int len = snprintf(line, sizeof line, "--- allocation of %zu bytes\n", size);
  if (len > 0) (void)!write(2, line, static_cast<size_t>(len));
  backtrace_symbols_fd(frames, n, 2);
  gInTrace = false;
}

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_GameStep(benchmark::State& state) {
  char pattern[] = "/tmp/vx-bench-step-XXXXXX";
  const char* dir = mkdtemp(pattern);
  app::CliOptions o;
  o.headless = true;
  o.autoplay = true;
  o.seedGiven = true;
  // Another seed plays other runs: VX_BENCH_SEED=<n> (1 when unset).
  const char* seedText = getenv("VX_BENCH_SEED");
  o.seed = seedText ? strtoull(seedText, nullptr, 10) : 1;
  o.dataDir = dir ? dir : "/tmp/vx-bench-step";
  o.logLevel = engine::LogLevel::Warn;
  // The frame loop is measured; the settings store's writer and the game's own web server
  // allocate on their own threads, counted apart (other_thread_allocs).
  bench::CountOnlyThisThread();
  if (!app::StartHeadlessGame(o)) {
    state.SkipWithError("the game did not start");
    return;
  }
  // A longer warm-up shows a session past its first-time growth: VX_BENCH_WARMUP_S=<seconds>.
  const char* warmupText = getenv("VX_BENCH_WARMUP_S");
  const int warmupFrames = warmupText ? 60 * atoi(warmupText) : kWarmupFrames;
  // Sequences seen since the process started, the warm-up's included: the frames of any after
  // the first show a session past the sequences' first-time growth.
  int sequencesEnded = 0;
  for (int i = 0; i < warmupFrames; ++i) {
    const bool was = InSequence();
    engine::Frame::Run(engine::kHeadlessFrameSeconds);
    if (was && !InSequence()) ++sequencesEnded;
  }
  if (getenv("VX_BENCH_TRACE_SEQUENCE")) {
    void* warm[4];
    backtrace(warm, 4);  // its first call loads the unwinder, which allocates
    bench::gOnAllocation = TraceAllocation;
  }

  std::vector<double> samples;
  samples.reserve(kMeasuredFrames);
  bench::AllocMeter allocs, playAllocs, otherAllocs, menuAllocs, sequenceAllocs, laterSequenceAllocs;
  int inSequence = 0, inLaterSequence = 0;
  const uint64_t writerBefore = bench::OtherThreadAllocations();
  int playing = 0;
  int menuReturns = 0;
  for (auto _ : state) {
    const bool wasPlaying = Modules::statusGame == StatusGame::play;
    const bool wasMenu = Modules::statusGame == StatusGame::menu;
    const bool wasSequence = InSequence();
    gTracing = wasSequence;
    const uint64_t before = bench::ReadAllocTotals().count;
    allocs.Start();
    const double t0 = ThreadCpuSeconds();
    engine::Frame::Run(engine::kHeadlessFrameSeconds);
    const double t1 = ThreadCpuSeconds();
    allocs.Stop();
    gTracing = false;
    const uint64_t made = bench::ReadAllocTotals().count - before;
    samples.push_back(t1 - t0);
    state.SetIterationTime(t1 - t0);
    // A frame belongs to the run when it started and ended in play.
    if (wasPlaying && Modules::statusGame == StatusGame::play) {
      ++playing;
      playAllocs.Add(made);
    } else {
      otherAllocs.Add(made);
    }
    const bool nowSequence = InSequence();
    if (wasSequence || nowSequence) {
      ++inSequence;
      sequenceAllocs.Add(made);
      if (sequencesEnded > 0) {
        ++inLaterSequence;
        laterSequenceAllocs.Add(made);
      }
    }
    if (wasSequence && !nowSequence) ++sequencesEnded;
    if (!wasMenu && Modules::statusGame == StatusGame::menu) {
      ++menuReturns;
      menuAllocs.Add(made);
    }
  }
  bench::gOnAllocation = nullptr;
  const uint64_t writerAllocs = bench::OtherThreadAllocations() - writerBefore;
  app::FinishHeadlessGame(o);
  std::error_code ignored;
  std::filesystem::remove_all(o.dataDir, ignored);

  if (samples.empty()) return;
  double sum = 0;
  for (double s : samples) sum += s;
  const double mean = sum / static_cast<double>(samples.size());
  std::vector<double> sorted = samples;
  std::sort(sorted.begin(), sorted.end());
  const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
  const double frames = static_cast<double>(samples.size());
  state.counters["mean_us"] = mean * 1e6;
  state.counters["p99_us"] = p99 * 1e6;
  state.counters["max_us"] = sorted.back() * 1e6;
  state.counters["share_of_60hz_frame"] = mean / (1.0 / 60.0);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs.Count()) / frames;
  state.counters["allocs_total"] = static_cast<double>(allocs.Count());
  state.counters["playing_share"] = playing / frames;
  state.counters["allocs_per_play_frame"] = playing > 0 ? static_cast<double>(playAllocs.Count()) / playing : 0.0;
  state.counters["allocs_per_other_frame"] = samples.size() > static_cast<size_t>(playing)
                                                 ? static_cast<double>(otherAllocs.Count()) / (frames - playing)
                                                 : 0.0;
  state.counters["menu_returns"] = menuReturns;
  state.counters["sequence_frames"] = inSequence;
  state.counters["allocs_per_sequence_frame"] =
      inSequence > 0 ? static_cast<double>(sequenceAllocs.Count()) / inSequence : 0.0;
  state.counters["allocs_sequence_total"] = static_cast<double>(sequenceAllocs.Count());
  state.counters["later_sequence_frames"] = inLaterSequence;
  state.counters["allocs_per_later_sequence_frame"] =
      inLaterSequence > 0 ? static_cast<double>(laterSequenceAllocs.Count()) / inLaterSequence : 0.0;
  state.counters["other_thread_allocs"] = static_cast<double>(writerAllocs);
  state.counters["allocs_per_menu_return"] =
      menuReturns > 0 ? static_cast<double>(menuAllocs.Count()) / menuReturns : 0.0;
}

BENCHMARK(BM_GameStep)->Iterations(kMeasuredFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
