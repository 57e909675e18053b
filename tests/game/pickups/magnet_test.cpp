// Coin magnets: which coins a worn magnet, sneaker or board takes, and what a pulled coin does on
// its way (counted once on arrival, handed back to its piece, uncounted when the magnet or the
// run is gone).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/runner/high_items_controller.h"
#include "game/runner/item_information.h"
#include "game/runner/magnet_controller.h"
#include "game/runner/move_to_magnet.h"
#include "game/ui/play_particle.h"
#include "support/engine_test.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vector3;

class MagnetTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Physics::Install();
    Modules::gameGuide = "NO";
    Modules::statusGame = StatusGame::play;
    engine::RandomSeed(11);
    hero = engine::CreateObject("Hero");
    hero->SetPosition({0, 1, 0});
    Modules::mainCharacter = hero;
    // The worn model sits low on the hero, so a pull to the hero and one to the model differ.
    magnet = engine::CreateObject("MagnetModel", hero);
    magnet->SetLocalPosition({0, -0.8f, 0});
    piece = engine::CreateObject("Piece");
    piece->SetPosition({0, 0, 20});
  }

  // Puts the controller on the worn model, not on the hero. The kind is set after the component is
  // added but before any frame runs, so callers must not step frames in between. The object keeps
  // ownership of the returned pointer.
  MagnetController* Wear(TypeMagnet kind) {
    auto* m = magnet->AddComponent<MagnetController>();
    m->typeMagnet = kind;
    return m;
  }
  // A track coin as the pieces carry it: a trigger, an ItemInformation and its model first.
  Handle<Object> Coin(const Vector3& world, bool shown, TypeItems kind = TypeItems::coin) {
    // The parent is given first and the world position second, so the local position is derived
    // from the piece: world (2, 1, 3) becomes local (2, 1, -17). Tests compare that local value
    // after a coin is handed back.
    Handle<Object> c = engine::CreateObject("Coin", piece);
    c->SetPosition(world);
    auto* trigger = c->AddComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 0.6f;
    auto* item = c->AddComponent<ItemInformation>();
    item->typeItem = kind;
    Handle<Object> model = engine::CreateObject("Model", c);
    // Only the model is switched off for a hidden coin. The coin object and its trigger stay
    // active, so a search has to look at the model to leave it alone.
    model->SetActive(shown);
    item->startNow = true;
    return c;
  }
  // The pooled coin burst the taken coin plays.
  engine::ParticleSystem* EatEffect() {
    // Builds pool, effect and particle child, and returns the child's system so a test can watch
    // it. Looping and play on enable are off, so a playing burst means that a pickup started it.
    Handle<Object> pool = engine::CreateObject("PoolOthers");
    Modules::poolOthers = pool;
    auto* high = pool->AddComponent<HighItemsController>();
    Handle<Object> effect = engine::CreateObject("EatCoin", pool);
    effect->AddComponent<PlayParticle>();
    Handle<Object> flash = engine::CreateObject("Flash", effect);
    auto* ps = flash->AddComponent<engine::ParticleSystem>();
    ps->loop = false;
    ps->playOnEnable = false;
    ps->duration = 1.0f;
    ps->startLifetime = {1, 1};
    ps->Stop();  // added to an active object, it started at once
    high->listParEatCoins.push_back(effect);
    return ps;
  }
  // Coin() adds no MoveToMagnet; the component appears on a coin once a magnet pulls it.
  static MoveToMagnet* Move(Handle<Object> coin) { return coin->GetComponentPtr<MoveToMagnet>(); }

  Handle<Object> hero, magnet, piece;
};

// One row sets the worn kind, the two global switches and a single coin, then states the outcome.
// toHero is read only when pulled is true, so its value means nothing in the other rows.
struct PullCase {
  const char* name;
  TypeMagnet kind;
  bool useMagnet, usePower;
  Vector3 coinAt;
  bool shown;
  TypeItems itemKind;
  bool pulled;
  bool toHero;  // the target: the hero, else the worn model
};

class MagnetPullTest : public MagnetTest, public ::testing::WithParamInterface<PullCase> {};

