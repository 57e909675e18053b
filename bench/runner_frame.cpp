// One frame of a running hero on the real track: the hero's movement and clips, the chaser, the
// camera following, the physics step with every piece's colliders and the generator scrolling
// four pieces — the whole engine frame as the game runs it headless (no drawing). The hero
// changes lane, jumps or rolls every 40 frames. It runs the tutorial's loop (obstacles hidden,
// stumbles free), so that nothing ends the run and every measured frame is a running one.
// Figures: CPU time per frame, the fixed-step phase (physics and every component's step), and
// heap allocations per frame after ten seconds of running.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "content/characters/chaser_setup.h"
#include "content/characters/hero_setup.h"
#include "content/content.h"
#include "content/scenes/main_scene.h"
#include "engine/anim/animation.h"
#include "engine/core/frame.h"
#include "engine/core/internal/world_frame.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/core/modules.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/hero_controller.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kWarmupFrames = 600;
constexpr int kFramesPerCommand = 40;

HeroController* StartRun() {
  engine::WorldFrame::Reset();
  engine::Physics::Reset();
  engine::Frame::Reset();
  engine::Frame::Hooks() = {};
  engine::Time::Reset();
  Modules::ResetToDefaults();
  engine::Physics::Install();
  engine::Animation::Install();
  content::RegisterAll();  // layer names
  content::BuildMainSceneWithReadyPool(true);
  // The tutorial's track (no obstacles) keeps the run going for as long as the bench needs;
  // the menu's tap starts it, and the intro plays as a player sees it.
  Modules::gameGuide = "YES";
  for (int i = 0; i < 1200 && Modules::statusGame != StatusGame::play; ++i) engine::Frame::Run(kDt);
  engine::Object* heroObject = Modules::mainCharacter.Get();
  auto* hero = heroObject ? heroObject->GetComponentPtr<HeroController>() : nullptr;
  return hero;
}

void Command(HeroController& hero, int n) {
  switch (n % 4) {
    case 0: hero.MoveLeft(true); break;
    case 1: hero.MoveUp(true); break;
    case 2: hero.MoveRight(true); break;
    default: hero.MoveDown(true); break;
  }
}

void BM_RunnerFrame(benchmark::State& state) {
  HeroController* hero = StartRun();
  if (!hero) {
    state.SkipWithError("the run did not start");
    return;
  }
  int frame = 0, commands = 0;
  for (; frame < kWarmupFrames; ++frame) {
    if (frame % kFramesPerCommand == 0) Command(*hero, commands++);
    engine::Frame::Run(kDt);
  }
  bench::AllocMeter allocs;
  double fixedSeconds = 0;
  long long frames = 0;
  for (auto _ : state) {
    if (frame % kFramesPerCommand == 0) Command(*hero, commands++);
    allocs.Start();
    engine::Frame::Run(kDt);
    allocs.Stop();
    fixedSeconds += engine::Frame::LastPhaseSeconds()[static_cast<size_t>(engine::Phase::FixedSteps)];
    ++frame;
    ++frames;
  }
  const double n = static_cast<double>(frames);
  state.counters["fixed_steps_us"] = fixedSeconds / n * 1e6;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs.Count()) / n;
  state.counters["still_play"] = Modules::statusGame == StatusGame::play ? 1 : 0;
}
BENCHMARK(BM_RunnerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
