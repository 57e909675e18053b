// Statics carried by the track: a static that moved along z is tested over the stretch it
// crossed, a jump longer than the sweep limit is not, and the sorted broad phase stays exact
// while everything moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/internal/broad_phase.h"
#include "physics_fixture.h"

namespace vxtest {
namespace {

using engine::Handle;
using engine::Object;
using engine::Physics;
using engine::Vector3;

class SweepTest : public PhysicsTest {
 protected:
  // The hero resting on the ground at z = 0, z frozen as the runner's is: the world moves.
  Handle<Object> RestingHero() {
    Box("ground", {0, -0.5f, 0}, {10, 1, 400}, kTerrain);
    auto hero = BodyBox("hero", {0, 0.5f, 0});
    hero->GetComponent<engine::Body>()->constraints = engine::kFreezePositionX | engine::kFreezePositionZ;
    Steps(2);
    EventLog().clear();
    return hero;
  }
};

struct CarryCase {
  const char* name;
  float laneX;
  float stepZ;  // metres the barrier is carried each step
  int contacts;
  friend void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.name; }
};

class ThinBarrierTest : public SweepTest, public ::testing::WithParamInterface<CarryCase> {};

TEST_P(ThinBarrierTest, BarrierCarriedAtTopSpeedHitsInsteadOfPassingThrough) {
  const CarryCase& p = GetParam();
  RestingHero();
  // 0.2 deep; its back face starts 0.15 in front of the hero, so the next step carries it past.
  auto barrier = Box("barrier", {p.laneX, 0.5f, 0.75f}, {1, 1, 0.2f}, kBarrier);
  Steps(1);
  ASSERT_EQ(Count("hero:ContactEnter:barrier"), 0);
  barrier->SetPosition(barrier->Position() + Vector3(0, 0, -p.stepZ));
  Steps(1);
  EXPECT_EQ(Count("hero:ContactEnter:barrier"), p.contacts) << "in the step that crossed the hero";
  for (int i = 0; i < 5; ++i) {
    barrier->SetPosition(barrier->Position() + Vector3(0, 0, -p.stepZ));
    Steps(1);
  }
  EXPECT_EQ(Count("hero:ContactEnter:barrier"), p.contacts);
  EXPECT_EQ(Count("hero:ContactExit:barrier"), p.contacts);
}

INSTANTIATE_TEST_SUITE_P(Speeds, ThinBarrierTest,
                         ::testing::Values(CarryCase{"TopSpeed", 0, 1.5f, 1}, CarryCase{"FlightSpeed", 0, 3.0f, 1},
                                           CarryCase{"NextLane", 2.0f, 1.5f, 0}),
                         [](const auto& tp) { return std::string(tp.param.name); });

struct JumpCase {
  const char* name;
  float limit;  // negative: the default
  int contacts;
  friend void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }
};

class JumpTest : public SweepTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpTest, JumpLongerThanTheLimitIsNotSwept) {
  if (GetParam().limit >= 0) Physics::SetSweepLimit(GetParam().limit);
  RestingHero();
  auto piece = Box("piece", {0, 0.5f, -50}, {1, 1, 1}, kBarrier);
  Steps(1);
  piece->SetPosition({0, 0.5f, 50});  // recycled from behind the hero to far ahead
  Steps(1);
  EXPECT_EQ(Count("hero:ContactEnter:piece"), GetParam().contacts);
}

INSTANTIATE_TEST_SUITE_P(Limits, JumpTest,
                         ::testing::Values(JumpCase{"DefaultLimit", -1, 0}, JumpCase{"LongLimit", 200.0f, 1}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(SweepTest, QueriesSeeWhereAStaticIsNotWhereItPassed) {
  RestingHero();
  auto barrier = Box("barrier", {3, 0.5f, 5}, {1, 1, 0.2f}, kBarrier);
  Steps(1);
  barrier->SetPosition({3, 0.5f, -5});
  Steps(1);
  EXPECT_FALSE(Physics::Raycast({3, 3, 0}, {0, -1, 0}, 2.0f));
  EXPECT_TRUE(Physics::Raycast({3, 3, -5}, {0, -1, 0}, 2.0f));
}

TEST(ZSweepTest, QueryFindsExactlyTheOverlappingRangesWhileEverythingMoves) {
  using engine::physics_internal::ZSweep;
  engine::Pcg32 rng(7);
  auto uniform = [&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng.Next() >> 8) / 16777215.0f; };
  struct Range {
    float lo, hi;
    bool present;
  };
  std::vector<Range> ranges(300);
  ZSweep sweep;
  for (size_t i = 0; i < ranges.size(); ++i) {
    const float lo = uniform(-200.0f, 200.0f);
    ranges[i] = {lo, lo + uniform(0.0f, i % 50 == 0 ? 80.0f : 3.0f), true};
    sweep.Add(static_cast<int32_t>(i));
  }
  auto refresh = [&](int32_t r, float& lo, float& hi) {
    const Range& x = ranges[static_cast<size_t>(r)];
    lo = x.lo;
    hi = x.hi;
    return x.present;
  };
  for (int round = 0; round < 200; ++round) {
    // The track: everything moves together; now and then a run jumps far ahead or leaves.
    const float dz = -uniform(0.0f, 1.5f);
    for (size_t i = 0; i < ranges.size(); ++i) {
      ranges[i].lo += dz;
      ranges[i].hi += dz;
    }
    if (round % 10 == 0) {
      const size_t start = static_cast<size_t>(rng.Below(280));
      for (size_t i = start; i < start + 20; ++i) {
        ranges[i].lo += 300;
        ranges[i].hi += 300;
      }
    }
    if (round == 50) ranges[17].present = false;
    sweep.Update(refresh);
    const float qlo = uniform(-250.0f, 250.0f);
    const float qhi = qlo + uniform(0.0f, 5.0f);
    std::vector<int32_t> got, want;
    sweep.Query(qlo, qhi, [&](int32_t r) { got.push_back(r); });
    for (size_t i = 0; i < ranges.size(); ++i) {
      if (ranges[i].present && ranges[i].lo <= qhi && ranges[i].hi >= qlo) want.push_back(static_cast<int32_t>(i));
    }
    std::sort(got.begin(), got.end());
    ASSERT_EQ(got, want) << "round " << round;
  }
  EXPECT_EQ(sweep.Size(), ranges.size() - 1);
}

}  // namespace
}  // namespace vxtest
