// HeroController: what a touch of the hero's body means and what follows from it — standing and
// landing, the side brush with its stumble and move back, the wall ride on the hoverboard, the
// crash of each kind with its wait before the save-me dialog, and the board taking a crash.
// Sides are measured in the body collider's own space: it is a unit box sized by its scale, so
// ±0.5 are its faces whatever the character's size, and the thresholds below are fractions of it.
#include <cmath>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics.h"
#include "game/core/message_save_me.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/scene_objects.h"
#include "game/runner/barrier_controller.h"
#include "game/runner/camera_controller.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/hero_controller.h"
#include "game/runner/item_information.h"
#include "game/runner/play_sparks_skis.h"

using engine::Handle;
using engine::Object;
using engine::Vector3;

namespace {

// Below this (in the body's own space) a touch is under the feet; a rolling body is half as tall,
// so more of it counts as below.
constexpr float kUnderStanding = -0.4f;
constexpr float kUnderRolling = -0.1f;
// Between these the touch is straight ahead rather than on a side.
constexpr float kSideMargin = 0.05f;
// Within this of an obstacle's top a touch from above is standing on it; lower down it is its front.
constexpr float kStandBelowTop = 1.5f;
// An obstacle this close (in x) to the lane the hero came from stands in that lane.
constexpr float kSameLane = 1.5f;

// The board clears everything within a speed-scaled range at once; the list is kept for the whole
// process, made when the program starts, so that clearing, in the middle of a run, does not allocate.
std::vector<Handle<engine::Collider>> gClearedColliders = [] {
  std::vector<Handle<engine::Collider>> v;
  v.reserve(1024);
  return v;
}();
std::vector<Handle<engine::Collider>>& ClearedColliders() { return gClearedColliders; }

bool SameLaneAsBefore(const Object& obstacle, const Vector3& oldPoint) {
  return std::fabs(obstacle.Position().x - oldPoint.x) < kSameLane;
}

const char* CrashLine(TypeFalling typeDie) {
  switch (typeDie) {
    case TypeFalling::front: return "ColliderWithBarrier: crash into the front";
    case TypeFalling::back: return "ColliderWithBarrier: crash into the back";
    case TypeFalling::backScene: return "ColliderWithBarrier: crash while moving back";
    case TypeFalling::policeCatch: return "ColliderWithBarrier: caught by the chaser";
  }
  return "ColliderWithBarrier: crash";
}

}  // namespace

// ---- Contacts -------------------------------------------------------------------------------

