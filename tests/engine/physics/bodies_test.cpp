// Bodies: integration, pushing out, resting, sleep, constraints, ownership of colliders, ramps.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "physics_fixture.h"

namespace vxtest {
namespace {

using engine::Body;
using engine::Physics;
using engine::Vector3;

using BodiesTest = PhysicsTest;

// The ground's top is at y = 0, so the hero comes to rest at y = 0.5, half its height. From y = 3
// it falls 2.5 m, about 0.7 s or 36 steps of 0.02 s, which leaves more than 100 steps to prove
// that the contact holds without a break.
TEST_F(BodiesTest, FallingBodyLandsRestsAndStaysInContactWithoutExit) {
  Box("ground", {0, -0.5f, 0}, {10, 1, 10}, kTerrain);
  auto hero = BodyBox("hero", {0, 3, 0});
  bool landed = false;
  for (int step = 0; step < 150; ++step) {
    // Emptied before each step, so mine holds just the events of this step. Before landing it may
    // be empty; the first event has to be a single Enter, and each step after that exactly one
    // Stay.
    EventLog().clear();
    Steps(1);
    std::vector<std::string> mine;
    for (const Heard& h : EventLog()) {
      if (h.receiver == "hero") mine.push_back(h.line);
    }
    if (landed) {
      ASSERT_EQ(mine, std::vector<std::string>{"hero:ContactStay:ground"}) << "step " << step;
    } else if (!mine.empty()) {
      ASSERT_EQ(mine, std::vector<std::string>{"hero:ContactEnter:ground"}) << "step " << step;
      // Both objects hear the landing, in an order the test does not rely on. The hero's own entry
      // is picked because the normal is checked as seen from the hero.
      const engine::Contact& c =
          EventLog().front().receiver == "hero" ? EventLog().front().contact : EventLog().back().contact;
      ASSERT_EQ(c.points.size(), 1u);
      // Standing on a box: the point lies on the hero's bottom face, the normal points up.
      EXPECT_NEAR(hero->InverseTransformPoint(c.points.back().point).y, -0.5f, 0.02f);
      EXPECT_NEAR(c.points.back().normal.y, 1.0f, 1e-5f);
      landed = true;
    }
  }
  ASSERT_TRUE(landed);
  EXPECT_NEAR(hero->Position().y, 0.5f, 1e-4f);
  EXPECT_EQ(hero->GetComponent<Body>()->Velocity().y, 0.0f) << "landing cancels the velocity into the ground";
}

// Which touching pairs make events: contacts need a dynamic side; triggers a body.
enum class Role { Static, Dynamic, Kinematic, Sleeping, StaticTrigger, DynamicTrigger };
struct PairCase {
  const char* name;
  Role a, b;
  int contacts, triggers;  // enters heard by a
  friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }
};

class PairKindTest : public BodiesTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairKindTest, TouchingPairMakesTheEventsOfItsKind) {
  // Without gravity the boxes stay where they are placed, so the small gap is the same in both
  // steps.
  Physics::SetGravity({0, 0, 0});
  // A role without a body is static. A sleeping body is an ordinary dynamic one put to sleep, so
  // it must still count as the dynamic side of a contact.
  auto make = [](const char* name, Role role, float x) {
    auto o = Box(name, {x, 0, 0}, {1, 1, 1});
    if (role == Role::StaticTrigger || role == Role::DynamicTrigger) {
      o->GetComponent<engine::BoxCollider>()->isTrigger = true;
    }
    if (role == Role::Dynamic || role == Role::Kinematic || role == Role::Sleeping || role == Role::DynamicTrigger) {
      Body* b = AddBody(o);
      b->isKinematic = role == Role::Kinematic;
      if (role == Role::Sleeping) b->Sleep();
    }
    return o;
  };
  make("a", GetParam().a, 0);
  make("b", GetParam().b, 1.005f);  // a gap of 0.005: touching
  // The second step would raise the counts if a lasting touch were reported as a new Enter.
  Steps(2);
  EXPECT_EQ(Count("a:ContactEnter:b"), GetParam().contacts);
  EXPECT_EQ(Count("a:TriggerEnter:b"), GetParam().triggers);
  // The same numbers are expected for b: both sides of a pair hear it, whichever was made first.
  EXPECT_EQ(Count("b:ContactEnter:a"), GetParam().contacts);
  EXPECT_EQ(Count("b:TriggerEnter:a"), GetParam().triggers);
}

