// Contact and trigger events: order, recipients, payload, removal exits, changes made inside
// callbacks, the layer matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace vxtest {
namespace {

using engine::Body;
using engine::Handle;
using engine::Object;
using engine::Physics;
using engine::Vector3;
using Lines_ = std::vector<std::string>;

// Runs small scenes one fixed step at a time and checks the exact events that listeners hear.
// Boxes, triggers and the hero are built first; each step then delivers events to the fixture's
// Listener components, which append "receiver:Event:other" lines and the payload to one shared
// log. The tests read that log whole, where order matters, or by counting a line. Since the log
// keeps growing, a test takes or clears it between phases, or old enters would mix with new
// results. The parameterised suites derive from this class to share the hero, and each must call
// MakeHero before touching its handles.
class EventsTest : public PhysicsTest {
 protected:
  // The hero as content builds it: a body root and the body collider `myCollider` below it,
  // both listening; it stands on the ground.
  void MakeHero(const Vector3& colliderScale = {1, 1, 1}) {
    // The root carries a body and a listener but no collider, so whatever it hears comes from the
    // touches of the collider below it.
    hero = engine::CreateObject("hero");
    hero->SetLayer(kHero);
    hero->AddComponent<Listener>();
    AddBody(hero);
    // Half the height puts the feet at y = 0: with a y scale of 2 the centre is at 1 and the box
    // spans 0 to 2.
    myCollider = Box("myCollider", {0, colliderScale.y * 0.5f, 0}, colliderScale, kHero, hero);
  }
  Handle<Object> hero, myCollider;
};

// The objects are created as ground, wall, coin, hero, and the expected lines follow that order
// within each group. One touch gives three lines: the partner, then the hero's collider, then the
// body root above it.
TEST_F(EventsTest, RemovalExitsComeFirstThenContactsThenTriggersEachInCreationOrder) {
  Box("ground", {0, -0.5f, 0}, {10, 1, 10}, kTerrain);
  auto wall = Box("wall", {0, 0.5f, 1.005f}, {1, 1, 1}, kBarrier);  // 0.005 in front of the hero
  Trigger("coin", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
  MakeHero();
  Steps(1);
  EXPECT_EQ(TakeLines(),
            (Lines_{"ground:ContactEnter:myCollider", "myCollider:ContactEnter:ground", "hero:ContactEnter:ground",
                    "wall:ContactEnter:myCollider", "myCollider:ContactEnter:wall", "hero:ContactEnter:wall",
                    "coin:TriggerEnter:myCollider", "myCollider:TriggerEnter:coin", "hero:TriggerEnter:coin"}));
  // Disabling just the collider leaves the wall's listener enabled, so the wall still hears its
  // own exit.
  wall->GetComponent<engine::BoxCollider>()->SetEnabled(false);
  Steps(1);
  // The wall's exit comes ahead of the ground's stay although the ground is older: an exit caused
  // by a removal does not wait for its place in creation order.
  EXPECT_EQ(TakeLines(),
            (Lines_{"wall:ContactExit:myCollider", "myCollider:ContactExit:wall", "hero:ContactExit:wall",
                    "ground:ContactStay:myCollider", "myCollider:ContactStay:ground", "hero:ContactStay:ground",
                    "coin:TriggerStay:myCollider", "myCollider:TriggerStay:coin", "hero:TriggerStay:coin"}));
  // TakeLines has emptied the log, so this step is counted alone. A second exit here would mean
  // that the step reported the lost pair again.
  Steps(1);
  EXPECT_EQ(Count("myCollider:ContactExit:wall"), 0) << "the removal exit is the only one";
}

TEST_F(EventsTest, ExitsCarryNoPointsEntersAndStaysOne) {
  Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  MakeHero();
  Steps(2);
  // Two steps have given an enter and a stay; switching the collider off adds the exit, so the log
  // holds all three kinds of contact event.
  myCollider->GetComponent<engine::BoxCollider>()->SetEnabled(false);
  Steps(1);
  // Lines leaves the log in place because the payloads are read below. The assertion stops the
  // test on a mismatch, as the fixed indexes 0 and 1 depend on this order.
  ASSERT_EQ(Lines(),
            (Lines_{"ground:ContactEnter:myCollider", "myCollider:ContactEnter:ground", "hero:ContactEnter:ground",
                    "ground:ContactStay:myCollider", "myCollider:ContactStay:ground", "hero:ContactStay:ground",
                    "ground:ContactExit:myCollider", "myCollider:ContactExit:ground", "hero:ContactExit:ground"}));
  for (const Heard& h : EventLog()) {
    // Matching on the word works because no object in this scene has "Exit" in its name.
    const bool exit = h.line.find("Exit") != std::string::npos;
    EXPECT_EQ(h.contact.points.size(), exit ? 0u : 1u) << h.line;
  }
  // Each side hears itself as `collider` and the partner as `otherCollider`.
  const Heard& groundHeard = EventLog()[0];
  // Entries 0 and 1 are the same touch told to its two sides, so collider and otherCollider must
  // be swapped and the normals must be opposite.
  const Heard& heroHeard = EventLog()[1];
  EXPECT_EQ(groundHeard.contact.collider, heroHeard.contact.otherCollider);
  EXPECT_EQ(heroHeard.contact.collider, groundHeard.contact.otherCollider);
  EXPECT_EQ(groundHeard.contact.points[0].normal, -heroHeard.contact.points[0].normal);
  EXPECT_EQ(heroHeard.contact.otherInstanceId, engine::Find("ground")->InstanceId());
}

// In each case one side moves and the other stands still: either the body has a speed or the
// trigger is carried.
struct PassCase {
  const char* name;
  float triggerZ, triggerDepth;
  float triggerStepZ;  // the world carries the trigger this far each step
  float heroSpeedZ;
  int steps;
  // GoogleTest finds this function by its name and signature and uses it to print the parameter in
  // failure messages.
  friend void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }
};

class TriggerPassTest : public EventsTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(TriggerPassTest, PassingThroughGivesOneEnterAndOneExit) {
  const PassCase& p = GetParam();
  // There is no ground in this scene, so gravity would drop the hero out of the trigger's path.
  Physics::SetGravity({0, 0, 0});
  auto coin = Trigger("coin", {0, 0.5f, p.triggerZ}, {1, 1, p.triggerDepth});
  MakeHero();
  hero->GetComponent<Body>()->SetVelocity({0, 0, p.heroSpeedZ});
  for (int i = 0; i < p.steps; ++i) {
    // The trigger is moved before the step, so the step sees it at its new place and has to work
    // out what lay between.
    coin->SetPosition(coin->Position() + Vector3(0, 0, p.triggerStepZ));
    Steps(1);
  }
  // clang-format off
  const std::pair<const char*, const char*> sides[] = {
      {"coin", "myCollider"}, {"myCollider", "coin"}, {"hero", "coin"}};
  // clang-format on
  for (const auto& [me, other] : sides) {
    // Exactly one, even where the two overlap for many steps; the steps in between may give stays
    // but no second enter.
    EXPECT_EQ(Count(std::string(me) + ":TriggerEnter:" + other), 1) << me;
    EXPECT_EQ(Count(std::string(me) + ":TriggerExit:" + other), 1) << me;
  }
  EXPECT_EQ(Count("myCollider:ContactEnter:coin"), 0) << "a trigger never makes a contact";
}

// The running hero covers 0.1 m a step and must travel 3 m to leave the trigger, so 60 steps are
// ample. The thin coin goes from z = 2.25 to 0.75 and then to -0.75, covering 0.65 to 0.85 and
// then -0.85 to -0.65. Neither span overlaps the hero's -0.5 to 0.5.
INSTANTIATE_TEST_SUITE_P(Ways, TriggerPassTest,
                         ::testing::Values(PassCase{"BodyRunsThrough", 2.0f, 1.0f, 0, 5.0f, 60},
                                           PassCase{"CarriedPastAtTopSpeed", 3.0f, 1.0f, -1.5f, 0, 6},
                                           // 0.2 deep, 1.5 m a step: without the sweep it jumps over the hero.
                                           PassCase{"ThinCoinCarriedAtTopSpeed", 2.25f, 0.2f, -1.5f, 0, 6}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// A side disabled, deactivated or destroyed while touching: the exit is queued at once and is
// the first thing the next dispatch delivers.
struct RemovalCase {
  const char* name;
  std::function<void(Handle<Object> ground)> remove;
  // True where the ground object stays alive and active and has lost just its collider. Once the
  // object itself is inactive or destroyed, its listener gets nothing.
  bool groundHearsExit;
  // What the hero's collider hears. The name turns into "<dead>" when the handle to the other
  // object no longer resolves.
  const char* heroLine;
  friend void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }
};

class RemovalTest : public EventsTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalTest, PartnerHearsOneExitFirst) {
  auto ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  // The coin keeps a second pair alive inside the hero, so the dispatch has other events that the
  // removal exit must precede.
  Trigger("coin", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
  MakeHero();
  // Read before the removal, since the handle cannot be followed once the ground is destroyed.
  const uint64_t groundId = ground->InstanceId();
  Steps(2);
  EventLog().clear();
  GetParam().remove(ground);
  Steps(1);
  ASSERT_FALSE(EventLog().empty());
  // The ground comes first where it can still hear; otherwise the hero's collider is the first
  // receiver left.
  EXPECT_EQ(EventLog()[0].line, GetParam().groundHearsExit ? "ground:ContactExit:myCollider" : GetParam().heroLine);
  EXPECT_EQ(Count(GetParam().heroLine), 1);
  EXPECT_EQ(Count("ground:ContactExit:myCollider"), GetParam().groundHearsExit ? 1 : 0);
  for (const Heard& h : EventLog()) {
    if (h.line == GetParam().heroLine) {
      // The id is a plain number in the payload, so it still names the partner when its handle
      // gives "<dead>".
      EXPECT_EQ(h.contact.otherInstanceId, groundId) << "readable after a destroy";
    }
  }
  EventLog().clear();
  // Further steps must stay silent about the ground: no repeated exit for the hero's collider and
  // nothing delivered to the ground.
  Steps(5);
  EXPECT_EQ(Count(GetParam().heroLine), 0);
  EXPECT_EQ(CountFor("ground"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RemovalTest,
    ::testing::Values(RemovalCase{"ColliderDisabled",
                                  [](Handle<Object> g) { g->GetComponent<engine::BoxCollider>()->SetEnabled(false); },
                                  true, "myCollider:ContactExit:ground"},
                      RemovalCase{"ObjectDeactivated", [](Handle<Object> g) { g->SetActive(false); }, false,
                                  "myCollider:ContactExit:ground"},
                      RemovalCase{"ObjectDestroyed", [](Handle<Object> g) { engine::Destroy(g); }, false,
                                  "myCollider:ContactExit:<dead>"},
                      RemovalCase{"ColliderDestroyed",
                                  [](Handle<Object> g) {
                                    engine::DestroyComponent(g->GetComponent<engine::BoxCollider>());
                                  },
                                  true, "myCollider:ContactExit:ground"}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(EventsTest, ColliderBackBeforeTheStepExitsThenEntersAgain) {
  Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  MakeHero();
  Steps(2);
  EventLog().clear();
  auto collider = myCollider->GetComponent<engine::BoxCollider>();
  // The exit queued by disabling is not cancelled by enabling again. The pair starts afresh, so
  // the next step gives an exit and an enter instead of a stay.
  collider->SetEnabled(false);
  collider->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(Lines(),
            (Lines_{"ground:ContactExit:myCollider", "myCollider:ContactExit:ground", "hero:ContactExit:ground",
                    "ground:ContactEnter:myCollider", "myCollider:ContactEnter:ground", "hero:ContactEnter:ground"}));
}

// Destroying or deactivating inside a callback: no crash, nothing delivered to dead or inactive
// receivers, and the exits arrive with the next dispatch.
struct InsideCase {
  const char* name;
  bool self;     // the hero, else the ground
  bool destroy;  // else deactivate
  // The lines of the step in which the callback runs, and those of the step after it.
  Lines_ firstFrame, secondFrame;
  friend void PrintTo(const InsideCase& c, std::ostream* os) { *os << c.name; }
};

class InsideCallbackTest : public EventsTest, public ::testing::WithParamInterface<InsideCase> {};

TEST_P(InsideCallbackTest, ExitsFollowWithTheNextDispatch) {
  const InsideCase& p = GetParam();
  auto ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  MakeHero();
  Handle<Object> target = p.self ? hero : ground;
  // The hero's collider is second in line, so the ground has already heard its enter. Listener
  // writes its line before it calls onEnter, which is why the collider's own line is expected even
  // when the callback destroys it. Target and case are captured by value.
  myCollider->GetComponent<Listener>()->onEnter = [target, p](const engine::Contact&) {
    if (p.destroy) {
      engine::Destroy(target);
    } else {
      target->SetActive(false);
    }
  };
  Steps(1);
  EXPECT_EQ(TakeLines(), p.firstFrame);
  Steps(1);
  EXPECT_EQ(TakeLines(), p.secondFrame);
  Steps(3);
  // With the exits delivered, three more steps must add nothing.
  EXPECT_EQ(TakeLines(), Lines_{});
}

// A destroyed object's handle is dead within the same dispatch, so the hero root hears "<dead>"
// right after the callback, while a deactivated ground can still be named. Destroying the hero
// root takes its child along, hence the "<dead>" that the ground hears for myCollider.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsideCallbackTest,
    ::testing::Values(
        InsideCase{"DestroyTheOther",
                   false,
                   true,
                   {"ground:ContactEnter:myCollider", "myCollider:ContactEnter:ground", "hero:ContactEnter:<dead>"},
                   {"myCollider:ContactExit:<dead>", "hero:ContactExit:<dead>"}},
        InsideCase{"DeactivateTheOther",
                   false,
                   false,
                   {"ground:ContactEnter:myCollider", "myCollider:ContactEnter:ground", "hero:ContactEnter:ground"},
                   {"myCollider:ContactExit:ground", "hero:ContactExit:ground"}},
        // The hero root dies inside its collider's callback: it hears nothing more.
        InsideCase{"DestroyOwnBody",
                   true,
                   true,
                   {"ground:ContactEnter:myCollider", "myCollider:ContactEnter:ground"},
                   {"ground:ContactExit:<dead>"}},
        InsideCase{"DeactivateOwnBody",
                   true,
                   false,
                   {"ground:ContactEnter:myCollider", "myCollider:ContactEnter:ground"},
                   {"ground:ContactExit:myCollider"}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(EventsTest, DisabledListenerHearsNothingItsNeighboursDo) {
  Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  MakeHero();
  auto second = myCollider->AddComponent<Listener>();
  // Two listeners share one object. Two lines would mean that the disabled one still hears, none
  // that disabling it silenced its neighbour.
  myCollider->GetComponent<Listener>()->SetEnabled(false);
  (void)second;
  Steps(1);
  EXPECT_EQ(Count("myCollider:ContactEnter:ground"), 1) << "only the enabled listener of the two";
}

struct LayerCase {
  const char* name;
  int a, b;  // the pair switched off, in either order
  friend void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }
};

class LayerMatrixTest : public EventsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrixTest, PairOffMeansNoPushNoContactButTriggersStill) {
  Physics::SetLayerCollision(GetParam().a, GetParam().b, false);
  // Both orders must read false whichever order was written, and a pair that was not named must
  // stay on.
  EXPECT_FALSE(Physics::LayerCollision(kBarrier, kHero));
  EXPECT_FALSE(Physics::LayerCollision(kHero, kBarrier));
  EXPECT_TRUE(Physics::LayerCollision(kHero, kTerrain));
  Box("barrier", {0, -0.5f, 0}, {10, 1, 10}, kBarrier);
  // The coin is on the same switched-off layer as the barrier, so it shows that the matrix does
  // not filter triggers.
  Trigger("coin", {0, 0, 0}, {1, 0.2f, 1}, kBarrier);
  Box("ground", {0, -3.5f, 0}, {10, 1, 10}, kTerrain);
  MakeHero();
  // That is 1.2 s. At 9.81 m/s² a fall of 3 m takes about 0.78 s, which leaves time to come to
  // rest.
  Steps(60);
  EXPECT_NEAR(hero->Position().y, -3.0f, 1e-3f) << "fell through the barrier onto the ground";
  EXPECT_EQ(Count("myCollider:ContactEnter:barrier"), 0);
  EXPECT_EQ(Count("myCollider:ContactEnter:ground"), 1);
  EXPECT_EQ(Count("myCollider:TriggerEnter:coin"), 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, LayerMatrixTest,
                         ::testing::Values(LayerCase{"HeroBarrier", kHero, kBarrier},
                                           LayerCase{"BarrierHero", kBarrier, kHero}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// The point in the hero collider's local space says which side was hit (the hero's side test).
struct SideCase {
  // The hero collider's local faces lie at -0.5 and 0.5 whatever its scale, so `face` is one of
  // these two. The normal points from the box towards the hero.
  const char* name;
  Vector3 from;  // where the box waits, far off
  Vector3 to;    // where it is teleported: overlapping one face by 0.05
  Vector3 size;
  int axis;    // the local axis that lies on the face
  float face;  // its value there
  Vector3 normal;
  friend void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }
};

class ContactSideTest : public EventsTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(ContactSideTest, PointLiesOnTheFaceThatWasHit) {
  const SideCase& p = GetParam();
  Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  auto box = Box("box", p.from, p.size, kBarrier);
  MakeHero({1, 2, 0.5f});  // x [-0.5, 0.5], y [0, 2], z [-0.25, 0.25]
  Steps(3);
  EventLog().clear();
  // A jump with no path in between: the step finds the box already overlapping and must pick the
  // face from the shallowest overlap.
  box->SetPosition(p.to);
  Steps(1);
  const Heard* heard = nullptr;
  for (const Heard& h : EventLog()) {
    if (h.line == "myCollider:ContactEnter:box") heard = &h;
  }
  ASSERT_NE(heard, nullptr);
  ASSERT_EQ(heard->contact.points.size(), 1u);
  // Going to local space divides out the scale: a point on the front at z = 0.25 becomes 0.25 /
  // 0.5 = 0.5.
  const Vector3 local = myCollider->InverseTransformPoint(heard->contact.points[0].point);
  EXPECT_NEAR(local[p.axis], p.face, 0.03f) << "local point " << local.x << " " << local.y << " " << local.z;
  for (int other = 0; other < 3; ++other) {
    if (other != p.axis) {
      // The other two coordinates must stay clear of the edges, where a point would belong to two
      // faces at once.
      EXPECT_LT(std::fabs(local[other]), 0.45f) << "axis " << other;
    }
  }
  EXPECT_EQ(heard->contact.points[0].normal, p.normal);
}

// For "Front" the box spans z 0.2 to 1.2 and the hero ends at 0.25, an overlap of 0.05. For "Left"
// the box ends at x = -0.45 and the hero begins at -0.5.
INSTANTIATE_TEST_SUITE_P(
    Faces, ContactSideTest,
    ::testing::Values(SideCase{"Front", {0, 1, 30}, {0, 1, 0.7f}, {1, 2, 1}, 2, 0.5f, {0, 0, -1}},
                      SideCase{"Left", {-0.95f, 1, 30}, {-0.95f, 1, 0}, {1, 1.8f, 1}, 0, -0.5f, {1, 0, 0}},
                      SideCase{"Right", {0.95f, 1, 30}, {0.95f, 1, 0}, {1, 1.8f, 1}, 0, 0.5f, {-1, 0, 0}},
                      SideCase{"Underneath", {0, -20, 0}, {0, -0.45f, 0}, {0.8f, 1, 0.4f}, 1, -0.5f, {0, 1, 0}}),
    [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace vxtest
