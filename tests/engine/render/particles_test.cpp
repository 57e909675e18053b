// Particle systems without a GPU: how long they read as playing, what Play, Stop and Clear reach,
// emission over time and in bursts, motion, and what activation does.
#include <gtest/gtest.h>

#include "case_name.h"

#include "render_fixture.h"

namespace vxtest {
namespace {

using engine::Handle;
using engine::Object;
using engine::ParticleSystem;

class Particles : public RenderTest {
 protected:
  ParticleSystem* Make(const char* name = "Fx", Handle<Object> parent = {}) {
    Handle<Object> o = engine::CreateObject(name, parent);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->emissionRate = 0;
    ps->startLifetime = {0.5f, 0.5f};
    ps->duration = 1;
    return ps;
  }
  void SetUp() override {
    RenderTest::SetUp();
    engine::ParticleSystem::InstallFrameHook();
  }
};

struct PlayingCase {
  const char* name;
  bool loop;
  float seconds;
  bool playing;
};
void PrintTo(const PlayingCase& c, std::ostream* os) { *os << c.name; }

// The parameter comes in through WithParamInterface because RenderTest already derives from
// ::testing::Test, and TestWithParam would bring that base in a second time.
class PlayingByTime : public Particles, public ::testing::WithParamInterface<PlayingCase> {};

TEST_P(PlayingByTime, UntilDurationPlusTheLongestLifetime) {
  const PlayingCase& c = GetParam();
  ParticleSystem* ps = Make();
  ps->loop = c.loop;
  ps->startLifetime = {0.2f, 0.5f};
  ps->playOnEnable = false;
  ps->Play();
  // The small margin absorbs float error in t, which could otherwise add a step: 0.9 s gives
  // exactly 18 steps of 0.05.
  for (float t = 0; t < c.seconds - 1e-4f; t += 0.05f) ParticleSystem::AdvanceAll(0.05f);
  EXPECT_EQ(ps->IsPlaying(), c.playing) << c.name;
}

// The limit is 1 + 0.5 = 1.5 s, so 1.4 still plays and 1.55, one step past it, does not. Counting
// the shortest lifetime, 0.2, would end it at 1.2 and fail the second row. Simulation is off here,
// so the answer comes from the clock and not from live particles.
INSTANTIATE_TEST_SUITE_P(Clock, PlayingByTime,
                         ::testing::Values(PlayingCase{"once, within the duration", false, 0.9f, true},
                                           PlayingCase{"once, emission over, particles may live", false, 1.4f, true},
                                           PlayingCase{"once, past duration + longest lifetime", false, 1.55f, false},
                                           PlayingCase{"looping, long after", true, 30, true}),
                         vxtest::CaseName());

TEST_F(Particles, WithoutSimulationOnlyTheClockRuns) {
  ParticleSystem* ps = Make();
  ps->emissionRate = 100;
  ps->bursts = {{0, 10}};
  Frames(30);
  EXPECT_TRUE(ps->IsPlaying()) << "played on enable";
  EXPECT_EQ(ps->ParticleCount(), 0) << "headless draws nothing, so nothing moves";
  ps->Emit(5);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(Particles, StopEndsEmissionAtOnceAndLiveParticlesFinish) {
  ParticleSystem::SetSimulation(true);
  ParticleSystem* ps = Make();
  ps->loop = true;
  ps->emissionRate = 60;
  Frames(20);
  const int live = ps->ParticleCount();
  EXPECT_GT(live, 10);
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  Frames(5);
  EXPECT_LE(ps->ParticleCount(), live) << "no new ones";
  EXPECT_GT(ps->ParticleCount(), 0) << "the old ones are still flying";
  Frames(40);
  EXPECT_EQ(ps->ParticleCount(), 0) << "all past their 0.5 s lifetime";
}

TEST_F(Particles, EmissionRateAndBurstsPerCycle) {
  ParticleSystem::SetSimulation(true);
  ParticleSystem* ps = Make();
  ps->playOnEnable = false;
  ps->loop = true;
  // Nothing dies within the test, so the live count equals the total emitted.
  ps->startLifetime = {100, 100};
  ps->emissionRate = 20;
  ps->bursts = {{0, 7}, {0.5f, 3}};
  ps->Play();
  ParticleSystem::AdvanceAll(0.25f);
  EXPECT_EQ(ps->ParticleCount(), 7 + 5) << "the burst at 0 and a quarter second of 20 a second";
  // The clock goes from 0.25 to 0.75 and passes the burst at 0.5: 3 from it and 0.5 s times 20 =
  // 10 from the rate, 25 in all.
  ParticleSystem::AdvanceAll(0.5f);
  EXPECT_EQ(ps->ParticleCount(), 7 + 5 + 3 + 10);
  // This step runs from 0.75 to 1.25 and must count the time on both sides of the wrap, 5
  // particles before it and 5 after.
  ParticleSystem::AdvanceAll(0.5f);  // crosses into the second cycle: its burst at 0 fires again
  EXPECT_EQ(ps->ParticleCount(), 7 + 5 + 3 + 10 + 7 + 10);
}

TEST_F(Particles, AOnceSystemEmitsOnlyDuringItsDuration) {
  ParticleSystem::SetSimulation(true);
  ParticleSystem* ps = Make();
  ps->playOnEnable = false;
  ps->loop = false;
  ps->startLifetime = {100, 100};
  ps->emissionRate = 10;
  ps->Play();
  // Three seconds of steps, of which the first second emits: 10 and not 30. The exact count also
  // means that adding up steps of 0.1 may not lose or gain a particle at the end.
  for (int i = 0; i < 30; ++i) ParticleSystem::AdvanceAll(0.1f);
  EXPECT_EQ(ps->ParticleCount(), 10);
}

TEST_F(Particles, PlayStopAndClearReachTheSystemsBelowUnlessToldNot) {
  ParticleSystem::SetSimulation(true);
  ParticleSystem* root = Make("Root");
  ParticleSystem* child = Make("Child", root->OwnerHandle());
  ParticleSystem* grandchild = Make("Grandchild", child->OwnerHandle());
  // Clearing the flag and stopping puts each system in the same silent state, whether or not
  // enabling had already started it. The false keeps each Stop to its own system.
  for (ParticleSystem* ps : {root, child, grandchild}) {
    ps->playOnEnable = false;
    ps->Stop(false);
  }
  root->Play(false);
  EXPECT_TRUE(root->IsPlaying());
  EXPECT_FALSE(child->IsPlaying());
  // The root is already playing at this point, and the call must still go down two levels to the
  // grandchild.
  root->Play();
  EXPECT_TRUE(grandchild->IsPlaying());
  // Emit stays with its own system. If it reached down as Play does, the child would hold 6 here
  // and the check for 3 below would fail.
  for (ParticleSystem* ps : {root, child, grandchild}) ps->Emit(3);
  root->Clear(false);
  EXPECT_EQ(root->ParticleCount(), 0);
  EXPECT_EQ(child->ParticleCount(), 3);
  root->Clear();
  EXPECT_EQ(grandchild->ParticleCount(), 0);
  root->Stop();
  EXPECT_FALSE(child->IsPlaying());
  EXPECT_FALSE(grandchild->IsPlaying());
}

TEST_F(Particles, PlayingAPlayingSystemGoesOn) {
  ParticleSystem* ps = Make();
  ps->loop = false;
  Frames(30);
  ps->Play();
  Frames(65);  // 95 frames, 1.58 s: past 1.5 s only if Play did not restart the clock
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(Particles, DeactivationStopsAndClearsActivationPlaysAgain) {
  ParticleSystem::SetSimulation(true);
  ParticleSystem* ps = Make();
  ps->loop = true;
  ps->Emit(4);
  ps->GetObject().SetActive(false);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 0);
  ps->GetObject().SetActive(true);
  EXPECT_TRUE(ps->IsPlaying()) << "playOnEnable";
  // The system was playing before this second round, so staying silent afterwards shows that the
  // flag decides, not the earlier state.
  ps->playOnEnable = false;
  ps->GetObject().SetActive(false);
  ps->GetObject().SetActive(true);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(Particles, DisablingTheComponentOnlyHidesIt) {
  ParticleSystem::SetSimulation(true);
  ParticleSystem* ps = Make();
  ps->Emit(4);
  // Unlike deactivating the object, this keeps both the playing state and the particles. No frame
  // runs in between, so none of the four can have aged out.
  ps->SetEnabled(false);
  ps->SetEnabled(true);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 4);
}

TEST_F(Particles, TimeScaleZeroFreezesThem) {
  ParticleSystem::SetSimulation(true);
  ParticleSystem* ps = Make();
  ps->loop = false;
  ps->emissionRate = 60;
  engine::Time::SetTimeScale(0);
  Frames(200);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_EQ(ps->PlaybackTime(), 0);
}

TEST_F(Particles, GravityAndSpeedMoveThemInTheirSpace) {
  ParticleSystem::SetSimulation(true);
  ParticleSystem* ps = Make();
  ps->GetObject().SetPosition({0, 10, 0});
  ps->shape = engine::ParticleShape::Box;
  // A box of no size leaves one possible birth point, which allows the exact comparison of
  // position below.
  ps->shapeBox = {0, 0, 0};
  ps->startSpeed = {2, 2};
  ps->startLifetime = {10, 10};
  ps->gravityFactor = 0.5f;
  ps->space = engine::ParticleSpace::World;
  ps->Emit(1);
  ASSERT_EQ(ps->ParticleCount(), 1);
  EXPECT_EQ(ps->Particles()[0].position, engine::Vector3(0, 10, 0)) << "born at the emitter, in world space";
  // Ten steps make one second: gravity at half strength gives -4.905 on y, and a speed of 2
  // carries the particle 2 along z.
  for (int i = 0; i < 10; ++i) ParticleSystem::AdvanceAll(0.1f);
  const engine::Particle& p = ps->Particles()[0];
  EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f * 1.0f, 1e-3f);
  EXPECT_NEAR(p.velocity.z, 2, 1e-4f) << "a box emits along its +z";
  EXPECT_NEAR(p.position.z, 2, 1e-3f);
}

TEST_F(Particles, ACopyOfAPlayingSystemStartsFresh) {
  ParticleSystem::SetSimulation(true);
  ParticleSystem* ps = Make();
  ps->loop = true;
  ps->Emit(5);
  Frames(10);
  Handle<Object> copy = engine::Instantiate(ps->OwnerHandle());
  auto* c = copy->GetComponentPtr<ParticleSystem>();
  EXPECT_EQ(c->ParticleCount(), 0) << "no particles copied";
  EXPECT_TRUE(c->IsPlaying()) << "it plays on its own enable";
  EXPECT_EQ(c->PlaybackTime(), 0);
}

}  // namespace
}  // namespace vxtest
