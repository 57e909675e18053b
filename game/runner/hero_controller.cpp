// HeroController: lifecycle, the frame step, the start of a run and the timed calls.
#include "game/runner/hero_controller.h"

#include <limits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/core/modules.h"
#include "game/runner/camera_controller.h"
#include "game/services/recorder.h"
#include "game/track/terrain_controller.h"

using engine::Handle;
using engine::Object;
using engine::Vector3;

void HeroController::VisitHandles(engine::HandleVisitor& v) {
  v(listObjectHide);
  v(modelIdelStun);
  v(modelIdelWin);
  v(modelIdelLose);
  v(pointCheckRay);
  v(pointShowHero);
  v(mySkis);
  v(myCollider);
  v(listCollCheck);
  v(myHotAirBalloon);
  v(itemCamera);
  v(skisHide);
  v(skisNow);
  v(aniHero);
}

void HeroController::RegisterMethods(engine::MethodTable<HeroController>& t) {
  t.Add("UpdateFarEnemy", &HeroController::UpdateFarEnemy);
  t.Add("CheckCeintBlock", &HeroController::CheckCeintBlock);
  t.Add("ShowBoxSaveMe", &HeroController::ShowBoxSaveMe);
  t.Add("SetBackObjectFollow", &HeroController::SetBackObjectFollow);
  t.Add("UpdateXPoint", &HeroController::UpdateXPoint);
  t.Add("AudoHideChallenge", &HeroController::AudoHideChallenge);
  t.Add("RemoveGuide", &HeroController::RemoveGuide);
  t.Add("DestroyBalloon", &HeroController::DestroyBalloon);
  t.Add("CheckEffectBonusDone", &HeroController::CheckEffectBonusDone);
}

void HeroController::Start() {
  if (Object* collider = myCollider.Get()) {
    originScaleY = collider->LocalScale().y;
    originScaleX = collider->LocalScale().x;
    originPointY = collider->LocalPosition().y;
  }
  // Room for the colliders a move back checks, so a stumble in a run does not allocate.
  listCollCheck.reserve(64);
  // The camera asks whether the hero is hidden for the bonus-road entry without knowing our type.
  CameraController::hideMeshBonusOf = [](const Object& o) {
    const auto* hero = o.GetComponentPtr<HeroController>();
    return hero && hero->hideMeshBonus;
  };
  if (onlyShowMenu == 0) {
    groundHero_ = engine::HandleOf(this);
    TerrainController::groundNearHero = &HeroController::GroundNearOfPlayingHero;
  }
}

void HeroController::OnDestroy() {
  // A balloon left on the track when the hero goes would ride the pool's pieces for ever.
  if (Object* balloon = myHotAirBalloon.Get(); balloon && balloon->Parent().Get() != &GetObject()) {
    engine::Destroy(myHotAirBalloon);
  }
  // The handle of a hero being destroyed already reads null, so a null handle here means the
  // playing hero is the one going (or there was none).
  if (groundHero_.IsNull()) {
    groundHero_ = {};
    if (TerrainController::groundNearHero == &HeroController::GroundNearOfPlayingHero) {
      TerrainController::groundNearHero = nullptr;
    }
  }
}

float HeroController::GroundNearOfPlayingHero() {
  HeroController* hero = groundHero_.Get();
  return hero ? hero->GetGroundNear() : 0.0f;
}

void HeroController::SetupShowMenu(int indexValue) {
  onlyShowMenu = indexValue;
  if (onlyShowMenu < 1) return;
  if (Handle<engine::Body> body = GetObject().GetComponent<engine::Body>()) {
    engine::DestroyComponent(body);
  }
  // A display copy never answers for the track.
  if (groundHero_.Get() == this) {
    groundHero_ = {};
    TerrainController::groundNearHero = nullptr;
  }
}

void HeroController::EndMoves() {
  mesStartMove = false;
  doneMoveLeftRight = true;
  mesStartJump = false;
  doneJumpHero = true;
  mesStartBack = false;
  doneBackHero = true;
}

