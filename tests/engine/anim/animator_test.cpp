// Animator: triggers, transitions (any state first, exit times, one a frame), Play, enabling,
// unscaled time and the return to the default state when the object becomes active.
#include "anim_fixture.h"

namespace vxanim {
namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::Handle;
using engine::Object;
using engine::WrapMode;

// The animator pointer refers to a component of the object, so it is good for as long as that
// object exists.
struct Rig {
  Handle<Object> object;
  Animator* animator;
};

Rig MakeRig(std::shared_ptr<AnimatorController> controller, const char* name = "Dialog", Handle<Object> parent = {}) {
  Handle<Object> o = engine::CreateObject(name, parent);
  o->AddComponent<Receiver>();
  auto* a = o->AddComponent<Animator>();
  a->SetController(std::move(controller));
  return {o, a};
}

// A <-> B on "Go" both ways; A loops a 1 s ramp, B a 1 s scale ramp.
std::shared_ptr<AnimatorController> PingPong() {
  // A is added first, which makes it the default state. Both clips move the object along x, so its
  // x position gives the playhead in either state.
  auto c = std::make_shared<AnimatorController>();
  c->AddState("A", Ramp("RampA", 1.0f));
  c->AddState("B", Ramp("RampB", 1.0f));
  c->AddTransition("A", "B", "Go");
  c->AddTransition("B", "A", "Go");
  return c;
}

TEST_F(AnimTest, TriggerSetTwiceBeforeItsTransitionCountsOnce) {
  Rig r = MakeRig(PingPong());
  r.animator->SetTrigger("Go");
  r.animator->SetTrigger("Go");
  Frames(1);
  EXPECT_TRUE(r.animator->IsInState("B"));
  EXPECT_FALSE(r.animator->IsTriggerSet("Go")) << "consumed by the transition";
  Frames(5);
  EXPECT_TRUE(r.animator->IsInState("B")) << "a second set would have taken B -> A";
}

TEST_F(AnimTest, TriggerSetWhileDisabledIsConsumedAfterEnabling) {
  Rig r = MakeRig(PingPong());
  Frames(1, 0.1f);
  r.animator->SetEnabled(false);
  r.animator->SetTrigger("Go");
  Frames(3, 0.1f);
  EXPECT_TRUE(r.animator->IsInState("A"));
  EXPECT_TRUE(r.animator->IsTriggerSet("Go"));
  EXPECT_NEAR(r.object->LocalPosition().x, 0.1f, 1e-5) << "disabled: no advance, pose kept";
  r.animator->SetEnabled(true);
  EXPECT_NEAR(r.animator->StateTime(), 0.1f, 1e-5) << "enabling resets nothing";
  Frames(1, 0.1f);
  EXPECT_TRUE(r.animator->IsInState("B"));
  EXPECT_FALSE(r.animator->IsTriggerSet("Go"));
}

TEST_F(AnimTest, ExitTimesCompareNormalisedTime) {
  struct Row {
    WrapMode wrap;
    float exitTime;
    int framesInA;  // 0.2 s frames of a 0.5 s clip spent in A before leaving, counting the one that leaves
    const char* why;
  };
  const Row rows[] = {
      {WrapMode::Once, 1.0f, 3, "a once state stops at 1: 0.4, 0.8, then 1"},
      {WrapMode::Once, 0.5f, 2, "0.4 is not yet 0.5; 0.8 is"},
      {WrapMode::Loop, 1.5f, 4, "a looping state keeps counting: 1.6 in the fourth frame"},
      {WrapMode::Once, 2.0f, -1, "never: a once state never passes 1"},
  };
  for (const Row& row : rows) {
    TearDown();
    SetUp();
    auto c = std::make_shared<AnimatorController>();
    c->AddState("A", Ramp("RampA", 0.5f), row.wrap);
    c->AddState("B");
    c->AddTransition("A", "B", "", row.exitTime);
    Rig r = MakeRig(c);
    int left = -1;
    for (int f = 1; f <= 8 && left < 0; ++f) {
      Frames(1, 0.2f);
      if (r.animator->IsInState("B")) left = f;
    }
    EXPECT_EQ(left, row.framesInA) << row.why;
  }
}

TEST_F(AnimTest, ExitTimeAndTriggerMustBothHold) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("A", Ramp("RampA", 1.0f), WrapMode::Loop);
  c->AddState("B");
  c->AddTransition("A", "B", "Go", 0.5f);
  Rig r = MakeRig(c);
  r.animator->SetTrigger("Go");
  Frames(4, 0.1f);
  EXPECT_TRUE(r.animator->IsInState("A")) << "0.4 < 0.5";
  EXPECT_TRUE(r.animator->IsTriggerSet("Go")) << "not consumed by a transition that did not happen";
  Frames(1, 0.1f);
  EXPECT_TRUE(r.animator->IsInState("B"));
}

