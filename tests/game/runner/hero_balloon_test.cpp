// The balloon flight on the hero stand-in: the grab, the climb to its height, the hang there, the
// fall and the landing, with the balloon shown, left on the ground and brought home again; and a
// flight cut short by a restart or a crash.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "hero_fixture.h"

namespace {

using engine::Handle;
using engine::Object;
using herotest::HeroTest;

class HeroBalloon : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    ground = Ground();
    MakeHero();
    balloon = engine::CreateObject("HotAirBalloon", hero->GetObject().Self());
    balloon->SetLocalPosition(HeroController::kBalloonHang);
    balloon->SetActive(false);
    hero->myHotAirBalloon = balloon;
    // A short flight: 20 m up at 20 m/s, a second at the top.
    hero->balloonHeight = 20.0f;
    hero->speedBalloonFly = 10.0f;
    hero->timeFlying = 1.0f;
    hero->ReStart();
    Frames(2);
  }

  // The pickup as the trigger makes it, a balloon standing in the right lane.
  void TakeBalloon() {
    hero->TakeBalloon({5.0f, 0.0f, 3.0f});
    hero->RunFunctionItem(TypeItems::balloon, 5.0f, false);
  }

  Handle<Object> ground;
  Handle<Object> balloon;
};

TEST_F(HeroBalloon, FlightClimbsHangsFallsLandsAndRunsOn) {
  Modules::distanceEnemy = 1;
  TakeBalloon();
  EXPECT_EQ(Modules::statusGame, StatusGame::flyScene);
  EXPECT_EQ(Modules::distanceEnemy, 2) << "the chaser drops back for the flight";
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonUp);
  EXPECT_FLOAT_EQ(Pos().x, 5.0f) << "snapped to the balloon's lane";
  EXPECT_TRUE(balloon->ActiveSelf()) << "the hero's own balloon shows";

  // The grab clip ends: the hanging clip and the climb, kinematic, no gravity.
  ASSERT_GE(FramesUntil([&] { return hero->mesFlyBalloon; }), 0);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonDriver);
  EXPECT_TRUE(body->isKinematic);
  EXPECT_FALSE(body->useGravity);
  EXPECT_FLOAT_EQ(hero->speedFlying, hero->numSpeedAct * hero->speedBalloonFly);

  const int climb = FramesUntil([&] { return hero->isFlying; });
  ASSERT_GE(climb, 0);
  EXPECT_FLOAT_EQ(Pos().y, 20.0f);
  EXPECT_NEAR(climb * herotest::kFrame, 20.0f / hero->speedFlying, 0.05f);

  // A second at the top, then gravity brings it down.
  const int hang = FramesUntil([&] { return !hero->mesFlyBalloon; });
  EXPECT_NEAR(hang * herotest::kFrame, hero->timeFlying, 0.05f);
  EXPECT_FALSE(hero->isFlying);
  EXPECT_TRUE(hero->checkFalling);
  EXPECT_TRUE(body->useGravity);
  EXPECT_FALSE(body->isKinematic);

  // Touching down: the landing clip, the balloon left on the ground, still flyScene until the
  // clip ends, then running.
  ASSERT_GE(FramesUntil([&] { return hero->mesAniRunNow == TypeAniRun::balloonDown; }, 600), 0);
  EXPECT_EQ(balloon->Parent().Get(), ground.Get()) << "the balloon stays behind on what was landed on";
  EXPECT_TRUE(balloon->ActiveSelf());
  EXPECT_EQ(Modules::statusGame, StatusGame::flyScene);
  ASSERT_GE(FramesUntil([&] { return Modules::statusGame == StatusGame::play; }), 0);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
  EXPECT_NEAR(Pos().y, 0.0f, 0.05f);

  // Three seconds after the landing the balloon has gone from the track, back on the hero.
  Seconds(HeroController::kBalloonStaysSeconds);
  EXPECT_FALSE(balloon->ActiveSelf());
  EXPECT_EQ(balloon->Parent().Get(), &hero->GetObject());
  EXPECT_EQ(balloon->LocalPosition().y, HeroController::kBalloonHang.y);
}

TEST_F(HeroBalloon, PausedInTheAirTheFlightStandsStillAndGoesOnAfter) {
  TakeBalloon();
  ASSERT_GE(FramesUntil([&] { return hero->mesFlyBalloon; }), 0);
  Frames(10);
  const float y = Pos().y;
  ASSERT_GT(y, 0.5f);
  engine::Time::SetTimeScale(0.0f);
  Seconds(5.0);
  EXPECT_FLOAT_EQ(Pos().y, y) << "the climb went on in the pause";
  EXPECT_FALSE(hero->isFlying);
  EXPECT_EQ(Modules::statusGame, StatusGame::flyScene);
  engine::Time::SetTimeScale(1.0f);
  ASSERT_GE(FramesUntil([&] { return hero->isFlying; }), 0);
  // The time at the top is counted only while the game runs.
  engine::Time::SetTimeScale(0.0f);
  Seconds(3.0);
  EXPECT_TRUE(hero->mesFlyBalloon) << "the pause ran down the time at the top";
  engine::Time::SetTimeScale(1.0f);
  ASSERT_GE(FramesUntil([&] { return !hero->mesFlyBalloon; }), 0);
}

TEST_F(HeroBalloon, APowerUpRunningWhenTheBalloonIsTakenEndsOrWaits) {
  // A jetpack in the air ends (its panel with it) and its speed; a magnet's timer waits for play.
  Modules::useRocket = true;
  Modules::useMagnet = true;
  Modules::speedAddMoreUse = 2.0f;
  TakeBalloon();
  EXPECT_FALSE(Modules::useRocket);
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f) << "the flight's speed outlived it";
  EXPECT_TRUE(Modules::useMagnet);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonUp);
}

TEST_F(HeroBalloon, FlightCutShortLeavesNoBalloonAndNoFlight) {
  struct Case {
    const char* name;
    void (*cut)(HeroController&);
  };
  const Case cases[] = {
      {"restart high up", [](HeroController& h) { h.ReStart(); }},
      {"crash high up", [](HeroController& h) { h.ColliderWithBarrier(TypeFalling::front); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Modules::statusGame = StatusGame::play;
    TakeBalloon();
    ASSERT_GE(FramesUntil([&] { return hero->isFlying; }), 0);
    c.cut(*hero);
    EXPECT_FALSE(hero->mesFlyBalloon);
    EXPECT_FALSE(hero->isFlying);
    EXPECT_FALSE(balloon->ActiveSelf());
    EXPECT_EQ(balloon->Parent().Get(), &hero->GetObject());
    // Nothing climbs any more.
    const float y = Pos().y;
    Frames(5);
    EXPECT_LE(Pos().y, y);
    hero->GetObject().SetPosition({0, 0, 0});
    hero->SetRigibodyNormal();
    Frames(5);
  }
}

TEST_F(HeroBalloon, BalloonLeftOnTheTrackGoesWithAHeroThatGoes) {
  TakeBalloon();
  ASSERT_GE(FramesUntil([&] { return hero->mesAniRunNow == TypeAniRun::balloonDown; }, 900), 0);
  ASSERT_EQ(balloon->Parent().Get(), ground.Get());
  engine::Destroy(hero->GetObject().Self());
  Frames(1);
  EXPECT_FALSE(balloon) << "the ground would carry the balloon for ever";
}

}  // namespace
