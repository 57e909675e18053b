// The air trail laid while the hero flies (lane runs, the half-way coin, power-ups beside it, the
// clearing when the flight ends) and the pooled pickup effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/internal/world_frame.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "game/core/modules.h"
#include "game/runner/high_items_controller.h"
#include "game/runner/item_information.h"
#include "game/runner/move_to_magnet.h"
#include "game/runner/play_sparks_skis.h"
#include "game/track/terrain_controller.h"
#include "game/ui/play_particle.h"
#include "support/engine_test.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vector3;

class AirTrailTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Modules::gameGuide = "NO";
    Modules::statusGame = StatusGame::play;
    engine::RandomSeed(3);
    pool = engine::CreateObject("PoolOthers");
    Modules::poolOthers = pool;
    high = pool->AddComponent<HighItemsController>();
    for (int i = 0; i < 24; ++i) high->listCoins.push_back(Air(TypeItems::coin));
    // The track: the generator on the main camera with two pieces on show.
    Handle<Object> camera = engine::CreateObject("Main Camera");
    camera->AddComponent<engine::Camera>()->isMain = true;
    terrain = camera->AddComponent<TerrainController>();
    near = engine::CreateObject("Near");
    far = engine::CreateObject("Far");
    far->SetPosition({0, 0, 60});
    terrain->listShowTerrain = {near, far};
  }

  // A pooled air object as the content builds one: hidden, model first.
  Handle<Object> Air(TypeItems kind) {
    Handle<Object> o = engine::CreateObject("Air", pool);
    auto* item = o->AddComponent<ItemInformation>();
    item->typeItem = kind;
    item->heightItem = true;
    engine::CreateObject("Model", o);
    // Hidden last, after its parts are in place: ActiveCount and NewlyActive read the active flag
    // as "laid", so a pooled object has to start inactive.
    o->SetActive(false);
    return o;
  }
  // Call this before sizing a `seen` vector from listItems, because NewlyActive indexes that
  // vector by the position in the list.
  void AddItems(std::initializer_list<TypeItems> kinds) {
    for (TypeItems k : kinds) high->listItems.push_back(Air(k));
  }

  // One physics step: the track carries the pieces `metres` closer, what has passed the hero is
  // hidden (as the items do themselves), then the trail's step.
  void Step(float metres = 1.0f) {
    // Coins and power-ups hang on the pieces, so moving both pieces carries the whole trail. This
    // must come before the other two parts, which work on the new positions.
    for (Handle<Object> p : {near, far}) p->SetPosition(p->Position() - Vector3(0, 0, metres));
    for (auto* list : {&high->listCoins, &high->listItems}) {
      for (Handle<Object> o : *list) {
        // The test is on world z and is strict, so an object at exactly 0 stays. Hiding it before
        // the controller's step lets that same step find it free.
        if (o->ActiveSelf() && o->Position().z < 0) o->SetActive(false);
      }
    }
    high->FixedUpdate();
  }
  // Counts by each object's own flag, so a coin hanging on a hidden piece still counts as active
  // here.
  static int ActiveCount(const std::vector<Handle<Object>>& list) {
    int n = 0;
    for (Handle<Object> o : list) n += o->ActiveSelf() ? 1 : 0;
    return n;
  }
  // Objects that became active in this step, with their positions.
  std::vector<Handle<Object>> NewlyActive(const std::vector<Handle<Object>>& list, std::vector<bool>& before) {
    // `before` carries the flags from one call to the next and must be as long as `list`. An
    // object hidden and laid again between two calls is not reported, since its flag reads true
    // both times.
    std::vector<Handle<Object>> out;
    for (size_t i = 0; i < list.size(); ++i) {
      const bool now = list[i]->ActiveSelf();
      if (now && !before[i]) out.push_back(list[i]);
      // Updated for hidden objects too, so that a coin which comes back from the pool later is
      // reported as new.
      before[i] = now;
    }
    return out;
  }

  Handle<Object> pool, near, far;
  // Plain pointers to components on the pool and camera objects. They are valid only while those
  // objects live, so a test must not destroy either.
  HighItemsController* high = nullptr;
  TerrainController* terrain = nullptr;
};

