// One frame of a flight on the real track with the pickups at work: the hero on a jetpack (the
// air trail laying coins and power-ups ahead), a worn magnet pulling 40 revealed coins at once,
// each flying to it, being counted and handed back — plus everything else of a running frame
// (hero, chaser, camera, physics step, generator), headless.
// The 40 coins are shown again around the magnet whenever the pull has taken them, outside the
// measured frame, so every measured frame has a full pull under way.
// Figures: CPU time per frame, the fixed-step phase, heap allocations per frame after ten seconds
// of flying, coins counted per frame and coins in flight on average.
// To take the figure apart: VX_NO_TRAIL=1 empties the trail's pools, VX_NO_PULL=1 lays no coins
// for the magnet, VX_NO_LABEL=1 drops the coin label.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "alloc_counter.h"
#include "content/content.h"
#include "content/scenes/main_scene.h"
#include "content/track/piece_builder.h"
#include "content/world/air_items.h"
#include "engine/anim/animation.h"
#include "engine/core/frame.h"
#include "engine/core/internal/world_frame.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/core/modules.h"
#include "game/runner/high_items_controller.h"
#include "game/runner/magnet_controller.h"
#include "game/runner/move_to_magnet.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kWarmupFrames = 600;
constexpr int kPulledCoins = 40;

struct Flight {
  engine::Handle<engine::Object> magnet;
  engine::Handle<engine::Object> ring;  // the 40 coins, laid around the magnet
  std::vector<engine::Handle<engine::Object>> coins;
  HighItemsController* high = nullptr;
};

bool StartFlight(Flight& f) {
  engine::WorldFrame::Reset();
  engine::Physics::Reset();
  engine::Frame::Reset();
  engine::Frame::Hooks() = {};
  engine::Time::Reset();
  Modules::ResetToDefaults();
  engine::Physics::Install();
  engine::Animation::Install();
  content::RegisterAll();
  engine::Handle<engine::Object> pool = engine::CreateObject("PoolOthers");
  pool->KeepOnSceneChange();
  Modules::poolOthers = pool;
  f.high = content::BuildAirItems(pool);
  content::BuildMainSceneWithReadyPool(true);
  Modules::gameGuide = "YES";  // the menu's tap and the intro as a player sees them
  for (int i = 0; i < 1200 && Modules::statusGame != StatusGame::play; ++i) engine::Frame::Run(kDt);
  engine::Object* hero = Modules::mainCharacter.Get();
  if (!hero || Modules::statusGame != StatusGame::play) return false;
  // Flying: obstacles do not touch the hero, the trail is laid; out of the tutorial, so the
  // trail's items start.
  Modules::gameGuide = "NO";
  Modules::useRocket = true;
  Modules::useMagnet = true;
  if (std::getenv("VX_NO_LABEL")) Modules::textCoinPlay = {};
  if (std::getenv("VX_NO_TRAIL")) f.high->listCoins.clear(), f.high->listItems.clear();
  f.magnet = engine::CreateObject("Magnet", hero->Self());
  f.magnet->SetLocalPosition({0, 1, 0});
  f.magnet->AddComponent<MagnetController>()->typeMagnet = TypeMagnet::magnet;
  f.ring = engine::CreateObject("BenchCoins");
  const int pulled = std::getenv("VX_NO_PULL") ? 0 : kPulledCoins;
  for (int i = 0; i < pulled; ++i) {
    const float a = static_cast<float>(i) * 0.157f * 4.0f;
    const float r = 3.0f + static_cast<float>(i % 6);
    f.coins.push_back(
        content::MakeCoinObject(f.ring, {r * std::cos(a), 0.3f * static_cast<float>(i % 3), r * std::sin(a)}, false));
  }
  return true;
}

// Shows the taken coins again around the magnet (their pieces' next lay, in effect).
int Rearm(Flight& f) {
  int pulling = 0;
  bool allBack = true;
  for (auto& c : f.coins) {
    if (MoveToMagnet::IsPulled(*c)) ++pulling, allBack = false;
    if (c->ActiveSelf()) allBack = false;
  }
  if (allBack && !f.coins.empty()) {
    f.ring->SetPosition(f.magnet->Position());
    for (auto& c : f.coins) c->SetActive(true);
  }
  return pulling;
}

void BM_PickupsFrame(benchmark::State& state) {
  Flight f;
  if (!StartFlight(f) || !f.high) {
    state.SkipWithError("the run did not start");
    return;
  }
  for (int frame = 0; frame < kWarmupFrames; ++frame) {
    Rearm(f);
    engine::Frame::Run(kDt);
  }
  bench::AllocMeter allocs;
  double fixedSeconds = 0, pulling = 0, trail = 0;
  long long frames = 0;
  const int coinsBefore = Modules::coinPlayer;
  for (auto _ : state) {
    pulling += Rearm(f);
    allocs.Start();
    engine::Frame::Run(kDt);
    allocs.Stop();
    fixedSeconds += engine::Frame::LastPhaseSeconds()[static_cast<size_t>(engine::Phase::FixedSteps)];
    ++frames;
  }
  for (auto& c : f.high->listCoins) trail += c->ActiveInHierarchy() ? 1 : 0;
  const double n = static_cast<double>(frames);
  state.counters["fixed_steps_us"] = fixedSeconds / n * 1e6;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs.Count()) / n;
  state.counters["coins_taken_per_frame"] = static_cast<double>(Modules::coinPlayer - coinsBefore) / n;
  state.counters["coins_in_flight"] = pulling / n;
  state.counters["trail_coins_at_end"] = trail;
  state.counters["still_play"] = Modules::statusGame == StatusGame::play ? 1 : 0;
}
BENCHMARK(BM_PickupsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
