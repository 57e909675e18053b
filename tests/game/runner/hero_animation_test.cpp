// The hero's clip choice: the clip of each action for each power-up combination, the run-kind
// changes of the power-ups, the way back to the run clip when a one-shot ends, empty clip
// fields, and the playback speed rule.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hero_fixture.h"

namespace {

using engine::Handle;
using engine::Object;
using herotest::HeroTest;

// Each test starts from a restarted hero on the ground, one frame into its run. The table tests
// also call TearDown() and SetUp() themselves for each row, so a row never starts from the clip or
// power-up the row before left behind. The calls stay balanced: gtest's own SetUp comes first, the
// pairs follow, and gtest's TearDown closes the last one.
class HeroAnimation : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    Ground();
    MakeHero();
    hero->ReStart();
    Frames(1);
  }
  // The clip's speed, read back from how far one frame moves its playhead.
  float SpeedOf(const char* clip) {
    // A clip at speed 2.25 moves its playhead by 2.25 x kFrame in one frame, so dividing by kFrame
    // gives the speed back. This holds only if the clip is playing and neither ends nor wraps
    // round in that frame. The call also moves the whole game on by a frame.
    const float before = player->ClipTime(clip);
    Frames(1);
    return (player->ClipTime(clip) - before) / herotest::kFrame;
  }
  // Writes all three flags, the false ones too, so a row states its full power-up combination.
  void SetFlags(bool skis, bool magnet, bool power) {
    Modules::useSkis = skis;
    Modules::useMagnet = magnet;
    Modules::usePower = power;
  }
};

// ---- The action clip for each run kind and power-up ----------------------------------------------

TEST_F(HeroAnimation, TheJumpClipFollowsTheRunKindAndTheSneakers) {
  // The first two fields are the input and the last two the result. The kind is checked as well as
  // the clip because the hero keeps its own record of what plays, and the two must change
  // together.
  struct Case {
    TypeAniRun run;
    bool power;
    const char* clip;  // "" = none plays (the run clip stays)
    TypeAniRun kind;
  };
  // The first eight rows are four run kinds, each without and with the sneakers. The last two have
  // no jump clip, so the recorded kind must be a run kind still; for the bonus road that is
  // runNormal, not runBonus.
  const Case cases[] = {
      {TypeAniRun::runNormal, false, "jumpNormal", TypeAniRun::jumpNormal},
      {TypeAniRun::runNormal, true, "jumpPower", TypeAniRun::jumpPower},
      {TypeAniRun::runMagnet, false, "jumpMagnet", TypeAniRun::jumpMagnet},
      {TypeAniRun::runMagnet, true, "jumpMagnetPower", TypeAniRun::jumpMagnetPower},
      {TypeAniRun::runSkis, false, "jumpSkis", TypeAniRun::jumpSkis},
      {TypeAniRun::runSkis, true, "jumpSkisPower", TypeAniRun::jumpSkisPower},
      {TypeAniRun::runSkisMagnet, false, "jumpSkisMagnet", TypeAniRun::jumpSkisMagnet},
      {TypeAniRun::runSkisMagnet, true, "jumpSkisMagnetPower", TypeAniRun::jumpSkisMagnetPower},
      {TypeAniRun::runJumper, false, "", TypeAniRun::runJumper},
      {TypeAniRun::runBonus, true, "", TypeAniRun::runNormal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("jump from kind ") + std::to_string(static_cast<int>(c.run)));
    TearDown();
    SetUp();
    Modules::usePower = c.power;
    // Both lines are needed: typeAniRun is the lasting run kind, while PlayAniRun starts the clip
    // that goes with it.
    hero->typeAniRun = c.run;
    hero->PlayAniRun(c.run);
    // Read after PlayAniRun, so a row without a jump clip is compared with the run clip that
    // really plays and need not name it.
    const std::string before = Playing();
    hero->MoveUp(true);
    EXPECT_TRUE(hero->mesStartJump) << "the jump itself goes on either way";
    // The test on *c.clip looks at the first character: an empty string gives the terminating
    // zero, which selects the clip from before the jump.
    EXPECT_EQ(Playing(), *c.clip ? std::string(c.clip) : before);
    EXPECT_EQ(hero->mesAniRunNow, c.kind);
  }
}

