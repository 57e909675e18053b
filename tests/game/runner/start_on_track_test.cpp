// Starting obstacles and items when their piece is laid: when they stand, when they give way to
// their alternative, and how waiting coins come into view.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/runner/barrier_controller.h"
#include "game/runner/item_information.h"
#include "support/engine_test.h"

namespace {

using engine::Handle;
using engine::Object;

class StartOnTrack : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Modules::gameGuide = "NO";
    engine::RandomSeed(7);
  }
};

BarrierController* Obstacle(float z, float length) {
  Handle<Object> o = engine::CreateObject("Obstacle");
  o->SetPosition({0, 0, z});
  auto* b = o->AddComponent<BarrierController>();
  b->lengthBarrier = length;
  return b;
}

// The child plays the coin's model. Tests read its active flag through ChildrenView().front(), so
// it must stay the first child.
ItemInformation* Coin(float z) {
  Handle<Object> o = engine::CreateObject("Coin");
  o->SetPosition({0, 1, z});
  engine::CreateObject("Model", o);
  return o->AddComponent<ItemInformation>();
}

TEST_F(StartOnTrack, AnObstacleStandsByStateAndDistance) {
  struct Case {
    const char* name;
    StatusGame status;
    bool tutorial;
    bool jetpack;
    float z, length;
    bool stands;
  };
  // z is the obstacle's middle, so a length of 10 reaches 5 towards the hero: at takeOff + 6 the
  // near end lies at takeOff + 1 and it stands, at takeOff + 4 it lies at takeOff - 1 and it
  // hides.
  const float takeOff = Modules::rangeTakeOff;
  const Case cases[] = {
      {"in a run anywhere", StatusGame::play, false, false, 5, 10, true},
      {"menu: near end beyond the take-off", StatusGame::menu, false, false, takeOff + 6, 10, true},
      {"menu: near end inside the take-off", StatusGame::menu, false, false, takeOff + 4, 10, false},
      {"tutorial hides everything", StatusGame::play, true, false, 80, 10, false},
      {"game over hides", StatusGame::over, false, false, 80, 10, false},
      {"a short one under a jetpack", StatusGame::play, false, true, 80, 3, false},
      {"a train under a jetpack", StatusGame::play, false, true, 80, 20, true},
  };
  for (const Case& c : cases) {
    // All three fields are set for each case, since the case before leaves its values behind.
    Modules::statusGame = c.status;
    Modules::gameGuide = c.tutorial ? "YES" : "NO";
    Modules::useRocket = c.jetpack;
    BarrierController* b = Obstacle(c.z, c.length);
    b->CallStart();
    EXPECT_EQ(b->GetObject().ActiveSelf(), c.stands) << c.name;
    EXPECT_EQ(b->startNow, c.stands) << c.name;
  }
}

TEST_F(StartOnTrack, AFailedChanceShowsTheAlternativeInstead) {
  Modules::statusGame = StatusGame::play;
  BarrierController* b = Obstacle(50, 2);
  // A chance of 0 fails whatever number is drawn, so the result does not hang on the seed.
  b->percentShow = 0;
  ItemInformation* other = Coin(50);
  // Switched off first, so an active coin afterwards can only come from CallStart.
  other->GetObject().SetActive(false);
  b->objectOther = other->GetObject().Self();
  b->CallStart();
  EXPECT_FALSE(b->GetObject().ActiveSelf());
  EXPECT_TRUE(other->GetObject().ActiveSelf()) << "the alternative coin takes the obstacle's place";
  EXPECT_TRUE(other->startNow);

  // An alternative without components starts each of its children as an item.
  BarrierController* b2 = Obstacle(60, 2);
  b2->percentShow = 0;
  Handle<Object> group = engine::CreateObject("Group");
  group->SetActive(false);
  ItemInformation* c1 = Coin(60);
  c1->GetObject().SetParent(group);
  b2->objectOther = group;
  b2->CallStart();
  EXPECT_TRUE(group->ActiveSelf());
  EXPECT_TRUE(c1->startNow);
}

TEST_F(StartOnTrack, CoinsWaitHiddenAndShowOnceNear) {
  Modules::statusGame = StatusGame::play;
  ItemInformation* coin = Coin(Modules::rangeShowCoin + 10);
  coin->CallStart();
  Object& model = *coin->GetObject().ChildrenView().front();
  EXPECT_FALSE(model.ActiveSelf()) << "a coin waits with its model hidden";
  EXPECT_TRUE(coin->checkShowItems);
  coin->UpdateShowItems();
  EXPECT_FALSE(model.ActiveSelf()) << "still too far";
  coin->GetObject().SetPosition({0, 1, Modules::rangeShowCoin - 1});
  coin->UpdateShowItems();
  EXPECT_TRUE(model.ActiveSelf());
  EXPECT_FALSE(coin->checkShowItems);

  // Ground coins stay hidden while the hero flies; coins in the air only show then.
  ItemInformation* ground = Coin(10);
  ItemInformation* high = Coin(10);
  high->heightItem = true;
  ground->CallStart();
  high->CallStart();
  // Set after both coins have started: flight is judged at each UpdateShowItems, not once in
  // CallStart.
  Modules::useCable = true;
  ground->UpdateShowItems();
  high->UpdateShowItems();
  EXPECT_FALSE(ground->GetObject().ChildrenView().front()->ActiveSelf());
  EXPECT_TRUE(high->GetObject().ChildrenView().front()->ActiveSelf());
}

TEST_F(StartOnTrack, MissionItemsAndLettersHideWithoutAGoal) {
  Modules::statusGame = StatusGame::play;
  for (TypeItems kind : {TypeItems::missions, TypeItems::challenge}) {
    ItemInformation* item = Coin(50);
    item->typeItem = kind;
    item->CallStart();
    EXPECT_FALSE(item->GetObject().ActiveSelf()) << static_cast<int>(kind);
  }
  // A letter the game has no model for (bad server data) stays hidden too.
  Modules::dataChallengeUse = "RUN";
  // With the word and its letters set, the model is all that the letter still lacks.
  Modules::listTextRequire = {"R", "U", "N"};
  ItemInformation* letter = Coin(50);
  letter->typeItem = TypeItems::challenge;
  letter->CallStart();
  EXPECT_FALSE(letter->GetObject().ActiveSelf());
  // Once "R" has a model, the next letter item takes the first required letter, hence index 0
  // below.
  Modules::listChallenge.push_back({"R", engine::World::Get().CreateTemplate("LetterR")});
  ItemInformation* shown = Coin(50);
  shown->typeItem = TypeItems::challenge;
  shown->CallStart();
  EXPECT_TRUE(shown->GetObject().ActiveSelf());
  EXPECT_EQ(shown->valueText, "R");
  EXPECT_EQ(shown->indexText, 0);
  ASSERT_TRUE(shown->meshShow);
  EXPECT_EQ(shown->meshShow->Parent(), shown->GetObject().Self());
}

}  // namespace