TEST_F(AnimTest, AnyStateTransitionsDoNotReenterTheCurrentState) {
  auto c = std::make_shared<AnimatorController>();
  auto open = Ramp("Open", 1.0f, WrapMode::Once);
  open->AddEvent(0, "PlayAudioShow");
  c->AddState("Idle");
  c->AddState("Open", open);
  c->AddAnyStateTransition("Open", "TriOpen");
  Rig r = MakeRig(c);
  r.animator->SetTrigger("TriOpen");
  Frames(3, 0.1f);
  ASSERT_TRUE(r.animator->IsInState("Open"));
  r.animator->SetTrigger("TriOpen");
  Frames(3, 0.1f);
  EXPECT_TRUE(r.animator->IsInState("Open"));
  EXPECT_NEAR(r.animator->StateTime(), 0.5f, 1e-5) << "not restarted";
  EXPECT_EQ(Count("Dialog.PlayAudioShow"), 1);
  EXPECT_TRUE(r.animator->IsTriggerSet("TriOpen")) << "left for a later state to use";
}

TEST_F(AnimTest, AnyStateTransitionsComeFirstThenTheStatesOwnInAuthoredOrder) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("A");
  c->AddState("B");
  c->AddState("C");
  c->AddState("D");
  c->AddTransition("A", "C", "Go");
  c->AddAnyStateTransition("B", "Go");
  c->AddAnyStateTransition("D", "Go");
  Rig r = MakeRig(c);
  r.animator->SetTrigger("Go");
  Frames(1);
  EXPECT_EQ(r.animator->CurrentStateName(), "B");
}

TEST_F(AnimTest, AtMostOneTransitionAFrame) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("A");
  c->AddState("B");
  c->AddState("C");
  c->AddTransition("A", "B", "Go");
  c->AddTransition("B", "C");  // no condition: leaves on its first advance
  Rig r = MakeRig(c);
  r.animator->SetTrigger("Go");
  Frames(1);
  EXPECT_EQ(r.animator->CurrentStateName(), "B");
  Frames(1);
  EXPECT_EQ(r.animator->CurrentStateName(), "C");
}

TEST_F(AnimTest, EnteredStatesAreSampledAtOnceAndTheirTimeZeroEventsFireOnTheFirstAdvance) {
  auto c = std::make_shared<AnimatorController>();
  auto jump = std::make_shared<engine::AnimationClip>("Jump", 1.0f, WrapMode::Once);
  jump->AddTrack("", engine::TrackProperty::LocalPosition)
      .Key(0, engine::Vector3(5, 0, 0))
      .Key(1, engine::Vector3(6, 0, 0));
  jump->AddEvent(0, "Hit");
  c->AddState("A");
  c->AddState("Jump", jump);
  c->AddTransition("A", "Jump", "Go");
  Rig r = MakeRig(c);
  r.animator->SetTrigger("Go");
  Frames(1, 0.1f);
  EXPECT_TRUE(r.animator->IsInState("Jump"));
  EXPECT_FLOAT_EQ(r.object->LocalPosition().x, 5) << "entered at time 0, sampled in the same frame";
  EXPECT_EQ(Count("Dialog.Hit"), 0);
  Frames(1, 0.1f);
  EXPECT_EQ(Count("Dialog.Hit"), 1);
  EXPECT_NEAR(r.object->LocalPosition().x, 5.1f, 1e-5);

  r.animator->Play("A");
  r.animator->Play("Jump");
  EXPECT_FLOAT_EQ(r.object->LocalPosition().x, 5) << "Play enters at time 0 now";
  EXPECT_FLOAT_EQ(r.animator->StateTime(), 0);
  Frames(1, 0.1f);
  EXPECT_EQ(Count("Dialog.Hit"), 2);
}

