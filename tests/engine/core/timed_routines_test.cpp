// Timed calls by name and frame-spread routines: ordering, pausing, cancelling, stopping.
#include "core_fixture.h"
#include "engine/core/log.h"

using engine::Handle;
using engine::Object;
using vxtest::CoreTest;
using vxtest::Recorder;
using Lines = std::vector<std::string>;

namespace {

// Compares whole lines, so "o.Ping" does not count "o.PingInt1". The tests below rely on that to
// tell the two calls apart.
int CountOf(const Lines& lines, const std::string& what) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), what));
}

// Routines that note their progress.
struct Walker : engine::ComponentT<Walker> {
  const char* TypeName() const override { return "Walker"; }
  // The first note comes before any wait, so it shows whether the body was entered at all; the
  // second shows that the wait ended.
  engine::Routine WaitThenNote(double seconds) {
    vxtest::Trace().push_back("begin");
    co_await engine::WaitSeconds{seconds};
    vxtest::Trace().push_back("after-seconds");
  }
  // Has no exit of its own and ends only by being stopped. It notes before it waits, so a start
  // followed by n frames leaves n + 1 notes.
  engine::Routine EveryFrame() {
    for (;;) {
      vxtest::Trace().push_back("frame");
      co_await engine::WaitFrame{};
    }
  }
  engine::Routine HideSelfInside() {
    co_await engine::WaitFrame{};
    GetObject().SetActive(false);  // stops this very routine while it runs
    vxtest::Trace().push_back("still-running-until-suspend");
    co_await engine::WaitFrame{};
    vxtest::Trace().push_back("must-not-run");
  }
};

// A wait target switched by hand, so the test picks the frame in which the wait may end.
struct Flag : engine::Waitable {
  bool done = false;
  bool IsDone() const override { return done; }
};

}  // namespace

TEST_F(CoreTest, TimedCallsFireInDueThenSchedulingOrder) {
  auto a = engine::CreateObject("a");
  auto* ra = a->AddComponent<Recorder>();
  auto b = engine::CreateObject("b");
  auto* rb = b->AddComponent<Recorder>();
  rb->Invoke("Ping", 0.05f);
  ra->Invoke("Ping", 0.05f);
  ra->Invoke("PingInt", 0.02f, 3);
  Frames(1);
  TakeTrace();
  Frames(3);  // frame 4 begins at 0.05
  Lines t = TakeTrace();
  Lines fired;
  for (auto& s : t) {
    if (s.find("Ping") != std::string::npos) fired.push_back(s);
  }
  EXPECT_EQ(fired, (Lines{"a.PingInt3", "b.Ping", "a.Ping"}));
}

TEST_F(CoreTest, TimedCallsFreezeAtTimeScaleZeroAndKeepFiringWhileInactive) {
  auto o = engine::CreateObject("o");
  auto* r = o->AddComponent<Recorder>();
  r->InvokeRepeating("Ping", 0.0f, 0.1f);
  Frames(1);
  EXPECT_EQ(CountOf(TakeTrace(), "o.Ping"), 1);

  engine::Time::SetTimeScale(0);
  Frames(60);  // a paused second
  EXPECT_EQ(CountOf(TakeTrace(), "o.Ping"), 0) << "timed calls stand still while paused";
  EXPECT_TRUE(r->IsInvoking("Ping"));

  engine::Time::SetTimeScale(1);
  o->SetActive(false);
  Frames(60);
  // Ten periods of game time; paused time did not count. The first of the 60 frames still
  // carries the paused frame's zero dt.
  int fired = CountOf(TakeTrace(), "o.Ping");
  EXPECT_GE(fired, 9);
  EXPECT_LE(fired, 10);
}