void HeroController::OnContactEnter(const engine::Contact& contact) {
  if (onlyShowMenu >= 1) return;
  const StatusGame status = Modules::statusGame;
  if (status != StatusGame::play && status != StatusGame::flyScene) {
    checkEnterExitCol = contact.otherInstanceId;
    return;
  }
  // Touching anything ends the airborne part of a jump; the clip kind is cleared so the next
  // jump is allowed (a wall ride keeps its clip).
  doneJumpHero = true;
  if (status != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;
  const Object* other = contact.otherObject.Get();
  const BarrierInformation* info = other ? other->GetComponentPtr<BarrierInformation>() : nullptr;
  typeCollider = ClassifyContact(contact, info);

  // Flights pass through everything.
  if (IsFlying()) return;

  switch (typeCollider) {
    case TypeCollider::bottom:
      if (!checkFalling) break;
      if (status == StatusGame::flyScene && mesAniRunNow == TypeAniRun::balloonDriver) {
        LandBalloon(contact);
        break;
      }
      HandleOnTerrain();
      if (!isDown) SetReturnRunBasic(false);
      AutoControlLast();
      break;
    case TypeCollider::left:
    case TypeCollider::right: {
      const bool wallLeft = typeCollider == TypeCollider::left;
      if (!doneBackHero) {
        // Brushing something while already moving back leaves no lane to go to.
        if (Modules::useSkis) {
          RebornSkis();
        } else {
          ColliderWithBarrier(TypeFalling::backScene);
        }
        break;
      }
      if (handleJumpSkisWall != 0) break;
      if (info && info->supportSkis && Modules::useSkis) {
        StartWallRide(wallLeft);
        break;
      }
      ColliderObjectSlowSpeed();
      GetCollWhenBack();
      // The stumble may have been the catch, whose crash already started the move back.
      if (doneBackHero) {
        BackHero(1.0f);
        doneMoveLeftRight = true;
        stopMoveLeftRight = true;
      }
      break;
    }
    case TypeCollider::front:
      if (Modules::useSkis) {
        RebornSkis();
      } else if (info) {
        Modules::PlayAudioClipFree(Modules::audioColliderDie, false);
        ColliderWithBarrier(info->typeFalling);
      }
      // Running into something that is not an obstacle (a piece of the track) costs nothing.
      break;
    case TypeCollider::slower: ColliderObjectSlowSpeed(); break;
    case TypeCollider::top: break;
  }
}

TypeCollider HeroController::ClassifyContact(const engine::Contact& contact, const BarrierInformation* info) {
  const uint64_t id = contact.otherInstanceId;
  const Object* other = contact.otherObject.Get();
  TypeCollider side = TypeCollider::front;
  if (!contact.points.empty() && other) {
    const Vector3 world = contact.points.back().point;
    const Object* body = myCollider.Get();
    const Vector3 p = (body ? *body : GetObject()).InverseTransformPoint(world);
    const Vector3 at = other->Position();
    const bool neverFall = info && info->typeBarrier == TypeBarrier::neverFall;
    if (p.y < (isDown ? kUnderRolling : kUnderStanding)) {
      side = TypeCollider::bottom;
      // Under the feet but well below the obstacle's top: its front, met while falling past it.
      if (info && !neverFall && world.y < at.y + other->LocalScale().y * 0.5f - kStandBelowTop) {
        side = TypeCollider::front;
      }
    } else if (p.x < -kSideMargin || p.x > kSideMargin) {
      side = p.x < 0.0f ? TypeCollider::left : TypeCollider::right;
      // A side touch of something standing in the lane the hero just left is running into it.
      if (SameLaneAsBefore(*other, oldPointBefore)) side = TypeCollider::front;
    } else {
      // Straight ahead; but something whose centre is already behind the hero is under it, and
      // a ramp in the hero's lane is run up, not into.
      if (at.z < GetObject().Position().z || (neverFall && SameLaneAsBefore(*other, oldPointBefore))) {
        side = TypeCollider::bottom;
      }
    }
  }

  auto wallRule = [&] {
    if (info->isWallLeft) {
      side = TypeCollider::left;
    } else if (info->isWallRight) {
      side = TypeCollider::right;
    } else if (side == TypeCollider::bottom) {
      checkEnterExitCol = id;
    }
  };
  if (!info) {
    if (side == TypeCollider::bottom) checkEnterExitCol = id;
  } else if (info->typeBarrier == TypeBarrier::slowSpeed) {
    side = TypeCollider::slower;
  } else if (info->typeBarrier == TypeBarrier::alwaysFall) {
    side = TypeCollider::front;
    wallRule();
  } else if (side == TypeCollider::bottom || side == TypeCollider::front) {
    wallRule();
  }
  return side;
}

void HeroController::OnContactExit(const engine::Contact& contact) {
  if (onlyShowMenu >= 1 || Modules::statusGame != StatusGame::play) return;
  if (contact.otherInstanceId != checkEnterExitCol) return;
  // An action in progress sets the position itself and ends with its own fall check.
  if (!doneMoveLeftRight || !doneJumpHero || !doneBackHero) return;
  SetRigibodyNormal();
  AddForceHero(7.0f);
  if (isDown || CheckNearGround(5.5f)) return;
  // Off the edge of what the hero stood on, with the ground far below.
  checkFalling = true;
  SetAniFalling();
  CameraResetTimeFollow();
}

void HeroController::StartWallRide(bool wallLeft) {
  JumpHero();
  handleJumpSkisWall = wallLeft ? 1 : 2;
  SetAniWallSkis(wallLeft);
  if (Object* board = skisNow.Get()) {
    if (auto* sparks = board->GetComponentPtr<PlaySparksSkis>()) sparks->PlayParticle(wallLeft);
  }
  doneMoveLeftRight = true;
  stopMoveLeftRight = true;
}

// ---- Stumble, crash, board ------------------------------------------------------------------

void HeroController::ColliderObjectSlowSpeed() {
  if (Modules::statusGame != StatusGame::play || Modules::InTutorial()) return;
  Modules::distanceEnemy -= 1;
  if (Modules::distanceEnemy <= 0) {
    // The chaser has caught up: the board is lost instead of the run.
    if (Modules::useSkis) {
      RemoveProgress(TypeItems::hoverboard);
      Modules::distanceEnemy = 2;
      statusHero = StatusHero::run;
    } else {
      ColliderWithBarrier(TypeFalling::policeCatch);
    }
  } else if (!IsFlying()) {
    // The track slows (or stops) until the current action ends; the chaser drops back later.
    Modules::speedAddMoreUse = Modules::speedSlowCollider;
    Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
  }
  Modules::PlayAudioClipFree(Modules::audioCollider, false);
}

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
  if (Modules::statusGame == StatusGame::stop) return;
  if (Modules::useBonus) {
    SetDownBonusRoad(1);
    return;
  }
  engine::Log("GAME", CrashLine(typeDie), engine::LogLevel::Debug);
  EndBalloonFlight();
  mesStartJump = false;
  doneJumpHero = true;
  SetBackObjectFollow();
  if (doneBackHero) {
    BackHero(1.0f);
    doneMoveLeftRight = true;
    stopMoveLeftRight = true;
  }
  CancelInvoke();
  float delay = 1.0f;
  switch (typeDie) {
    case TypeFalling::front:
    case TypeFalling::back: statusHero = StatusHero::fallA; break;
    case TypeFalling::backScene:
      statusHero = StatusHero::fallB;
      CameraSetTimeFollow(0.01f);
      delay = 2.0f;
      break;
    case TypeFalling::policeCatch:
      statusHero = StatusHero::fallC;
      Modules::distanceEnemy = 0;
      // The chaser stands at his near point in the lane he is in, so he is seen to make the catch.
      if (PageMainGame* page = PageMainGame::Find()) {
        Object* chaser = page->createEnemyLeft.Get();
        if (auto* enemy = chaser ? chaser->GetComponentPtr<EnemyController>() : nullptr) enemy->SetNearFarPoint(false);
      }
      delay = 3.0f;
      break;
  }
  SetAniDie(typeDie);
  if (Object* panel = Modules::panelChallenge.Get()) panel->SetActive(false);
  Modules::statusGame = StatusGame::over;
  Invoke("ShowBoxSaveMe", delay);
}

