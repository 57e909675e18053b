// The piece pool: one instance per physics step, each an independent copy of the first template
// with its code, collected and put away inactive under the pool; a progress value that ends at
// exactly 1; and the companion that shows the pool with the main scene's world.
#include <gtest/gtest.h>

#include "game/track/check_active_main.h"
#include "track_fixture.h"

namespace tracktest {
namespace {

// Each test describes its pool to MakePool as templates plus one list of codes per scene. It then
// drives the build itself through CallStart and physics steps, or lets BuildAll finish it. Copies
// are read back with Instance(scene, place), so a scene's place in the lists must stay the same
// from input to result.
class PoolTest : public TrackTest {
 protected:
  // A template with a coin row and an obstacle, so copies have something to collect.
  static Handle<Object> RichTemplate(const std::string& code, float length) {
    // The template gets one coin row holding one coin and one obstacle, the train, so a copy that
    // collects its own displays should end up with exactly two entries.
    Handle<Object> t = PieceTemplate({code, length});
    auto* info = t->GetComponentPtr<TerrainInformation>();
    info->coinDisplays = engine::CreateObject("CoinDisplays", t);
    info->coinInsteads = engine::CreateObject("CoinInsteads", t);
    Handle<Object> row = engine::CreateObject("Row", info->coinDisplays);
    engine::CreateObject("Coin", row)->AddComponent<ItemInformation>();
    Handle<Object> train = engine::CreateObject("Train", t);
    train->AddComponent<BarrierController>();
    // The train is listed by hand on the template. A copy must refer to its own train instead of
    // this one, which the collection test checks.
    info->listObjectChilds = {train};
    return t;
  }
};

TEST_F(PoolTest, BuildsOneInstancePerPhysicsStep) {
  CreatePoolTerrains* build = MakePool({RichTemplate("A", 10)}, {{"A", "A", "A"}});
  build->CallStart();
  EXPECT_EQ(build->totalObject, 3);
  EXPECT_EQ(build->GetPercent(), 0.0f);
  for (int step = 1; step <= 3; ++step) {
    // A frame of exactly one fixed step lets the loop see each instance arrive singly. The
    // assertion after it stops the test if a frame ever held no step or several, since the counts
    // below would then mean nothing.
    engine::Frame::Run(engine::Time::FixedDeltaTime());
    ASSERT_EQ(engine::Frame::FixedStepsLastFrame(), 1);
    EXPECT_EQ(build->runTime, step);
    EXPECT_EQ(pool->ChildCount(), step);
  }
  EXPECT_EQ(build->GetPercent(), 1.0f);
}

TEST_F(PoolTest, NothingIsBuiltBeforeCallStart) {
  // Template and code are both ready here, so the absent CallStart is all that keeps the count at
  // 0.
  CreatePoolTerrains* build = MakePool({RichTemplate("A", 10)}, {{"A"}});
  engine::Frame::Run(0.1f);
  EXPECT_EQ(build->runTime, 0);
  EXPECT_EQ(pool->ChildCount(), 0);
}

TEST_F(PoolTest, InstancesAreCollectedInactiveChildrenOfThePool) {
  // B is used in both scenes, so one template has to supply two of the three copies.
  CreatePoolTerrains* build = MakePool({RichTemplate("A", 10), RichTemplate("B", 20)}, {{"A", "B"}, {"B"}});
  BuildAll(*build);
  ASSERT_EQ(build->listUseTerrain.size(), 2u);
  for (const ListUseTerrain& scene : build->listUseTerrain) {
    for (Handle<Object> piece : scene.listTerrain) {
      ASSERT_TRUE(piece);
      EXPECT_EQ(piece->ParentPtr(), pool.Get());
      EXPECT_FALSE(piece->ActiveSelf());
      const TerrainInformation& info = Info(piece);
      // Collected on the copy itself, not on the template.
      ASSERT_EQ(info.listDisplays.size(), 2u);
      // Two displays are expected, one from the coin row and one for the train. None of them may
      // belong to the template.
      for (Handle<Object> d : info.listDisplays) EXPECT_FALSE(d->IsTemplate());
      // The train comes after the coins in the list, and it is compared with the child found under
      // this very piece, so a reference left pointing at the template's train would fail.
      EXPECT_EQ(info.listDisplays[1], piece->FindChild("Train"));
    }
  }
  EXPECT_TRUE(pool->IsKeptOnSceneChange());
}

TEST_F(PoolTest, TheFirstTemplateOfADuplicateCodeServesEveryAppearance) {
  CreatePoolTerrains* build =
      MakePool({RichTemplate("X", 10), RichTemplate("A", 7), RichTemplate("A", 33)}, {{"A", "X", "A"}, {"A"}});
  BuildAll(*build);
  EXPECT_EQ(Info(Instance(0, 0)).lengthTerrain, 7.0f);
  EXPECT_EQ(Info(Instance(0, 2)).lengthTerrain, 7.0f);
  EXPECT_EQ(Info(Instance(1, 0)).lengthTerrain, 7.0f);
}

TEST_F(PoolTest, ACodeInTwoScenesGivesTwoIndependentInstances) {
  CreatePoolTerrains* build = MakePool({RichTemplate("A", 10)}, {{"A", "A"}, {"A"}});
  BuildAll(*build);
  Handle<Object> first = Instance(0, 0);
  Handle<Object> again = Instance(0, 1);
  Handle<Object> other = Instance(1, 0);
  EXPECT_FALSE(first == again);
  EXPECT_FALSE(first == other);
  // Switching on and moving one copy is the probe: any state shared between the copies would show
  // up in the other two.
  first->SetActive(true);
  first->SetLocalPosition({0, 0, 40});
  EXPECT_FALSE(other->ActiveSelf());
  EXPECT_FALSE(again->ActiveSelf());
  EXPECT_EQ(other->LocalPosition().z, 0.0f);
  EXPECT_FALSE(Info(first).listDisplays[0] == Info(other).listDisplays[0]) << "each copy has its own coins";
}

TEST_F(PoolTest, ACodeWithoutTemplateLeavesAnAlignedEmptyPlace) {
  // Q7 has no template. Its place must hold an empty handle, because dropping it would move B from
  // place 2 to place 1 and shift every later index in the scene.
  CreatePoolTerrains* build = MakePool({RichTemplate("A", 10), RichTemplate("B", 20)}, {{"A", "Q7", "B"}, {"B"}});
  BuildAll(*build);
  ASSERT_EQ(build->listUseTerrain[0].listTerrain.size(), 3u);
  EXPECT_EQ(Info(Instance(0, 0)).codeTerrain, "A");
  EXPECT_TRUE(Instance(0, 1).IsNull());
  EXPECT_EQ(Info(Instance(0, 2)).codeTerrain, "B");
  EXPECT_EQ(Info(Instance(1, 0)).codeTerrain, "B");
  EXPECT_TRUE(Logged("TRACK: ")) << "one line";
  EXPECT_TRUE(Logged("\"Q7\""));
  EXPECT_EQ(build->GetPercent(), 1.0f) << "an empty place still counts as built";
}

TEST_F(PoolTest, CodesMatchExactly) {
  // One template differs from A0 in case and the other by a trailing space, so neither may serve
  // it and the place stays empty.
  CreatePoolTerrains* build = MakePool({RichTemplate("a0", 10), RichTemplate("A0 ", 10)}, {{"A0"}});
  BuildAll(*build);
  EXPECT_TRUE(Instance(0, 0).IsNull());
}

TEST_F(PoolTest, ExactlyOneAfterTheLastInstanceAndNothingChangesAfter) {
  CreatePoolTerrains* build =
      MakePool({RichTemplate("A", 10), RichTemplate("B", 10)}, {{"A", "B", "A"}, {"B", "B"}, {"A", "A", "B", "A"}});
  build->CallStart();
  ASSERT_EQ(build->totalObject, 9);
  for (int i = 0; i < 8; ++i) build->FixedUpdate();
  EXPECT_LT(build->GetPercent(), 1.0f);
  EXPECT_EQ(build->listUseTerrain.size(), 2u) << "the last scene is not finished yet";
  build->FixedUpdate();
  EXPECT_EQ(build->GetPercent(), 1.0f);
  EXPECT_EQ(build->listUseTerrain.size(), build->listSceneTerrain.size());

  const int children = pool->ChildCount();
  for (int i = 0; i < 5; ++i) build->FixedUpdate();
  engine::Frame::Run(0.1f);
  EXPECT_EQ(pool->ChildCount(), children);
  EXPECT_EQ(build->runTime, 9);
  EXPECT_EQ(build->listUseTerrain.size(), 3u);
  EXPECT_EQ(build->GetPercent(), 1.0f);
}

// Nothing to build is done at once, so the loading screen moves on rather than divide 0 by 0.
TEST_F(PoolTest, NothingToBuildReadsAsDone) {
  CreatePoolTerrains* build = MakePool({}, {});
  EXPECT_EQ(build->GetPercent(), 1.0f) << "before CallStart too";
  build->CallStart();
  EXPECT_EQ(build->totalObject, 0);
  EXPECT_EQ(build->GetPercent(), 1.0f);
}

TEST_F(PoolTest, ASceneWithoutCodesKeepsTheLaterScenesAligned) {
  // There are empty scenes in the middle and at the end. The last one matters because both
  // instances are built before it is reached, yet it still needs its entry for the list to have
  // four.
  CreatePoolTerrains* build = MakePool({RichTemplate("A", 10), RichTemplate("B", 10)}, {{"A"}, {}, {"B"}, {}});
  BuildAll(*build);
  ASSERT_EQ(build->listUseTerrain.size(), 4u);
  EXPECT_TRUE(build->listUseTerrain[1].listTerrain.empty());
  EXPECT_EQ(Info(Instance(2, 0)).codeTerrain, "B");
  EXPECT_TRUE(build->listUseTerrain[3].listTerrain.empty());
}

TEST_F(PoolTest, ThePoolShowsWithTheMainWorld) {
  CreatePoolTerrains* build = MakePool({RichTemplate("A", 10)}, {{"A"}});
  BuildAll(*build);
  // The pool is hidden first, so that finding it active afterwards can only be the companion's
  // doing.
  pool->SetActive(false);
  Handle<Object> world = engine::CreateObject("World");
  world->AddComponent<CheckActiveMain>();
  EXPECT_TRUE(pool->ActiveSelf()) << "shown when the world is";
  world->SetActive(false);
  EXPECT_FALSE(pool->ActiveSelf());
  world->SetActive(true);
  EXPECT_TRUE(pool->ActiveSelf());
  // This reads the piece's own flag, which showing the parent must not change.
  EXPECT_FALSE(Instance(0, 0)->ActiveSelf()) << "the pieces themselves stay put away";
}

TEST_F(PoolTest, TheCompanionDoesNothingWithoutAPool) {
  // With the pool handle empty, adding, hiding and showing the world must each pass quietly. There
  // is no result to compare, so reaching the end is the test.
  Modules::poolTerrains = {};
  Handle<Object> world = engine::CreateObject("World");
  world->AddComponent<CheckActiveMain>();
  world->SetActive(false);
  world->SetActive(true);
  SUCCEED();
}

}  // namespace
}  // namespace tracktest
