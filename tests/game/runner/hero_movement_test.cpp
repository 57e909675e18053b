// The hero's movement: the buffered command, the lane change out to the track's edge and past
// it, the tutorial's refusals and steps, the jump and its landing, the sneakers under a low
// ceiling, the jetpack's hover, the roll and its squashed collider, z held at 0, the ground
// and cover probes, the start of a run and the display copies.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/ui/text.h"
#include "game/runner/panel_show_use_item.h"
#include "game/ui/all_languages.h"
#include "hero_fixture.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vector3;
using herotest::HeroTest;

class HeroMovement : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    Ground();
    MakeHero();
    hero->ReStart();
    Frames(2);
  }
  bool Changing() const { return !hero->doneMoveLeftRight; }
  void FinishLaneChange() {
    ASSERT_GT(FramesUntil([this] { return !Changing(); }), 0) << "the lane change never ended";
  }
};

// ---- The buffered command -------------------------------------------------------------------

TEST_F(HeroMovement, ACommandDuringALaneChangeIsBufferedAndCarriedOutWhenItEnds) {
  enum Cmd { L, R, U, Lnb };  // Lnb: a left swipe that asks not to be buffered
  struct Case {
    const char* name;
    Cmd first;
    // Sent back to back with no frame between them, so the hero has only its one-slot buffer to
    // keep them in.
    std::vector<Cmd> during;
    int laneAfter;      // once everything has settled
    // The buffer is a single number: 0 is empty, and the tests here see 1 for a left swipe, 3 for
    // a jump and 4 for a roll.
    int bufferedAfter;  // addMoreMove then
    bool jumping;
  };
  // The second case traced: the right change is running, L stores 1, U overwrites it with 3, and
  // at lane 1 the 3 is replayed as a jump. The left is lost, so the hero ends at lane 1 with x =
  // 5.
  const Case cases[] = {
      {"a left swipe waits for the right change, then goes back left", R, {L}, 0, 0, false},
      {"a second swipe replaces the first: the jump wins over the left", R, {L, U}, 1, 0, true},
      {"a swipe that is not to be buffered is dropped", R, {Lnb}, 1, 0, false},
      {"a buffered left is held at lane -1 and stays buffered", L, {L}, -1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    auto send = [this](Cmd cmd) {
      switch (cmd) {
        case L: hero->MoveLeft(true); break;
        case R: hero->MoveRight(true); break;
        case U: hero->MoveUp(true); break;
        case Lnb: hero->MoveLeft(false); break;
      }
    };
    send(c.first);
    // Three frames leave the first change unfinished, which the ASSERT below confirms. If it had
    // ended already, the next swipes would act at once and the buffer would go untested.
    Frames(3);
    ASSERT_TRUE(Changing());
    for (Cmd cmd : c.during) send(cmd);
    EXPECT_EQ(hero->numberLaneNew, c.first == L ? -1 : 1) << "the change under way is not disturbed";
    // Long enough for the first change and a buffered one to finish (a buffered jump also
    // lands again in that time, so whether one went off is watched frame by frame).
    bool jumped = false;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      // Two flags are needed to see a whole jump: mesStartJump is true during the rise and goes
      // false when the fall begins, while doneJumpHero stays false until the landing.
      jumped = jumped || hero->mesStartJump || !hero->doneJumpHero;
    }
    EXPECT_EQ(hero->numberLaneOld, c.laneAfter);
    // Lanes lie 5 units apart around x = 0, so lane -1 is x = -5 and lane 1 is x = 5.
    EXPECT_FLOAT_EQ(Pos().x, static_cast<float>(c.laneAfter) * 5.0f);
    EXPECT_EQ(hero->addMoreMove, c.bufferedAfter);
    EXPECT_EQ(jumped, c.jumping);
  }
}

// Follows the held swipe of the last case above. The opposite swipe has to empty the buffer as it
// starts; otherwise the old left would be replayed on arrival in lane 0 and take the hero straight
// back.
TEST_F(HeroMovement, AHeldLeftSwipeAtLaneMinusOneIsClearedByARightSwipe) {
  hero->MoveLeft(true);
  Frames(3);
  hero->MoveLeft(true);
  FinishLaneChange();
  Frames(2);
  ASSERT_EQ(hero->numberLaneOld, -1);
  ASSERT_EQ(hero->addMoreMove, 1) << "held, not carried out towards the edge";
  hero->MoveRight(true);
  EXPECT_EQ(hero->addMoreMove, 0);
  FinishLaneChange();
  Frames(2);
  EXPECT_EQ(hero->numberLaneOld, 0);
  EXPECT_EQ(hero->addMoreMove, 0) << "nothing left to replay";
}

// ---- Out to the edge of the track and past it --------------------------------------------------

