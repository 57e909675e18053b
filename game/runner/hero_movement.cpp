// HeroController: the commands and the movement — lane change, jump and its apex, roll, fall,
// landing, move back, the buffered command, the physics helpers and the ground probes.
// Every position the hero sets keeps z at 0: the track moves, the hero does not.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/runner/bonus_road_down.h"
#include "game/runner/camera_controller.h"
#include "game/runner/hero_controller.h"
#include "game/ui/all_languages.h"

using engine::Object;
using engine::Vector3;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
const Vector3 kDown{0, -1, 0};
const Vector3 kUp{0, 1, 0};

// A jetpack or hoverbike timer panel keeps the hero hovering at the top of its flight.
bool FlightPanelLives() {
  return HeroController::HasPanelOfKind(TypeItems::jetpack) || HeroController::HasPanelOfKind(TypeItems::hoverbike);
}

}  // namespace

// ---- Commands -------------------------------------------------------------------------------

void HeroController::MoveLeft(bool checkMoreMove) { MoveSide(true, checkMoreMove); }
void HeroController::MoveRight(bool checkMoreMove) { MoveSide(false, checkMoreMove); }

void HeroController::MoveSide(bool left, bool checkMoreMove) {
  if (Modules::statusGame != StatusGame::play) return;
  if (!doneMoveLeftRight || !doneBackHero) {
    if (checkMoreMove) addMoreMove = left ? 1 : 2;
    return;
  }
  // Outwards from an outer lane the change aims at lane -2 or 2, where the track's side barrier
  // turns it into a stumble; the tutorial, the bonus road and the flights refuse it outright.
  const bool outerLane = left ? numberLaneOld < 0 : numberLaneOld > 0;
  if (outerLane && (Modules::InTutorial() || Modules::useBonus || IsFlying())) return;
  if (Modules::InTutorial() && Modules::stepGuide == (left ? 0 : 1)) {
    Modules::stepGuide = left ? 1 : 2;
    ShowGuide(left ? AllLanguages::playSwipeRight : AllLanguages::playSwipeUp, left ? 180.0f : 270.0f, true);
  }
  Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
  MoveHero(left);
  // A jump or fall keeps its clip; only a flight shows the side step in the air.
  if ((doneJumpHero || IsFlying()) && !checkFalling) {
    if (left) {
      SetAniMoveLeft();
    } else {
      SetAniMoveRight();
    }
  }
}

void HeroController::MoveHero(bool moveLeft) {
  if (handleJumpSkisWall != 0) {
    numberLaneNew = numberLaneOld;
    if ((moveLeft && handleJumpSkisWall == 1) || (!moveLeft && handleJumpSkisWall == 2)) return;
  }
  ResetDown(false, false);
  speedMove = numSpeedAct * speedMoveLeftRight;
  CameraResetTimeFollow();
  oldPointBefore = {static_cast<float>(numberLaneOld) * moveLeftRight, GetObject().Position().y, 0.0f};
  doneMoveLeftRight = false;
  numberLaneNew = numberLaneOld + (moveLeft ? -1 : 1);
  sightCheckMove = numberLaneNew < numberLaneOld ? -1 : 1;
  stopMoveLeftRight = false;
  mesStartMove = true;
  addMoreMove = 0;
}

void HeroController::MoveUp(bool checkMoreMove) {
  if (Modules::statusGame != StatusGame::play) return;
  if (!doneBackHero || !doneJumpHero || !CheckAniAllowJump()) {
    if (checkMoreMove) addMoreMove = 3;
    return;
  }
  if (Modules::InTutorial() && Modules::stepGuide == 2) {
    Modules::stepGuide = 3;
    ShowGuide(AllLanguages::playSwipeDown, 90.0f, true);
  }
  Modules::PlayAudioClipFree(Modules::audioSwipeUp, false);
  JumpHero();
  SetAniJump();
  statusHero = StatusHero::jump;
}

