// Cost of copying a 200-object template with engine::Instantiate (deep copy, handle remap, the
// Awake/OnEnable batch of the copy) and, separately, of destroying a copy (Destroy plus the
// destroy queue). The template is shaped like a prefab: a tree, three components an object,
// handles into the tree (which the copy must remap) and one to a scene object (which it must
// keep). Destroying is also measured beside 10,000 other live objects, because the queue's
// clean-up walks world-wide lists.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/component.h"
#include "engine/core/frame.h"
#include "engine/core/internal/world_frame.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

constexpr int kTemplateObjects = 200;
constexpr int kBranching = 4;  // node i hangs under node (i - 1) / 4: a tree four levels deep

// Where the node sits in the prefab and what it refers to outside it.
class Anchor : public engine::ComponentT<Anchor> {
 public:
  const char* TypeName() const override { return "Anchor"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(root);
    v(parent);
    v(track);
  }
  engine::Handle<engine::Object> root;
  engine::Handle<engine::Object> parent;
  engine::Handle<engine::Object> track;  // outside the template: copies keep it
};

// Links between components and to the children, as a rig or a piece layout holds them.
class Linker : public engine::ComponentT<Linker> {
 public:
  const char* TypeName() const override { return "Linker"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(parentAnchor);
    v(children);
  }
  engine::Handle<Anchor> parentAnchor;
  std::vector<engine::Handle<engine::Object>> children;
};

// Plain authored data, no handles.
class Body : public engine::ComponentT<Body> {
 public:
  const char* TypeName() const override { return "Body"; }
  engine::Vector3 size{1, 1, 1};
  float mass = 1;
  std::string tag = "crate";
};

void FreshEngine() {
  engine::WorldFrame::Reset();
  engine::Frame::Reset();
  engine::Time::Reset();
}

struct Fixture {
  engine::Handle<engine::Object> track;
  engine::Handle<engine::Object> prefab;
};

Fixture BuildTemplate() {
  engine::World& world = engine::World::Get();
  Fixture f;
  f.track = world.CreateObject("Track");
  std::vector<engine::Handle<engine::Object>> nodes;
  std::vector<Anchor*> anchors;
  std::vector<Linker*> linkers;
  for (int i = 0; i < kTemplateObjects; ++i) {
    engine::Handle<engine::Object> parent;
    if (i > 0) parent = nodes[static_cast<size_t>((i - 1) / kBranching)];
    engine::Handle<engine::Object> node = world.CreateTemplate(i == 0 ? "Prefab" : "Node" + std::to_string(i), parent);
    node->SetLocalPosition({static_cast<float>(i % 3), 0, static_cast<float>(i)});
    nodes.push_back(node);
    anchors.push_back(node->AddComponent<Anchor>());
    linkers.push_back(node->AddComponent<Linker>());
    node->AddComponent<Body>();
  }
  for (int i = 0; i < kTemplateObjects; ++i) {
    const auto k = static_cast<size_t>(i);
    anchors[k]->root = nodes[0];
    anchors[k]->track = f.track;
    if (i > 0) {
      const auto p = static_cast<size_t>((i - 1) / kBranching);
      anchors[k]->parent = nodes[p];
      linkers[k]->parentAnchor = engine::HandleOf(anchors[p]);
      linkers[p]->children.push_back(nodes[k]);
    }
  }
  f.prefab = nodes[0];
  return f;
}

// The figures mean nothing if the copy is wrong, so one copy is checked before timing.
bool CopyLooksRight(const Fixture& f) {
  engine::Handle<engine::Object> copy = engine::Instantiate(f.prefab);
  bool ok = copy && copy->ChildCount() == kBranching;
  if (ok) {
    engine::Handle<engine::Object> child = copy->Child(0);
    Anchor* a = child->GetComponentPtr<Anchor>();
    Linker* l = child->GetComponentPtr<Linker>();
    ok = a && l && a->root == copy && a->parent == copy && a->track == f.track &&
         l->parentAnchor == copy->GetComponent<Anchor>() && !l->children.empty() && l->children[0] == child->Child(0);
  }
  engine::Destroy(copy);
  engine::WorldFrame::RunDestroyQueue();
  return ok;
}

// Live scene objects beside the copies, each with a component, already started.
void AddBystanders(int count) {
  engine::World& world = engine::World::Get();
  world.BeginBatch();
  for (int i = 0; i < count; ++i) world.CreateObject("Bystander")->AddComponent<Body>();
  world.EndBatch();
  engine::Frame::Run(1.0f / 60);
}

void BM_Copy_Instantiate(benchmark::State& state) {
  FreshEngine();
  const Fixture f = BuildTemplate();
  if (!CopyLooksRight(f)) {
    state.SkipWithError("the copy's handles were not remapped as expected");
    return;
  }
  bench::AllocMeter allocs;
  for (auto _ : state) {
    allocs.Start();
    engine::Handle<engine::Object> copy = engine::Instantiate(f.prefab);
    allocs.Stop();
    state.PauseTiming();
    engine::Destroy(copy);
    engine::WorldFrame::RunDestroyQueue();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kTemplateObjects);
  state.counters["allocs_per_copy"] =
      benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
  state.counters["bytes_per_copy"] =
      benchmark::Counter(static_cast<double>(allocs.Bytes()), benchmark::Counter::kAvgIterations);
}

void BM_Copy_Destroy(benchmark::State& state) {
  FreshEngine();
  const Fixture f = BuildTemplate();
  AddBystanders(static_cast<int>(state.range(0)));
  // One round first, so the free lists and scratch buffers the queue reuses exist.
  engine::Destroy(engine::Instantiate(f.prefab));
  engine::WorldFrame::RunDestroyQueue();
  bench::AllocMeter allocs;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Handle<engine::Object> copy = engine::Instantiate(f.prefab);
    state.ResumeTiming();
    allocs.Start();
    engine::Destroy(copy);
    engine::WorldFrame::RunDestroyQueue();
    allocs.Stop();
  }
  state.SetItemsProcessed(state.iterations() * kTemplateObjects);
  state.counters["allocs_per_destroy"] =
      benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
}

// The floor under BM_Copy_Destroy: one plain object, so what is left is the queue's world-wide
// clean-up that every frame with any destroy pays.
void BM_Destroy_OneObject(benchmark::State& state) {
  FreshEngine();
  AddBystanders(static_cast<int>(state.range(0)));
  engine::Destroy(engine::CreateObject("Coin"));
  engine::WorldFrame::RunDestroyQueue();
  bench::AllocMeter allocs;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Handle<engine::Object> coin = engine::CreateObject("Coin");
    coin->AddComponent<Body>();
    state.ResumeTiming();
    allocs.Start();
    engine::Destroy(coin);
    engine::WorldFrame::RunDestroyQueue();
    allocs.Stop();
  }
  state.counters["allocs_per_destroy"] =
      benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_Copy_Instantiate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Copy_Destroy)->Arg(0)->Arg(10000)->ArgName("bystanders")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Destroy_OneObject)->Arg(0)->Arg(10000)->ArgName("bystanders")->Unit(benchmark::kMicrosecond);