TEST_F(HeroMovement, FromTheOuterLaneALeftSwipeReachesMinusTenAndTheNextOneEndsTheRun) {
  hero->MoveLeft(true);
  FinishLaneChange();
  ASSERT_EQ(hero->numberLaneOld, -1);
  hero->MoveLeft(true);
  EXPECT_EQ(hero->numberLaneNew, -2);
  FinishLaneChange();
  EXPECT_EQ(hero->numberLaneOld, -2);
  EXPECT_FLOAT_EQ(Pos().x, -10.0f);
  Frames(5);
  EXPECT_EQ(Modules::statusGame, StatusGame::play) << "exactly -10 is still inside the world";

  hero->MoveLeft(true);
  EXPECT_EQ(hero->numberLaneNew, -3);
  ASSERT_GT(FramesUntil([] { return Modules::statusGame == StatusGame::over; }, 60), 0) << "past -10 the run is over";
  EXPECT_LT(Pos().x, -10.0f);
  EXPECT_GE(Pos().x, -10.5f) << "it ends as soon as the hero is out";
}

TEST_F(HeroMovement, LeavingTheWorldEndsTheRunExactlyBeyondItsEdges) {
  struct Case {
    const char* name;
    Vector3 position;
    bool over;
  };
  const Case cases[] = {
      {"x = 10 is inside", {10, 0, 0}, false},   {"x = -10 is inside", {-10, 0, 0}, false},
      {"just past 10", {10.01f, 0, 0}, true},    {"just past -10", {-10.01f, 0, 0}, true},
      {"y = -49 is inside", {0, -49, 0}, false}, {"below -50", {0, -50.5f, 0}, true},
  };
  for (const Case& c : cases) {
    Modules::statusGame = StatusGame::play;
    body->isKinematic = true;  // held where the case puts it
    hero->GetObject().SetPosition(c.position);
    Frames(1);
    EXPECT_EQ(Modules::statusGame == StatusGame::over, c.over) << c.name;
    if (c.over) {
      EXPECT_FALSE(Modules::startViewOnline) << c.name;
    }
  }
}

// ---- Refusals ---------------------------------------------------------------------------------

TEST_F(HeroMovement, AnOutwardSwipeFromAnOuterLaneIsRefusedAndNotBufferedWhereTheEdgeIsClosed) {
  struct Case {
    const char* name;
    int lane;
    bool left;
    // Run after SetUp, because the state it sets would not survive the reset between cases.
    std::function<void()> setUp;
  };
  // clang-format off
  const Case cases[] = {
      {"tutorial, left from -1", -1, true, [] { Modules::gameGuide = "YES"; Modules::stepGuide = 5; }},
      {"tutorial, right from 1", 1, false, [] { Modules::gameGuide = "YES"; Modules::stepGuide = 5; }},
      {"bonus road", -1, true, [] { Modules::useBonus = true; }},
      {"jetpack", 1, false, [] { Modules::useRocket = true; }},
      {"trampoline", -1, true, [] { Modules::useJumper = true; }},
      {"hoverbike", 1, false, [] { Modules::useCable = true; }},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.setUp();
    // Puts the hero in the outer lane directly, with no swipe. A swipe would itself be subject to
    // the mode being tested.
    hero->SetLaneFollowItem(static_cast<float>(c.lane) * 5.0f);
    if (c.left) {
      hero->MoveLeft(true);
    } else {
      hero->MoveRight(true);
    }
    EXPECT_TRUE(hero->doneMoveLeftRight) << "no change starts";
    EXPECT_EQ(hero->addMoreMove, 0) << "and none waits";
    // A refused swipe must not start late either, so the lane and x are looked at again after
    // twenty frames.
    Frames(20);
    EXPECT_EQ(hero->numberLaneOld, c.lane);
    EXPECT_FLOAT_EQ(Pos().x, static_cast<float>(c.lane) * 5.0f);
  }
}

// All four commands are sent in each state without a reset between states, which works only
// because each of them is expected to leave the hero untouched. The empty buffer matters as much
// as the flags: a stored command would go off once play resumed.
TEST_F(HeroMovement, CommandsOutsideOfPlayDoNothing) {
  for (StatusGame s : {StatusGame::menu, StatusGame::over, StatusGame::flyScene, StatusGame::bonusEffect}) {
    Modules::statusGame = s;
    hero->MoveLeft(true);
    hero->MoveRight(true);
    hero->MoveUp(true);
    hero->MoveDown(true);
    EXPECT_TRUE(hero->doneMoveLeftRight) << StatusGameName(s);
    EXPECT_TRUE(hero->doneJumpHero) << StatusGameName(s);
    EXPECT_FALSE(hero->isDown) << StatusGameName(s);
    EXPECT_EQ(hero->addMoreMove, 0) << StatusGameName(s);
  }
}

// ---- The tutorial's steps ----------------------------------------------------------------------

