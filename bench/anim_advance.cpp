// Cost of the animation phase: 200 animated objects, each a 10-bone chain driven by one shared
// looping clip (a slerped rotation track per bone and a footstep event a pass), advanced for one
// frame through engine::Frame::Run at 60 Hz, by ClipPlayers and by Animators in a looping
// state. Each reports the animation phase's own time per frame and the heap allocations of a
// warmed-up frame, which should be none.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_counter.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"
#include "engine/core/frame.h"
#include "engine/core/internal/world_frame.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kObjects = 200;
constexpr int kBones = 10;
// Long enough for every clip to wrap (and fire its event) a few times, so the measured frames
// see nothing for the first time.
constexpr int kWarmupFrames = 120;

class Footsteps : public engine::ComponentT<Footsteps> {
 public:
  const char* TypeName() const override { return "Footsteps"; }
  void Step() { ++steps; }
  static void RegisterMethods(engine::MethodTable<Footsteps>& t) { t.Add("Step", &Footsteps::Step); }
  int steps = 0;
};

std::string BonePath(int bone) {
  std::string path;
  for (int i = 0; i <= bone; ++i) {
    if (i > 0) path += '/';
    path += "Bone" + std::to_string(i);
  }
  return path;
}

engine::ClipRef RunCycle() {
  auto clip = std::make_shared<engine::AnimationClip>("Run", 0.6f, engine::WrapMode::Loop);
  for (int b = 0; b < kBones; ++b) {
    const float swing = 10.0f + static_cast<float>(b);
    clip->AddTrack(BonePath(b), engine::TrackProperty::LocalRotation)
        .Key(0, engine::EulerToQuaternion(engine::Vector3(-swing, 0, 0)))
        .Key(0.3f, engine::EulerToQuaternion(engine::Vector3(swing, 0, 0)))
        .Key(0.6f, engine::EulerToQuaternion(engine::Vector3(-swing, 0, 0)));
  }
  clip->AddEvent(0.3f, "Step");
  return clip;
}

engine::Handle<engine::Object> MakeRunner(int index) {
  auto root = engine::CreateObject("Runner" + std::to_string(index));
  root->AddComponent<Footsteps>();
  auto parent = root;
  for (int b = 0; b < kBones; ++b) parent = engine::CreateObject("Bone" + std::to_string(b), parent);
  return root;
}

void FreshEngine() {
  engine::WorldFrame::Reset();
  engine::Frame::Hooks() = {};
  engine::Frame::Reset();
  engine::Time::Reset();
  engine::Animation::Install();
}

void Measure(benchmark::State& state) {
  for (int i = 0; i < kWarmupFrames; ++i) engine::Frame::Run(kDt);
  bench::AllocMeter allocs;
  const auto phase = static_cast<size_t>(engine::Phase::Animation);
  const double before = engine::Frame::TotalPhaseSeconds()[phase];
  allocs.Start();
  for (auto _ : state) engine::Frame::Run(kDt);
  allocs.Stop();
  const double after = engine::Frame::TotalPhaseSeconds()[phase];
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
  state.counters["animation_us"] = benchmark::Counter((after - before) * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["listed"] = static_cast<double>(engine::Animation::ListedCount());
}

void BM_Advance_ClipPlayers(benchmark::State& state) {
  FreshEngine();
  const engine::ClipRef clip = RunCycle();
  for (int i = 0; i < kObjects; ++i) {
    auto* player = MakeRunner(i)->AddComponent<engine::ClipPlayer>();
    player->AddClip(clip);
    player->Play("Run");
  }
  Measure(state);
}

void BM_Advance_Animators(benchmark::State& state) {
  FreshEngine();
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("Run", RunCycle(), engine::WrapMode::Loop);
  controller->AddState("Jump");
  controller->AddAnyStateTransition("Jump", "TriJump");  // tested every frame, never taken
  for (int i = 0; i < kObjects; ++i) MakeRunner(i)->AddComponent<engine::Animator>()->SetController(controller);
  Measure(state);
}

}  // namespace

BENCHMARK(BM_Advance_ClipPlayers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Advance_Animators)->Unit(benchmark::kMicrosecond);