void HeroController::MoveDown(bool checkMoreMove) {
  if (Modules::statusGame != StatusGame::play) return;
  if (!doneBackHero || isDown || !CheckAniAllowDown()) {
    if (checkMoreMove) addMoreMove = 4;
    return;
  }
  if (Modules::InTutorial() && Modules::stepGuide == 3) {
    Modules::stepGuide = 4;
    ShowGuide(AllLanguages::playUseHoverboard, 0.0f, false);
  }
  Modules::PlayAudioClipFree(Modules::audioSwipeDown, false);
  SetRigibodyNormal();
  AddForceHero(20.0f);
  SetAniDown();
  // Half height until the roll ends, so the hero fits under barriers.
  if (Object* collider = myCollider.Get()) {
    Vector3 scale = collider->LocalScale();
    scale.y = originScaleY * 0.5f;
    collider->SetLocalScale(scale);
    Vector3 p = collider->LocalPosition();
    p.y = originPointY * 0.5f;
    collider->SetLocalPosition(p);
  }
  isDown = true;
  // A roll in the air ends the rise at once; the push above throws the hero down.
  mesStartJump = false;
  doneJumpHero = true;
  addMoreMove = 0;
  if (handleJumpSkisWall != 0) {
    GetCollWhenBack();
    if (doneBackHero) {
      BackHero(1.0f);
      doneMoveLeftRight = true;
      stopMoveLeftRight = true;
    }
  }
}

void HeroController::AutoControlLast() {
  if (Modules::statusGame != StatusGame::play) return;
  // The slot is not cleared here: a command that starts clears it, a blocked one writes it
  // again, and a side step refused at an outer lane waits for another command.
  switch (addMoreMove) {
    case 1:
      if (numberLaneOld != -1) MoveLeft(true);
      break;
    case 2:
      if (numberLaneOld != 1) MoveRight(true);
      break;
    case 3: MoveUp(true); break;
    case 4: MoveDown(true); break;
    default: break;
  }
}

void HeroController::ShowGuide(const std::vector<std::string>& text, float arrowAngle, bool showArrow) {
  Object* panel = Modules::panelGameGuide.Get();
  if (!panel) return;
  if (Object* label = panel->FindChild("TextGuide").Get()) {
    const auto index = static_cast<size_t>(Modules::indexLanguage);
    auto* widget = label->GetComponentPtr<engine::Text>();
    if (widget && Modules::indexLanguage >= 0 && index < text.size()) widget->SetText(text[index]);
  }
  if (Object* arrow = panel->FindChild("ArrowGuide").Get()) {
    if (showArrow) {
      arrow->SetLocalEulerAngles({0.0f, 0.0f, arrowAngle});
    } else {
      arrow->SetActive(false);
    }
  }
}

// ---- Lane change ----------------------------------------------------------------------------

void HeroController::RunMoveHero() {
  if (Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect) {
    mesStartMove = false;
  }
  if (stopMoveLeftRight || !mesStartMove) return;
  const Vector3 p = GetObject().Position();
  const Vector3 target{static_cast<float>(numberLaneNew) * moveLeftRight, p.y, 0.0f};
  const Vector3 next = engine::MoveTowards(p, target, speedMove * engine::Time::DeltaTime());
  SetHeroPosition(next.x, next.y);
  if ((target.x - next.x) * static_cast<float>(sightCheckMove) <= 0.0f) SetDoneMoveLeftRight();
}

void HeroController::SetDoneMoveLeftRight() {
  handleJumpSkisWall = 0;
  RemoveSpeedSlow();
  mesStartMove = false;
  doneMoveLeftRight = true;
  SetHeroPosition(static_cast<float>(numberLaneNew) * moveLeftRight, GetObject().Position().y);
  numberLaneOld = numberLaneNew;
  oldPointBefore = GetObject().Position();
  SetFallingAfterAction(true, true);
  AutoControlLast();
}

void HeroController::RemoveSpeedSlow() {
  // Only the slow-down of a stumble ends here; a flight's extra speed stays.
  if (Modules::speedAddMoreUse < 1.0f) Modules::speedAddMoreUse = 1.0f;
}

// ---- Jump -----------------------------------------------------------------------------------