TEST_F(HeroMovement, TheTutorialAdvancesOneSwipeAtATimeInItsOrder) {
  // The tutorial writes its prompt into the text and turns the arrow under this panel, so both
  // have to exist as its children before the first swipe.
  Handle<Object> panel = engine::CreateObject("PanelGameGuide");
  Handle<Object> text = engine::CreateObject("TextGuide", panel);
  auto* label = text->AddComponent<engine::Text>();
  Handle<Object> arrow = engine::CreateObject("ArrowGuide", panel);
  Modules::panelGameGuide = panel;
  Modules::gameGuide = "YES";
  // The step is the number of swipes done in order: 0 waits for left, 1 for right, 2 for up and 3
  // for down. Step 4 turns to the hoverboard.
  Modules::stepGuide = 0;
  Modules::indexLanguage = 0;

  // This swipe still moves the hero although the step stays at 0. The lanes then go 0, 1, 0, 1, so
  // no swipe here points outward from an outer lane, which the tutorial would refuse.
  hero->MoveRight(true);  // out of order: the step waits for a left swipe
  FinishLaneChange();
  EXPECT_EQ(Modules::stepGuide, 0);

  hero->MoveLeft(true);
  // The step advances with the swipe itself, not when the move ends, so it is checked before any
  // frame runs.
  EXPECT_EQ(Modules::stepGuide, 1);
  EXPECT_EQ(label->GetText(), AllLanguages::playSwipeRight[0]);
  // The arrow shows the swipe to make next: 180 degrees for right, 270 for up and 90 for down.
  EXPECT_NEAR(arrow->LocalEulerAngles().z, 180.0f, 0.01f);
  FinishLaneChange();

  hero->MoveRight(true);
  EXPECT_EQ(Modules::stepGuide, 2);
  EXPECT_EQ(label->GetText(), AllLanguages::playSwipeUp[0]);
  EXPECT_NEAR(arrow->LocalEulerAngles().z, 270.0f, 0.01f);
  FinishLaneChange();

  hero->MoveUp(true);
  EXPECT_EQ(Modules::stepGuide, 3);
  EXPECT_EQ(label->GetText(), AllLanguages::playSwipeDown[0]);
  EXPECT_NEAR(arrow->LocalEulerAngles().z, 90.0f, 0.01f);

  // No frame has run since the jump began, so this is a roll out of a jump. It counts for the
  // tutorial all the same.
  hero->MoveDown(true);
  EXPECT_EQ(Modules::stepGuide, 4);
  EXPECT_EQ(label->GetText(), AllLanguages::playUseHoverboard[0]);
  EXPECT_FALSE(arrow->ActiveSelf()) << "the last swipe step hides the arrow";
}

// ---- Jump and landing ----------------------------------------------------------------------------

TEST_F(HeroMovement, AJumpRisesToItsHeightHangsThenFallsAndABufferedJumpGoesOffOnLanding) {
  const float takeOff = Pos().y;
  hero->MoveUp(true);
  EXPECT_EQ(hero->statusHero, StatusHero::jump);
  // The top of a normal jump is measured from the take-off point and fixed at the start. A flight
  // uses an absolute height instead.
  EXPECT_FLOAT_EQ(hero->maxHeightJump, takeOff + hero->jumpNormalHeight);
  ASSERT_GT(FramesUntil([this] { return Pos().y >= hero->maxHeightJump; }), 0);
  EXPECT_FLOAT_EQ(Pos().y, takeOff + 5.0f) << "the rise stops exactly at the top";
  EXPECT_FALSE(hero->checkFalling) << "it hangs first";
  // Counts the frames spent at the top. The count is whole frames and the timer can end between
  // two of them, hence a tolerance of 2.5 frames.
  const int hang = FramesUntil([this] { return hero->checkFalling; });
  EXPECT_NEAR(hang * herotest::kFrame, hero->timeFallNormal, 2.5f * herotest::kFrame);
  EXPECT_FALSE(hero->mesStartJump);
  EXPECT_LT(body->Velocity().y, 0.0f) << "pushed down";

  // In the air the previous jump has not touched anything yet: the next one waits.
  hero->MoveUp(true);
  EXPECT_EQ(hero->addMoreMove, 3);
  EXPECT_FALSE(hero->mesStartJump);
  // Gravity brings it down onto the ground, whose contact lands it and sets off the next jump.
  ASSERT_GT(FramesUntil([this] { return hero->mesStartJump; }, 120), 0) << "the buffered jump took off at the landing";
  EXPECT_EQ(hero->addMoreMove, 0);
  EXPECT_EQ(hero->statusHero, StatusHero::jump);
}

TEST_F(HeroMovement, LandingClearsTheJumpAndTheFall) {
  hero->MoveLeft(true);
  FinishLaneChange();
  hero->MoveUp(true);
  Frames(5);
  // The fall is set by hand so that HandleOnTerrain can be called directly, without waiting for a
  // real contact. Each flag checked below therefore has to be cleared by that one call.
  hero->checkFalling = true;
  hero->statusHero = StatusHero::fall;
  hero->HandleOnTerrain();
  EXPECT_TRUE(hero->doneJumpHero);
  EXPECT_FALSE(hero->mesStartJump);
  EXPECT_FALSE(hero->checkFalling);
  EXPECT_EQ(hero->statusHero, StatusHero::run);
  EXPECT_FLOAT_EQ(hero->oldPointBefore.x, -5.0f) << "the lane it landed in";
  EXPECT_FLOAT_EQ(hero->oldPointBefore.z, 0.0f);
}