TEST_F(HeroAnimation, TheSideStepClipFollowsTheRunKind) {
  struct Case {
    TypeAniRun run;
    const char* left;
    const char* right;
    TypeAniRun leftKind, rightKind;
  };
  // The jetpack and hoverbike kinds have side steps of their own, though the jetpack has no roll
  // or fall clip in the table further down. Each magnet variant has its own pair of clips.
  const Case cases[] = {
      {TypeAniRun::runNormal, "leftNormal", "rightNormal", TypeAniRun::moveNormalLeft, TypeAniRun::moveNormalRight},
      {TypeAniRun::runMagnet, "leftMagnet", "rightMagnet", TypeAniRun::moveMagnetLeft, TypeAniRun::moveMagnetRight},
      {TypeAniRun::runSkis, "leftSkis", "rightSkis", TypeAniRun::moveSkisLeft, TypeAniRun::moveSkisRight},
      {TypeAniRun::runSkisMagnet, "leftSkisMagnet", "rightSkisMagnet", TypeAniRun::moveSkisMagnetLeft,
       TypeAniRun::moveSkisMagnetRight},
      {TypeAniRun::runRocket, "leftRocket", "rightRocket", TypeAniRun::moveRocketLeft, TypeAniRun::moveRocketRight},
      {TypeAniRun::runRocketMagnet, "leftRocketMagnet", "rightRocketMagnet", TypeAniRun::moveRocketMagnetLeft,
       TypeAniRun::moveRocketMagnetRight},
      {TypeAniRun::runCable, "leftCable", "rightCable", TypeAniRun::moveCableLeft, TypeAniRun::moveCableRight},
      {TypeAniRun::runCableMagnet, "leftCableMagnet", "rightCableMagnet", TypeAniRun::moveCableMagnetLeft,
       TypeAniRun::moveCableMagnetRight},
      // The trampoline take-off has no side step: its clip plays on.
      {TypeAniRun::runJumper, "runJumper", "runJumper", TypeAniRun::runJumper, TypeAniRun::runJumper},
  };
  for (const Case& c : cases) {
    // The fixture is rebuilt for each direction too, since a second step in the same run would
    // start in the middle of the first lane change.
    for (bool left : {true, false}) {
      SCOPED_TRACE(std::string(left ? c.left : c.right));
      TearDown();
      SetUp();
      hero->typeAniRun = c.run;
      hero->PlayAniRun(c.run);
      if (left) {
        hero->MoveLeft(true);
      } else {
        hero->MoveRight(true);
      }
      // Expected on the trampoline row as well: the lane change starts even when no side clip
      // exists for it.
      EXPECT_TRUE(hero->mesStartMove);
      EXPECT_EQ(Playing(), left ? c.left : c.right);
      EXPECT_EQ(hero->mesAniRunNow, left ? c.leftKind : c.rightKind);
    }
  }
}

TEST_F(HeroAnimation, NoSideStepClipDuringAJumpOrAFallUnlessFlying) {
  hero->MoveUp(true);
  // Two frames put the hero into the jump, so the side step comes as a command in the air and not
  // together with the take-off.
  Frames(2);
  hero->MoveLeft(true);
  EXPECT_TRUE(hero->mesStartMove) << "the hero changes lane in the air";
  EXPECT_EQ(Playing(), "jumpNormal") << "but keeps its jump clip";

  TearDown();
  SetUp();
  // The falling state is made by hand: the flag says the hero is falling and SetAniFalling starts
  // the clip. No edge to run off is needed.
  hero->checkFalling = true;
  hero->SetAniFalling();
  hero->MoveRight(true);
  EXPECT_EQ(Playing(), "fallNormal");
}

