// HeroController: the balloon flight — the grab, the climb to balloonHeight with the fog thinning,
// the new scene laid under the hero at the top, the hang there, the fall back to the track and the
// landing, where the balloon is left behind on what the hero landed on for a few seconds.
// The balloon is the hero's own: a hidden child of every character (content/ puts it there), so a
// flight copies and destroys nothing. Taking one shows it above the hero; DestroyBalloon hides it
// and brings it home again.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/contact.h"
#include "engine/render/camera.h"
#include "game/core/modules.h"
#include "game/runner/camera_controller.h"
#include "game/runner/hero_controller.h"
#include "game/runner/high_items_controller.h"
#include "game/track/change_height_fog.h"
#include "game/track/terrain_controller.h"

using engine::Object;
using engine::Vector3;

namespace {

// The camera rides this much higher while the hero hangs from the balloon.
const Vector3 kBalloonCameraLift{0, 3, 0};
// How quickly the camera tips level while the balloon climbs, degrees a second.
constexpr float kPitchDownPerSecond = 70.0f;

ChangeHeightFog* CameraFog() {
  Object* camera = engine::MainCamera().Get();
  return camera ? camera->GetComponentPtr<ChangeHeightFog>() : nullptr;
}

}  // namespace

void HeroController::TakeBalloon(const Vector3& itemAt) {
  SetHeroPosition(itemAt.x, itemAt.y);
  ReclaimBalloon();
  if (Object* balloon = myHotAirBalloon.Get()) balloon->SetActive(true);
}

void HeroController::StartBalloonFlight(float pointXItems) {
  SetLaneFollowItem(pointXItems);
  RemoveEffectItemFly();
  EndMoves();
  Modules::distanceEnemy = 2;
  Modules::statusGame = StatusGame::flyScene;
  SetAniAddBalloon();
  if (CameraController* camera = GetCamera()) camera->UpdateDeltaPoint(kBalloonCameraLift);
  if (HighItemsController* effects = HighItemsController::Find()) effects->ResetAllItems();
}

void HeroController::FlyBalloon() {
  checkFalling = false;
  CameraResetTimeFollow();
  speedFlying = numSpeedAct * speedBalloonFly;
  RemoveForceHero(false);
  if (engine::Body* body = GetBody()) {
    body->isKinematic = true;
    body->useGravity = false;
    body->interpolate = false;
  }
  mesFlyBalloon = true;
  if (ChangeHeightFog* fog = CameraFog()) fog->SetEnabled(true);
  runTimeFlying = 0.0f;
}

void HeroController::RunFlyBalloon() {
  if (!mesFlyBalloon) return;
  const float dt = engine::Time::DeltaTime();
  const Vector3 p = GetObject().Position();
  const Vector3 next = engine::MoveTowards(p, {p.x, balloonHeight, 0.0f}, speedFlying * dt);
  SetHeroPosition(next.x, next.y);
  if (balloonHeight - next.y <= 0.0f) {
    if (!isFlying) {
      // High above the haze: the track below can change without anyone seeing it.
      if (TerrainController* generator = TerrainController::Find()) generator->SetNewScene(-1);
      isFlying = true;
    }
    runTimeFlying += dt;
    if (runTimeFlying >= timeFlying) SetFallBalloon();
    return;
  }
  CameraController* camera = GetCamera();
  if (!camera) return;
  Object& cameraObject = camera->GetObject();
  Vector3 angles = cameraObject.LocalEulerAngles();
  if (angles.x < 180.0f) {
    angles.x = std::max(0.0f, angles.x - kPitchDownPerSecond * dt);
    cameraObject.SetLocalEulerAngles(angles);
  }
}

void HeroController::SetFallBalloon() {
  RemoveSpeedSlow();
  checkFalling = true;
  isFlying = false;
  mesFlyBalloon = false;
  SetRigibodyNormal();
  if (CameraController* camera = GetCamera()) camera->ResetDeltaPoint();
}

void HeroController::LandBalloon(const engine::Contact& contact) {
  HandleOnTerrain();
  CallAniNew(aniMoveDown, TypeAniRun::balloonDown, false, 1.0f, 0.0f, -1.0f);
  // The balloon stays where the hero let go of it and goes by with the track.
  if (Object* balloon = myHotAirBalloon.Get()) {
    if (contact.otherObject) balloon->SetParent(contact.otherObject, true);
  }
  Invoke("DestroyBalloon", kBalloonStaysSeconds);
  if (ChangeHeightFog* fog = CameraFog()) {
    fog->ResetValue();
    fog->SetEnabled(false);
  }
}

void HeroController::DestroyBalloon() { ReclaimBalloon(); }

void HeroController::ReclaimBalloon() {
  Object* balloon = myHotAirBalloon.Get();
  if (!balloon) return;
  balloon->SetActive(false);
  if (balloon->Parent().Get() == &GetObject()) return;
  balloon->SetParent(GetObject().Self(), false);
  balloon->SetLocalPosition(kBalloonHang);
  balloon->SetLocalEulerAngles({0, 0, 0});
}

void HeroController::EndBalloonFlight() {
  // A restart or a crash in the air: the flight's state and its camera and fog go back.
  const bool flew = mesFlyBalloon || isFlying || (myHotAirBalloon && myHotAirBalloon->ActiveSelf());
  mesFlyBalloon = false;
  isFlying = false;
  ReclaimBalloon();
  if (!flew) return;
  if (CameraController* camera = GetCamera()) camera->ResetDeltaPoint();
  if (ChangeHeightFog* fog = CameraFog()) {
    fog->ResetValue();
    fog->SetEnabled(false);
  }
}