TEST_F(HeroMovement, SneakersUnderALowCeilingJumpOnlyNormalHeightButKeepTheirHang) {
  struct Case {
    const char* name;
    float ceilingAbove;  // bottom of the ceiling above the take-off point; 0 = none
    float height;
    float hang;
  };
  // A ceiling counts as low when its underside is at most jumpPowerHeight + 3.6 up.
  const Case cases[] = {
      {"open sky", 0.0f, 7.0f, 0.5f},
      {"a ceiling well above", 12.0f, 7.0f, 0.5f},
      {"a low ceiling", 10.0f, 5.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Modules::usePower = true;
    const float takeOff = Pos().y;
    // The ray starts 1 m up inside the hero; the ceiling's underside is what it hits.
    if (c.ceilingAbove > 0) Barrier({0, takeOff + c.ceilingAbove + 0.5f, 0}, {4, 1, 4});
    hero->MoveUp(true);
    EXPECT_FLOAT_EQ(hero->maxHeightJump, takeOff + c.height);
    EXPECT_FLOAT_EQ(hero->speedJump,
                    hero->numSpeedAct * (c.height == 7.0f ? hero->speedJumpPower : hero->speedJumpNormal));
    ASSERT_GT(FramesUntil([this] { return Pos().y >= hero->maxHeightJump; }), 0);
    const int hang = FramesUntil([this] { return hero->checkFalling; });
    EXPECT_NEAR(hang * herotest::kFrame, c.hang, 3.5f * herotest::kFrame) << "sneaker hang 0.3 s + normal 0.2 s";
  }
}

TEST_F(HeroMovement, AtTheTopOfAJetpackFlightTheHeroHoversWhileTheTimerPanelLives) {
  Handle<Object> column = engine::CreateObject("ContainMesItems");
  Handle<Object> panel = engine::CreateObject("Panel", column);
  auto* timer = panel->AddComponent<PanelShowUseItem>();
  // The hover lasts as long as this panel for the jetpack exists under the column; the test ends
  // it by destroying the panel, not by letting the time run out.
  timer->codeItemNow = TypeItems::jetpack;
  timer->timeUseItem = {10, 10};  // outlasts the test
  Modules::containMesItems = column;
  Modules::useRocket = true;
  // Called with useRocket already set, which is what makes this jump a flight: the body becomes
  // kinematic and the target height is absolute.
  hero->JumpHero();
  EXPECT_TRUE(body->isKinematic) << "flights are carried by the hero itself";
  EXPECT_FLOAT_EQ(hero->maxHeightJump, hero->jumpRocketHeight) << "an absolute height";
  ASSERT_GT(FramesUntil([this] { return Pos().y >= hero->jumpRocketHeight; }), 0);
  // A full second is well beyond the normal hang of 0.2 s, so by now only the living panel can be
  // keeping the hero up.
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(Pos().y, hero->jumpRocketHeight);
  EXPECT_TRUE(hero->mesStartJump);
  EXPECT_FALSE(hero->checkFalling);

  engine::Destroy(panel);
  const int hang = FramesUntil([this] { return hero->checkFalling; }, 60);
  ASSERT_GT(hang, 0) << "the panel gone, the descent starts";
  EXPECT_LE(hang, 14) << "after the normal hang of 0.2 s";
  EXPECT_FALSE(hero->mesStartJump);
  // The body must be handed back to physics when the flight ends, or gravity could not bring the
  // hero down.
  EXPECT_FALSE(body->isKinematic);
  EXPECT_TRUE(body->useGravity);
  EXPECT_FALSE(Modules::useRocket) << "and the jetpack ends";
}

// ---- Roll -------------------------------------------------------------------------------------------

TEST_F(HeroMovement, ARollSquashesTheColliderUntilItsClipEndsThenRestoresIt) {
  Object& collider = ColliderObject();
  const Vector3 scale = collider.LocalScale();
  const Vector3 centre = collider.LocalPosition();
  hero->MoveDown(true);
  EXPECT_TRUE(hero->isDown);
  EXPECT_EQ(Playing(), "downNormal");
  EXPECT_FLOAT_EQ(collider.LocalScale().y, scale.y * 0.5f);
  // The centre is halved together with the height so that the collider shrinks towards the feet. A
  // 2 m box centred 1 m up becomes a 1 m box centred at 0.5 m, with its bottom still at 0.
  EXPECT_FLOAT_EQ(collider.LocalPosition().y, centre.y * 0.5f);
  EXPECT_FLOAT_EQ(collider.LocalScale().x, scale.x) << "only the height changes";

  // The 0.9 s roll clip at speed 3.0 lasts 0.3 s.
  Seconds(0.25f);
  EXPECT_TRUE(hero->isDown);
  EXPECT_FLOAT_EQ(collider.LocalScale().y, scale.y * 0.5f);
  const int more = FramesUntil([this] { return !hero->isDown; }, 30);
  ASSERT_GT(more, 0);
  EXPECT_LE(more, 6) << "the roll ends within a frame or two of its clip";
  EXPECT_FLOAT_EQ(collider.LocalScale().y, scale.y);
  // Scale and centre have to come back together; restoring only one would leave the collider sunk
  // into the ground or lifted off it.
  EXPECT_FLOAT_EQ(collider.LocalPosition().y, centre.y);
  EXPECT_EQ(Playing(), "runNormal");
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);

  // A second swipe while rolling waits for the roll to end.
  hero->MoveDown(true);
  hero->MoveDown(true);
  EXPECT_EQ(hero->addMoreMove, 4);
}

