// A live obstacle's physics step in a run: vehicles move once near, everything hides once well
// behind the hero, and the horn check happens once.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/runner/barrier_controller.h"
#include "support/engine_test.h"

namespace {

using engine::Handle;
using engine::Object;

class ObstacleStep : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Modules::gameGuide = "NO";
    Modules::statusGame = StatusGame::play;
    engine::RandomSeed(3);
  }
  static BarrierController* Train(float z, float speed) {
    Handle<Object> o = engine::CreateObject("Train");
    o->SetPosition({0, 0, z});
    auto* b = o->AddComponent<BarrierController>();
    b->lengthBarrier = 20;
    b->speedMove = speed;
    b->listLights = engine::CreateObject("Lights", o);
    b->listLights->SetActive(false);
    b->CallStart();
    return b;
  }
};

TEST_F(ObstacleStep, AVehicleMovesOnlyOnceNearAndOnlyInARun) {
  const float range = Modules::rangeRunObj;
  BarrierController* far = Train(range + 10 + 1, -0.5f);
  BarrierController* nearOne = Train(range + 10 - 1, -0.5f);
  far->FixedUpdate();
  nearOne->FixedUpdate();
  EXPECT_FLOAT_EQ(far->GetObject().Position().z, range + 11) << "its near end is still beyond the range";
  EXPECT_FLOAT_EQ(nearOne->GetObject().Position().z, range + 9 - 0.5f * Modules::speedGame);
  Modules::statusGame = StatusGame::over;
  nearOne->FixedUpdate();
  EXPECT_FLOAT_EQ(nearOne->GetObject().Position().z, range + 9 - 0.5f * Modules::speedGame) << "still after a crash";
}

TEST_F(ObstacleStep, HidesOnceWellBehindTheHero) {
  const float hideAt = -20.0f - Modules::rangeHireBack;  // near end, for a 20 m obstacle
  BarrierController* kept = Train(hideAt + 10 + 0.01f, 0);
  BarrierController* gone = Train(hideAt + 10, 0);
  kept->FixedUpdate();
  gone->FixedUpdate();
  EXPECT_TRUE(kept->GetObject().ActiveSelf());
  EXPECT_FALSE(gone->GetObject().ActiveSelf());
}

TEST_F(ObstacleStep, HonksOnceForAHeroInItsLane) {
  Handle<Object> hero = engine::CreateObject("Hero");
  Modules::mainCharacter = hero;
  BarrierController* b = Train(60, 0);
  b->FixedUpdate();
  EXPECT_TRUE(b->statusPlay);
  EXPECT_TRUE(b->listLights->ActiveSelf()) << "the lights come on with the horn";

  // A hero two lanes away hears nothing, and the check is not repeated when it comes over.
  hero->SetPosition({10, 0, 0});
  BarrierController* other = Train(60, 0);
  other->FixedUpdate();
  EXPECT_TRUE(other->statusPlay);
  EXPECT_FALSE(other->listLights->ActiveSelf());
  hero->SetPosition({0, 0, 0});
  other->FixedUpdate();
  EXPECT_FALSE(other->listLights->ActiveSelf());

  // Beyond the horn distance nothing is checked yet.
  BarrierController* early = Train(b->distancePlay + 1, 0);
  early->FixedUpdate();
  EXPECT_FALSE(early->statusPlay);
}

}  // namespace
