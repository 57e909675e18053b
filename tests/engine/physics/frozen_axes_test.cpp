// A body frozen on an axis is pushed out of what it sank into along the axes it can move on.
// The runner is frozen in z (the world moves past it); a roll throws it down at up to 2 m a
// step, and over the joint of two pieces' ground the shortest way out of the nearer box was
// along z, which the constraint cancelled: the hero stayed inside and fell through the track.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "physics_fixture.h"

namespace vxtest {
namespace {

using engine::Handle;
using engine::Object;
using engine::Vector3;

struct SinkCase {
  const char* name;
  float jointZ;     // where one piece's ground ends and the next begins, from the body's centre
  bool capsule;     // the body's shape: a box or a capsule standing up
  uint32_t frozen;  // the body's constraints
  friend void PrintTo(const SinkCase& c, std::ostream* os) { *os << c.name; }
};

class FrozenAxesTest : public PhysicsTest, public ::testing::WithParamInterface<SinkCase> {};

TEST_P(FrozenAxesTest, ABodyThrownIntoTheGroundComesBackOnTopOfIt) {
  const SinkCase& c = GetParam();
  // Two ground boxes 4 m deep meeting at jointZ, their tops at y = 0.
  Box("groundNear", {0, -2, c.jointZ - 20}, {5, 4, 40}, kTerrain);
  Box("groundFar", {0, -2, c.jointZ + 20}, {5, 4, 40}, kTerrain);
  Handle<Object> hero = engine::CreateObject("hero");
  hero->SetLayer(kHero);
  hero->SetPosition({0, 1, 0});
  if (c.capsule) {
    hero->AddComponent<engine::CapsuleCollider>();
  } else {
    hero->SetLocalScale({0.8f, 2, 0.6f});
    hero->AddComponent<engine::BoxCollider>();
  }
  engine::Body* body = AddBody(hero);
  body->constraints = c.frozen;
  Steps(2);
  // A roll's push at the top speed: 1.8 m in one 0.02 s step.
  body->SetVelocity({0, -90, 0});
  Steps(1);
  EXPECT_NEAR(hero->Position().y, 1.0f, 0.05f) << "the body stayed sunk in the ground";
  Steps(10);
  EXPECT_NEAR(hero->Position().y, 1.0f, 0.05f);
  EXPECT_EQ(hero->Position().z, 0.0f);
}

constexpr uint32_t kRunner = engine::kFreezeRotation | engine::kFreezePositionZ;

INSTANTIATE_TEST_SUITE_P(Joints, FrozenAxesTest,
                         ::testing::Values(SinkCase{"BoxOverAJointFrozenInZ", 0.1f, false, kRunner},
                                           SinkCase{"BoxJustBeforeAJointFrozenInZ", 0.35f, false, kRunner},
                                           SinkCase{"CapsuleOverAJointFrozenInZ", 0.1f, true, kRunner},
                                           SinkCase{"BoxFarFromAJointFrozenInZ", 10.0f, false, kRunner}),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace vxtest