void HeroController::ClearWayAround(const Vector3& at, float radius) {
  std::vector<Handle<engine::Collider>>& found = ClearedColliders();
  engine::Physics::OverlapSphere(at, radius, found);
  for (Handle<engine::Collider> handle : found) {
    const engine::Collider* collider = handle.Get();
    if (!collider) continue;
    Object& o = collider->GetObject();
    if (const auto* info = o.GetComponentPtr<BarrierInformation>(); info && !info->neverDestroy) {
      if (Object* parent = info->parentBarrier.Get()) {
        if (auto* barrier = parent->GetComponentPtr<BarrierController>()) barrier->ResetBarrier();
        parent->SetActive(false);
      }
    }
    if (auto* item = o.GetComponentPtr<ItemInformation>()) {
      const TypeItems kind = item->typeItem;
      // Gates and tunnel markers steer the camera and the track; they stay.
      if (kind != TypeItems::nextGate && kind != TypeItems::startTunner && kind != TypeItems::endTunner) {
        item->ResetItem();
        o.SetActive(false);
      }
    }
  }
}

void HeroController::RebornSkis() {
  engine::Log("GAME", "RebornSkis: the board takes the crash", engine::LogLevel::Debug);
  PlayEffect(Modules::parSkisCollider);
  Modules::PlayAudioClipFree(Modules::audioParColSkis, false);
  const Object* centre = Modules::mainCharacter.Get();
  ClearWayAround((centre ? *centre : GetObject()).Position(), Modules::rangeReborn * Modules::speedGame);
  RemoveProgress(TypeItems::hoverboard);
  Modules::distanceEnemy = 2;
  statusHero = StatusHero::run;
}

// ---- After a crash ----------------------------------------------------------------------------

void HeroController::ShowPanelCrack() {
  Object* crack = Modules::panelCrackGlass.Get();
  if (!crack || crack->ActiveSelf()) return;
  crack->SetActive(true);
  Modules::PlayAudioClipFree(Modules::audioBrokenGlass, false);
  CameraResetTimeFollow();
}

void HeroController::ShowBoxSaveMe() {
  if (Modules::statusGame == StatusGame::stop) return;
  PageMainGame* page = PageMainGame::Find();
  if (page) page->ButtonStopRecord();
  if (Modules::startViewOnline) {
    engine::Log("GAME", "ShowBoxSaveMe: leaving the race room arrives with the online race", engine::LogLevel::Debug);
    return;
  }
  // Revived or left in the meantime.
  if (Modules::statusGame != StatusGame::over) return;
  Object* box = Modules::mesSaveMeBox.Get();
  if (!box) {
    engine::Log("GAME", "ShowBoxSaveMe: no save-me dialog in this scene", engine::LogLevel::Debug);
    return;
  }
  box->SetActive(true);
  if (auto* animator = box->GetComponentPtr<engine::Animator>()) animator->SetTrigger("TriOpen");
  if (auto* message = box->GetComponentPtr<MessageSaveMe>()) message->StartShowMessage();
}

void HeroController::SetBackObjectFollow() {
  if (CameraController* camera = GetCamera()) {
    camera->ResetTimeFollow();
    camera->SetObjectFollow(Modules::mainCharacter);
  }
  if (!itemCamera.IsNull()) {
    engine::Destroy(itemCamera);
    itemCamera = {};
  }
}
