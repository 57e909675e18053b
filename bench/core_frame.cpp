// Cost of one engine frame (engine::Frame::Run at 60 Hz) over 10,000 active objects: each with a
// component whose Update is empty, each with a component that has no frame callback at all (the
// frame should pass over those cheaply), and an empty world as the floor under both. No module
// hooks are installed, so these are the core phases alone. Each also reports the heap
// allocations of a warmed-up frame, which should be none.
#include <benchmark/benchmark.h>

#include <array>
#include <utility>

#include "alloc_counter.h"
#include "engine/core/component.h"
#include "engine/core/frame.h"
#include "engine/core/internal/world_frame.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kObjects = 10000;
// Two seconds of frames before measuring: every Start has run and every list has reached the
// size it keeps, so what the timed frames allocate is what a steady game would.
constexpr int kWarmupFrames = 120;

class EmptyUpdate : public engine::ComponentT<EmptyUpdate> {
 public:
  const char* TypeName() const override { return "EmptyUpdate"; }
  void Update() override {}
};

class NoUpdate : public engine::ComponentT<NoUpdate> {
 public:
  const char* TypeName() const override { return "NoUpdate"; }
};

void FreshEngine() {
  engine::WorldFrame::Reset();
  engine::Frame::Reset();
  engine::Time::Reset();
}

template <class C>
void BuildWorld(int objects) {
  FreshEngine();
  engine::World& world = engine::World::Get();
  world.BeginBatch();  // the way a scene build creates its objects
  for (int i = 0; i < objects; ++i) world.CreateObject("Obj")->AddComponent<C>();
  world.EndBatch();
  for (int i = 0; i < kWarmupFrames; ++i) engine::Frame::Run(kDt);
}

// The phases that walk the component lists, reported per frame so a slow figure points at its
// phase. At 60 Hz with a 0.02 s step, five frames in six run one fixed step.
constexpr std::array<std::pair<engine::Phase, const char*>, 3> kWalkPhases{{
    {engine::Phase::FixedSteps, "fixed_steps_us"},
    {engine::Phase::Update, "update_us"},
    {engine::Phase::LateUpdate, "late_update_us"},
}};

void MeasureFrames(benchmark::State& state, int objects) {
  bench::AllocMeter allocs;
  const std::array<double, engine::kPhaseCount> before = engine::Frame::TotalPhaseSeconds();
  allocs.Start();
  for (auto _ : state) engine::Frame::Run(kDt);
  allocs.Stop();
  const std::array<double, engine::kPhaseCount>& after = engine::Frame::TotalPhaseSeconds();

  if (objects > 0) state.SetItemsProcessed(state.iterations() * objects);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
  for (const auto& [phase, name] : kWalkPhases) {
    const auto i = static_cast<size_t>(phase);
    state.counters[name] = benchmark::Counter((after[i] - before[i]) * 1e6, benchmark::Counter::kAvgIterations);
  }
}

void BM_Frame_EmptyUpdate(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  BuildWorld<EmptyUpdate>(objects);
  MeasureFrames(state, objects);
}

void BM_Frame_NoUpdate(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  BuildWorld<NoUpdate>(objects);
  MeasureFrames(state, objects);
}

void BM_Frame_EmptyWorld(benchmark::State& state) {
  BuildWorld<NoUpdate>(0);
  MeasureFrames(state, 0);
}

}  // namespace

BENCHMARK(BM_Frame_EmptyUpdate)->Arg(kObjects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_NoUpdate)->Arg(kObjects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_EmptyWorld)->Unit(benchmark::kMicrosecond);