TEST_F(AnimTest, PlayOfAnUnknownStateLogsAndStays) {
  Rig r = MakeRig(PingPong());
  r.animator->Play("Nowhere");
  EXPECT_TRUE(r.animator->IsInState("A"));
  // Lines are captured from the start of the test, so this also requires that building the rig
  // logged no ANIM: line.
  ASSERT_EQ(AnimLines().size(), 1u);
  EXPECT_NE(AnimLines()[0].find("\"Nowhere\""), std::string::npos);
}

TEST_F(AnimTest, UnscaledAnimatorRunsWhilePausedScaledOnesAndClipPlayersDoNot) {
  Rig scaled = MakeRig(PingPong(), "Scaled");
  Rig unscaled = MakeRig(PingPong(), "Unscaled");
  unscaled.animator->unscaledTime = true;
  Handle<Object> hero = engine::CreateObject("Hero");
  auto* player = hero->AddComponent<engine::ClipPlayer>();
  player->AddClip(Ramp("Run", 10.0f));
  player->Play("Run");
  engine::Time::SetTimeScale(0);
  scaled.animator->SetTrigger("Go");
  unscaled.animator->SetTrigger("Go");
  Frames(1, 0.1f);
  Frames(3, 0.1f);
  EXPECT_TRUE(unscaled.animator->IsInState("B"));
  EXPECT_NEAR(unscaled.animator->StateTime(), 0.3f, 1e-5);
  EXPECT_NEAR(unscaled.object->LocalPosition().x, 0.3f, 1e-5);
  EXPECT_TRUE(scaled.animator->IsInState("A")) << "its trigger waits for game time";
  EXPECT_FLOAT_EQ(scaled.animator->StateTime(), 0);
  EXPECT_FLOAT_EQ(player->ClipTime("Run"), 0);
  engine::Time::SetTimeScale(1);
  Frames(1, 0.1f);
  EXPECT_TRUE(scaled.animator->IsInState("B"));
  EXPECT_NEAR(player->ClipTime("Run"), 0.1f, 1e-5);
}

TEST_F(AnimTest, BecomingActiveReturnsToTheDefaultStateWithTriggersCleared) {
  struct Row {
    const char* how;
    bool viaParent;
    bool componentOnly;
  };
  const Row rows[] = {
      {"the object itself", false, false},
      {"a parent", true, false},
      {"the component alone: nothing resets", false, true},
  };
  for (const Row& row : rows) {
    TearDown();
    SetUp();
    Handle<Object> parent = engine::CreateObject("Parent");
    Rig r = MakeRig(PingPong(), "Dialog", parent);
    r.animator->SetTrigger("Go");
    Frames(3, 0.1f);
    ASSERT_TRUE(r.animator->IsInState("B"));
    r.animator->SetTrigger("Other");
    if (row.componentOnly) {
      r.animator->SetEnabled(false);
      r.animator->SetEnabled(true);
    } else {
      Handle<Object> toggled = row.viaParent ? parent : r.object;
      toggled->SetActive(false);
      toggled->SetActive(true);
    }
    if (row.componentOnly) {
      EXPECT_TRUE(r.animator->IsInState("B")) << row.how;
      EXPECT_TRUE(r.animator->IsTriggerSet("Other")) << row.how;
      EXPECT_NEAR(r.animator->StateTime(), 0.2f, 1e-5) << row.how;
    } else {
      EXPECT_TRUE(r.animator->IsInState("A")) << row.how;
      EXPECT_FALSE(r.animator->IsTriggerSet("Other")) << row.how;
      EXPECT_FLOAT_EQ(r.animator->StateTime(), 0) << row.how;
      EXPECT_FLOAT_EQ(r.object->LocalPosition().x, 0) << row.how << ": the default state's time-0 pose";
    }
  }
}

