// The power-up content worn or shown on the hero: the models the game hangs on a bone while a
// power-up lasts (the super sneakers, the coin magnet held in the right hand, the jetpack on the
// back, the hoverbike under the feet), each a template with an ItemAddHero set-up for every body
// code and, on the magnet and the sneakers, a MagnetController of the matching kind; and the
// three particle effects of a run: the speed lines of a flight, the revive burst and the burst
// of a hoverboard taking a crash.
// Owns nothing: the model templates live under the engine's template root until the world is
// reset (the next call builds them again); the effect objects belong to the scene they are made
// in. Meshes and materials are shared for the process. Building draws no random number.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace content {

// Templates for Modules' item fields of the same names. The game names the worn copies
// "ShoeLeft", "ShoeRight", "Magnet", "Rocket" and "Cable".
struct PowerUpModels {
  engine::Handle<engine::Object> itemShoeLeft;   // on "Foot.L"
  engine::Handle<engine::Object> itemShoeRight;  // on "Foot.R"
  engine::Handle<engine::Object> itemMagnet;     // in "Hand.R"
  engine::Handle<engine::Object> itemRocket;     // on "Back"
  engine::Handle<engine::Object> itemCable;      // on "Board"
};

// Live, stopped effects, each a ParticleSystem on its root (Play on the root reaches the rest).
struct PowerUpEffects {
  // Streaks rushing past towards the viewer; loops while playing. Under a holder ("SpeedLines",
  // 6 m ahead of and 1.5 m above the parent's origin) whose RotateParticleSpeed turns it to suit
  // the screen's shape; put the holder's parent at the hero's place.
  engine::Handle<engine::Object> parSpeedFly;
  // A gold and white burst around the revived hero, once; put it under the hero.
  engine::Handle<engine::Object> parReborn;
  // Blue sparks and shards flying up off a hoverboard that took a crash, once; under the hero.
  engine::Handle<engine::Object> parSkisCollider;
};

// The model templates, built on the first call after a world reset.
const PowerUpModels& BuildPowerUpModels();
// The three effects as new objects under `parent` (none: scene roots), active and stopped.
PowerUpEffects BuildPowerUpEffects(engine::Handle<engine::Object> parent = {});

// What every hoverboard model carries: the magnet that takes the coins of its lane the hero runs
// over, and the sparks thrown off either side when it rides along a wall.
void EquipBoard(engine::Handle<engine::Object> board);

}  // namespace content