// Kinematic bodies make no contact with static or other kinematic ones, but they do set off
// triggers. Two triggers ignore each other, even when one of them has a body.
INSTANTIATE_TEST_SUITE_P(Kinds, PairKindTest,
                         ::testing::Values(PairCase{"StaticDynamic", Role::Static, Role::Dynamic, 1, 0},
                                           PairCase{"StaticKinematic", Role::Static, Role::Kinematic, 0, 0},
                                           PairCase{"KinematicKinematic", Role::Kinematic, Role::Kinematic, 0, 0},
                                           PairCase{"KinematicDynamic", Role::Kinematic, Role::Dynamic, 1, 0},
                                           PairCase{"StaticSleeping", Role::Static, Role::Sleeping, 1, 0},
                                           PairCase{"TriggerKinematic", Role::StaticTrigger, Role::Kinematic, 0, 1},
                                           PairCase{"TriggerSleeping", Role::StaticTrigger, Role::Sleeping, 0, 1},
                                           PairCase{"TriggerStatic", Role::StaticTrigger, Role::Static, 0, 0},
                                           PairCase{"TwoTriggers", Role::StaticTrigger, Role::DynamicTrigger, 0, 0}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(BodiesTest, KinematicBodyIsNeitherIntegratedNorPushed) {
  Box("wall", {0, 0, 0}, {1, 1, 1});
  auto flyer = BodyBox("flyer", {0.5f, 0, 0});  // half inside the wall
  Body* b = flyer->GetComponentPtr<Body>();
  b->isKinematic = true;
  b->SetVelocity({0, 3, 0});
  // SetVelocity is stored on a kinematic body though it moves nothing, while a velocity change is
  // dropped: the velocity stays at 3, not 103.
  b->AddVelocityChange({0, 100, 0});
  Steps(5);
  EXPECT_EQ(flyer->Position(), Vector3(0.5f, 0, 0));
  EXPECT_EQ(b->Velocity(), Vector3(0, 3, 0)) << "a velocity change on a kinematic body is ignored";
}

TEST_F(BodiesTest, SleepingBodyStaysPutButStillDetectsUntilWoken) {
  Trigger("coin", {0, 5, 0}, {1, 1, 1});
  auto hero = BodyBox("hero", {0, 5, 0});
  Body* b = hero->GetComponentPtr<Body>();
  b->SetVelocity({0, 2, 0});
  // Sleep throws away the velocity set just before, so the body neither rises nor falls in the
  // steps that follow.
  b->Sleep();
  EXPECT_EQ(b->Velocity(), Vector3(0, 0, 0));
  Steps(3);
  EXPECT_EQ(hero->Position(), Vector3(0, 5, 0));
  EXPECT_EQ(Count("hero:TriggerEnter:coin"), 1);
  b->SetVelocity({0, 0, 0});
  EXPECT_TRUE(b->IsSleeping()) << "a zero velocity does not wake";
  b->SetVelocity({0, 1, 0});
  EXPECT_FALSE(b->IsSleeping());
  Steps(1);
  // Velocity is updated first and the position then moves by the new velocity: 1 - 9.81 * 0.02 =
  // 0.8038, times 0.02 gives 0.0161 m. Moving by the old velocity would give 0.02 and fail.
  EXPECT_NEAR(hero->Position().y, 5.0f + (1.0f - 9.81f * 0.02f) * 0.02f, 1e-5f);
}

struct FreezeCase {
  const char* name;
  uint32_t constraints;
  Vector3 wallAt;  // a static box overlapping the body, or far away
  Vector3 expected;
  friend void PrintTo(const FreezeCase& c, std::ostream* os) { *os << c.name; }
};

class FreezeTest : public BodiesTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, FrozenAxisIsNeitherIntegratedNorPushed) {
  Box("wall", GetParam().wallAt, {1, 1, 1});
  auto hero = BodyBox("hero", {0, 0, 0});
  hero->GetComponent<Body>()->constraints = GetParam().constraints;
  // One step is enough: with y free, gravity would already lower the body by 0.0039, far beyond
  // the tolerance.
  Steps(1);
  EXPECT_NEAR(hero->Position().x, GetParam().expected.x, 1e-5f);
  EXPECT_NEAR(hero->Position().y, GetParam().expected.y, 1e-5f);
  EXPECT_NEAR(hero->Position().z, GetParam().expected.z, 1e-5f);
}

// In the last case the boxes would need 1 m between their centres and have 0.8, so the body is
// pushed the missing 0.2 towards -x. In the first, the wall is 50 m away and gravity alone is
// tested.
INSTANTIATE_TEST_SUITE_P(
    Axes, FreezeTest,
    ::testing::Values(FreezeCase{"YFrozenIgnoresGravity", engine::kFreezePositionY, {50, 0, 0}, {0, 0, 0}},
                      // The wall overlaps 0.2 from +x: the smallest way out is -x, which is
                      // frozen, so the body leaves along the one axis it may move on (z: the
                      // whole metre of overlap, -z winning the tie) instead of staying inside.
                      FreezeCase{"XFrozenLeavesAlongAFreeAxis",
                                 engine::kFreezePositionX | engine::kFreezePositionY,
                                 {0.8f, 0, 0},
                                 {0, 0, -1}},
                      FreezeCase{"XFreePushedSideways", engine::kFreezePositionY, {0.8f, 0, 0}, {-0.2f, 0, 0}}),
    [](const auto& tp) { return std::string(tp.param.name); });

struct PushCase {
  const char* name;
  Vector3 wallSize;  // a static box around the origin, overlapping the body there
  float wallY;
  Vector3 expected;
  friend void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }
};