// Pins the trail's geometry: a lane is 5 metres wide, so lane 1 gives x 5, and a coin is laid at
// height 27 and z 50.
TEST_F(AirTrailTest, FirstCoinOfAFlightHangsAheadOnTheFarthestPiece) {
  high->indexLane = 1;
  high->oldLane = 1;
  Modules::useRocket = true;
  // Called directly rather than through Step, so the pieces have not moved and the far one is
  // still at z 60.
  high->FixedUpdate();
  Object& coin = *high->listCoins[0];
  ASSERT_TRUE(coin.ActiveSelf());
  EXPECT_NEAR(coin.Position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(coin.Position().y, 27.0f, 1e-4f);
  EXPECT_NEAR(coin.Position().z, 50.0f, 1e-4f);
  EXPECT_EQ(coin.Parent(), far) << "carried by the track";
  EXPECT_TRUE(coin.GetComponentPtr<ItemInformation>()->startNow);
  EXPECT_TRUE(coin.GetComponentPtr<ItemInformation>()->checkShowItems) << "waits hidden until near";
  EXPECT_FALSE(high->lockAllItem);
  EXPECT_EQ(high->runCoinLane, 1);
  // The length of a run is drawn from 15 up to but not including 30, and the coin just laid
  // already counts as the first of it.
  EXPECT_GE(high->totalCoinLane, 15);
  EXPECT_LT(high->totalCoinLane, 30);
  // The next one only once the first has come `distance` closer.
  Step(4.0f);
  // After 4 metres the first coin is at z 46, still too close to the laying point. One more metre
  // brings it to 45, and the 5 metre gap lets the second one out.
  EXPECT_EQ(ActiveCount(high->listCoins), 1);
  Step(1.0f);
  EXPECT_EQ(ActiveCount(high->listCoins), 2);
}

// `name` becomes the end of the test's name, so gtest needs it unique and made of letters and
// digits.
struct NotLaidCase {
  const char* name;
  StatusGame status;
  bool flying;
};

class AirTrailIdleTest : public AirTrailTest, public ::testing::WithParamInterface<NotLaidCase> {};

TEST_P(AirTrailIdleTest, LaysNothing) {
  Modules::statusGame = GetParam().status;
  Modules::useCable = GetParam().flying;
  // Twenty steps of one metre cover four coin gaps. A coin laid on the first step would have come
  // from z 50 to about 31 and still be active, so Step's own hiding cannot mask a wrongly laid
  // trail.
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(ActiveCount(high->listCoins), 0);
}

// Each case breaks one of the two conditions for a trail: the first is in play without a flight,
// the other two fly outside play.
INSTANTIATE_TEST_SUITE_P(Cases, AirTrailIdleTest,
                         ::testing::Values(NotLaidCase{"RunningNotFlying", StatusGame::play, false},
                                           NotLaidCase{"FlyingOutsidePlay", StatusGame::pause, true},
                                           NotLaidCase{"FlyingAfterTheRun", StatusGame::over, true}),
                         [](const ::testing::TestParamInfo<NotLaidCase>& p) { return std::string(p.param.name); });

TEST_F(AirTrailTest, LaneRunsBendThroughAHalfWayCoin) {
  // A long flight with a generous pool, coin positions in laying order.
  for (int i = 0; i < 24; ++i) high->listCoins.push_back(Air(TypeItems::coin));
  Modules::useRocket = true;
  std::vector<bool> seen(high->listCoins.size(), false);
  std::vector<float> xs;
  // 2000 steps of one metre at one coin per 5 metres give about 400 coins. No piece is recycled,
  // so the far one drifts to z 60 - 2000 = -1940 while new coins still appear near z 50.
  for (int step = 0; step < 5 * 400; ++step) {
    Step();
    // NewlyActive returns pool order, not laying order. `xs` still ends up in laying order because
    // a one metre step is shorter than the 5 metre gap, so no step lays two coins.
    for (Handle<Object> c : NewlyActive(high->listCoins, seen)) {
      EXPECT_NEAR(c->Position().z, 50.0f, 1.0f);
      EXPECT_NEAR(c->Position().y, 27.0f, 1e-4f);
      xs.push_back(c->Position().x);
    }
  }
  ASSERT_GT(xs.size(), 300u);
  // Split into runs at the half-way coins.
  std::vector<int> runLengths;
  // Starts at 1 to count xs[0], as the loop begins with the second coin.
  int run = 1;
  bool sawLeft = false, sawRight = false;
  for (size_t i = 1; i < xs.size(); ++i) {
    const float prev = xs[i - 1], x = xs[i];
    if (std::fabs(x - prev) < 1e-3f) {
      ++run;
      continue;
    }
    // A lane change: one coin half-way, next to the outer lane, then the new lane.
    ASSERT_NEAR(std::fabs(x), 2.5f, 1e-3f) << "coin " << i << " jumps from " << prev << " to " << x;
    // Stops the test before xs[i + 1] is read past the end, in case the last recorded coin is a
    // half-way one.
    ASSERT_LT(i + 1, xs.size());
    const float next = xs[i + 1];
    // A change from lane 0 to lane 1 goes 0, 2.5, 5: the ends differ by 5 and the bend is their
    // mean. A jump straight from -5 to 5 would differ by 10 and fail.
    EXPECT_NEAR(std::fabs(prev - next), 5.0f, 1e-3f) << "lanes change one at a time, through the middle";
    EXPECT_NEAR(x, (prev + next) * 0.5f, 1e-3f) << "the bend coin sits half-way";
    sawLeft = sawLeft || prev < -1 || next < -1;
    sawRight = sawRight || prev > 1 || next > 1;
    runLengths.push_back(run);
    run = 2;  // the half-way coin opens the next run; the one after it is its second
    // Skips the first coin of the new lane. Otherwise it would be compared with the bend coin,
    // differ by 2.5 and be taken for another lane change.
    ++i;
  }
  // Even 300 coins in runs of at most 29 complete ten of them, so eight is a cautious floor. The
  // unfinished last run is not recorded, which keeps it out of the bounds below.
  ASSERT_GE(runLengths.size(), 8u);
  // The first run counts its first coin; later ones start counting after the change.
  EXPECT_GE(runLengths[0], 15);
  EXPECT_LE(runLengths[0], 29);
  for (size_t r = 1; r < runLengths.size(); ++r) {
    EXPECT_GE(runLengths[r], 14) << "run " << r;
    EXPECT_LE(runLengths[r], 28) << "run " << r;
  }
  EXPECT_TRUE(sawLeft && sawRight) << "from the middle the trail goes either way";
}

// `trampoline` chooses between the trampoline flight and the jetpack. When both lane lists are
// empty, no power-up may be laid at all.
struct ItemsCase {
  const char* name;
  bool trampoline;
  int percentItems;
  int lane;
  std::vector<int> expectedLanes;  // empty: one item, in one of `oneOf`
  std::vector<int> oneOf;
};

class AirTrailItemsTest : public AirTrailTest, public ::testing::WithParamInterface<ItemsCase> {};

// Follows the first eight coins of a 15-coin run. Coin 8 is its middle, with seven coins before
// and seven after, and power-ups may appear there and not earlier.
TEST_P(AirTrailItemsTest, PowerUpsBesideTheTrail) {
  const ItemsCase& c = GetParam();
  AddItems({TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint, TypeItems::jetpack, TypeItems::hoverbike});
  high->percentItems = c.percentItems;
  high->indexLane = high->oldLane = c.lane;
  high->rangeChange = {15, 16};  // long enough to see step 8 before a lane change
  (c.trampoline ? Modules::useJumper : Modules::useRocket) = true;
  // The lanes and kinds are drawn at random, so each case is repeated with the seeds 100 to 111;
  // the trace names the failing one.
  for (int seed = 0; seed < 12; ++seed) {
    SCOPED_TRACE(seed);
    engine::RandomSeed(static_cast<uint64_t>(100 + seed));
    // Clears the last round's objects before `seen` is made all false, or leftovers would be
    // reported as newly laid.
    high->ResetAllItems();
    // Set again after the reset so that each round starts from the case's lane, wherever the last
    // one ended.
    high->indexLane = high->oldLane = c.lane;
    std::vector<bool> seen(high->listItems.size(), false);
    high->FixedUpdate();  // the first coin
    std::vector<Handle<Object>> laid;
    for (int coin = 2; coin <= 8; ++coin) {
      // Five metres is exactly one coin gap, so each step lays one coin and runCoinLane keeps pace
      // with `coin`.
      Step(5.0f);
      EXPECT_EQ(high->runCoinLane, coin);
      for (Handle<Object> o : NewlyActive(high->listItems, seen)) laid.push_back(o);
      if (coin < 8) {
        EXPECT_TRUE(laid.empty()) << "laid only at the middle of a run";
      }
    }
    if (!c.expectedLanes.empty()) {
      ASSERT_EQ(laid.size(), c.expectedLanes.size());
      std::vector<long> lanes;
      for (Handle<Object> o : laid) lanes.push_back(std::lround(o->Position().x / 5.0f));
      std::vector<long> expected(c.expectedLanes.begin(), c.expectedLanes.end());
      // Sorted on both sides because the order in which the lanes were filled does not matter.
      std::sort(lanes.begin(), lanes.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(lanes, expected);
      for (Handle<Object> o : laid) {
        // The lane comparison rounds, so x 4 would pass as lane 1. This check demands the exact
        // lane centre: 4 is compared with 5 and fails.
        EXPECT_NEAR(o->Position().x, 5.0f * static_cast<float>(std::lround(o->Position().x / 5.0f)), 1e-3f);
      }
    } else if (!c.oneOf.empty()) {
      // One or two items pass here. A single one must lie in a lane from `oneOf`; two must lie in
      // different lanes, neither of them the trail's own.
      ASSERT_GE(laid.size(), 1u);
      ASSERT_LE(laid.size(), 2u);
      if (laid.size() == 1) {
        const float x = laid[0]->Position().x;
        bool ok = false;
        for (int l : c.oneOf) ok = ok || std::fabs(x - 5.0f * l) < 1e-3f;
        EXPECT_TRUE(ok) << "one item at x " << x;
      } else {
        EXPECT_NE(std::lround(laid[0]->Position().x / 5.0f), c.lane);
        EXPECT_NE(std::lround(laid[1]->Position().x / 5.0f), c.lane);
        EXPECT_NE(std::lround(laid[0]->Position().x), std::lround(laid[1]->Position().x));
      }
    } else {
      EXPECT_TRUE(laid.empty());
    }
    for (Handle<Object> o : laid) {
      EXPECT_NEAR(o->Position().y, 27.0f, 1e-3f);
      EXPECT_NEAR(o->Position().z, 50.0f, 1e-3f);
      EXPECT_EQ(o->Parent(), far);
      const TypeItems kind = o->GetComponentPtr<ItemInformation>()->typeItem;
      // The pool holds a jetpack and a hoverbike on purpose. A trampoline flight may lay them, a
      // jetpack flight may not.
      if (!c.trampoline) {
        EXPECT_NE(kind, TypeItems::jetpack) << "a flight is not turned into another";
        EXPECT_NE(kind, TypeItems::hoverbike);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AirTrailItemsTest,
                         ::testing::Values(ItemsCase{"TrampolineAlwaysTwoFromLeft", true, 0, -1, {0, 1}, {}},
                                           ItemsCase{"TrampolineAlwaysTwoFromRight", true, 0, 1, {0, -1}, {}},
                                           ItemsCase{"TrampolineAlwaysTwoFromMiddle", true, 0, 0, {-1, 1}, {}},
                                           ItemsCase{"CertainChanceFromLeft", false, 100, -1, {}, {0}},
                                           ItemsCase{"CertainChanceFromMiddle", false, 100, 0, {}, {-1, 1}},
                                           ItemsCase{"NoChance", false, 0, 0, {}, {}}),
                         [](const ::testing::TestParamInfo<ItemsCase>& p) { return std::string(p.param.name); });

TEST_F(AirTrailTest, SmallChanceLaysPowerUpsSeldom) {
  AddItems({TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint});
  Modules::useRocket = true;
  int runsWithItems = 0, runs = 0;
  engine::RandomSeed(5);
  std::vector<bool> seen(high->listItems.size(), false);
  bool laidThisRun = false;
  int lastRun = 0;
  // 20000 metres give about 4000 coins, or some 180 runs at an average of 22 coins.
  for (int step = 0; step < 5 * 4000; ++step) {
    Step();
    if (!NewlyActive(high->listItems, seen).empty()) laidThisRun = true;
    // runCoinLane climbs within a run, so a drop marks the start of the next one and the finished
    // run can be booked.
    if (high->runCoinLane < lastRun) {
      ++runs;
      runsWithItems += laidThisRun ? 1 : 0;
      laidThisRun = false;
    }
    lastRun = high->runCoinLane;
  }
  ASSERT_GT(runs, 150);
  // 5 % of the runs, seeded: some, but few.
  EXPECT_GE(runsWithItems, 1);
  // A fifth of 180 runs is 36, well above the 9 or so that 5 percent would give.
  EXPECT_LE(runsWithItems, runs / 5);
}

// A trampoline flight wants two power-ups but the pool has one. The pair is laid whole or not at
// all, so the lone sneaker stays hidden.
TEST_F(AirTrailTest, TooFewFreePowerUpsLayNothing) {
  AddItems({TypeItems::sneaker});
  Modules::useJumper = true;  // two wanted
  high->rangeChange = {15, 16};
  high->FixedUpdate();
  for (int coin = 2; coin <= 8; ++coin) Step(5.0f);
  EXPECT_EQ(ActiveCount(high->listItems), 0);
}

TEST_F(AirTrailTest, EndOfFlightClearsTheWholeTrail) {
  AddItems({TypeItems::sneaker, TypeItems::magnet});
  Modules::useJumper = true;
  high->rangeChange = {15, 16};
  high->FixedUpdate();
  for (int coin = 2; coin <= 8; ++coin) Step(5.0f);
  ASSERT_GT(ActiveCount(high->listCoins), 1);
  ASSERT_EQ(ActiveCount(high->listItems), 2);
  Modules::useJumper = false;
  // A step of 0 metres moves nothing past the hero, so whatever vanishes here was cleared by the
  // controller and not by Step.
  Step(0.0f);
  EXPECT_EQ(ActiveCount(high->listCoins), 0);
  EXPECT_EQ(ActiveCount(high->listItems), 0);
  EXPECT_TRUE(high->lockAllItem);
  // A new flight starts a new trail.
  Modules::useCable = true;
  // The first coin comes at once, without waiting for the track to move, and a different kind of
  // flight starts it just as well.
  Step(0.0f);
  EXPECT_EQ(ActiveCount(high->listCoins), 1);
}

TEST_F(AirTrailTest, GameResetClearsTheTrail) {
  Modules::useRocket = true;
  for (int i = 0; i < 30; ++i) Step();
  ASSERT_GT(ActiveCount(high->listCoins), 1);
  // No controller step follows, so the reset call itself has to clear the coins.
  Modules::ResetGame();
  EXPECT_EQ(ActiveCount(high->listCoins), 0);
}

TEST_F(AirTrailTest, CoinsCarriedOffWithARecycledPieceAreLaidAgain) {
  Modules::useRocket = true;
  for (int i = 0; i < 6; ++i) Step(5.0f);
  ASSERT_GT(ActiveCount(high->listCoins), 3);
  // The generator recycles the piece the coins hang on and lays no other.
  far->SetActive(false);
  terrain->listShowTerrain = {near};
  high->FixedUpdate();
  Object& fresh = *high->listCoins[static_cast<size_t>(high->oldIndexCoins)];
  EXPECT_TRUE(fresh.ActiveInHierarchy()) << "the trail goes on rather than waiting on a lost coin";
  // The near piece is at z -30 by now, yet the coin hangs on it at world z 50: the laying point
  // does not depend on where the piece lies.
  EXPECT_EQ(fresh.Parent(), near);
  EXPECT_NEAR(fresh.Position().z, 50.0f, 1e-3f);
}

TEST_F(AirTrailTest, CoinHiddenMidPullIsLaidAfreshNextFlight) {
  Modules::useRocket = true;
  high->FixedUpdate();
  Object& coin = *high->listCoins[0];
  Handle<Object> magnet = engine::CreateObject("Magnet");
  ASSERT_NE(MoveToMagnet::Pull(coin, magnet, 0.1f, 0.1f), nullptr);
  // The flight ends while the magnet has it.
  Modules::useRocket = false;
  // The step after the flight hides the coin while its pull is under way. Laying it again must end
  // that pull, or the magnet would drag a fresh trail coin away.
  high->FixedUpdate();
  EXPECT_FALSE(coin.ActiveSelf());
  Modules::useRocket = true;
  high->FixedUpdate();
  EXPECT_TRUE(coin.ActiveSelf());
  EXPECT_FALSE(MoveToMagnet::IsPulled(coin)) << "a fresh trail coin is not on its way to a magnet";
  EXPECT_EQ(coin.Parent(), far);
  EXPECT_NEAR(coin.Position().z, 50.0f, 1e-3f);
  EXPECT_TRUE(coin.GetComponentPtr<ItemInformation>()->startNow);
}

// --- Pooled effects -------------------------------------------------------------------------

class PooledEffectsTest : public AirTrailTest {
 protected:
  // Appends a burst whose particle system sits on a child, while PlayParticle is on the root. The
  // order in the list is the order in which the effects are tried.
  Handle<Object> Burst(std::vector<Handle<Object>>& list) {
    Handle<Object> e = engine::CreateObject("Burst", pool);
    e->AddComponent<PlayParticle>();
    Handle<Object> child = engine::CreateObject("Flash", e);
    System(*child);
    list.push_back(e);
    return e;
  }
  // Returns the object's system, or adds a one-second one that plays once and does not start by
  // itself, so a later IsPlaying shows that the tested code started it.
  static engine::ParticleSystem* System(Object& o) {
    auto* ps = o.GetComponentPtr<engine::ParticleSystem>();
    if (!ps) {
      ps = o.AddComponent<engine::ParticleSystem>();
      ps->loop = false;
      ps->playOnEnable = false;
      ps->duration = 1;
      ps->startLifetime = {1, 1};
      ps->Stop();  // added to an active object, it started at once
    }
    return ps;
  }
  static bool Playing(Handle<Object> burst) { return burst->GetComponentPtr<PlayParticle>()->IsPlay(); }
};

struct EatCase {
  const char* name;
  bool coins;
};

class PooledEatTest : public PooledEffectsTest, public ::testing::WithParamInterface<EatCase> {};

TEST_P(PooledEatTest, TakesTheFirstFreeAndSkipsBusyOnes) {
  std::vector<Handle<Object>>& list = GetParam().coins ? high->listParEatCoins : high->listParEatItems;
  std::vector<Handle<Object>>& other = GetParam().coins ? high->listParEatItems : high->listParEatCoins;
  Handle<Object> a = Burst(list), b = Burst(list), c = Burst(list);
  Handle<Object> elsewhere = Burst(other);
  auto play = [&](const Vector3& at) {
    if (GetParam().coins) {
      high->PlayEffectEatCoins(at);
    } else {
      high->PlayEffectEatItems(at);
    }
  };
  // The first one is still playing from an earlier pickup.
  a->GetComponentPtr<PlayParticle>()->Play(false);
  const Vector3 aAt = a->Position();
  play({2, 1, 7});
  EXPECT_TRUE(Playing(b));
  EXPECT_NEAR(glm::length(b->Position() - Vector3(2, 1, 7)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(a->Position() - aAt), 0.0f, 1e-4f) << "a busy effect is not moved";
  EXPECT_FALSE(Playing(c));
  EXPECT_FALSE(Playing(elsewhere)) << "coins and items have their own pools";
  play({0, 1, 3});
  EXPECT_TRUE(Playing(c));
  // All busy: nothing moves.
  play({9, 9, 9});
  for (Handle<Object> e : {a, b, c}) EXPECT_GT(glm::length(e->Position() - Vector3(9, 9, 9)), 1.0f);
  // A destroyed pool entry is stepped over.
  engine::Destroy(a);
  engine::WorldFrame::RunDestroyQueue();
  b->GetComponentPtr<PlayParticle>()
      ->GetObject()
      .ChildrenView()
      .front()
      ->GetComponentPtr<engine::ParticleSystem>()
      ->Stop();
  play({4, 4, 4});
  EXPECT_NEAR(glm::length(b->Position() - Vector3(4, 4, 4)), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Pools, PooledEatTest, ::testing::Values(EatCase{"Coins", true}, EatCase{"Items", false}),
                         [](const ::testing::TestParamInfo<EatCase>& p) { return std::string(p.param.name); });

TEST_F(PooledEffectsTest, CoinSparkleHangsOnTheCoinAndSkipsBusyOnes) {
  Handle<Object> first = engine::CreateObject("Sparkle", pool);
  Handle<Object> second = engine::CreateObject("Sparkle", pool);
  System(*first)->Play();
  System(*second);
  // The busy sparkle comes first, so taking the second proves that the search skips it.
  high->listParCoins = {first, second};
  Handle<Object> coin = engine::CreateObject("Coin");
  coin->SetPosition({5, 1, 30});
  high->PlayEffectCoin(coin);
  EXPECT_EQ(second->Parent(), coin);
  EXPECT_NEAR(glm::length(second->LocalPosition()), 0.0f, 1e-5f);
  EXPECT_TRUE(second->GetComponentPtr<engine::ParticleSystem>()->IsPlaying());
  EXPECT_EQ(first->Parent(), pool) << "the busy one stays where it plays";
  // None free: nothing changes.
  Handle<Object> other = engine::CreateObject("Coin");
  high->PlayEffectCoin(other);
  EXPECT_EQ(second->Parent(), coin);
  EXPECT_EQ(first->Parent(), pool);
  // A sparkle whose coin is hidden stops with it and is free again.
  coin->SetActive(false);
  // Hiding the coin also hid the sparkle hanging on it, which stops it. It can then be moved to
  // another coin without an explicit release.
  high->PlayEffectCoin(other);
  EXPECT_EQ(second->Parent(), other);
  EXPECT_TRUE(second->GetComponentPtr<engine::ParticleSystem>()->IsPlaying());
}

// --- Board sparks on a wall ride ---------------------------------------------------------

TEST_F(PooledEffectsTest, WallSparksRestartOnTheirSideOnly) {
  Handle<Object> board = engine::CreateObject("Board");
  Handle<Object> left = engine::CreateObject("SparksLeft", board);
  Handle<Object> leftTrail = engine::CreateObject("Trail", left);
  Handle<Object> right = engine::CreateObject("SparksRight", board);
  engine::ParticleSystem* l = System(*left);
  engine::ParticleSystem* lt = System(*leftTrail);
  engine::ParticleSystem* r = System(*right);
  auto* sparks = board->AddComponent<PlaySparksSkis>();
  sparks->parLeft = left->GetComponent<engine::ParticleSystem>();
  sparks->parRight = right->GetComponent<engine::ParticleSystem>();

  sparks->PlayParticle(true);
  EXPECT_TRUE(l->IsPlaying());
  EXPECT_TRUE(lt->IsPlaying()) << "with its child systems";
  EXPECT_FALSE(r->IsPlaying());
  // A second ride while they still fly starts them over.
  l->AdvanceAll(0.4f);
  ASSERT_GT(l->PlaybackTime(), 0.3f);
  sparks->PlayParticle(true);
  EXPECT_LT(l->PlaybackTime(), 0.01f);
  sparks->PlayParticle(false);
  EXPECT_TRUE(r->IsPlaying());
  // A board without its systems throws no sparks and no fault.
  sparks->parRight = {};
  sparks->PlayParticle(false);
}

}  // namespace
