// Cost of one physics step on the runner's track: four track pieces of 80 static box colliders
// each (three lane floors and 77 obstacles in the side lanes), all carried along -z every step
// by moving the piece roots, a piece that falls 200 m behind recycled 400 m ahead (a jump, not a
// sweep); one dynamic hero body with one box collider resting on the floor, x and z frozen; ten
// static triggers (coins) around the hero, some touching it. Measured: one step with its
// dispatch (the four piece moves included), one ground ray cast as the hero makes it, and one
// magnet-sized sphere overlap. Each reports the heap allocations of a warmed-up call, which
// should be none.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "engine/core/frame.h"
#include "engine/core/internal/world_frame.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace {

constexpr int kPieces = 4;
constexpr int kCollidersPerPiece = 80;
constexpr float kPieceLength = 100.0f;
constexpr float kTrackStep = 0.3f;  // metres per step: 15 m/s
constexpr int kCoins = 10;
// Long enough for every piece to be recycled once, so every list has reached its size.
constexpr int kWarmupSteps = 1500;

// Hears every event the hero gets, as the hero controller would, and does nothing with it.
class Ear : public engine::ComponentT<Ear> {
 public:
  const char* TypeName() const override { return "Ear"; }
  void OnContactStay(const engine::Contact& c) override { heard += c.points.size(); }
  void OnTriggerStay(const engine::Contact& c) override { heard += c.points.size(); }
  size_t heard = 0;
};

struct Track {
  std::vector<engine::Handle<engine::Object>> pieces;
  engine::Handle<engine::Object> hero;
};

engine::Handle<engine::Object> AddBox(const char* name, engine::Handle<engine::Object> parent,
                                      const engine::Vector3& at, const engine::Vector3& size, int layer) {
  auto o = engine::CreateObject(name, parent);
  o->SetLayer(layer);
  o->SetLocalPosition(at);
  o->SetLocalScale(size);
  o->AddComponent<engine::BoxCollider>();
  return o;
}

Track BuildTrack() {
  engine::World& world = engine::World::Get();
  engine::WorldFrame::Reset();
  engine::Physics::Reset();
  engine::Frame::Reset();
  engine::Time::Reset();
  world.SetLayerName(8, "RNX-Terrain");
  world.SetLayerName(9, "RNX-Barrier");
  world.SetLayerName(10, "RNX-Hero");
  Track t;
  world.BeginBatch();
  for (int p = 0; p < kPieces; ++p) {
    auto piece = engine::CreateObject("piece");
    piece->SetPosition({0, 0, p * kPieceLength});
    for (int lane = -1; lane <= 1; ++lane) {
      AddBox("floor", piece, {lane * 2.5f, -0.5f, kPieceLength * 0.5f}, {2.5f, 1, kPieceLength}, 8);
    }
    for (int i = 0; i < kCollidersPerPiece - 3; ++i) {
      const float x = (i % 2 == 0) ? -2.5f : 2.5f;
      const float z = 1.0f + static_cast<float>(i) * (kPieceLength - 2.0f) / (kCollidersPerPiece - 3);
      AddBox("barrier", piece, {x, 0.75f, z}, {2, 1.5f, 0.2f + static_cast<float>(i % 3)}, 9);
    }
    t.pieces.push_back(piece);
  }
  for (int c = 0; c < kCoins; ++c) {
    auto coin = AddBox("coin", {}, {0, 0.6f, -2.0f + static_cast<float>(c)}, {0.5f, 0.5f, 0.2f}, 0);
    coin->GetComponent<engine::BoxCollider>()->isTrigger = true;
  }
  t.hero = engine::CreateObject("hero");
  t.hero->SetLayer(10);
  t.hero->SetPosition({0, 0, 0});
  auto* body = t.hero->AddComponent<engine::Body>();
  body->constraints = engine::kFreezePositionX | engine::kFreezePositionZ | engine::kFreezeRotation;
  t.hero->AddComponent<Ear>();
  AddBox("myCollider", t.hero, {0, 0.9f, 0}, {0.6f, 1.8f, 0.5f}, 10);
  world.EndBatch();
  return t;
}

void CarryTrack(Track& t) {
  for (auto& piece : t.pieces) {
    engine::Vector3 p = piece->Position();
    p.z -= kTrackStep;
    if (p.z < -2 * kPieceLength) p.z += kPieces * kPieceLength;  // recycled ahead
    piece->SetPosition(p);
  }
}

void Warm(Track& t) {
  for (int i = 0; i < kWarmupSteps; ++i) {
    CarryTrack(t);
    engine::Physics::Step();
    engine::Physics::Dispatch();
  }
}

void BM_PhysicsStep(benchmark::State& state) {
  Track t = BuildTrack();
  Warm(t);
  bench::AllocMeter allocs;
  allocs.Start();
  for (auto _ : state) {
    CarryTrack(t);
    engine::Physics::Step();
    engine::Physics::Dispatch();
  }
  allocs.Stop();
  benchmark::DoNotOptimize(t.hero->GetComponentPtr<Ear>()->heard);
  state.counters["colliders"] = kPieces * kCollidersPerPiece + kCoins + 1;
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
  state.counters["hero_y"] = t.hero->Position().y;  // 0: resting on the floor throughout
}

void BM_RaycastGround(benchmark::State& state) {
  Track t = BuildTrack();
  Warm(t);
  const uint32_t mask = engine::LayerMask("RNX-Terrain", "RNX-Barrier");
  bench::AllocMeter allocs;
  float distance = 0;
  allocs.Start();
  for (auto _ : state) {
    auto hit = engine::Physics::Raycast(t.hero->Position() + engine::Vector3(0, 0.5f, 0), {0, -1, 0}, 5.5f, mask);
    distance += hit ? hit->distance : 0;
  }
  allocs.Stop();
  benchmark::DoNotOptimize(distance);
  state.counters["allocs_per_cast"] =
      benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
}

void BM_OverlapSphereMagnet(benchmark::State& state) {
  Track t = BuildTrack();
  Warm(t);
  std::vector<engine::Handle<engine::Collider>> found;
  found.reserve(64);
  bench::AllocMeter allocs;
  size_t total = 0;
  allocs.Start();
  for (auto _ : state) {
    engine::Physics::OverlapSphere(t.hero->Position(), 5.0f, found);
    total += found.size();
  }
  allocs.Stop();
  benchmark::DoNotOptimize(total);
  state.counters["found"] = static_cast<double>(found.size());
  state.counters["allocs_per_query"] =
      benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastGround)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapSphereMagnet)->Unit(benchmark::kMicrosecond);
