// The hero templates' movement tuning: the values a designer turns to change how the hero feels
// (lane change, jump heights and speeds, hang times, flights, clip speed and the balloon), and one
// function that puts them on a HeroController. The component's own defaults stay as the game's
// code gives them (a lane change there takes 2.5 s); every character template gets these.
// Owns constants only. Lifetime: compile time; ApplyHeroTuning runs while a template is built.
#pragma once

#include "game/runner/hero_controller.h"

namespace content::hero_tuning {

// Base factor of every movement speed; the fall after a jump is pushed down by
// 7 x game speed x this (about 16 m/s at the start speed of 0.78).
inline constexpr float kNumSpeedAct = 3.0f;

// Lane change: 5 m in about 0.2 s (25 m/s). The lane-change speed does not grow with the game
// speed, so it is 0.2 s all run long.
inline constexpr float kMoveLeftRight = 5.0f;
inline constexpr float kSpeedMoveLeftRight = 25.0f / kNumSpeedAct;
// The move back after a side hit is as quick as a lane change (a wall ride's at half of it).
inline constexpr float kSpeedMoveBack = 25.0f / kNumSpeedAct;

// Normal jump: 5 m up in about 0.35 s at 60 frames a second. The rise slows by 1 % a frame, so
// 21 frames cover 18.98 frame-lengths at the starting speed: 5 x 60 / 18.98 = 15.8 m/s, taken a
// little higher so the top is not a frame late. Then a hang of 0.17 s, and the push down lands
// it about 0.28 s later: about 0.8 s in all.
inline constexpr float kJumpNormalHeight = 5.0f;
inline constexpr float kSpeedJumpNormal = 16.6f / kNumSpeedAct;
inline constexpr float kTimeFallNormal = 0.17f;
// Sneakers: 7 m up in about 0.4 s (7 x 60 / 21.41 = 19.6 m/s); their hang adds to the normal one.
inline constexpr float kJumpPowerHeight = 7.0f;
inline constexpr float kSpeedJumpPower = 19.6f / kNumSpeedAct;
inline constexpr float kTimeFallPower = 0.3f;

// Flights climb to an absolute height: about a second to the jetpack's and hoverbike's 20 m,
// a little less on the trampoline, which then hangs 2 s.
inline constexpr float kJumpRocketHeight = 20.0f;
inline constexpr float kSpeedJumpRocket = 28.0f / kNumSpeedAct;
inline constexpr float kJumpCableHeight = 20.0f;
inline constexpr float kSpeedJumpCable = 28.0f / kNumSpeedAct;
inline constexpr float kJumpJumperHeight = 20.0f;
inline constexpr float kSpeedJumpJumper = 34.0f / kNumSpeedAct;
inline constexpr float kTimeFallJumper = 2.0f;
// The jump into the bonus road: 10 m in about a second.
inline constexpr float kJumpBonusHeight = 10.0f;
inline constexpr float kSpeedJumpBonus = 13.0f / kNumSpeedAct;

// The balloon: 100 m up in 5 s (20 m/s), and about 4 s at the top.
inline constexpr float kBalloonHeight = 100.0f;
inline constexpr float kSpeedBalloonFly = 20.0f / kNumSpeedAct;
inline constexpr float kTimeFlying = 4.0f;

// Clip playback: the character kit keys its clips for a base speed of 3.0, so each clip's time on
// screen is its length / (3.0 x the factor the hero plays it with); the roll's clip is keyed to
// last about 0.6 s.
inline constexpr float kNumSpeedAni = 3.0f;

// Puts the tuning on a hero (a template's component, before any copy is made).
inline void ApplyHeroTuning(HeroController& hero) {
  hero.numSpeedAct = kNumSpeedAct;
  hero.moveLeftRight = kMoveLeftRight;
  hero.speedMoveLeftRight = kSpeedMoveLeftRight;
  hero.speedMoveBack = kSpeedMoveBack;
  hero.jumpNormalHeight = kJumpNormalHeight;
  hero.speedJumpNormal = kSpeedJumpNormal;
  hero.timeFallNormal = kTimeFallNormal;
  hero.jumpPowerHeight = kJumpPowerHeight;
  hero.speedJumpPower = kSpeedJumpPower;
  hero.timeFallPower = kTimeFallPower;
  hero.jumpRocketHeight = kJumpRocketHeight;
  hero.speedJumpRocket = kSpeedJumpRocket;
  hero.jumpCableHeight = kJumpCableHeight;
  hero.speedJumpCable = kSpeedJumpCable;
  hero.jumpJumperHeight = kJumpJumperHeight;
  hero.speedJumpJumper = kSpeedJumpJumper;
  hero.timeFallJumper = kTimeFallJumper;
  hero.jumpBonusHeight = kJumpBonusHeight;
  hero.speedJumpBonus = kSpeedJumpBonus;
  hero.balloonHeight = kBalloonHeight;
  hero.speedBalloonFly = kSpeedBalloonFly;
  hero.timeFlying = kTimeFlying;
  hero.numSpeedAni = kNumSpeedAni;
}

}  // namespace content::hero_tuning
