// The bonus road on the hero stand-in: a tile's dip, recovery and drop, and the hero falling
// through a dropping tile; the end of the road (a fall, a crash, the reward box) with the
// backdrop, the return to a normal track from the hoverbike's height, and the reward box's
// prizes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/render/camera.h"
#include "game/runner/bonus_road_down.h"
#include "game/runner/camera_controller.h"
#include "hero_fixture.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vector3;
using herotest::HeroTest;

class BonusRoad : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    Modules::ResetGame();
    Modules::statusGame = StatusGame::play;
  }

  // A tile of the road under the middle lane: the moving object and its ground.
  BonusRoadDown* Tile(float z = 0.0f) {
    tileRoot = engine::CreateObject("Tile");
    tileRoot->SetPosition({0, 0, z});
    Handle<Object> ground = engine::CreateObject("TileGround", tileRoot);
    ground->SetLayer(herotest::kTerrain);
    ground->SetLocalPosition({0, -2, 0});
    ground->SetLocalScale({4.8f, 4, 4});
    ground->AddComponent<engine::BoxCollider>();
    auto* down = ground->AddComponent<BonusRoadDown>();
    down->parentTran = tileRoot;
    return down;
  }

  // The backdrop as the game's scene has it: open on "TriOpen", covering at once.
  Handle<Object> Backdrop() {
    Handle<Object> panel = engine::CreateObject("PanelBGEffectBonus");
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Idle");
    c->AddState(HeroController::kBackdropCoversState);
    c->AddState("Closed");
    c->SetDefaultState("Idle");
    c->AddTransition("Idle", HeroController::kBackdropCoversState, "TriOpen");
    c->AddTransition(HeroController::kBackdropCoversState, "Closed", "TriClose");
    panel->AddComponent<engine::Animator>()->SetController(c);
    panel->SetActive(false);
    Modules::panelBGEffectBonus = panel;
    return panel;
  }

  // The main camera following at the run angle.
  CameraController* RunCamera() {
    Handle<Object> camera = engine::CreateObject("MainCamera");
    camera->AddComponent<engine::Camera>()->isMain = true;
    auto* c = camera->AddComponent<CameraController>();
    c->originAngle = c->deltaAngle = {13, 0, 0};
    c->mesStartFollow = true;
    c->CancelInvoke();  // as after the intro's hand-over: nothing left to wait for
    return c;
  }

  Handle<Object> tileRoot;
};

TEST_F(BonusRoad, TouchedTileDipsComesBackThenDropsAway) {
  Ground(-200.0f);
  BonusRoadDown* tile = Tile();
  MakeHero(0.0f, 0.5f);
  ASSERT_GE(FramesUntil([&] { return tile->statusRun; }, 30), 0) << "the hero's feet set the tile off";
  // The dip: 16 m/s for 0.2 s.
  const int dip = FramesUntil([&] { return tile->startRunEnd; });
  EXPECT_NEAR(dip * herotest::kFrame, tile->timeDownStart, 2 * herotest::kFrame);
  EXPECT_NEAR(tileRoot->Position().y, -3.2f, 0.3f);
  // Back up at 8 m/s for 0.4 s.
  const int back = FramesUntil([&] { return !tile->startRunEnd; });
  EXPECT_NEAR(back * herotest::kFrame, tile->timeDownEnd, 2 * herotest::kFrame);
  EXPECT_NEAR(tileRoot->Position().y, 0.0f, 0.3f);
  // A further 0.1 s to 0.5 s, then the drop.
  const int wait = FramesUntil([&] { return tile->GetStatusTrap(); });
  EXPECT_GE(wait * herotest::kFrame, tile->timeFall.x - herotest::kFrame);
  EXPECT_LE(wait * herotest::kFrame, tile->timeFall.y + herotest::kFrame);
  EXPECT_FALSE(hero->CheckNearGround(5.5f)) << "a dropping tile is no ground";
  const float top = tileRoot->Position().y;
  const int drop = FramesUntil([&] { return !tile->GetStatusTrap(); });
  EXPECT_NEAR(drop * herotest::kFrame, tile->timeDownTrap, 3 * herotest::kFrame);
  EXPECT_NEAR(top - tileRoot->Position().y, 140.0f, 2.0f);
  EXPECT_LT(Pos().y, -5.0f) << "the hero standing on it falls with it, at " << Pos().y;
}