void HeroController::JumpHero() {
  RemoveForceHero(true);
  ResetDown(false, false);
  checkFalling = false;
  const float y = GetObject().Position().y;
  if (doneMoveLeftRight && doneJumpHero && doneBackHero) {
    oldPointBefore = {static_cast<float>(numberLaneOld) * moveLeftRight, y, 0.0f};
  }
  engine::Body* body = GetBody();
  bool kinematic = false;
  countTimeFallNormal = 0.0f;
  speedJump = numSpeedAct * speedJumpNormal;
  timeLerpJump = 1.0f;
  maxHeightJump = y + jumpNormalHeight;
  if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
    speedJump = numSpeedAct * speedJumpBonus;
    kinematic = true;
    timeLerpJump = 0.02f;
    maxHeightJump = jumpBonusHeight;
    Modules::startBonusRoad = false;
    if (Object* panel = Modules::panelBGEffectBonus.Get()) {
      panel->SetActive(true);
      if (auto* animator = panel->GetComponentPtr<engine::Animator>()) animator->SetTrigger("TriOpen");
    }
  } else if (Modules::useJumper) {
    speedJump = numSpeedAct * speedJumpJumper;
    kinematic = true;
    timeLerpJump = 0.03f;
    maxHeightJump = jumpJumperHeight;
    countTimeFallJumper = 0.0f;
    Modules::PlayAudioClipFree(Modules::audioTrapoline, false);
  } else if (Modules::useRocket) {
    speedJump = numSpeedAct * speedJumpRocket;
    kinematic = true;
    timeLerpJump = 0.02f;
    maxHeightJump = jumpRocketHeight;
    Modules::PlayAudioClipFree(Modules::audioRocket, false);
  } else if (Modules::useCable) {
    speedJump = numSpeedAct * speedJumpCable;
    kinematic = true;
    timeLerpJump = 0.02f;
    maxHeightJump = jumpCableHeight;
    Modules::PlayAudioClipFree(Modules::audioCable, false);
  } else if (Modules::usePower) {
    // Under a low ceiling the sneakers jump only as high as a normal jump (their hang stays).
    const auto ceiling = engine::Physics::Raycast(RayOrigin(), kUp, kInfinity, ProbeMask());
    const bool lowCeiling = ceiling && ceiling->point.y <= y + jumpPowerHeight + 3.6f;
    if (!lowCeiling) {
      speedJump = numSpeedAct * speedJumpPower;
      maxHeightJump = y + jumpPowerHeight;
    }
    countTimeFallPower = 0.0f;
  }
  if (body) {
    body->isKinematic = kinematic;
    body->useGravity = false;
    body->interpolate = false;
  }
  doneJumpHero = false;
  mesStartJump = true;
  riseLastY_ = y;
  addMoreMove = 0;
  timeBeginJump = 1.0f;
  CameraSetTimeFollow(IsFlying() ? timeLerpJump * y : timeLerpJump);
}

void HeroController::RunJumpHero() {
  if (Modules::statusGame == StatusGame::flyScene) {
    mesStartJump = false;
    return;
  }
  if (!mesStartJump) return;
  // Per frame, not per second: the rise slows from speedJump to two thirds of it.
  timeBeginJump = std::min(timeBeginJump + 0.01f, 1.5f);
  const float dt = engine::Time::DeltaTime();
  const Vector3 p = GetObject().Position();
  // A roof lower than the top (a tunnel over a train) pushes the head back down: the rise ends
  // where it met the roof, or the hero would press against it for ever.
  if (p.y < riseLastY_ - kRiseBlocked) {
    SetFallJumpHero();
    return;
  }
  const Vector3 next = engine::MoveTowards(p, {p.x, maxHeightJump, 0.0f}, speedJump / timeBeginJump * dt);
  SetHeroPosition(next.x, next.y);
  riseLastY_ = next.y;
  if (maxHeightJump - next.y <= 0.0f) {
    SetFallJumpHero();
    return;
  }
  const bool climbing = (Modules::useJumper && next.y < jumpJumperHeight) ||
                        (Modules::useRocket && next.y < jumpRocketHeight) ||
                        (Modules::useCable && next.y < jumpCableHeight);
  if (!climbing) return;
  CameraController* camera = GetCamera();
  if (!camera) return;
  camera->timeFollow = timeLerpJump * next.y;
  // The camera tips level as the flight climbs.
  Object& cameraObject = camera->GetObject();
  Vector3 angles = cameraObject.LocalEulerAngles();
  if (angles.x < 180.0f) {
    angles.x = std::max(0.0f, angles.x - 70.0f * dt);
    cameraObject.SetLocalEulerAngles(angles);
  }
}