TEST_F(CoreTest, RepeatingCallsFireAtMostOnceAFrameAndCancelWorks) {
  auto o = engine::CreateObject("o");
  auto* r = o->AddComponent<Recorder>();
  r->InvokeRepeating("Ping", 0.0f, 0.001f);  // far faster than the frame rate
  Frames(5);
  EXPECT_EQ(CountOf(TakeTrace(), "o.Ping"), 5);
  r->Invoke("PingInt", 0.0f, 1);
  r->CancelInvoke("Ping");
  EXPECT_FALSE(r->IsInvoking("Ping"));
  EXPECT_TRUE(r->IsInvoking("PingInt"));
  Frames(2);
  Lines t = TakeTrace();
  EXPECT_EQ(CountOf(t, "o.Ping"), 0);
  EXPECT_EQ(CountOf(t, "o.PingInt1"), 1);
  EXPECT_FALSE(r->IsInvoking());
}

TEST_F(CoreTest, UnknownMethodIsRefusedAtScheduling) {
  std::vector<std::string> lines;
  engine::SetLogSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
  auto* r = engine::CreateObject("o")->AddComponent<Recorder>();
  r->Invoke("NoSuchMethod", 0.1f);
  // The sink holds a reference to the local `lines`, so it is taken out before the ASSERT below
  // can leave the function early.
  engine::SetLogSink({});
  EXPECT_FALSE(r->IsInvoking());
  ASSERT_EQ(lines.size(), 1u);
  // rfind with start position 0 can match only at the beginning, which makes this a prefix test.
  EXPECT_EQ(lines[0].rfind("CORE: ", 0), 0u);
}

TEST_F(CoreTest, DestroyDropsTimedCallsAndDelayedDestroy) {
  auto o = engine::CreateObject("o");
  auto* r = o->AddComponent<Recorder>();
  r->Invoke("Ping", 0.0f);
  engine::Destroy(o);
  Frames(2);
  EXPECT_EQ(CountOf(TakeTrace(), "o.Ping"), 0);
  EXPECT_EQ(engine::TimedCalls::Get().PendingCount(), 0u);
}

TEST_F(CoreTest, RoutinesWaitSecondsInGameTimeAndFramesAlways) {
  auto o = engine::CreateObject("o");
  auto* w = o->AddComponent<Walker>();
  w->StartRoutine(w->WaitThenNote(0.1));
  EXPECT_EQ(TakeTrace(), (Lines{"begin"})) << "runs at once up to its first wait";
  engine::Time::SetTimeScale(0);
  Frames(30);
  EXPECT_TRUE(TakeTrace().empty()) << "WaitSeconds stands still while paused";
  engine::Time::SetTimeScale(1);
  Frames(8);
  EXPECT_EQ(TakeTrace(), (Lines{"after-seconds"}));

  w->StartRoutine(w->EveryFrame());
  engine::Time::SetTimeScale(0);
  Frames(3);
  EXPECT_EQ(TakeTrace(), (Lines{"frame", "frame", "frame", "frame"})) << "WaitFrame runs on while paused";
}

TEST_F(CoreTest, RoutinesStopOnDeactivationAndDestroyButNotOnDisable) {
  auto o = engine::CreateObject("o");
  auto* w = o->AddComponent<Walker>();
  w->StartRoutine(w->EveryFrame());
  w->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(CountOf(TakeTrace(), "frame"), 2) << "disabling the component does not stop it";
  o->SetActive(false);
  Frames(2);
  EXPECT_EQ(CountOf(TakeTrace(), "frame"), 0);
  o->SetActive(true);
  Frames(2);
  EXPECT_EQ(CountOf(TakeTrace(), "frame"), 0) << "a stopped routine does not come back";
  EXPECT_EQ(engine::Routines::Get().RunningCount(), 0u);

  w->StartRoutine(w->EveryFrame());
  engine::Destroy(o);
  Frames(2);
  EXPECT_EQ(CountOf(TakeTrace(), "frame"), 1);
  EXPECT_EQ(engine::Routines::Get().RunningCount(), 0u);
}

TEST_F(CoreTest, RoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
  auto o = engine::CreateObject("o");
  auto* w = o->AddComponent<Walker>();
  w->StartRoutine(w->HideSelfInside());
  Frames(3);
  EXPECT_EQ(TakeTrace(), (Lines{"still-running-until-suspend"}));
  EXPECT_EQ(engine::Routines::Get().RunningCount(), 0u);
}