TEST_F(HeroMovement, ARollInTheAirEndsTheRiseAndThrowsTheHeroDown) {
  hero->MoveUp(true);
  Frames(6);
  const float y = Pos().y;
  // Makes sure the hero really is off the ground, so that the roll below takes the airborne path.
  ASSERT_GT(y, 0.5f);
  hero->MoveDown(true);
  EXPECT_FALSE(hero->mesStartJump);
  // The roll closes the jump at once, while the hero is still in the air, rather than waiting for
  // the landing.
  EXPECT_TRUE(hero->doneJumpHero);
  EXPECT_TRUE(body->useGravity);
  EXPECT_LT(body->Velocity().y, -20.0f) << "pushed down hard: 20 x game speed x numSpeedAct";
  Frames(2);
  EXPECT_LT(Pos().y, y);
  EXPECT_FLOAT_EQ(ColliderObject().LocalScale().y, 1.0f) << "half of the standing 2 m";
}

// No frame runs between the two swipes, so the lane change itself has to end the roll and restore
// the full 2 m collider instead of leaving that to the end of the clip.
TEST_F(HeroMovement, ALaneChangeEndsARoll) {
  hero->MoveDown(true);
  ASSERT_TRUE(hero->isDown);
  hero->MoveRight(true);
  EXPECT_FALSE(hero->isDown);
  EXPECT_FLOAT_EQ(ColliderObject().LocalScale().y, 2.0f);
}

// ---- Falls, wall rides, the slow-down and item lanes ----------------------------------------------

TEST_F(HeroMovement, ALaneChangeOffAnEdgeStartsAFallOnlyWhenTheGroundIsFarBelow) {
  struct Case {
    const char* name;
    float lowerGround;  // top of the ground under lane 1
    bool falls;
  };
  const Case cases[] = {
      {"a step down of 3 m", -3.0f, false},
      {"a drop of 10 m", -10.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    // Skips this fixture's own SetUp, whose flat ground would lie under both lanes and hide the
    // drop.
    HeroTest::SetUp();
    Box("Middle", {0, -0.5f, 0}, {4, 1, 200}, herotest::kTerrain);
    // The middle strip covers x from -2 to 2 and this one from 3 to 7, so the change crosses a
    // gap. The centre lies half a metre down so that the top is exactly at lowerGround.
    Box("Low", {5, c.lowerGround - 0.5f, 0}, {4, 1, 200}, herotest::kTerrain);
    MakeHero();
    hero->ReStart();
    Frames(2);
    hero->MoveRight(true);
    FinishLaneChange();
    EXPECT_EQ(hero->checkFalling, c.falls);
    EXPECT_EQ(hero->statusHero, c.falls ? StatusHero::fall : StatusHero::run);
    // On the small step the clip of the lane change is still the one playing, which shows that no
    // fall was started at all.
    EXPECT_EQ(Playing(), c.falls ? "fallNormal" : "rightNormal");
  }
}

TEST_F(HeroMovement, AWallRideEndsAtItsTopWithAHalfSpeedMoveBack) {
  hero->MoveRight(true);
  Frames(5);
  // What the contact code does when the board meets a wall on the right mid-change.
  hero->JumpHero();
  hero->handleJumpSkisWall = 2;
  // Marked as done and as stopped together, this freezes the change with the hero between two
  // lanes. Only the move back may then shift it sideways.
  hero->doneMoveLeftRight = true;
  hero->stopMoveLeftRight = true;
  hero->MoveRight(true);  // towards the wall: ignored
  EXPECT_EQ(hero->numberLaneNew, hero->numberLaneOld);
  ASSERT_GT(FramesUntil([this] { return !hero->doneBackHero; }), 0) << "the top of the ride starts a move back";
  EXPECT_EQ(hero->handleJumpSkisWall, 0);
  EXPECT_FLOAT_EQ(hero->speedBack, hero->numSpeedAct * hero->speedMoveBack * 0.5f);
  EXPECT_TRUE(hero->doneMoveLeftRight);
  EXPECT_TRUE(hero->stopMoveLeftRight);
  ASSERT_GT(FramesUntil([this] { return hero->doneBackHero; }), 0);
  EXPECT_FLOAT_EQ(Pos().x, 0.0f) << "back in the lane it came from";
}

TEST_F(HeroMovement, TheEndOfAnActionEndsAStumblesSlowDownButNotAFlightsSpeedUp) {
  // The result is the larger of the old value and 1: a slow-down of 0 or 0.5 is lifted to normal
  // speed, while a flight's 1.5 is kept.
  const std::pair<float, float> cases[] = {{0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}, {1.5f, 1.5f}};
  for (auto [before, after] : cases) {
    Modules::speedAddMoreUse = before;
    hero->MoveLeft(true);
    FinishLaneChange();
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, after) << before;
    // Returns to the middle lane so that the left swipe of the next case again starts from lane 0.
    hero->MoveRight(true);
    FinishLaneChange();
  }
}