void HeroController::SetFallJumpHero() {
  const float dt = engine::Time::DeltaTime();
  // A wall ride ends at its top: back to the lane at half speed.
  if (handleJumpSkisWall != 0) {
    handleJumpSkisWall = 0;
    GetCollWhenBack();
    if (doneBackHero) {
      BackHero(0.5f);
      doneMoveLeftRight = true;
      stopMoveLeftRight = true;
    }
    return;
  }
  RemoveSpeedSlow();
  if (FlightPanelLives()) return;
  if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
    EnterBonusRoad();
    return;
  }
  if (Modules::useJumper && countTimeFallJumper < timeFallJumper) {
    countTimeFallJumper += dt;
    return;
  }
  if (Modules::usePower && countTimeFallPower < timeFallPower) {
    countTimeFallPower += dt;
    return;
  }
  if (countTimeFallNormal < timeFallNormal) {
    countTimeFallNormal += dt;
    return;
  }
  mesStartJump = false;
  checkFalling = true;
  SetRigibodyNormal();
  oldPointBefore = {static_cast<float>(numberLaneOld) * moveLeftRight, GetObject().Position().y, 0.0f};
  AddForceHero(7.0f);
  // A normal or sneaker jump keeps its clip until the landing.
  if (Modules::useJumper) {
    RemoveJumperItem(true);
    CameraResetTimeFollow();
  } else if (Modules::useRocket) {
    RemoveRocketItem(true);
    CameraResetTimeFollow();
  } else if (Modules::useCable) {
    RemoveCableItem(true);
    CameraResetTimeFollow();
  }
}

bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
  const StatusGame s = Modules::statusGame;
  if (s == StatusGame::flyScene || s == StatusGame::bonusEffect || IsFlying() || !doneJumpHero) return false;
  SetRigibodyNormal();
  if (addFore) AddForceHero(7.0f);
  if (checkDown && !CheckNearGround(5.5f) && !isDown) {
    checkFalling = true;
    SetAniFalling();
    return true;
  }
  return false;
}

bool HeroController::ResetDown(bool addFore, bool checkDown) {
  if (!isDown) return false;
  handleJumpSkisWall = 0;
  RemoveSpeedSlow();
  isDown = false;
  if (Object* collider = myCollider.Get()) {
    Vector3 scale = collider->LocalScale();
    scale.y = originScaleY;
    collider->SetLocalScale(scale);
    Vector3 p = collider->LocalPosition();
    p.y = originPointY;
    collider->SetLocalPosition(p);
  }
  return SetFallingAfterAction(addFore, checkDown);
}

void HeroController::HandleOnTerrain() {
  oldPointBefore = {static_cast<float>(numberLaneOld) * moveLeftRight, GetObject().Position().y, 0.0f};
  mesStartJump = false;
  doneJumpHero = true;
  checkFalling = false;
  CameraResetTimeFollow();
  statusHero = StatusHero::run;
}

// ---- Move back ------------------------------------------------------------------------------

void HeroController::BackHero(float timeMore) {
  RemoveForceHero(true);
  speedBack = numSpeedAct * speedMoveBack * timeMore;
  numberLaneNew = numberLaneOld;
  sightCheckBack = oldPointBefore.x < GetObject().Position().x ? -1 : 1;
  doneBackHero = false;
  if (engine::Body* body = GetBody()) {
    body->isKinematic = false;
    body->useGravity = false;
    body->interpolate = true;
  }
  mesStartBack = true;
  mesStartMove = false;
}