TEST_F(HeroAnimation, TheRollAndFallClipsFollowTheRunKind) {
  struct Case {
    TypeAniRun run;
    const char* roll;  // "" = the run clip stays
    const char* fall;
  };
  // The jetpack row has neither clip, so its run clip must last through both calls below.
  const Case cases[] = {
      {TypeAniRun::runNormal, "downNormal", "fallNormal"},
      {TypeAniRun::runMagnet, "downMagnet", "fallMagnet"},
      {TypeAniRun::runSkis, "downSkis", "fallSkis"},
      {TypeAniRun::runSkisMagnet, "downSkisMagnet", "fallSkisMagnet"},
      {TypeAniRun::runRocket, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.run));
    TearDown();
    SetUp();
    hero->typeAniRun = c.run;
    hero->PlayAniRun(c.run);
    const std::string run = Playing();
    hero->SetAniDown();
    EXPECT_EQ(Playing(), *c.roll ? std::string(c.roll) : run);
    hero->SetAniFalling();
    // The fall is asked for while the roll clip plays, so without a fall clip the expected clip is
    // the one the roll left: its own clip if it has one, else the run clip.
    EXPECT_EQ(Playing(), *c.fall ? std::string(c.fall) : (*c.roll ? std::string(c.roll) : run));
    EXPECT_EQ(hero->statusHero, StatusHero::fall) << "a fall is a fall, clip or not";
  }
}

// ---- Run-kind changes -------------------------------------------------------------------------