// Nine frames leave room for the first search but not a second, which needs at least 0.2 s. The
// nearest pulled coin starts about 1.19 m from the hero, some 12 steps away, so it is still in
// flight when checked. For the magnet's reach, the coin at (0, 3, 9) is 9.43 m from the model and
// is taken, while the one at z = 10.7 is 10.5 m away and is not.
TEST_P(MagnetPullTest, PullsOnlyTheCoinsItsKindMayTake) {
  const PullCase& c = GetParam();
  Modules::useMagnet = c.useMagnet;
  Modules::usePower = c.usePower;
  Wear(c.kind);
  Handle<Object> coin = Coin(c.coinAt, c.shown, c.itemKind);
  Frames(9);  // 0.15 s: one search
  EXPECT_EQ(MoveToMagnet::IsPulled(*coin), c.pulled);
  if (!c.pulled) {
    EXPECT_EQ(coin->Parent(), piece) << "a coin left alone stays on its piece";
    return;
  }
  EXPECT_EQ(Move(coin)->myMagnet, c.toHero ? hero : magnet);
  EXPECT_TRUE(coin->Parent().IsNull()) << "a pulled coin leaves its piece";
  EXPECT_FALSE(coin->GetComponentPtr<engine::Collider>()->Enabled()) << "the hero's pickup must not see it";
}

// The worn model is at (0, 0.2, 0), the hero at (0, 1, 0).
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Kinds, MagnetPullTest,
    ::testing::Values(
        PullCase{"MagnetShownCoinInRadius", TypeMagnet::magnet, true, false, {5, 1, 6}, true, TypeItems::coin, true, false},
        PullCase{"MagnetHiddenCoin", TypeMagnet::magnet, true, false, {0, 1, 6}, false, TypeItems::coin, false, false},
        PullCase{"MagnetCoinOutOfRadius", TypeMagnet::magnet, true, false, {0, 0.2f, 10.7f}, true, TypeItems::coin, false, false},
        PullCase{"MagnetCoinAhead", TypeMagnet::magnet, true, false, {0, 3, 9}, true, TypeItems::coin, true, false},
        PullCase{"MagnetLeavesOtherItems", TypeMagnet::magnet, true, false, {0, 1, 4}, true, TypeItems::key, false, false},
        PullCase{"SneakerCoinPassedOver", TypeMagnet::sneaker, false, true, {0.4f, 0.5f, -1}, true, TypeItems::coin, true, true},
        PullCase{"SneakerCoinAhead", TypeMagnet::sneaker, false, true, {0, 0.5f, 3}, true, TypeItems::coin, false, false},
        PullCase{"SneakerCoinOtherLane", TypeMagnet::sneaker, false, true, {5, 0.5f, -1}, true, TypeItems::coin, false, false},
        PullCase{"SneakerCoinAboveHero", TypeMagnet::sneaker, false, true, {0, 2, -1}, true, TypeItems::coin, false, false},
        PullCase{"SneakerHiddenCoin", TypeMagnet::sneaker, false, true, {0, 0.5f, -1}, false, TypeItems::coin, false, false},
        PullCase{"SneakerRestsUnderMagnet", TypeMagnet::sneaker, true, true, {0, 0.5f, -1}, true, TypeItems::coin, false, false},
        PullCase{"BoardCoinPassedOver", TypeMagnet::hoverboard, false, false, {-0.3f, 0.5f, -2}, true, TypeItems::coin, true, true},
        PullCase{"BoardRestsUnderMagnet", TypeMagnet::hoverboard, true, false, {0, 0.5f, -1}, true, TypeItems::coin, false, false},
        PullCase{"BoardRestsUnderSneakers", TypeMagnet::hoverboard, false, true, {0, 0.5f, -1}, true, TypeItems::coin, false, false},
        PullCase{"BoardCoinAhead", TypeMagnet::hoverboard, false, false, {0, 0.5f, 2}, true, TypeItems::coin, false, false}),
    [](const ::testing::TestParamInfo<PullCase>& p) { return std::string(p.param.name); });
// clang-format on

