// Cost of timed calls by name (Component::Invoke / InvokeRepeating, fired in the frame's timed-call
// phase): scheduling 10,000 one-shot calls spread over a second on 1,000 components, firing them
// frame by frame at 60 Hz or all in one frame, and a steady frame of repeating calls. The frame
// over the same 1,000 components with nothing pending is the floor to subtract. Allocations in
// the scheduling and frame paths are counted once the pools have grown (expected: none).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/component.h"
#include "engine/core/frame.h"
#include "engine/core/internal/timed_calls.h"
#include "engine/core/internal/world_frame.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kComponents = 1000;
constexpr int kCalls = 10000;

// Read after the timed loops, so the fired-call figures are counted rather than assumed.
uint64_t gTicks = 0;

class Ticker : public engine::ComponentT<Ticker> {
 public:
  const char* TypeName() const override { return "Ticker"; }
  static void RegisterMethods(engine::MethodTable<Ticker>& t) { t.Add("Tick", &Ticker::Tick); }
  void Tick() { ++gTicks; }
};

void FreshEngine() {
  engine::WorldFrame::Reset();
  engine::Frame::Reset();
  engine::Time::Reset();
}

std::vector<engine::Handle<Ticker>> BuildTickers() {
  FreshEngine();
  std::vector<engine::Handle<Ticker>> tickers;
  tickers.reserve(kComponents);
  engine::World& world = engine::World::Get();
  world.BeginBatch();
  for (int i = 0; i < kComponents; ++i) {
    tickers.push_back(engine::HandleOf(world.CreateObject("Ticker")->AddComponent<Ticker>()));
  }
  world.EndBatch();
  engine::Frame::Run(kDt);  // runs every Start
  return tickers;
}

// Call i goes to component i % 1000 with a delay of i / 10,000 s: each component holds ten calls
// and the due times cover [0, 1) evenly, so the heap sees interleaved, not sorted, insertions.
void ScheduleAll(const std::vector<engine::Handle<Ticker>>& tickers) {
  for (int i = 0; i < kCalls; ++i) {
    tickers[static_cast<size_t>(i % kComponents)]->Invoke("Tick", static_cast<float>(i) / kCalls);
  }
}

// Long frames, so the untimed clean-up between iterations is short.
void Drain() {
  while (engine::TimedCalls::Get().PendingCount() > 0) engine::Frame::Run(0.25f);
}

void BM_TimedCalls_Schedule(benchmark::State& state) {
  auto tickers = BuildTickers();
  ScheduleAll(tickers);  // grows the slot pool and heap to their working size
  Drain();
  bench::AllocMeter allocs;
  for (auto _ : state) {
    allocs.Start();
    ScheduleAll(tickers);
    allocs.Stop();
    state.PauseTiming();
    Drain();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(allocs.Count()) / kCalls, benchmark::Counter::kAvgIterations);
}

void BM_TimedCalls_FireOverFrames(benchmark::State& state) {
  auto tickers = BuildTickers();
  ScheduleAll(tickers);
  Drain();
  engine::Frame::Run(kDt);  // so the first timed frame, like every later one, follows a 60 Hz frame
  bench::AllocMeter allocs;
  int64_t frames = 0;
  const uint64_t ticksBefore = gTicks;
  for (auto _ : state) {
    state.PauseTiming();
    ScheduleAll(tickers);
    state.ResumeTiming();
    allocs.Start();
    while (engine::TimedCalls::Get().PendingCount() > 0) {
      engine::Frame::Run(kDt);
      ++frames;
    }
    allocs.Stop();
  }
  state.SetItemsProcessed(static_cast<int64_t>(gTicks - ticksBefore));
  state.counters["frames_to_fire_all"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(frames > 0 ? static_cast<double>(allocs.Count()) / static_cast<double>(frames) : 0.0);
}

void BM_TimedCalls_FireInOneFrame(benchmark::State& state) {
  auto tickers = BuildTickers();
  ScheduleAll(tickers);
  Drain();
  bench::AllocMeter allocs;
  const uint64_t ticksBefore = gTicks;
  for (auto _ : state) {
    state.PauseTiming();
    // Clocks read as of a frame's beginning: after a 1.5 s frame the next one begins past every
    // due time scheduled now, so the timed frame fires all 10,000.
    engine::Frame::Run(1.5f);
    ScheduleAll(tickers);
    state.ResumeTiming();
    allocs.Start();
    engine::Frame::Run(kDt);
    allocs.Stop();
  }
  state.SetItemsProcessed(static_cast<int64_t>(gTicks - ticksBefore));
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
}

// One repeating call per component, the first firings spread over one period so each frame
// fires a steady share: 1,000 x (1/60) / period calls a frame.
void BM_TimedCalls_RepeatingFrame(benchmark::State& state) {
  const float period = static_cast<float>(state.range(0)) / 1000.0f;
  auto tickers = BuildTickers();
  for (int i = 0; i < kComponents; ++i) {
    tickers[static_cast<size_t>(i)]->InvokeRepeating("Tick", period * static_cast<float>(i) / kComponents, period);
  }
  const int warmup = 120 + static_cast<int>(2 * period / kDt);
  for (int i = 0; i < warmup; ++i) engine::Frame::Run(kDt);
  bench::AllocMeter allocs;
  const uint64_t ticksBefore = gTicks;
  allocs.Start();
  for (auto _ : state) engine::Frame::Run(kDt);
  allocs.Stop();
  const auto fired = static_cast<double>(gTicks - ticksBefore);
  state.SetItemsProcessed(static_cast<int64_t>(gTicks - ticksBefore));
  state.counters["calls_per_frame"] = benchmark::Counter(fired, benchmark::Counter::kAvgIterations);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
}

void BM_TimedCalls_IdleFrame(benchmark::State& state) {
  auto tickers = BuildTickers();
  bench::AllocMeter allocs;
  allocs.Start();
  for (auto _ : state) engine::Frame::Run(kDt);
  allocs.Stop();
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_TimedCalls_Schedule)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimedCalls_FireOverFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimedCalls_FireInOneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimedCalls_RepeatingFrame)->Arg(100)->Arg(1000)->ArgName("period_ms")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimedCalls_IdleFrame)->Unit(benchmark::kMicrosecond);