TEST_F(HeroAnimation, PowerUpsChangeTheRunKindAndItsClip) {
  struct Case {
    const char* name;
    TypeAniRun from;
    std::function<void()> flags;
    void (HeroController::*event)();
    TypeAniRun to;
    const char* clip;
  };
  auto none = [] {};
  auto magnet = [] { Modules::useMagnet = true; };
  const Case cases[] = {
      {"magnet on foot", TypeAniRun::runNormal, none, &HeroController::SetAniAddMagnet, TypeAniRun::runMagnet,
       "runMagnet"},
      {"magnet on the board", TypeAniRun::runSkis, none, &HeroController::SetAniAddMagnet, TypeAniRun::runSkisMagnet,
       "runSkisMagnet"},
      {"magnet on the jetpack", TypeAniRun::runRocket, none, &HeroController::SetAniAddMagnet,
       TypeAniRun::runRocketMagnet, "runRocketMagnet"},
      {"magnet on the hoverbike", TypeAniRun::runCable, none, &HeroController::SetAniAddMagnet,
       TypeAniRun::runCableMagnet, "runCableMagnet"},
      {"magnet on the trampoline changes nothing", TypeAniRun::runJumper, none, &HeroController::SetAniAddMagnet,
       TypeAniRun::runJumper, "runJumper"},
      {"magnet ends in a jetpack flight", TypeAniRun::runRocketMagnet, none, &HeroController::SetAniRemoveMagnet,
       TypeAniRun::runRocket, "runRocket"},
      {"magnet ends on foot", TypeAniRun::runMagnet, none, &HeroController::SetAniRemoveMagnet, TypeAniRun::runNormal,
       "runNormal"},
      {"magnet ends on the board", TypeAniRun::runSkisMagnet, none, &HeroController::SetAniRemoveMagnet,
       TypeAniRun::runSkis, "runSkis"},
      {"board ends", TypeAniRun::runSkis, none, &HeroController::SetAniRemoveSkis, TypeAniRun::runNormal, "runNormal"},
      {"board ends with the magnet", TypeAniRun::runSkisMagnet, none, &HeroController::SetAniRemoveSkis,
       TypeAniRun::runMagnet, "runMagnet"},
      {"jetpack", TypeAniRun::runNormal, none, &HeroController::SetAniAddRocket, TypeAniRun::runRocket, "runRocket"},
      {"jetpack with the magnet", TypeAniRun::runMagnet, magnet, &HeroController::SetAniAddRocket,
       TypeAniRun::runRocketMagnet, "runRocketMagnet"},
      {"hoverbike", TypeAniRun::runSkis, none, &HeroController::SetAniAddCable, TypeAniRun::runCable, "runCable"},
      {"hoverbike with the magnet", TypeAniRun::runNormal, magnet, &HeroController::SetAniAddCable,
       TypeAniRun::runCableMagnet, "runCableMagnet"},
      {"trampoline", TypeAniRun::runMagnet, none, &HeroController::SetAniAddJumper, TypeAniRun::runJumper, "runJumper"},
      {"bonus road", TypeAniRun::runSkis, none, &HeroController::SetAniAddBonus, TypeAniRun::runNormal, "runBonus"},
      {"board called", TypeAniRun::runNormal, none, &HeroController::SetAniUseSkis, TypeAniRun::runSkis, "callSkis"},
      {"board called with the magnet", TypeAniRun::runMagnet, none, &HeroController::SetAniUseSkis,
       TypeAniRun::runSkisMagnet, "callSkis"},
      {"balloon", TypeAniRun::runRocket, magnet, &HeroController::SetAniAddBalloon, TypeAniRun::runMagnet, "moveUp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.flags();
    hero->typeAniRun = c.from;
    hero->PlayAniRun(c.from);
    // Through std::invoke: GCC 12's -fsanitize=undefined checks `(hero->*c.event)()` against a
    // `this` it never loaded, and the sanitizer build stops here on a fault that is not there.
    std::invoke(c.event, hero);
    EXPECT_EQ(hero->typeAniRun, c.to);
    EXPECT_EQ(Playing(), c.clip);
  }
}

// A roll squashes the collider from a height scale of 2 to 1. When a power-up replaces the roll
// clip, the roll has to be ended with it, or the hero would run on with the low collider.
TEST_F(HeroAnimation, APowerUpChangeOfTheRunClipEndsARoll) {
  hero->MoveDown(true);
  ASSERT_TRUE(hero->isDown);
  hero->SetAniAddMagnet();
  EXPECT_FALSE(hero->isDown);
  EXPECT_FLOAT_EQ(ColliderObject().LocalScale().y, 2.0f);
}

TEST_F(HeroAnimation, TheEndOfAFlightPlaysItsFallClipAndPicksTheRunKindOfWhatIsLeft) {
  struct Case {
    TypeAniRun flight;
    bool skis, magnet;
    const char* clip;
    TypeAniRun after;
  };
  // The four rows cover the four combinations of board and magnet, which alone decide the kind
  // afterwards. The flight decides only the clip: with or without the magnet, the jetpack ends in
  // fallRocket.
  const Case cases[] = {
      {TypeAniRun::runRocket, false, false, "fallRocket", TypeAniRun::runNormal},
      {TypeAniRun::runRocketMagnet, false, true, "fallRocket", TypeAniRun::runMagnet},
      {TypeAniRun::runJumper, true, false, "fallJumper", TypeAniRun::runSkis},
      {TypeAniRun::runCableMagnet, true, true, "fallCable", TypeAniRun::runSkisMagnet},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    TearDown();
    SetUp();
    SetFlags(c.skis, c.magnet, false);
    // No clip is started here: the flight that ends is known from typeAniRun, and the fall clip is
    // chosen from it.
    hero->typeAniRun = c.flight;
    hero->SetAniRemoveJumperRocketCable();
    EXPECT_EQ(Playing(), c.clip);
    EXPECT_EQ(hero->typeAniRun, c.after);
  }
}

// ---- Back to running ---------------------------------------------------------------------------

TEST_F(HeroAnimation, TheReturnToRunningCarriesOutTheBufferedCommand) {
  hero->MoveDown(true);
  ASSERT_EQ(Playing(), "downNormal");
  // A command that cannot run yet is kept as a number in addMoreMove: 4 is a waiting roll and 0
  // means nothing waits.
  hero->MoveDown(true);  // still rolling: the second roll waits
  ASSERT_EQ(hero->addMoreMove, 4);
  // The roll clip ends (0.3 s), the run clip comes back and the waiting roll starts at once.
  ASSERT_GT(FramesUntil([this] { return hero->addMoreMove == 0; }, 60), 0);
  // isDown is true again because the second roll began when the first ended; mesAniRunNow must
  // name the roll too, not the run clip that came in between.
  EXPECT_TRUE(hero->isDown);
  EXPECT_EQ(Playing(), "downNormal");
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::downNormal);
}