TEST_F(MagnetTest, SearchesOnlyEveryTenthOfASecond) {
  Modules::useMagnet = true;
  auto* m = Wear(TypeMagnet::magnet);
  int frames = 0;
  // oldTime leaves zero at the first search. The cap of 30 frames, half a second, makes a magnet
  // that never searches fail the checks below instead of hanging the test.
  for (; frames < 30 && m->oldTime == 0.0f; ++frames) Frames(1);
  const float firstSearch = m->oldTime;
  EXPECT_GE(firstSearch, 0.1f) << "no search before 0.1 s of game time";
  EXPECT_LE(firstSearch, 0.14f);
  // A coin shown just after a search waits for the next one.
  Handle<Object> coin = Coin({0, 1, 5}, true);
  // Three frames are 0.05 s, half the interval. The unchanged oldTime shows that no search ran,
  // rather than one that ran and missed the coin.
  Frames(3);
  EXPECT_FALSE(MoveToMagnet::IsPulled(*coin));
  EXPECT_FLOAT_EQ(m->oldTime, firstSearch);
  // Nine frames since the first search make 0.15 s, so the next search has fallen due.
  Frames(6);
  EXPECT_TRUE(MoveToMagnet::IsPulled(*coin));
  EXPECT_GE(m->oldTime - firstSearch, 0.1f);
}

TEST_F(MagnetTest, PulledCoinIsCountedOnceAndGoesBackToItsPlaceHidden) {
  Modules::useMagnet = true;
  engine::ParticleSystem* burst = EatEffect();
  Handle<Object> label = engine::CreateObject("TextCoin");
  label->AddComponent<engine::Text>();
  Modules::textCoinPlay = label->GetComponent<engine::Text>();
  // Starting from 4 rather than 0 shows that the pickup adds one to the running total and that the
  // label shows the total.
  Modules::coinPlayer = 4;
  Wear(TypeMagnet::magnet);
  Handle<Object> coin = Coin({2, 1, 3}, true);
  // Taken before the pull, because a pulled coin has no parent and its local position then means
  // something else.
  const Vector3 local = coin->LocalPosition();
  ASSERT_FALSE(burst->IsPlaying());
  Frames(9);
  ASSERT_TRUE(MoveToMagnet::IsPulled(*coin));
  // Roughly 3.7 m at the start, too far to be covered in the next six frames, so the coin must be
  // closer yet still uncounted.
  const float startGap = glm::length(coin->Position() - magnet->Position());
  Frames(6);
  EXPECT_LT(glm::length(coin->Position() - magnet->Position()), startGap) << "the coin flies to the magnet";
  EXPECT_EQ(Modules::coinPlayer, 4) << "not counted on the way";
  EXPECT_FALSE(burst->IsPlaying());

  // About 4 m at 0.1 m a step: some 40 steps.
  for (int i = 0; i < 180 && MoveToMagnet::IsPulled(*coin); ++i) Frames(1);
  ASSERT_FALSE(MoveToMagnet::IsPulled(*coin));
  EXPECT_EQ(Modules::coinPlayer, 5);
  EXPECT_EQ(Modules::textCoinPlay->GetText(), "5");
  EXPECT_TRUE(burst->IsPlaying()) << "the coin burst plays where it was caught";
  EXPECT_LT(glm::length(burst->GetObject().Position() - magnet->Position()), 0.5f);
  EXPECT_EQ(coin->Parent(), piece);
  EXPECT_FALSE(coin->ActiveSelf());
  EXPECT_TRUE(coin->GetComponentPtr<engine::Collider>()->Enabled());
  // A returned coin is no longer live; the next lay has to set this again along with the active
  // flag.
  EXPECT_FALSE(coin->GetComponentPtr<ItemInformation>()->startNow);
  EXPECT_NEAR(glm::length(coin->LocalPosition() - local), 0.0f, 1e-4f)
      << "the piece's next lay shows the coin in its own place";

  // One second holds several more searches, and the coin's old place is still within the magnet's
  // reach, so a returned coin that could still be taken would raise the count here.
  Frames(60);
  EXPECT_EQ(Modules::coinPlayer, 5) << "a taken coin is counted once";
}