// The return follows the object's activation and not the component's enabled flag. A disabled
// animator must not come back in the state and with the triggers it had when it was hidden.
TEST_F(AnimTest, ReturnToDefaultHappensEvenWhileTheAnimatorIsDisabled) {
  Rig r = MakeRig(PingPong());
  r.animator->Play("B");
  r.animator->SetTrigger("Other");
  r.animator->SetEnabled(false);
  r.object->SetActive(false);
  r.object->SetActive(true);
  EXPECT_TRUE(r.animator->IsInState("A"));
  EXPECT_FALSE(r.animator->IsTriggerSet("Other"));
}

// Sets a trigger on the object's animator from OnEnable, as dialog scripts do when shown.
class OpenOnShow : public engine::ComponentT<OpenOnShow> {
 public:
  const char* TypeName() const override { return "OpenOnShow"; }
  void OnEnable() override {
    // In the script-first case below, this component is on the object before there is an Animator
    // to find.
    if (auto* a = GetObject().GetComponentPtr<Animator>()) a->SetTrigger("Go");
  }
};

TEST_F(AnimTest, TriggersSetByOnEnableInTheSameActivationSurviveTheReturn) {
  for (bool scriptFirst : {true, false}) {
    TearDown();
    SetUp();
    Handle<Object> o = engine::CreateObject("Dialog");
    if (scriptFirst) o->AddComponent<OpenOnShow>();
    auto* a = o->AddComponent<Animator>();
    a->SetController(PingPong());
    if (!scriptFirst) o->AddComponent<OpenOnShow>();
    o->SetActive(false);
    a->SetTrigger("Stale");
    o->SetActive(true);
    EXPECT_TRUE(a->IsTriggerSet("Go")) << "script first: " << scriptFirst;
    EXPECT_FALSE(a->IsTriggerSet("Stale")) << "set while inactive: cleared by the activation";
    Frames(1);
    EXPECT_TRUE(a->IsInState("B")) << "script first: " << scriptFirst;
  }
}

TEST_F(AnimTest, TriggerFunctionsWorkWithoutAController) {
  Handle<Object> o = engine::CreateObject("Panel");
  auto* a = o->AddComponent<Animator>();
  a->SetTrigger("TriOpen");
  a->SetTrigger("TriClose");
  a->ResetTrigger("TriOpen");
  Frames(2);
  EXPECT_FALSE(a->IsTriggerSet("TriOpen"));
  EXPECT_TRUE(a->IsTriggerSet("TriClose"));
  EXPECT_EQ(a->CurrentStateName(), "");
}

// A copy takes the settings, which are the controller and unscaledTime, but not the running state.
// The trigger set on the template must not open the copy. No frame is run, so the copy is in A
// from the moment it is made.
TEST_F(AnimTest, CopiesStartInTheDefaultStateWithoutTriggers) {
  auto t = engine::World::Get().CreateTemplate("Panel");
  auto* src = t->AddComponent<Animator>();
  src->SetController(PingPong());
  src->unscaledTime = true;
  src->SetTrigger("Go");
  Handle<Object> copy = engine::Instantiate(t);
  auto* a = copy->GetComponentPtr<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->IsInState("A"));
  EXPECT_FALSE(a->IsTriggerSet("Go"));
  EXPECT_TRUE(a->unscaledTime);
  EXPECT_EQ(a->Controller(), src->Controller()) << "the controller is shared";
}

}  // namespace
}  // namespace vxanim