TEST_F(HeroAnimation, AfterACollisionTheHeroReturnsToItsRunClipOnceThePlayingClipEnds) {
  hero->MoveLeft(true);
  ASSERT_EQ(Playing(), "leftNormal");
  // With the kind gone, the hero must take its way back from the clip that is really playing.
  hero->mesAniRunNow = TypeAniRun::none;  // what a contact leaves behind
  Frames(3);
  EXPECT_EQ(Playing(), "leftNormal") << "the side step plays out";
  // 0.9 s at 3.0 x 0.75: 0.4 s.
  const int frames = FramesUntil([this] { return Playing() == "runNormal"; }, 60);
  ASSERT_GT(frames, 0);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
  EXPECT_EQ(hero->statusHero, StatusHero::run);
}

TEST_F(HeroAnimation, AJumpClipKeepsItsLastPoseUntilTheLandingAndAPowerJumpLoops) {
  struct Case {
    bool power;
    const char* clip;
    bool loops;
  };
  // The power jump loops, so the end of its clip cannot serve as the sign to go back to running;
  // only the landing can.
  const Case cases[] = {{false, "jumpNormal", false}, {true, "jumpPower", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    TearDown();
    SetUp();
    Modules::usePower = c.power;
    // A jump high enough to be still in the air when its clip is over.
    hero->jumpNormalHeight = 40.0f;
    // Both heights are raised because the sneakers decide which of the two a jump uses.
    hero->jumpPowerHeight = 40.0f;
    hero->MoveUp(true);
    ASSERT_EQ(Playing(), c.clip);
    // Its clip (3 s at 3.0 x 1.75 or x 2.0) is over well within a second.
    Seconds(1.0f);
    // Guards the checks below: had the hero landed already, they would say nothing about the time
    // in the air.
    ASSERT_FALSE(hero->doneJumpHero) << "still in the air";
    // At speed 5.25 the 3 s clip ends after about 0.57 s, so the normal jump no longer counts as
    // playing after a second. The power jump, at 6.0, has gone round twice and still does.
    EXPECT_EQ(player->IsPlaying(c.clip), c.loops);
    EXPECT_NE(Playing(), "runNormal") << "no return to running in the air";
    Land();
    EXPECT_EQ(Playing(), "runNormal");
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
  }
}

TEST_F(HeroAnimation, CallingTheBoardPlaysTheCallClipThenTheBoardsRunClip) {
  // An inactive object stands for the board model, so any change of its active state comes from
  // the hero.
  Handle<Object> hidden = engine::CreateObject("SkisHide");
  hidden->SetActive(false);
  hero->skisHide = hidden;
  hero->SetAniUseSkis();
  ASSERT_EQ(Playing(), "callSkis");
  // callSkis is a one-shot: the run clip that follows it is runSkis because the run kind changed
  // at the call.
  ASSERT_GT(FramesUntil([this] { return Playing() == "runSkis"; }, 60), 0);
  EXPECT_EQ(hero->statusHero, StatusHero::run);
  EXPECT_FALSE(hidden->ActiveSelf()) << "the call path leaves the board model to the board's code";

  // Without a call clip the board's run clip plays at once, and a hidden board model is shown
  // again whenever the board's run clip comes back.
  TearDown();
  SetUp();
  // The rebuilt hero needs a hidden model of its own, set before the board is called.
  hidden = engine::CreateObject("SkisHide");
  hidden->SetActive(false);
  hero->skisHide = hidden;
  hero->aniCallSkis = nullptr;
  hero->SetAniUseSkis();
  EXPECT_EQ(Playing(), "runSkis");
  // The side step is only a means to make the board's run clip come back once, which is the moment
  // the model must appear.
  hero->MoveLeft(true);
  ASSERT_GT(FramesUntil([this] { return Playing() == "runSkis"; }, 60), 0);
  EXPECT_TRUE(hidden->ActiveSelf());
}

TEST_F(HeroAnimation, AListDrawsEachOfItsClips) {
  auto second = herotest::Clip("jumpNormalB", 3.0f);
  // The clip goes to two places: the player must know it to play it, and the list offers it to the
  // draw.
  player->AddClip(second);
  hero->aniJumpNormal.push_back(second);
  bool sawFirst = false, sawSecond = false;
  // If both clips are equally likely, the chance that 40 draws miss one of them is 2 x 0.5^40,
  // about 2 in a million million, so the random draw does not make the test unsteady.
  for (int i = 0; i < 40; ++i) {
    hero->SetAniJump();
    sawFirst = sawFirst || player->IsPlaying("jumpNormal");
    sawSecond = sawSecond || player->IsPlaying("jumpNormalB");
  }
  EXPECT_TRUE(sawFirst);
  EXPECT_TRUE(sawSecond);
}

// ---- Missing clips ---------------------------------------------------------------------------------

TEST_F(HeroAnimation, AnEmptyClipFieldKeepsThePreviousClipAndTheMovementGoesOn) {
  struct Case {
    const char* name;
    std::function<void(HeroController&)> clear;
    std::function<void(HeroController&)> act;
  };
  // clang-format off
  const Case cases[] = {
      {"empty jump list", [](HeroController& h) { h.aniJumpNormal.clear(); }, [](HeroController& h) { h.MoveUp(true); }},
      {"empty roll list", [](HeroController& h) { h.aniDownNormal.clear(); }, [](HeroController& h) { h.MoveDown(true); }},
      {"no side clip", [](HeroController& h) { h.aniLeftNormal = nullptr; }, [](HeroController& h) { h.MoveLeft(true); }},
      {"no fall clip", [](HeroController& h) { h.aniFallNormal = nullptr; }, [](HeroController& h) { h.SetAniFalling(); }},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.clear(*hero);
    c.act(*hero);
    EXPECT_EQ(Playing(), "runNormal");
    // The recorded kind must stay with the clip that really plays. If it said jumpNormal while
    // runNormal plays, checks such as CheckAniAllowJump would answer for the wrong clip.
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
    // A few more frames show that nothing late, such as the return to running, changes the clip
    // after the call.
    Frames(5);
    EXPECT_EQ(Playing(), "runNormal");
  }
  // And the movement did go on, e.g. the roll without its clip still squashes the collider.
  TearDown();
  SetUp();
  hero->aniDownNormal.clear();
  hero->MoveDown(true);
  EXPECT_TRUE(hero->isDown);
  EXPECT_FLOAT_EQ(ColliderObject().LocalScale().y, 1.0f);
}

TEST_F(HeroAnimation, NoClipPlayerMeansNoClipAndNoFault) {
  hero->aniHero = {};
  // runMagnet differs from both the kind after a restart and the kind asked for below, so a write
  // to the field without a player would show.
  hero->mesAniRunNow = TypeAniRun::runMagnet;
  // The last three arguments are the factor, the extra speed and the cap, where -1 means no cap.
  hero->CallAniNew(hero->aniJumpNormal.front(), TypeAniRun::jumpNormal, false, 1.0f, 0.0f, -1.0f);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runMagnet);
  EXPECT_FLOAT_EQ(hero->CallAniMenu(hero->aniIdleMenu, 1.0f, true), 0.0f);
}