TEST_F(HeroMovement, AFlightSnapsTheHeroToTheLaneOfItsPickup) {
  // The outer lanes begin at 1.5 to either side, with 1.5 itself included, and not halfway at 2.5.
  // Anything farther out still gives lane 1 or -1, so x = 9 lands the hero at 5.
  const std::pair<float, int> cases[] = {
      {-7.0f, -1}, {-2.5f, -1}, {-1.5f, -1}, {-1.4f, 0}, {0.5f, 0}, {1.5f, 1}, {2.5f, 1}, {9.0f, 1},
  };
  for (auto [x, lane] : cases) {
    hero->SetLaneFollowItem(x);
    EXPECT_EQ(hero->numberLaneOld, lane) << x;
    EXPECT_EQ(hero->numberLaneNew, lane) << x;
    EXPECT_FLOAT_EQ(Pos().x, static_cast<float>(lane) * 5.0f) << x;
    EXPECT_FLOAT_EQ(hero->oldPointBefore.x, static_cast<float>(lane) * 5.0f) << x;
  }
}

// ---- z stays 0 ----------------------------------------------------------------------------------------

TEST_F(HeroMovement, EveryMoveLeavesTheHeroAtZZero) {
  struct Case {
    const char* name;
    std::function<void(HeroController&)> act;
    float seconds;
  };
  const Case cases[] = {
      {"lane change", [](HeroController& h) { h.MoveRight(true); }, 0.5f},
      {"jump", [](HeroController& h) { h.MoveUp(true); }, 0.3f},
      {"move back",
       [](HeroController& h) {
         h.MoveRight(true);
         h.BackHero(1.0f);
       },
       0.5f},
      {"restart", [](HeroController& h) { h.ReStart(); }, 0.0f},
      {"item lane", [](HeroController& h) { h.SetLaneFollowItem(4.6f); }, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    body->isKinematic = true;  // nothing but the hero's own code moves it
    hero->GetObject().SetPosition({Pos().x, Pos().y, 3.0f});
    c.act(*hero);
    Seconds(c.seconds);
    EXPECT_FLOAT_EQ(Pos().z, 0.0f);
  }
}

// ---- Move back ---------------------------------------------------------------------------------------

TEST_F(HeroMovement, AMoveBackReturnsToTheLaneItCameFromAndFreezesTheChange) {
  hero->MoveRight(true);
  Frames(5);
  ASSERT_GT(Pos().x, 0.5f);
  hero->BackHero(1.0f);
  // Set by hand, as for the wall ride: the change counts as finished but stays frozen, so it
  // cannot pull against the move back.
  hero->doneMoveLeftRight = true;
  hero->stopMoveLeftRight = true;
  EXPECT_EQ(hero->numberLaneNew, 0);
  // The side it moves back towards: from between lanes 0 and 1 the way home is to the left.
  EXPECT_EQ(hero->sightCheckBack, -1);
  // Nothing else starts meanwhile; a swipe waits.
  hero->MoveLeft(true);
  EXPECT_EQ(hero->addMoreMove, 1);
  ASSERT_GT(FramesUntil([this] { return hero->doneBackHero; }), 0);
  EXPECT_FLOAT_EQ(Pos().x, 0.0f);
  EXPECT_EQ(hero->numberLaneOld, 0);
  // Which side it looks to is left open, so either clip is accepted.
  EXPECT_TRUE(hero->mesAniRunNow == TypeAniRun::seeSideLeft || hero->mesAniRunNow == TypeAniRun::seeSideRight)
      << "a look aside after a move back in the normal run";
}

TEST_F(HeroMovement, MovingBackIntoAnObstacleIsACrashUnlessTheBoardTakesIt) {
  for (bool board : {false, true}) {
    SCOPED_TRACE(board ? "with the board" : "without");
    TearDown();
    SetUp();
    Modules::useSkis = board;
    // The obstacle is only looked up, never pushed against, so the move back reaches it.
    engine::Physics::SetLayerCollision(herotest::kHero, herotest::kBarrier, false);
    hero->MoveRight(true);
    Frames(5);
    // An obstacle now stands where the hero came from.
    Barrier({0, 1, 0}, {2, 2, 2});
    // Collects the obstacles that the move back will be tested against, so it has to run after the
    // obstacle is placed and before BackHero. The size check makes sure the one obstacle was
    // found; otherwise both cases would run through an empty list.
    hero->GetCollWhenBack();
    ASSERT_EQ(hero->listCollCheck.size(), 1u);
    hero->BackHero(1.0f);
    Seconds(0.5f);
    EXPECT_EQ(Logged("ColliderWithBarrier"), !board);
    // Once: the obstacle it cleared is not met again on the rest of the way back.
    EXPECT_EQ(LoggedCount("RebornSkis"), board ? 1 : 0);
    // Without the board the move back is still unfinished after half a second, because the crash
    // cut it short.
    EXPECT_EQ(hero->doneBackHero, board) << "the board lets the move back finish";
  }
}

// ---- Probes --------------------------------------------------------------------------------------------

TEST_F(HeroMovement, GetGroundNearLooksThroughAtMostSixObjectsAboveTheGround) {
  struct Case {
    const char* name;
    int stacked;        // one-metre obstacles stacked on the ground under the middle lane
    bool lastIsGround;  // the top one is marked neverDestroy
    bool withGround;
    float expected;
  };
  const Case cases[] = {
      {"bare ground", 0, false, true, 1.0f},
      {"one obstacle on it", 1, false, true, 1.0f},
      {"five obstacles: the sixth ray finds the ground", 5, false, true, 1.0f},
      {"six obstacles: no ground within six rays", 6, false, true, 0.0f},
      {"an obstacle that is never cleared counts as ground", 3, true, true, 4.0f},
      {"nothing under the lane", 0, false, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    HeroTest::SetUp();
    if (c.withGround) Ground(1.0f);
    for (int i = 0; i < c.stacked; ++i) {
      const bool never = c.lastIsGround && i == c.stacked - 1;
      Barrier({0, 1.5f + static_cast<float>(i), 0}, {3, 1, 3}, never);
    }
    // The hero stands in lane 1, high enough for its ray to start above the stack.
    MakeHero(5.0f, 20.0f);
    body->isKinematic = true;
    EXPECT_FLOAT_EQ(hero->GetGroundNear(), c.expected);
    ASSERT_NE(TerrainController::groundNearHero, nullptr) << "the playing hero answers the track";
    EXPECT_FLOAT_EQ(TerrainController::groundNearHero(), c.expected);
  }
}

// The layer alone does not make ground. From above, the ray passes the sign at 6.5 and the
// platform at 3.5, which is terrain but carries BarrierInformation, and answers with the plain
// ground at 1.
TEST_F(HeroMovement, GetGroundNearLooksThroughTerrainThatCarriesObstacleInformation) {
  TearDown();
  HeroTest::SetUp();
  Ground(1.0f);
  Handle<Object> platform = Box("Platform", {0, 3, 0}, {3, 1, 3}, herotest::kTerrain);
  platform->AddComponent<BarrierInformation>();
  Box("Sign", {0, 6, 0}, {3, 1, 3}, 0);  // on "Default", no information: not ground either
  MakeHero(5.0f, 20.0f);
  body->isKinematic = true;
  EXPECT_FLOAT_EQ(hero->GetGroundNear(), 1.0f);
}

TEST_F(HeroMovement, TheTrackAsksNoHeroOnceThePlayingOneIsGone) {
  ASSERT_NE(TerrainController::groundNearHero, nullptr);
  engine::Destroy(hero->GetObject().Self());
  Frames(1);
  // The track asks through a static callback that outlives the hero, so a hero that goes away must
  // clear it or the next question would reach a destroyed object.
  EXPECT_EQ(TerrainController::groundNearHero, nullptr);
}

TEST_F(HeroMovement, TheCoverCheckLocksTheHoverbikeUnderARoofButNotUnderDefaultObjects) {
  struct Case {
    const char* name;
    int roofLayer;  // -1: no roof
    bool before;
    bool after;
  };
  const Case cases[] = {
      {"open sky unlocks", -1, false, true},
      {"an obstacle roof locks", herotest::kBarrier, true, false},
      {"a terrain roof locks", herotest::kTerrain, true, false},
      {"a Default object changes nothing", 0, false, false},
      {"a Default object changes nothing either way", 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.roofLayer >= 0) Box("Roof", {0, 6, 0}, {4, 1, 4}, c.roofLayer);
    Modules::allowUseHoverbike = c.before;
    hero->CheckCeintBlock();
    EXPECT_EQ(Modules::allowUseHoverbike, c.after);
  }
  // Not during the tutorial, nor on the bonus road.
  Modules::allowUseHoverbike = false;
  Modules::gameGuide = "YES";
  hero->CheckCeintBlock();
  EXPECT_FALSE(Modules::allowUseHoverbike);
}

TEST_F(HeroMovement, TheChaserFallsBackOneStepAtATimeToTwo) {
  // Each call adds one step and stops at 2, so repeated calls during a run cannot push the chaser
  // any farther back.
  const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {2, 2}};
  for (auto [from, to] : cases) {
    Modules::distanceEnemy = from;
    hero->UpdateFarEnemy();
    EXPECT_EQ(Modules::distanceEnemy, to) << from;
  }
}

// ---- Start of a run and display copies ---------------------------------------------------------------

TEST_F(HeroMovement, ReStartPutsTheHeroOnTheMiddleLaneRunningWithNothingPending) {
  // Leaves a change half done, further swipes sent during it and a few states no normal start
  // would have, so that a field ReStart forgets shows up below.
  hero->MoveRight(true);
  Frames(3);
  hero->MoveLeft(true);
  hero->MoveDown(true);
  hero->overBonusRoad = true;
  hero->statusHero = StatusHero::fallA;
  hero->typeAniRun = TypeAniRun::runMagnet;
  hero->ReStart();
  EXPECT_FLOAT_EQ(Pos().x, 0.0f);
  EXPECT_EQ(hero->numberLaneOld, 0);
  EXPECT_EQ(hero->numberLaneNew, 0);
  EXPECT_EQ(hero->addMoreMove, 0);
  EXPECT_TRUE(hero->doneMoveLeftRight);
  EXPECT_FALSE(hero->mesStartMove);
  EXPECT_FALSE(hero->isDown);
  EXPECT_FALSE(hero->overBonusRoad);
  EXPECT_EQ(hero->statusHero, StatusHero::run);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
  EXPECT_EQ(Playing(), "runNormal");
  // A restart also has to set going the two timed checks, for the chaser's distance and for the
  // cover overhead.
  EXPECT_TRUE(hero->IsInvoking("UpdateFarEnemy"));
  EXPECT_TRUE(hero->IsInvoking("CheckCeintBlock"));
  Frames(20);
  EXPECT_FLOAT_EQ(Pos().x, 0.0f) << "the interrupted change does not resume";
}

TEST_F(HeroMovement, ADisplayCopyHasNoBodyAndNeitherRestartsNorSteps) {
  hero->SetupShowMenu(1);
  Frames(1);
  EXPECT_EQ(hero->GetObject().GetComponentPtr<engine::Body>(), nullptr);
  EXPECT_EQ(TerrainController::groundNearHero, nullptr) << "a display copy never answers the track";
  // No lane lies at x = 3, so a restart or a single step of movement would show as a change of x.
  hero->GetObject().SetPosition({3, 0, 0});
  hero->ReStart();
  EXPECT_FLOAT_EQ(Pos().x, 3.0f);
  hero->MoveLeft(true);  // commands still gate on the game state only
  Frames(10);
  EXPECT_FLOAT_EQ(Pos().x, 3.0f) << "no stepping on a display copy";
}

TEST_F(HeroMovement, AStoppedGameFreezesTheHero) {
  hero->MoveRight(true);
  Frames(3);
  const float x = Pos().x;
  hero->SetStopGame();
  EXPECT_EQ(Modules::statusGame, StatusGame::stop);
  EXPECT_EQ(hero->statusHero, StatusHero::fallB);
  EXPECT_EQ(Playing(), "idleMenu");
  // Asked without a name, this covers every pending timer, including the two that ReStart sets
  // going.
  EXPECT_FALSE(hero->IsInvoking());
  Frames(10);
  EXPECT_FLOAT_EQ(Pos().x, x);
}

// ---- The dump -------------------------------------------------------------------------------------------

TEST_F(HeroMovement, TheDumpHoldsThePositionAndTheStateByName) {
  // No frame runs after the swipe, so the dump shows a change just begun: the target lane is
  // already -1 and the clip is the left move, while the status is still run.
  hero->MoveLeft(true);
  nlohmann::ordered_json out;
  hero->WriteValueFields(out);
  ASSERT_TRUE(out["position"].is_array());
  EXPECT_EQ(out["position"][2], 0.0);
  EXPECT_EQ(out["statusHero"], "run");
  EXPECT_EQ(out["mesAniRunNow"], "moveNormalLeft");
  EXPECT_EQ(out["typeAniRun"], "runNormal");
  EXPECT_EQ(out["numberLaneNew"], -1);
  EXPECT_EQ(out["numSpeedAni"], 3.0);
  EXPECT_EQ(out["speedMoveLeftRight"], 10.0);

  std::set<std::string> names;
  // Two kinds sharing a name would make the set smaller than the 61 values from 0 to 60. The first
  // value past the end has to give an empty name.
  for (int v = 0; v <= 60; ++v) names.emplace(TypeAniRunName(static_cast<TypeAniRun>(v)));
  EXPECT_EQ(names.size(), 61u) << "one distinct name per clip kind";
  EXPECT_EQ(TypeAniRunName(TypeAniRun::dieCatch), "dieCatch");
  EXPECT_EQ(TypeAniRunName(static_cast<TypeAniRun>(61)), "");
  EXPECT_EQ(StatusHeroName(StatusHero::fallC), "fallC");
  EXPECT_EQ(TypeColliderName(TypeCollider::slower), "slower");
}

// A roof lower than the jump's top (a tunnel over a train's roof): the rise stops where the head
// meets it and the jump comes down, rather than pressing against the roof for ever.
TEST_F(HeroMovement, AJumpUnderALowRoofComesDownFromWhereItsHeadMeetsIt) {
  const float takeOff = Pos().y;
  // The underside is 6 m above the take-off point. A 5 m rise with a 2 m collider needs about 7 m,
  // so the head meets the roof before maxHeightJump is reached and the height alone could never
  // end the rise.
  Box("TunnelRoof", {0, takeOff + 6.0f + 0.5f, 0}, {40, 1, 40}, herotest::kTerrain);
  hero->MoveUp(true);
  ASSERT_TRUE(hero->mesStartJump);
  ASSERT_GT(FramesUntil([this] { return !hero->mesStartJump; }, 120), 0) << "the rise ends at the roof";
  EXPECT_LT(Pos().y, takeOff + hero->jumpNormalHeight);
  // Asks for the landing flag and the height together: the hero has to be done with its jump and
  // also within 5 cm of where it took off.
  ASSERT_GT(FramesUntil([this, takeOff] { return hero->doneJumpHero && Pos().y <= takeOff + 0.05f; }, 240), 0)
      << "and comes back down to the ground";
}

}  // namespace