TEST_F(BonusRoad, OnlyTheHeroAndOnlyByChanceSetsATileOff) {
  struct Case {
    const char* name;
    int percentPlay;
    bool hero;
    bool setOff;
  };
  const Case cases[] = {
      {"the hero, always", 100, true, true},
      {"the hero, never", 0, true, false},
      {"anything else", 100, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case in a fresh process.
    TearDown();
    SetUp();
    BonusRoadDown* tile = Tile();
    tile->percentPlay = c.percentPlay;
    Handle<Object> box = Box("Falling", {0, 1.5f, 0}, {1, 1, 1}, c.hero ? herotest::kHero : herotest::kBarrier);
    box->AddComponent<engine::Body>();
    Frames(30);
    EXPECT_EQ(tile->statusRun, c.setOff);
  }
}

TEST_F(BonusRoad, LaidAgainTheTileIsWholeAndUntouched) {
  BonusRoadDown* tile = Tile();
  Frames(1);
  tile->StartTrap();
  Seconds(0.5);
  ASSERT_LT(tileRoot->Position().y, -10.0f);
  tile->Invoke("StartTrap", 0.3f);
  tileRoot->SetActive(false);
  tileRoot->SetActive(true);
  EXPECT_FLOAT_EQ(tileRoot->Position().y, 0.0f);
  EXPECT_FALSE(tile->statusRun || tile->startRunStart || tile->startRunEnd || tile->startRunTrap);
  Seconds(0.5);
  EXPECT_FALSE(tile->GetStatusTrap()) << "a drop pending from before came anyway";
}

TEST_F(BonusRoad, TheEndOfTheRoadWaitsForTheBackdropThenDropsTheHeroOnTheTrack) {
  struct Case {
    const char* name;
    int typeDown;
    TypeAniRun clip;
  };
  const Case cases[] = {
      {"fell off", 0, TypeAniRun::fallNormal},
      {"crashed", 1, TypeAniRun::dieBack},
      {"the reward box", 2, TypeAniRun::idleMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case in a fresh process.
    TearDown();
    SetUp();
    Ground();
    MakeHero(5.0f);
    hero->ReStart();
    Handle<Object> backdrop = Backdrop();
    CameraController* camera = RunCamera();
    // The road has flown in: the hero comes down onto it and the camera looks further down, at
    // the tiles dropping behind him.
    Modules::statusGame = StatusGame::bonusEffect;
    Modules::startBonusRoad = true;
    hero->EnterBonusRoad();
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FLOAT_EQ(camera->deltaAngle.x, 13.0f + camera->bonusRoadPitch);
    Modules::useBonus = true;
    hero->numberLaneOld = hero->numberLaneNew = 1;
    hero->SetDownBonusRoad(c.typeDown);
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
    EXPECT_TRUE(hero->overBonusRoad);
    EXPECT_EQ(hero->mesAniRunNow, c.clip);
    EXPECT_TRUE(backdrop->ActiveSelf());
    // A second end while the backdrop plays changes nothing.
    hero->SetDownBonusRoad((c.typeDown + 1) % 3);
    EXPECT_EQ(hero->mesAniRunNow, c.clip);
    // Once the backdrop covers the screen: back to play, the hero high over the middle lane.
    ASSERT_GE(FramesUntil([&] { return Modules::statusGame == StatusGame::play; }, 60), 0);
    EXPECT_FALSE(Modules::useBonus);
    EXPECT_FALSE(hero->overBonusRoad);
    EXPECT_TRUE(Modules::runAffterDownBonus);
    EXPECT_TRUE(Modules::allowUseHoverbike);
    EXPECT_EQ(hero->numberLaneOld, 0);
    EXPECT_FLOAT_EQ(Pos().x, 0.0f);
    EXPECT_GT(Pos().y, hero->jumpCableHeight - 1.0f);
    EXPECT_TRUE(hero->checkFalling);
    EXPECT_TRUE(backdrop->GetComponentPtr<engine::Animator>()->IsInState("Closed"));
    EXPECT_FLOAT_EQ(camera->deltaAngle.x, 13.0f) << "the run angle again";
    // It comes down onto the track.
    ASSERT_GE(FramesUntil([&] { return Pos().y < 0.1f; }, 300), 0);
  }
}

TEST_F(BonusRoad, TheRewardBoxGivesOneOfFourPrizesEquallyAndEndsTheRoad) {
  Ground();
  MakeHero();
  hero->ReStart();
  Backdrop();
  // Room for every prize of the run below.
  Modules::maxHoverboard = Modules::maxHeadstart = Modules::maxScorebooster = 100000;
  int seen[4] = {};
  constexpr int kBoxes = 400;
  for (int i = 0; i < kBoxes; ++i) {
    Modules::statusGame = StatusGame::play;
    Modules::useBonus = true;
    const int keys = Modules::totalKey, boards = Modules::totalSkis, starts = Modules::totalHeadStart,
              boosters = Modules::totalScoreBooster;
    hero->RunFunctionItem(TypeItems::boxBonus, 0.0f, false);
    const int gained[4] = {Modules::totalKey - keys, Modules::totalSkis - boards, Modules::totalHeadStart - starts,
                           Modules::totalScoreBooster - boosters};
    const int amounts[4] = {15, 15, 10, 7};
    int prizes = 0;
    for (int k = 0; k < 4; ++k) {
      if (gained[k] == 0) continue;
      ++prizes;
      ++seen[k];
      EXPECT_EQ(gained[k], amounts[k]) << "prize " << k;
    }
    ASSERT_EQ(prizes, 1);
    ASSERT_EQ(Modules::statusGame, StatusGame::bonusEffect) << "the box ends the road";
    hero->CancelInvoke();
  }
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(seen[k], kBoxes / 4, kBoxes / 8) << "prize " << k;
  // Off the bonus road a box is nothing.
  Modules::statusGame = StatusGame::play;
  Modules::useBonus = false;
  const int keys = Modules::totalKey;
  hero->RunFunctionItem(TypeItems::boxBonus, 0.0f, false);
  EXPECT_EQ(Modules::totalKey, keys);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

}  // namespace