class PushTest : public BodiesTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushTest, BodyTakesTheSmallestWayOutWithTheTieOrder) {
  // With gravity off, the push out of the wall is the one thing that can move the body.
  Physics::SetGravity({0, 0, 0});
  Box("wall", {0, GetParam().wallY, 0}, GetParam().wallSize);
  auto hero = BodyBox("hero", {0, 0, 0});
  Steps(1);
  EXPECT_NEAR(hero->Position().x, GetParam().expected.x, 1e-5f);
  EXPECT_NEAR(hero->Position().y, GetParam().expected.y, 1e-5f);
  EXPECT_NEAR(hero->Position().z, GetParam().expected.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Ways, PushTest,
                         ::testing::Values(PushCase{"SmallestIsUp", {2, 1, 2}, -0.4f, {0, 0.6f, 0}},
                                           PushCase{"UpBeatsDown", {3, 1, 3}, 0, {0, 1, 0}},
                                           PushCase{"LeftBeatsRight", {1, 3, 3}, 0, {-1, 0, 0}},
                                           PushCase{"BackBeatsForward", {3, 3, 1}, 0, {0, 0, -1}}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(BodiesTest, TwoDynamicBodiesMoveHalfEach) {
  Physics::SetGravity({0, 0, 0});
  auto a = BodyBox("a", {0, 0, 0});
  auto b = BodyBox("b", {0.8f, 0, 0});
  b->GetComponent<Body>()->SetVelocity({-1, 0, 0});
  Steps(1);
  // b moved 0.02 towards a first, then the 0.22 overlap is shared.
  EXPECT_NEAR(a->Position().x, -0.11f, 1e-5f);
  // 0.8 - 0.02 + 0.11: the centres end exactly 1 apart, just touching.
  EXPECT_NEAR(b->Position().x, 0.89f, 1e-5f);
  EXPECT_EQ(b->GetComponent<Body>()->Velocity(), Vector3(0, 0, 0)) << "the velocity into a is cancelled";
}

TEST_F(BodiesTest, SphereLeavesAlongTheLineOfClosestPoints) {
  Physics::SetGravity({0, 0, 0});
  Box("block", {0, 0, 0}, {1, 1, 1});
  auto ball = engine::CreateObject("ball");
  ball->SetPosition({0.8f, 0.8f, 0});  // 0.42 from the block's edge at (0.5, 0.5)
  ball->AddComponent<engine::SphereCollider>()->radius = 0.5f;
  AddBody(ball);
  Steps(1);
  // The closest point of the block is on its edge at (0.5, 0.5), so the ball leaves along the
  // diagonal until its centre is one radius away. Split over two axes, that is 0.5 / sqrt(2) each,
  // which gives about 0.854.
  const float out = 0.5f + 0.5f / std::sqrt(2.0f);
  EXPECT_NEAR(ball->Position().x, out, 1e-4f);
  EXPECT_NEAR(ball->Position().y, out, 1e-4f);
}

TEST_F(BodiesTest, ColliderBelongsToTheNearestBodyAbove) {
  Physics::SetGravity({0, 0, 0});
  auto hero = engine::CreateObject("hero");
  // The hero has a body but no collider of its own, so what it hears must be passed up from the
  // colliders below it.
  hero->AddComponent<Listener>();
  AddBody(hero);
  Box("torso", {0, 0, 0}, {1, 1, 1}, 0, hero);
  Box("arm", {0.9f, 0.6f, 0}, {1, 1, 1}, 0, hero);  // overlaps the torso: same body
  auto board = engine::CreateObject("board", hero);
  AddBody(board);
  // The deck's top at -0.5 meets the torso's bottom, while the arm starts at y = 0.1 and stays
  // clear of it. That is why the hero hears exactly one Enter for the deck.
  Box("deck", {0, -1.0f, 0}, {1, 1, 1}, 0, board);  // touches the torso: its own body
  Steps(2);
  EXPECT_EQ(Count("torso:ContactEnter:arm"), 0) << "colliders of one body never touch each other";
  EXPECT_EQ(Count("torso:ContactEnter:deck"), 1);
  EXPECT_EQ(Count("hero:ContactEnter:deck"), 1) << "the body's object hears its colliders' events";
  EXPECT_EQ(Count("deck:ContactEnter:torso"), 1);
}

// The hero either walks into the slope or stands still while the ramp is moved under it. Both have
// to lift it in the same way, and the numbers are chosen so that each case ends 3.5 m up the
// slope.
struct RampCase {
  const char* name;
  engine::RampRise rises;
  float rampCenterZ;
  float rampStepZ;  // the world carries the ramp this far each step
  float heroZ;
  float heroSpeedZ;
  friend void PrintTo(const RampCase& c, std::ostream* os) { *os << c.name; }
};

class RampTest : public BodiesTest, public ::testing::WithParamInterface<RampCase> {};

TEST_P(RampTest, BodyGoingUpTheSlopeIsLiftedToItsHeight) {
  const RampCase& p = GetParam();
  Box("ground", {0, -0.5f, 0}, {10, 1, 200}, kTerrain);
  auto ramp = engine::CreateObject("ramp");
  ramp->SetPosition({0, 1, p.rampCenterZ});  // 10 long, 2 high: 0.2 up per metre
  auto* r = ramp->AddComponent<engine::RampCollider>();
  r->size = {4, 2, 10};
  r->rises = p.rises;
  auto hero = BodyBox("hero", {0, 0.5f, p.heroZ});
  hero->GetComponent<Body>()->SetVelocity({0, 0, p.heroSpeedZ});
  for (int i = 0; i < 40; ++i) {
    // The ramp has no body and is moved by setting its position, before the step, so the step sees
    // it where it now is.
    ramp->SetPosition(ramp->Position() + Vector3(0, 0, p.rampStepZ));
    Steps(1);
  }
  // 3.5 m of the hero's leading face is over the slope after 40 steps of 0.1 m: 0.7 high.
  EXPECT_NEAR(hero->Position().y - 0.5f, 0.7f, 1e-3f);
  EXPECT_GE(Count("hero:ContactEnter:ramp"), 1);
}

// When walking up, the foot of the ramp is at z = 0 and the hero goes from -1 to 3 at 0.1 a step,
// so its front face ends at 3.5. When carried, the foot moves from 1 to -3 below a front face that
// stays at 0.5. The third case mirrors the first.
INSTANTIATE_TEST_SUITE_P(
    Slopes, RampTest,
    ::testing::Values(RampCase{"WalkingUp", engine::RampRise::PositiveZ, 5.0f, 0, -1.0f, 5.0f},
                      RampCase{"CarriedByTheTrack", engine::RampRise::PositiveZ, 6.0f, -0.1f, 0, 0},
                      RampCase{"WalkingUpTheOtherWay", engine::RampRise::NegativeZ, -5.0f, 0, 1.0f, -5.0f}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(BodiesTest, TemplatesHaveNoPhysicsAndCopiesStartAtRest) {
  Physics::SetGravity({0, 0, 0});
  Box("wall", {0, 0, 0}, {1, 1, 1});
  auto tmpl = engine::World::Get().CreateTemplate("coin");
  tmpl->AddComponent<engine::BoxCollider>();
  tmpl->AddComponent<Listener>();
  // The velocity is set on the template so that a copy taking it over would show: it would have
  // risen 0.08 m in the one step below.
  AddBody(tmpl)->SetVelocity({0, 4, 0});
  Steps(2);
  EXPECT_TRUE(EventLog().empty()) << "a template's collider is absent";
  // At y = 1 the copy just touches the wall's top without overlapping, so it makes a contact and
  // is not pushed. With gravity off it must stay exactly there.
  auto copy = engine::Instantiate(tmpl, Vector3(0, 1.0f, 0));
  Steps(1);
  EXPECT_EQ(Count("coin(Clone):ContactEnter:wall"), 1);
  EXPECT_EQ(copy->GetComponent<Body>()->Velocity(), Vector3(0, 0, 0));
  EXPECT_EQ(copy->Position(), Vector3(0, 1.0f, 0));
}

}  // namespace
}  // namespace vxtest