TEST_F(CoreTest, RoutineOnInactiveObjectDoesNotStart) {
  auto o = engine::CreateObject("o");
  auto* w = o->AddComponent<Walker>();
  o->SetActive(false);
  // A refused start returns 0. The missing "begin" shows that calling the routine function runs
  // none of its body; StartRoutine does that.
  EXPECT_EQ(w->StartRoutine(w->WaitThenNote(0)), 0u);
  EXPECT_TRUE(TakeTrace().empty());
}

TEST_F(CoreTest, WaitForResumesOnceTheTargetIsDone) {
  struct Waiter : engine::ComponentT<Waiter> {
    const char* TypeName() const override { return "Waiter"; }
    engine::Routine Run(const Flag& f) {
      co_await engine::WaitRequest(f);
      vxtest::Trace().push_back("done");
    }
  };
  Flag flag;
  auto* w = engine::CreateObject("o")->AddComponent<Waiter>();
  w->StartRoutine(w->Run(flag));
  Frames(3);
  EXPECT_TRUE(TakeTrace().empty());
  flag.done = true;
  Frames(1);
  EXPECT_EQ(TakeTrace(), (Lines{"done"}));
}

TEST_F(CoreTest, EndingRoutinesAtExitLetsGoOfWhatTheirWaitsHold) {
  // An object kept across scenes is never destroyed, so only the exit can end its routine; what
  // the routine's frame holds (a request it waits on) must go while that module is still up.
  struct Holder {
    ~Holder() { vxtest::Trace().push_back("released"); }
  };
  struct Waiter : engine::ComponentT<Waiter> {
    const char* TypeName() const override { return "Waiter"; }
    engine::Routine Run(const Flag& f) {
      Holder held;
      co_await engine::WaitRequest(f);
      vxtest::Trace().push_back("must-not-run");
    }
  };
  Flag never;
  Handle<Object> kept = engine::CreateObject("kept");
  kept->KeepOnSceneChange();
  auto* w = kept->AddComponent<Waiter>();
  w->StartRoutine(w->Run(never));
  Frames(2);
  engine::Frame::EndRoutines();
  EXPECT_EQ(TakeTrace(), (Lines{"released"}));
  Frames(1);
  EXPECT_TRUE(TakeTrace().empty());
}

TEST_F(CoreTest, SendMessageReachesEveryTakerEvenDisabledOrInactive) {
  auto o = engine::CreateObject("tile");
  o->AddComponent<Recorder>();
  o->AddComponent<Walker>();  // registers nothing: skipped
  o->AddComponent<Recorder>()->SetEnabled(false);
  o->SetActive(false);
  TakeTrace();
  // The result counts the components that took the message: both Recorders, one of them disabled,
  // but not the Walker.
  EXPECT_EQ(engine::SendMessage(o, "PingInt", 4), 2);
  EXPECT_EQ(TakeTrace(), (Lines{"tile.PingInt4", "tile.PingInt4"}));
  std::vector<std::string> lines;
  engine::SetLogSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
  // No component takes this name, so the count is 0 and a single line is logged.
  EXPECT_EQ(engine::SendMessage(o, "ButtonClick"), 0);
  engine::SetLogSink({});
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(CoreTest, CancellingAndReschedulingLongDelaysKeepsTheScheduleSmall) {
  auto* r = engine::CreateObject("o")->AddComponent<Recorder>();
  for (int i = 0; i < 10000; ++i) {
    r->CancelInvoke("Ping");
    r->Invoke("Ping", 100.0f);
  }
  EXPECT_EQ(engine::TimedCalls::Get().PendingCount(), 1u);
  EXPECT_LT(engine::TimedCalls::Get().ScheduledEntries(), 200u) << "cancelled entries must be swept";
  r->CancelInvoke("Ping");
  r->Invoke("Ping", 0.0f);
  Frames(1);
  EXPECT_EQ(CountOf(TakeTrace(), "o.Ping"), 1) << "the sweep keeps the live call";
}