// ---- Speed ------------------------------------------------------------------------------------

TEST_F(HeroAnimation, PlaybackSpeedIsBaseTimesFactorPlusExtraCappedForRunClips) {
  // The numbers in the table follow from these three values. If one of them is tuned, the test
  // stops here and not at a row of speeds that seem wrong.
  ASSERT_FLOAT_EQ(hero->numSpeedAni, 3.0f);
  ASSERT_FLOAT_EQ(Modules::moreSpeedAni, 0.0f);
  ASSERT_FLOAT_EQ(Modules::maxSpeedAni, 1.75f);
  struct Case {
    const char* name;
    std::function<void(HeroController&)> play;
    const char* clip;
    float speed;
  };
  // clang-format off
  const Case cases[] = {
      {"run clip: 3.0 capped at 1.75", [](HeroController& h) { h.PlayAniRun(TypeAniRun::runNormal); }, "runNormal", 1.75f},
      {"side step: 3.0 x 0.75", [](HeroController& h) { h.MoveLeft(true); }, "leftNormal", 2.25f},
      {"jump: 3.0 x 1.75", [](HeroController& h) { h.MoveUp(true); }, "jumpNormal", 5.25f},
      {"roll: 3.0 x 1.0", [](HeroController& h) { h.MoveDown(true); }, "downNormal", 3.0f},
      {"idle menu: looped, capped at 1.0", [](HeroController& h) { h.SetAniIdleMenu(); }, "idleMenu", 1.0f},
      {"explicit: 3.0 x 0.5 + 0.25, no cap", [](HeroController& h) {
         h.CallAniNew(h.aniDieFront, TypeAniRun::dieFront, false, 0.5f, 0.25f, -1.0f);
       }, "dieFront", 1.75f},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.play(*hero);
    // An ASSERT, since a speed measured on a clip that does not play would mean nothing.
    ASSERT_EQ(Playing(), c.clip);
    EXPECT_NEAR(SpeedOf(c.clip), c.speed, 1e-3f);
  }
  // A power jump plays at 3.0 x 2.0.
  TearDown();
  SetUp();
  Modules::usePower = true;
  hero->MoveUp(true);
  EXPECT_NEAR(SpeedOf("jumpPower"), 6.0f, 1e-3f);
}

