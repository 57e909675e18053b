// The air trail's pool as the content builds it: what the trail and the effects find in it, and
// that it works with the controller the way a flight and a pickup use it.
#include <gtest/gtest.h>

#include <set>

#include "content/world/air_items.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/core/modules.h"
#include "game/runner/high_items_controller.h"
#include "game/runner/item_information.h"
#include "game/ui/play_particle.h"
#include "support/engine_test.h"

namespace {

using engine::Handle;
using engine::Object;

class AirItemsTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    pool = engine::CreateObject("PoolOthers");
    pool->KeepOnSceneChange();
    Modules::poolOthers = pool;
  }
  Handle<Object> pool;
};

// What the item pickup and the trail rely on: a trigger, an ItemInformation marked for the air,
// hidden until laid, the model as the first child.
void ExpectAirPickup(Object& o, TypeItems kind) {
  EXPECT_EQ(o.ParentPtr()->Name(), "PoolOthers");
  EXPECT_FALSE(o.ActiveSelf()) << "pooled objects wait hidden";
  auto* info = o.GetComponentPtr<ItemInformation>();
  // An ASSERT in this helper leaves only the helper: the failure is recorded, and the caller goes
  // on with the next object.
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->typeItem, kind);
  EXPECT_TRUE(info->heightItem);
  EXPECT_EQ(info->percentShow, 100) << "a trail piece always shows";
  auto* trigger = o.GetComponentPtr<engine::Collider>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->isTrigger);
  ASSERT_GE(o.ChildCount(), 1);
  EXPECT_NE(o.Child(0)->GetComponentPtr<engine::MeshRenderer>(), nullptr) << "the first child is the model";
}

TEST_F(AirItemsTest, FillsTheTrailPools) {
  HighItemsController* high = content::BuildAirItems(pool);
  ASSERT_NE(high, nullptr);
  EXPECT_EQ(HighItemsController::Find(), high);
  ASSERT_EQ(high->listCoins.size(), static_cast<size_t>(content::kAirCoins));
  for (Handle<Object> c : high->listCoins) ExpectAirPickup(*c, TypeItems::coin);
  std::multiset<TypeItems> kinds;
  for (Handle<Object> i : high->listItems) {
    // The kind is read from the item itself, so the type check inside the helper cannot fail here.
    // Whether the right kinds were built is settled by the counts below.
    const TypeItems kind = i->GetComponentPtr<ItemInformation>()->typeItem;
    ExpectAirPickup(*i, kind);
    kinds.insert(kind);
  }
  for (TypeItems k : {TypeItems::sneaker, TypeItems::magnet, TypeItems::jetpack, TypeItems::xpoint,
                      TypeItems::hoverbike, TypeItems::trampoline}) {
    EXPECT_EQ(kinds.count(k), static_cast<size_t>(content::kAirItemsPerKind)) << TypeItemsName(k);
  }
  // The loop proves the six expected kinds; this total rules out extra items of any other kind.
  // With 3 per kind it would have to be 18.
  EXPECT_EQ(kinds.size(), 6u * content::kAirItemsPerKind);
}

TEST_F(AirItemsTest, EffectsWaitQuietAndPlayOnce) {
  HighItemsController* high = content::BuildAirItems(pool);
  ASSERT_NE(high, nullptr);
  ASSERT_EQ(high->listParCoins.size(), static_cast<size_t>(content::kCoinSparkles));
  for (Handle<Object> s : high->listParCoins) {
    auto* ps = s->GetComponentPtr<engine::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->IsPlaying()) << "a sparkle plays only for a coin coming into view";
    EXPECT_FALSE(ps->loop);
  }
  for (auto* list : {&high->listParEatCoins, &high->listParEatItems}) {
    ASSERT_FALSE(list->empty());
    for (Handle<Object> e : *list) {
      auto* effect = e->GetComponentPtr<PlayParticle>();
      ASSERT_NE(effect, nullptr);
      EXPECT_FALSE(effect->IsPlay());
      // Without a child the loop below would pass with no particle system checked.
      ASSERT_GE(e->ChildCount(), 1);
      for (Object* child : e->ChildrenView()) {
        auto* ps = child->GetComponentPtr<engine::ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        EXPECT_FALSE(ps->loop) << "a burst ends of itself, so its pool entry frees up";
        EXPECT_FALSE(ps->bursts.empty());
      }
    }
  }
  // Taken coins in quick succession each get their own burst until the pool runs out.
  for (int i = 0; i < content::kCoinBursts + 2; ++i) high->PlayEffectEatCoins({0, 1, static_cast<float>(i)});
  int playing = 0;
  for (Handle<Object> e : high->listParEatCoins) playing += e->GetComponentPtr<PlayParticle>()->IsPlay() ? 1 : 0;
  EXPECT_EQ(playing, content::kCoinBursts);
  // Coins and items have separate effect pools, so eating coins must leave this one quiet.
  EXPECT_FALSE(high->listParEatItems.front()->GetComponentPtr<PlayParticle>()->IsPlay());
}

TEST_F(AirItemsTest, ATrailIsLaidFromTheBuiltPool) {
  HighItemsController* high = content::BuildAirItems(pool);
  ASSERT_NE(high, nullptr);
  Modules::statusGame = StatusGame::play;
  Modules::gameGuide = "NO";
  Modules::useJumper = true;
  // A fixed seed makes the random choices repeat from run to run.
  engine::RandomSeed(9);
  // Called directly, so one step of the controller is tested without running the engine's loop.
  high->FixedUpdate();
  ASSERT_TRUE(high->listCoins.front()->ActiveSelf());
  // Trail coins are coins: a magnet may take them, the reveal shows their model.
  auto* info = high->listCoins.front()->GetComponentPtr<ItemInformation>();
  EXPECT_TRUE(info->checkShowItems);
  // The coin object is active while its model child is not: laying a piece and revealing it are
  // separate steps.
  EXPECT_FALSE(high->listCoins.front()->Child(0)->ActiveSelf()) << "hidden until it comes near";
  // Ending the jumper must take the laid coin back on the very next step.
  Modules::useJumper = false;
  high->FixedUpdate();
  EXPECT_FALSE(high->listCoins.front()->ActiveSelf());
}

TEST_F(AirItemsTest, NoPoolObjectBuildsNothing) { EXPECT_EQ(content::BuildAirItems({}), nullptr); }

}  // namespace
