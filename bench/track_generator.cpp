// Cost of the track world. (1) One whole frame of a run with the generator scrolling four pieces
// on show, each piece of 40 objects carrying a box collider and a mesh renderer (half of them
// obstacles started by the piece's reset, half static scenery), with physics installed so the
// moved colliders are synced every step: CPU time per frame, the generator's after-frame phase
// on its own, and heap allocations per warmed-up frame, which should be none. (2) The whole
// pool build for 3 scenes of 14 codes, one instance per physics step, as the loading screen
// runs it: steps counted and time per step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/frame.h"
#include "engine/core/internal/world_frame.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/modules.h"
#include "game/runner/barrier_controller.h"
#include "game/track/create_pool_terrains.h"
#include "game/track/terrain_controller.h"
#include "game/track/terrain_information.h"

namespace {

using engine::Handle;
using engine::Object;

constexpr float kDt = 1.0f / 60;
constexpr int kObjectsPerPiece = 40;
constexpr float kPieceLength = 30.0f;
// Ten seconds of running: every piece of the scene has been recycled and laid again at least
// once, so every list has reached the size it keeps.
constexpr int kWarmupFrames = 600;

void FreshEngine() {
  engine::WorldFrame::Reset();
  engine::Physics::Reset();
  engine::Frame::Reset();
  engine::Frame::Hooks() = {};
  engine::Time::Reset();
  Modules::ResetToDefaults();
  Modules::gameGuide = "NO";
}

// A piece template the way content builds one: obstacles under its displays, scenery beside.
Handle<Object> PieceTemplate(const std::string& code) {
  static const engine::MeshRef mesh = engine::shapes::Box({1, 1, 1});
  static const engine::MaterialRef material = engine::Material::Create();
  Handle<Object> t = engine::World::Get().CreateTemplate("Piece" + code);
  auto* info = t->AddComponent<TerrainInformation>();
  info->codeTerrain = code;
  info->lengthTerrain = kPieceLength;
  info->containDisplays = engine::CreateObject("Displays", t);
  info->coinDisplays = engine::CreateObject("CoinDisplays", t);
  info->coinInsteads = engine::CreateObject("CoinInsteads", t);
  Handle<Object> scenery = engine::CreateObject("Scenery", t);
  for (int i = 0; i < kObjectsPerPiece; ++i) {
    const bool obstacle = i % 2 == 0;
    Handle<Object> o =
        engine::CreateObject(obstacle ? "Barrier" : "Building", obstacle ? info->containDisplays : scenery);
    const float x = obstacle ? static_cast<float>(i % 3 - 1) * 2.5f : (i % 4 < 2 ? -8.0f : 8.0f);
    o->SetLocalPosition({x, 0.75f, -kPieceLength * 0.5f + static_cast<float>(i) * kPieceLength / kObjectsPerPiece});
    o->AddComponent<engine::BoxCollider>();
    o->AddComponent<engine::MeshRenderer>(mesh, material);
    if (obstacle) o->AddComponent<BarrierController>();
  }
  return t;
}

std::vector<std::string> Codes(const std::string& prefix, int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// The pool object, not yet built, registered where the generator finds it.
CreatePoolTerrains* MakePool(const std::vector<std::vector<std::string>>& scenes, int templates) {
  Handle<Object> pool = engine::CreateObject("PoolTerrains");
  auto* build = pool->AddComponent<CreatePoolTerrains>();
  for (int i = 0; i < templates; ++i) build->listTypeTerrain.push_back(PieceTemplate("P" + std::to_string(i)));
  for (const auto& codes : scenes) build->listSceneTerrain.emplace_back(codes);
  Modules::poolTerrains = pool;
  return build;
}

void BM_TrackFrame_FourPiecesOnShow(benchmark::State& state) {
  FreshEngine();
  engine::Physics::Install();
  CreatePoolTerrains* build = MakePool({Codes("P", 8), Codes("P", 8)}, 8);
  build->CallStart();
  while (build->GetPercent() < 1.0f) engine::Frame::Run(engine::Time::FixedDeltaTime());

  Handle<Object> camera = engine::CreateObject("MainCamera");
  auto* terrain = camera->AddComponent<TerrainController>();
  terrain->listIndexScenesNormal = {0, 1};
  terrain->numEditSpeed = 18.0f;  // the scene's tuning: about 14 m/s at the start speed
  terrain->ResetTerrain();
  Modules::statusGame = StatusGame::play;
  for (int i = 0; i < kWarmupFrames; ++i) engine::Frame::Run(kDt);

  const auto late = static_cast<size_t>(engine::Phase::LateUpdate);
  const auto fixed = static_cast<size_t>(engine::Phase::FixedSteps);
  const double lateBefore = engine::Frame::TotalPhaseSeconds()[late];
  const double fixedBefore = engine::Frame::TotalPhaseSeconds()[fixed];
  const float scoreBefore = Modules::scorePlayer;
  bench::AllocMeter allocs;
  allocs.Start();
  for (auto _ : state) engine::Frame::Run(kDt);
  allocs.Stop();

  const double frames = static_cast<double>(state.iterations());
  state.counters["pieces_on_show"] = static_cast<double>(terrain->listShowTerrain.size());
  state.counters["objects_moved"] = static_cast<double>(terrain->listShowTerrain.size() * kObjectsPerPiece);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
  state.counters["generator_us"] = (engine::Frame::TotalPhaseSeconds()[late] - lateBefore) * 1e6 / frames;
  state.counters["fixed_steps_us"] = (engine::Frame::TotalPhaseSeconds()[fixed] - fixedBefore) * 1e6 / frames;
  state.counters["score_per_frame"] = static_cast<double>(Modules::scorePlayer - scoreBefore) / frames;
}

void BM_TrackPool_Build3Scenes14Codes(benchmark::State& state) {
  int steps = 0;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FreshEngine();
    CreatePoolTerrains* build = MakePool({Codes("P", 14), Codes("P", 14), Codes("P", 14)}, 14);
    build->CallStart();
    state.ResumeTiming();
    steps = 0;
    const auto start = std::chrono::steady_clock::now();
    while (build->GetPercent() < 1.0f) {
      engine::Frame::Run(engine::Time::FixedDeltaTime());
      steps += engine::Frame::FixedStepsLastFrame();
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(build->listUseTerrain.size());
  }
  state.counters["fixed_steps"] = steps;
  state.counters["instances"] = 3 * 14;
  state.counters["us_per_step"] = steps > 0 ? seconds * 1e6 / steps : 0;
  state.counters["loading_seconds_at_50Hz"] = steps * engine::Time::FixedDeltaTime();
}

}  // namespace

BENCHMARK(BM_TrackFrame_FourPiecesOnShow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrackPool_Build3Scenes14Codes)->Unit(benchmark::kMillisecond)->Iterations(5);
