// The police chaser: the delayed replay of the hero, the near and far runs with their sirens,
// the end-of-run reactions and the clips.
#include "game/runner/enemy_controller.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/core/modules.h"

using engine::Object;
using engine::Vector3;

namespace {
// How hard x and y pull towards the replayed point each frame (per second): close enough that the
// chaser visibly repeats a lane change, soft enough to hide the physics step in between.
constexpr float kFollowPerSecond = 20.0f;
}  // namespace

void EnemyController::RegisterMethods(engine::MethodTable<EnemyController>& t) {
  t.Add("ShowMesh", &EnemyController::ShowMesh);
  t.Add("HideMesh", &EnemyController::HideMesh);
}

void EnemyController::Awake() { CallAniNew(aniIdleStart, StatusHero::idle, true, 1.0f, 0.0f, -1.0f); }

bool EnemyController::Frozen() {
  if (engine::Time::GameTimeStopped()) return true;
  switch (Modules::statusGame) {
    case StatusGame::menu:
    case StatusGame::start:
    case StatusGame::pause: return true;
    default: return false;
  }
}

void EnemyController::ReStart(bool firstStart) {
  overGame = false;
  stepHero.clear();
  aniHero.clear();
  // One more than the delay: the newest record goes in before the oldest comes out.
  const size_t room = static_cast<size_t>(timeDelayFollow > 0 ? timeDelayFollow : 0) + 1;
  stepHero.reserve(room);
  aniHero.reserve(room);
  SetNearFarPoint(true);
  myHero = {};
  if (Object* hero = Modules::mainCharacter.Get()) {
    if (auto* controller = hero->GetComponentPtr<HeroController>()) myHero = engine::HandleOf(controller);
    detalPoint = hero->Position() - GetObject().Position();
  }
  if (!firstStart) CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

void EnemyController::SetNearFarPoint(bool newPointX) {
  Object& self = GetObject();
  const Vector3 here = self.Position();
  const Object* hero = Modules::mainCharacter.Get();
  const bool near = Modules::distanceEnemy < 2;
  const Vector3 point{newPointX ? pointX : here.x, hero ? hero->Position().y : here.y, near ? pointZNear : pointZFar};
  self.SetPosition(point);
  pointNewEnemy = point;
  if (near) {
    ShowMesh();
  } else {
    HideMesh();
  }
}

void EnemyController::ShowMesh() {
  // The bonus road shows the chaser again itself once it is over.
  if (Modules::useBonus) return;
  for (Object* child : GetObject().ChildrenView()) child->SetActive(true);
}

void EnemyController::HideMesh() {
  for (Object* child : GetObject().ChildrenView()) child->SetActive(false);
}

void EnemyController::FixedUpdate() {
  if (Frozen()) return;
  const Object* heroObject = Modules::mainCharacter.Get();
  const HeroController* hero = myHero.Get();
  // Both records or neither: the two lists must stay the same length to stay in step.
  if (!heroObject || !hero) return;
  stepHero.push_back(heroObject->Position());
  aniHero.push_back(hero->statusHero);
  if (static_cast<int>(stepHero.size()) < timeDelayFollow) return;
  const Vector3 t = stepHero.front() - detalPoint;
  const float z = GetObject().Position().z;
  // After a crash he lines up with the lane the hero came from, not the one it bounced into.
  const float x = Modules::statusGame == StatusGame::over ? hero->GetOldPoint().x : t.x;
  pointNewEnemy = {x, t.y, z};
  mesRunAniNow = aniHero.front();
  stepHero.erase(stepHero.begin());
  aniHero.erase(aniHero.begin());
}

void EnemyController::Update() {
  if (Frozen()) return;
  CheckOverGame();
  // A catch (0) is not a move: the crash places the chaser itself.
  if (Modules::distanceEnemy != oldDistanceEnemy && Modules::distanceEnemy != 0) {
    oldDistanceEnemy = Modules::distanceEnemy;
    MoveNearFarFollow();
  }
  RunMoveNearFarFollow();
  // x and y follow the replay; z belongs to the near or far move.
  Object& self = GetObject();
  const Vector3 p = self.Position();
  self.SetPosition(
      engine::Lerp(p, Vector3{pointNewEnemy.x, pointNewEnemy.y, p.z}, engine::Time::DeltaTime() * kFollowPerSecond));
  if (mesRunAniNow != mesRunAniOld && Modules::statusGame == StatusGame::play) {
    PlayAnimation(mesRunAniNow);
    mesRunAniOld = mesRunAniNow;
  }
  ReturnRunBasic();
}

void EnemyController::CheckOverGame() {
  if (overGame) return;
  if (Modules::statusGame != StatusGame::over && Modules::statusGame != StatusGame::stop) return;
  const HeroController* hero = myHero.Get();
  if (!hero) return;
  // Until the hero's crash state is set the reaction waits; it is asked again next frame.
  switch (hero->statusHero) {
    case StatusHero::fallC: CallAniNew(aniAttack, StatusHero::fallC, false, 1.0f, 0.0f, -1.0f); break;
    case StatusHero::fallB: CallAniNew(aniStan, StatusHero::fallB, false, 1.0f, 0.0f, -1.0f); break;
    case StatusHero::fallA: CallAniNew(aniStan, StatusHero::fallA, false, 1.0f, 0.0f, -1.0f); break;
    default: return;
  }
  overGame = true;
}

void EnemyController::MoveNearFarFollow() {
  speedMove = static_cast<float>(speedMoveNearFar) * Modules::speedGame;
  if (Modules::distanceEnemy == 2) {
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoFar, false);
    pointFinalMove = pointZFar;
    sightCheckMove = -1;
  } else if (Modules::distanceEnemy == 1) {
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoNear, false);
    pointFinalMove = pointZNear;
    sightCheckMove = 1;
    // Seen coming: he is on screen for the whole run up.
    ShowMesh();
  }
  mesMoveNearFar = true;
}