TEST_F(MagnetTest, CoinHandedBackCanBePulledAgainOnTheNextLay) {
  Modules::useMagnet = true;
  Wear(TypeMagnet::magnet);
  // About 1.5 m from the model, some 15 steps, well inside the 120 frames each loop allows.
  Handle<Object> coin = Coin({0, 0.5f, 1.5f}, true);
  for (int i = 0; i < 120 && Modules::coinPlayer == 0; ++i) Frames(1);
  ASSERT_EQ(Modules::coinPlayer, 1);
  // The piece is laid again: the coin shows and is live.
  coin->SetActive(true);
  // The pickup cleared both the active flag and startNow, so both are restored before the second
  // pull.
  coin->GetComponentPtr<ItemInformation>()->startNow = true;
  for (int i = 0; i < 120 && Modules::coinPlayer == 1; ++i) Frames(1);
  EXPECT_EQ(Modules::coinPlayer, 2);
  EXPECT_EQ(coin->GetComponents<MoveToMagnet>().size(), 1u) << "one pull component, reused";
}

// Each row ends the pull in one way only, so a failure points to a single cause.
struct GiveBackCase {
  const char* name;
  bool destroyMagnet;
  bool runOver;
};

class MagnetGiveBackTest : public MagnetTest, public ::testing::WithParamInterface<GiveBackCase> {};

TEST_P(MagnetGiveBackTest, CoinGoesBackUncounted) {
  Modules::useMagnet = true;
  Wear(TypeMagnet::magnet);
  // The coin starts about 8 m from the model, some 80 steps. It cannot arrive within the 15 frames
  // of this test, so a count of zero is not a matter of timing.
  Handle<Object> coin = Coin({0, 1, 8}, true);
  const Vector3 local = coin->LocalPosition();
  Frames(12);
  ASSERT_TRUE(MoveToMagnet::IsPulled(*coin));
  // This removes the pull's target and the controller on it while the coin is in flight; the coin
  // must still find its way back to the piece.
  if (GetParam().destroyMagnet) engine::Destroy(magnet);
  if (GetParam().runOver) Modules::statusGame = StatusGame::over;
  Frames(3);
  EXPECT_FALSE(MoveToMagnet::IsPulled(*coin));
  EXPECT_EQ(Modules::coinPlayer, 0);
  EXPECT_EQ(coin->Parent(), piece);
  // A coin handed back uncaught is hidden just like a caught one; only the count differs.
  EXPECT_FALSE(coin->ActiveSelf());
  EXPECT_TRUE(coin->GetComponentPtr<engine::Collider>()->Enabled());
  EXPECT_NEAR(glm::length(coin->LocalPosition() - local), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Ends, MagnetGiveBackTest,
                         ::testing::Values(GiveBackCase{"MagnetRemoved", true, false},
                                           GiveBackCase{"RunOver", false, true}),
                         [](const ::testing::TestParamInfo<GiveBackCase>& p) { return std::string(p.param.name); });

TEST_F(MagnetTest, SneakerPullsToTheHeroNotToTheShoe) {
  Modules::usePower = true;
  Wear(TypeMagnet::sneaker);
  // Behind the hero and about 0.7 m from it, so the flight takes a handful of steps and 60 frames
  // are ample.
  Coin({0, 0.5f, -0.5f}, true);
  for (int i = 0; i < 60 && Modules::coinPlayer == 0; ++i) Frames(1);
  EXPECT_EQ(Modules::coinPlayer, 1);
}

TEST_F(MagnetTest, ManyCoinsEachCountedOnce) {
  Modules::useMagnet = true;
  Wear(TypeMagnet::magnet);
  // Lays three columns at x = -5, 0 and 5 in four rows at z = 1 to 4; i = 5 gives x = 5, z = 2.
  // All twelve are in reach together, so one search can start many pulls.
  for (int i = 0; i < 12; ++i) Coin({static_cast<float>(i % 3 - 1) * 5.0f, 1, 1.0f + static_cast<float>(i / 3)}, true);
  // The farthest coins are about 6.5 m away, some 65 steps, so four seconds let all of them land.
  // The exact total catches both a lost coin and one counted twice.
  Frames(240);
  EXPECT_EQ(Modules::coinPlayer, 12);
}

}  // namespace