void HeroController::RunBackHero() {
  if (Modules::statusGame == StatusGame::flyScene) {
    mesStartBack = false;
    return;
  }
  if (!mesStartBack) return;
  const Vector3 p = GetObject().Position();
  for (engine::Handle<engine::Collider> handle : listCollCheck) {
    const engine::Collider* collider = handle.Get();
    // An obstacle hidden since the list was taken (cleared by the board) is no longer there.
    if (!collider || !collider->Enabled() || !collider->GetObject().ActiveInHierarchy()) continue;
    if (!collider->Bounds().Contains(p)) continue;
    // Moving back into an obstacle: the board takes it, or the run ends.
    if (Modules::useSkis) {
      RebornSkis();
    } else {
      ColliderWithBarrier(TypeFalling::backScene);
      mesStartBack = false;
      return;
    }
    break;
  }
  const Vector3 target{oldPointBefore.x, p.y, 0.0f};
  const Vector3 next = engine::MoveTowards(p, target, speedBack * engine::Time::DeltaTime());
  SetHeroPosition(next.x, next.y);
  if ((target.x - next.x) * static_cast<float>(sightCheckBack) <= 0.0f) SetDoneBackHero();
}

void HeroController::SetDoneBackHero() {
  RemoveSpeedSlow();
  mesStartBack = false;
  doneBackHero = true;
  handleJumpSkisWall = 0;
  const StatusGame s = Modules::statusGame;
  if (s == StatusGame::flyScene || s == StatusGame::bonusEffect || IsFlying()) return;
  SetHeroPosition(oldPointBefore.x, GetObject().Position().y);
  SetRigibodyNormal();
  if (s == StatusGame::play && typeAniRun == TypeAniRun::runNormal) SetAniSeeSide();
  AddForceHero(7.0f);
}

void HeroController::GetCollWhenBack() {
  // Refills the kept list rather than building a new one.
  engine::Physics::OverlapSphere(GetObject().Position(), 15.0f, listCollCheck, engine::LayerMask("RNX-Barrier"));
}

// ---- Physics helpers ------------------------------------------------------------------------

void HeroController::AddForceHero(float value) {
  RemoveForceHero(false);
  engine::Body* body = GetBody();
  if (!body) return;
  body->AddVelocityChange({0.0f, -value * Modules::speedGame * numSpeedAct, 0.0f});
  body->WakeUp();
}

void HeroController::RemoveForceHero(bool sleep) {
  engine::Body* body = GetBody();
  if (!body) return;
  body->SetVelocity({0, 0, 0});
  body->SetAngularVelocity({0, 0, 0});
  if (sleep) body->Sleep();
}

void HeroController::SetRigibodyNormal() {
  engine::Body* body = GetBody();
  if (!body) return;
  body->isKinematic = false;
  body->useGravity = true;
  body->interpolate = true;
}

void HeroController::SetLaneFollowItem(float pointItems) {
  const int r = engine::RoundToInt(pointItems);
  const int lane = r <= -2 ? -1 : (r >= 2 ? 1 : 0);
  numberLaneOld = numberLaneNew = lane;
  SetHeroPosition(static_cast<float>(lane) * moveLeftRight, GetObject().Position().y);
  oldPointBefore = GetObject().Position();
}

// ---- Probes ---------------------------------------------------------------------------------

bool HeroController::CheckNearGround(float heightCheck) {
  const Vector3 origin = RayOrigin();
  const auto hit = engine::Physics::Raycast(origin, kDown, kInfinity, ProbeMask());
  if (!hit) return true;
  // A bonus-road tile is ground until it drops away, however far below it lies.
  const Object* object = hit->object.Get();
  if (const auto* tile = object ? object->GetComponentPtr<BonusRoadDown>() : nullptr) return !tile->GetStatusTrap();
  return std::fabs(hit->point.y - origin.y) <= heightCheck;
}

float HeroController::GetGroundNear() {
  const int terrain = engine::NameToLayer("RNX-Terrain");
  Vector3 origin{0.0f, RayOrigin().y, 0.0f};
  // Obstacles above the ground are looked through, a few at most, so a tall stack cannot
  // keep the track waiting.
  for (int ray = 0; ray < 6; ++ray) {
    const auto hit = engine::Physics::Raycast(origin, kDown, kInfinity, ProbeMask());
    if (!hit) return 0.0f;
    const Object* object = hit->object.Get();
    const auto* info = object ? object->GetComponentPtr<BarrierInformation>() : nullptr;
    const bool ground = object && ((object->Layer() == terrain && !info) || (info && info->neverDestroy));
    if (ground) return hit->point.y;
    origin = {0.0f, hit->point.y - 0.1f, 0.0f};
  }
  return 0.0f;
}