TEST_F(HeroAnimation, AMenuClipReportsItsDurationAtItsSpeed) {
  // The result is the time the clip takes at its speed, so half the speed doubles it. A missing
  // clip gives 0, and so does speed 0, where length over speed has no answer.
  EXPECT_FLOAT_EQ(hero->CallAniMenu(hero->aniIdleMenu, 1.0f, true), 2.0f);
  EXPECT_EQ(Playing(), "idleMenu");
  EXPECT_FLOAT_EQ(hero->CallAniMenu(hero->aniDieBack, 0.5f, false), 1.8f);
  EXPECT_FLOAT_EQ(hero->CallAniMenu(nullptr, 1.0f, true), 0.0f);
  EXPECT_FLOAT_EQ(hero->CallAniMenu(hero->aniIdleMenu, 0.0f, true), 0.0f) << "a stopped clip has no end";
}

TEST_F(HeroAnimation, PredicatesFollowTheClipKindAndTheFlights) {
  struct Case {
    TypeAniRun now;
    bool flying;
    bool runBasic, returnRun, jump, down;
  };
  // A jump is refused during a jump and in a flight but allowed in a fall, while a roll is refused
  // only in a flight. The return to running is blocked by the jump and fall kinds, not by a side
  // step or by none.
  const Case cases[] = {
      {TypeAniRun::runNormal, false, true, true, true, true},
      {TypeAniRun::runJumper, false, true, true, true, true},
      {TypeAniRun::runBonus, false, false, true, true, true},
      {TypeAniRun::jumpNormal, false, false, false, false, true},
      {TypeAniRun::jumpSkisMagnetPower, false, false, false, false, true},
      {TypeAniRun::fallNormal, false, false, false, true, true},
      {TypeAniRun::fallJumper, false, false, false, true, true},
      {TypeAniRun::moveNormalLeft, false, false, true, true, true},
      {TypeAniRun::none, false, false, true, true, true},
      {TypeAniRun::runRocket, true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.now));
    // Both inputs are written in each row, so this table needs no rebuilt fixture.
    Modules::useRocket = c.flying;
    hero->mesAniRunNow = c.now;
    EXPECT_EQ(hero->CheckAniRunBasic(), c.runBasic);
    EXPECT_EQ(hero->CheckAniAllowReturnRun(), c.returnRun);
    EXPECT_EQ(hero->CheckAniAllowJump(), c.jump);
    EXPECT_EQ(hero->CheckAniAllowDown(), c.down);
  }
  // The flight flag left by the last row is cleared first, so the two answers below depend on the
  // board alone.
  Modules::useRocket = false;
  Modules::useSkis = true;
  EXPECT_FALSE(hero->CheckAniAllowSkis());
  Modules::useSkis = false;
  EXPECT_TRUE(hero->CheckAniAllowSkis());
}

}  // namespace