void EnemyController::RunMoveNearFarFollow() {
  if (!mesMoveNearFar) return;
  Object& self = GetObject();
  const Vector3 p = self.Position();
  const Vector3 next = engine::MoveTowards(p, Vector3{p.x, p.y, pointFinalMove}, speedMove * engine::Time::DeltaTime());
  self.SetPosition(next);
  if ((pointFinalMove - next.z) * static_cast<float>(sightCheckMove) > 0.0f) return;
  mesMoveNearFar = false;
  // Out of sight only once he has dropped all the way back.
  if (Modules::distanceEnemy == 2) HideMesh();
}

void EnemyController::PlayAnimation(StatusHero state) {
  switch (state) {
    case StatusHero::fall: CallAniNew(aniFall, StatusHero::fall, false, 1.0f, 0.0f, -1.0f); break;
    case StatusHero::jump: CallAniNew(aniJump, StatusHero::jump, false, 1.0f, 0.0f, -1.0f); break;
    case StatusHero::run:
      CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
      break;
    default: break;
  }
}

void EnemyController::ReturnRunBasic() {
  if (Modules::statusGame == StatusGame::over) return;
  const engine::ClipPlayer* player = aniEnemy.Get();
  if (!player || player->IsPlaying() || mesRunAniNow == StatusHero::fall) return;
  PlayAnimation(mesRunAniNow);
}

void EnemyController::CallAniNew(const ClipRef& aniClip, StatusHero typeAni, bool loopAni, float speedMore,
                                 float speedAdd, float maxSpeed) {
  engine::ClipPlayer* player = aniEnemy.Get();
  if (!player || !aniClip) return;
  const std::string& name = aniClip->Name();
  if (!player->HasClip(name)) player->AddClip(aniClip);
  mesRunAniNow = typeAni;
  float speed = numEditSpeed * speedMore + speedAdd;
  if (maxSpeed != -1.0f && speed > maxSpeed) speed = maxSpeed;
  player->SetSpeed(name, speed < 0.0f ? 0.0f : speed);
  player->Rewind(name);
  player->SetWrapMode(name, loopAni ? engine::WrapMode::Loop : engine::WrapMode::Once);
  player->Play(name);
}

float EnemyController::CallAniMenu(const ClipRef& aniClip, float speedAni) {
  engine::ClipPlayer* player = aniEnemy.Get();
  if (!player || !aniClip) return 0.0f;
  const std::string& name = aniClip->Name();
  if (!player->HasClip(name)) player->AddClip(aniClip);
  // A stopped clip never ends: no duration rather than a division by zero.
  const float speed = speedAni > 0.0f ? speedAni : 0.0f;
  player->SetSpeed(name, speed);
  player->Play(name);
  return speed > 0.0f ? player->Length(name) / speed : 0.0f;
}