void HeroController::ReStart() {
  if (onlyShowMenu > 0) return;
  CameraResetTimeFollow();
  EndMoves();
  ResetDown(false, false);
  numberLaneOld = numberLaneNew = 0;
  handleJumpSkisWall = 0;
  addMoreMove = 0;
  SetHeroPosition(0.0f, GetObject().Position().y);
  oldPointBefore = GetObject().Position();
  overBonusRoad = false;
  checkFalling = false;
  EndBalloonFlight();
  AddForceHero(7.0f);
  statusHero = StatusHero::run;
  typeAniRun = TypeAniRun::runNormal;
  PlayAniRun(TypeAniRun::runNormal);
  CancelInvoke();
  Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
  InvokeRepeating("CheckCeintBlock", 0.5f, 0.5f);
}

void HeroController::Update() {
  if (onlyShowMenu >= 1 || Modules::statusGame == StatusGame::stop) return;
  ReturnRunBasic();
  RunMoveHero();
  RunJumpHero();
  RunBackHero();
  RunFlyBalloon();
  // The engine never puts a body to sleep by itself, but RemoveForceHero(true) does; gravity
  // must carry the hero again after that.
  if (engine::Body* body = GetBody(); body && body->IsSleeping()) body->WakeUp();
  if (Modules::statusGame != StatusGame::play) return;
  const Vector3 p = GetObject().Position();
  if (Modules::useBonus && p.y < -5.0f) {
    SetDownBonusRoad(0);
    return;
  }
  // Exactly +-10 (lane -2 or 2) is still inside.
  if (p.y < -50.0f || p.x > 10.0f || p.x < -10.0f) {
    Modules::startViewOnline = false;
    Modules::statusGame = StatusGame::over;
    HandleGameOver();
  }
}

void HeroController::SetStopGame() {
  SetRigibodyNormal();
  SetAniIdleMenu();
  statusHero = StatusHero::fallB;
  Modules::statusGame = StatusGame::stop;
  // A finished game ends its recording; the main page's key follows at its next reset.
  if (Recorder* recorder = Recorder::Instance) recorder->StopRecord();
  CancelInvoke();
}

void HeroController::UpdateFarEnemy() {
  Modules::distanceEnemy += 1;
  if (Modules::distanceEnemy >= 3) Modules::distanceEnemy = 2;
}

void HeroController::CheckCeintBlock() {
  if (Modules::statusGame != StatusGame::play || Modules::InTutorial() || Modules::useBonus) return;
  auto hit = engine::Physics::Raycast(RayOrigin(), {0, 1, 0}, std::numeric_limits<float>::infinity(), ProbeMask());
  if (!hit) {
    Modules::SetAllowHoverbike(true);
  } else if (Object* o = hit->object.Get(); o && o->Layer() != 0) {
    Modules::SetAllowHoverbike(false);
  }
}

// ---- Shared helpers -------------------------------------------------------------------------

bool HeroController::IsFlying() { return Modules::useRocket || Modules::useJumper || Modules::useCable; }

engine::Body* HeroController::GetBody() const { return GetObject().GetComponentPtr<engine::Body>(); }

CameraController* HeroController::GetCamera() const {
  Object* camera = engine::MainCamera().Get();
  return camera ? camera->GetComponentPtr<CameraController>() : nullptr;
}

void HeroController::CameraResetTimeFollow() const {
  if (CameraController* camera = GetCamera()) camera->ResetTimeFollow();
}

void HeroController::CameraSetTimeFollow(float value) const {
  if (CameraController* camera = GetCamera()) camera->timeFollow = value;
}

void HeroController::SetHeroPosition(float x, float y) { GetObject().SetPosition({x, y, 0.0f}); }

uint32_t HeroController::ProbeMask() const {
  const Object* body = myCollider.Get();
  const int own = body ? body->Layer() : GetObject().Layer();
  // The default layer is everyone's; never mask it out even on a hero left on it.
  return own == 0 ? engine::kAllLayers : engine::kAllLayers & ~engine::LayerBit(own);
}

Vector3 HeroController::RayOrigin() const {
  const Object* point = pointCheckRay.Get();
  return point ? point->Position() : GetObject().Position();
}

void HeroController::HandleGameOver() {
  // Out of the world there is nothing to revive: straight to the after-run pages.
  Modules::HandleGameOver();
}
