// The hero tests' shared fixture: a clean engine with physics and animation, the content's layer
// names, a ground box on "RNX-Terrain", and a hero stand-in built the way the character kit
// builds one (a Body and a ClipPlayer on the root, a unit-box collider child scaled to the body,
// the ray point 1 m up, all on "RNX-Hero"), with a few short clips in its clip fields.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"
#include "engine/core/frame.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/core/modules.h"
#include "game/runner/barrier_information.h"
#include "game/runner/hero_controller.h"
#include "game/track/terrain_controller.h"
#include "support/engine_test.h"

namespace herotest {

using engine::Handle;
using engine::Object;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTerrain = 8;
constexpr int kBarrier = 9;
constexpr int kHero = 10;

// A clip with no tracks: enough for the player's timing, which is all the hero reads.
inline engine::ClipRef Clip(std::string name, float length) {
  return std::make_shared<const engine::AnimationClip>(std::move(name), length);
}

class HeroTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::World& w = engine::World::Get();
    w.SetLayerName(kTerrain, "RNX-Terrain");
    w.SetLayerName(kBarrier, "RNX-Barrier");
    w.SetLayerName(kHero, "RNX-Hero");
    engine::Physics::Install();
    engine::Animation::Install();
    Modules::gameGuide = "NO";  // the tutorial is opted into by the tests that need it
    Modules::statusGame = StatusGame::play;
    engine::RandomSeed(7);
    logLines.clear();
    engine::SetLogSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
  }

  // A static box on a layer, by centre and size (a unit box scaled, as content builds them).
  static Handle<Object> Box(const char* name, const Vector3& centre, const Vector3& size, int layer) {
    Handle<Object> o = engine::CreateObject(name);
    o->SetLayer(layer);
    o->SetPosition(centre);
    o->SetLocalScale(size);
    o->AddComponent<engine::BoxCollider>();
    return o;
  }
  // The walkable ground, top at y = top, wide enough for lanes -2 to 2.
  static Handle<Object> Ground(float top = 0.0f) { return Box("Ground", {0, top - 0.5f, 0}, {40, 1, 200}, kTerrain); }
  static Handle<Object> Barrier(const Vector3& centre, const Vector3& size, bool neverDestroy = false) {
    Handle<Object> o = Box("Barrier", centre, size, kBarrier);
    o->AddComponent<BarrierInformation>()->neverDestroy = neverDestroy;
    return o;
  }

  // The stand-in hero at (x, y, 0), started and standing (two frames run: the first ground
  // contact has come), not yet restarted.
  HeroController* MakeHero(float x = 0.0f, float y = 0.0f) {
    Handle<Object> root = engine::CreateObject("Hero");
    root->SetLayer(kHero);
    root->SetPosition({x, y, 0});
    body = root->AddComponent<engine::Body>();
    player = root->AddComponent<engine::ClipPlayer>();
    Handle<Object> collider = engine::CreateObject("myCollider", root);
    collider->SetLayer(kHero);
    collider->SetLocalPosition({0, 1, 0});
    collider->SetLocalScale({0.9f, 2, 0.8f});
    collider->AddComponent<engine::BoxCollider>();
    Handle<Object> ray = engine::CreateObject("pointCheckRay", root);
    ray->SetLocalPosition({0, 1, 0});

    hero = root->AddComponent<HeroController>();
    hero->myCollider = collider;
    hero->pointCheckRay = ray;
    hero->aniHero = engine::HandleOf(player);
    // Quicker than the component's defaults (2.5 s a lane), so a test runs in a few frames.
    hero->speedMoveLeftRight = 10.0f;  // 20 m/s: a lane in 0.25 s
    hero->speedMoveBack = 10.0f;
    hero->speedJumpNormal = 8.0f;
    hero->speedJumpPower = 8.0f;
    hero->speedJumpRocket = 20.0f;
    GiveClips();
    Frames(2);
    return hero;
  }

  // Run clips loop and last long; action clips are short once clips.
  void GiveClips() {
    auto give = [this](engine::ClipRef& field, const char* name, float length) {
      field = Clip(name, length);
      player->AddClip(field);
    };
    auto giveList = [this](HeroController::ClipList& field, const char* name, float length) {
      field = {Clip(name, length)};
      player->AddClip(field.front());
    };
    HeroController& h = *hero;
    give(h.aniIdleMenu, "idleMenu", 2.0f);
    give(h.aniRunNormal, "runNormal", 10.0f);
    give(h.aniRunMagnet, "runMagnet", 10.0f);
    give(h.aniRunSkis, "runSkis", 10.0f);
    give(h.aniRunSkisMagnet, "runSkisMagnet", 10.0f);
    give(h.aniRunRocket, "runRocket", 10.0f);
    give(h.aniRunRocketMagnet, "runRocketMagnet", 10.0f);
    give(h.aniRunCable, "runCable", 10.0f);
    give(h.aniRunCableMagnet, "runCableMagnet", 10.0f);
    give(h.aniRunJumper, "runJumper", 0.9f);
    give(h.aniRunBonus, "runBonus", 0.9f);
    giveList(h.aniJumpNormal, "jumpNormal", 3.0f);
    giveList(h.aniJumpPower, "jumpPower", 3.0f);
    giveList(h.aniJumpMagnet, "jumpMagnet", 3.0f);
    giveList(h.aniJumpMagnetPower, "jumpMagnetPower", 3.0f);
    giveList(h.aniJumpSkis, "jumpSkis", 3.0f);
    giveList(h.aniJumpSkisPower, "jumpSkisPower", 3.0f);
    giveList(h.aniJumpSkisMagnet, "jumpSkisMagnet", 3.0f);
    giveList(h.aniJumpSkisMagnetPower, "jumpSkisMagnetPower", 3.0f);
    give(h.aniFallNormal, "fallNormal", 0.9f);
    give(h.aniFallMagnet, "fallMagnet", 0.9f);
    give(h.aniFallSkis, "fallSkis", 0.9f);
    give(h.aniFallSkisMagnet, "fallSkisMagnet", 0.9f);
    give(h.aniFallRocket, "fallRocket", 0.9f);
    give(h.aniFallCable, "fallCable", 0.9f);
    give(h.aniFallJumper, "fallJumper", 0.9f);
    give(h.aniLeftNormal, "leftNormal", 0.9f);
    give(h.aniLeftMagnet, "leftMagnet", 0.9f);
    give(h.aniLeftSkis, "leftSkis", 0.9f);
    give(h.aniLeftSkisMagnet, "leftSkisMagnet", 0.9f);
    give(h.aniLeftRocket, "leftRocket", 0.9f);
    give(h.aniLeftRocketMagnet, "leftRocketMagnet", 0.9f);
    giveList(h.aniLeftCable, "leftCable", 0.9f);
    giveList(h.aniLeftCableMagnet, "leftCableMagnet", 0.9f);
    give(h.aniRightNormal, "rightNormal", 0.9f);
    give(h.aniRightMagnet, "rightMagnet", 0.9f);
    give(h.aniRightSkis, "rightSkis", 0.9f);
    give(h.aniRightSkisMagnet, "rightSkisMagnet", 0.9f);
    give(h.aniRightRocket, "rightRocket", 0.9f);
    give(h.aniRightRocketMagnet, "rightRocketMagnet", 0.9f);
    giveList(h.aniRightCable, "rightCable", 0.9f);
    giveList(h.aniRightCableMagnet, "rightCableMagnet", 0.9f);
    // The roll clip plays at numSpeedAni (3.0): 0.9 s of clip is 0.3 s of rolling.
    giveList(h.aniDownNormal, "downNormal", 0.9f);
    giveList(h.aniDownMagnet, "downMagnet", 0.9f);
    giveList(h.aniDownSkis, "downSkis", 0.9f);
    giveList(h.aniDownSkisMagnet, "downSkisMagnet", 0.9f);
    give(h.aniCallSkis, "callSkis", 0.9f);
    give(h.aniMoveUp, "moveUp", 0.9f);
    give(h.aniMoveDown, "moveDown", 0.9f);
    give(h.aniDriver, "driver", 10.0f);
    give(h.aniSideLeft, "sideLeft", 0.9f);
    give(h.aniSideRight, "sideRight", 0.9f);
    give(h.aniLeftSkisWall, "leftSkisWall", 0.9f);
    give(h.aniRightSkisWall, "rightSkisWall", 0.9f);
    give(h.aniLeftSkisWallMagnet, "leftSkisWallMagnet", 0.9f);
    give(h.aniRightSkisWallMagnet, "rightSkisWallMagnet", 0.9f);
    give(h.aniDieFront, "dieFront", 0.9f);
    give(h.aniDieBack, "dieBack", 0.9f);
    give(h.aniDieBackScene, "dieBackScene", 0.9f);
    give(h.aniDieCatch, "dieCatch", 0.9f);
  }

  // What the contact code does when the hero touches down after a fall: the landing, the run
  // clip back, then the buffered command.
  void Land() {
    hero->HandleOnTerrain();
    if (!hero->isDown) hero->SetReturnRunBasic(false);
    hero->AutoControlLast();
  }

  // The name of the one clip playing, or "" when none.
  std::string Playing() const {
    for (const char* name : kNames) {
      if (player->IsPlaying(name)) return name;
    }
    return "";
  }

  bool Logged(std::string_view part) const { return LoggedCount(part) > 0; }
  int LoggedCount(std::string_view part) const {
    int n = 0;
    for (const std::string& l : logLines) {
      if (l.find(part) != std::string::npos) ++n;
    }
    return n;
  }

  Vector3 Pos() const { return hero->GetObject().Position(); }
  Object& ColliderObject() const { return *hero->myCollider.Get(); }

  HeroController* hero = nullptr;
  engine::Body* body = nullptr;
  engine::ClipPlayer* player = nullptr;
  std::vector<std::string> logLines;

 private:
  // clang-format off
  static constexpr const char* kNames[] = {
      "idleMenu", "runNormal", "runMagnet", "runSkis", "runSkisMagnet", "runRocket", "runRocketMagnet",
      "runCable", "runCableMagnet", "runJumper", "runBonus", "jumpNormal", "jumpPower", "jumpMagnet",
      "jumpMagnetPower", "jumpSkis", "jumpSkisPower", "jumpSkisMagnet", "jumpSkisMagnetPower", "fallNormal",
      "fallMagnet", "fallSkis", "fallSkisMagnet", "fallRocket", "fallCable", "fallJumper", "leftNormal",
      "leftMagnet", "leftSkis", "leftSkisMagnet", "leftRocket", "leftRocketMagnet", "leftCable",
      "leftCableMagnet", "rightNormal", "rightMagnet", "rightSkis", "rightSkisMagnet", "rightRocket",
      "rightRocketMagnet", "rightCable", "rightCableMagnet", "downNormal", "downMagnet", "downSkis",
      "downSkisMagnet", "callSkis", "moveUp", "moveDown", "driver", "sideLeft", "sideRight", "leftSkisWall",
      "rightSkisWall", "leftSkisWallMagnet", "rightSkisWallMagnet", "dieFront", "dieBack", "dieBackScene",
      "dieCatch"};
  // clang-format on
};

}  // namespace herotest
