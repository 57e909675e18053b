// Lifecycle order: creation batches, activation, Start flushes, the frame's phases, destroy.
#include "core_fixture.h"
#include "engine/core/internal/world_frame.h"

using engine::Handle;
using engine::Object;
using vxtest::CoreTest;
using vxtest::Recorder;
using Lines = std::vector<std::string>;

namespace {

// Builds the scene of each case: a parent with two children, each with a Recorder.
struct Family {
  Handle<Object> parent, first, second;
};
// With inBatch the callbacks are held until EndBatch, when the whole tree is known. Without it,
// each Recorder has run Awake and OnEnable before the next object is made. Either way those lines
// are in the trace on return, so callers that test something later clear it first.
Family MakeFamily(bool inBatch) {
  engine::World& w = engine::World::Get();
  if (inBatch) w.BeginBatch();
  Family f;
  f.parent = engine::CreateObject("P");
  f.parent->AddComponent<Recorder>();
  f.first = engine::CreateObject("A", f.parent);
  f.first->AddComponent<Recorder>();
  f.second = engine::CreateObject("B", f.parent);
  f.second->AddComponent<Recorder>();
  if (inBatch) w.EndBatch();
  return f;
}

}  // namespace

TEST_F(CoreTest, LifecycleOrderTable) {
  struct Case {
    const char* what;
    std::function<void()> act;
    Lines expected;
  };
  // Each row sets up a fresh world and compares the whole trace of one action.
  std::vector<Case> cases = {
      {"a batch runs every Awake in pre-order, then every OnEnable",
       [] { MakeFamily(true); },
       {"P.Awake", "A.Awake", "B.Awake", "P.OnEnable", "A.OnEnable", "B.OnEnable"}},
      {"without a batch each AddComponent is a batch of one",
       [] { MakeFamily(false); },
       {"P.Awake", "P.OnEnable", "A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}},
      {"the first frame starts in creation order, then steps, updates and late updates",
       [] {
         MakeFamily(true);
         vxtest::Trace().clear();
         engine::Frame::Run(0.02f);  // exactly one fixed step
       },
       {"P.Start", "A.Start", "B.Start", "P.FixedUpdate", "A.FixedUpdate", "B.FixedUpdate", "P.Update", "A.Update",
        "B.Update", "P.LateUpdate", "A.LateUpdate", "B.LateUpdate"}},
      {"deactivating the parent disables the subtree in pre-order",
       [] {
         Family f = MakeFamily(true);
         vxtest::Trace().clear();
         f.parent->SetActive(false);
       },
       {"P.OnDisable", "A.OnDisable", "B.OnDisable"}},
      {"an object created inactive awakes at its first activation, as one batch",
       [] {
         engine::World& w = engine::World::Get();
         w.BeginBatch();
         auto p = engine::CreateObject("P");
         p->SetActive(false);
         p->AddComponent<Recorder>();
         auto a = engine::CreateObject("A", p);
         a->AddComponent<Recorder>();
         w.EndBatch();
         vxtest::Trace().push_back("--");
         p->SetActive(true);
       },
       {"--", "P.Awake", "A.Awake", "P.OnEnable", "A.OnEnable"}},
      {"destroy delivers OnDisable and OnDestroy children first, in the destroy queue",
       [] {
         Family f = MakeFamily(true);
         vxtest::Trace().clear();
         engine::Destroy(f.parent);
         vxtest::Trace().push_back("--");
         engine::WorldFrame::RunDestroyQueue();
       },
       {"--", "A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy", "P.OnDisable", "P.OnDestroy"}},
      {"a disabled component gets no Start or frame calls, and starts when enabled",
       [] {
         auto o = engine::CreateObject("X");
         auto* r = o->AddComponent<Recorder>();
         r->SetEnabled(false);
         engine::Frame::Run(0.02f);
         vxtest::Trace().push_back("--");
         r->SetEnabled(true);
         engine::Frame::Run(0.0f);
       },
       {"X.Awake", "X.OnEnable", "X.OnDisable", "--", "X.OnEnable", "X.Start", "X.Update", "X.LateUpdate"}},
      // A pooled object put away before its first frame waits through many frames unstarted,
      // then starts in creation order with one that waited all along.
      {"a component put away before its Start starts when its object comes back",
       [] {
         auto first = engine::CreateObject("First");
         first->AddComponent<Recorder>();
         auto second = engine::CreateObject("Second");
         second->AddComponent<Recorder>();
         first->SetActive(false);
         second->SetActive(false);
         vxtest::Frames(3, 0.0f);
         vxtest::Trace().push_back("--");
         second->SetActive(true);
         first->SetActive(true);
         engine::Frame::Run(0.0f);
       },
       {"First.Awake", "First.OnEnable", "Second.Awake", "Second.OnEnable", "First.OnDisable", "Second.OnDisable", "--",
        "Second.OnEnable", "First.OnEnable", "First.Start", "Second.Start", "First.Update", "Second.Update",
        "First.LateUpdate", "Second.LateUpdate"}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    c.act();
    EXPECT_EQ(TakeTrace(), c.expected) << c.what;
  }
}

TEST_F(CoreTest, TemplatesGetNoCallbacksAndCopiesWakeUp) {
  auto tpl = engine::World::Get().CreateTemplate("Coin");
  tpl->AddComponent<Recorder>();
  Frames(2);
  EXPECT_TRUE(TakeTrace().empty()) << "a template must stay inert";
  EXPECT_TRUE(engine::Find("Coin").IsNull()) << "Find never returns a template";

  auto copy = engine::Instantiate(tpl);
  EXPECT_EQ(copy->Name(), "Coin(Clone)");
  EXPECT_EQ(TakeTrace(), (Lines{"Coin(Clone).Awake", "Coin(Clone).OnEnable"}));
  EXPECT_EQ(engine::Find("Coin(Clone)"), copy);
}

TEST_F(CoreTest, ComponentsCreatedDuringAPhaseWaitForTheNextOne) {
  // A component added inside Update must not get Update in the same pass.
  struct Spawner : engine::ComponentT<Spawner> {
    const char* TypeName() const override { return "Spawner"; }
    void Update() override {
      // The flag limits the spawning to one object, however many times Update runs.
      if (!spawned) {
        spawned = true;
        engine::CreateObject("Late")->AddComponent<Recorder>();
      }
    }
    bool spawned = false;
  };
  engine::CreateObject("S")->AddComponent<Spawner>();
  // Late is made in the middle of the Update pass and gets Awake and OnEnable at once. Its Start
  // waits for the flush before LateUpdate, so it joins this frame only from that phase on.
  engine::Frame::Run(0.0f);
  EXPECT_EQ(TakeTrace(), (Lines{"Late.Awake", "Late.OnEnable", "Late.Start", "Late.LateUpdate"}))
      << "started at the next flush (before LateUpdate), but no Update in the pass that created it";
}

TEST_F(CoreTest, FixedStepsFollowTheAccumulatorAndStopAtTimeScaleZero) {
  engine::CreateObject("F")->AddComponent<Recorder>();
  // The trace is cleared before the frame and not after it, so the lines of the last counted frame
  // can still be searched once the lambda returns.
  auto countSteps = [](float dt) {
    vxtest::Trace().clear();
    engine::Frame::Run(dt);
    int n = 0;
    for (auto& s : vxtest::Trace()) n += s == "F.FixedUpdate";
    return n;
  };
  struct Row {
    float dt;
    int steps;
    const char* why;
  };
  // clang-format off
  const Row rows[] = {
      {0.01f, 0, "half a step accumulates"},
      {0.01f, 1, "the two halves make one step"},
      {0.045f, 2, "two steps, 0.005 kept"},
      {0.015f, 1, "the kept remainder counts"},
      {0.5f, 5, "at most five steps a frame"},
      {0.019f, 0, "the surplus beyond five steps was dropped, not carried"},
  };
  // clang-format on
  for (const Row& r : rows) EXPECT_EQ(countSteps(r.dt), r.steps) << r.why;

  engine::Time::SetTimeScale(0);
  EXPECT_EQ(countSteps(0.1f), 0) << "no steps while paused";
  // Searches the frame of 0.1 that was just counted. Only the fixed steps stop at time scale zero.
  EXPECT_NE(std::find(vxtest::Trace().begin(), vxtest::Trace().end(), "F.Update"), vxtest::Trace().end())
      << "Update still runs while paused";
}

TEST_F(CoreTest, BackKeyGoesToTheFirstTakerOnly) {
  struct Taker : engine::ComponentT<Taker> {
    const char* TypeName() const override { return "Taker"; }
    bool OnBackKey() override {
      vxtest::Trace().push_back(GetObject().Name());
      return takes;
    }
    bool takes = false;
  };
  engine::CreateObject("first")->AddComponent<Taker>();
  engine::CreateObject("second")->AddComponent<Taker>()->takes = true;
  engine::CreateObject("third")->AddComponent<Taker>()->takes = true;
  Frames(1);
  engine::Frame::QueueBackPress();
  engine::Frame::QueueBackPress();
  Frames(1);
  EXPECT_EQ(TakeTrace(), (Lines{"first", "second"})) << "one press a frame, stopping at the taker";
  Frames(1);
  EXPECT_EQ(TakeTrace(), (Lines{"first", "second"})) << "the second press waited for the next frame";
}
