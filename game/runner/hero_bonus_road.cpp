// HeroController: the bonus road in the sky — the jump onto it while the backdrop covers the
// screen (the hero hidden, the track switched to a bonus road and flown backwards), the run
// forwards on its dropping tiles, and its end by a fall, a crash or the reward box, after which
// the backdrop covers the screen again and the hero drops from the hoverbike's height onto the
// scene that was left. The tiles are BonusRoadDown; the backward flight is TerrainController's.
#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/runner/camera_controller.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/hero_controller.h"
#include "game/track/shadow_fixed.h"
#include "game/track/terrain_controller.h"

using engine::Object;
using engine::Vector3;

namespace {

// The view the camera holds while the bonus road flies in backwards under it.
const Vector3 kBonusViewPoint{0.0f, 19.5f, -5.5f};
const Vector3 kBonusViewAngle{25.0f, 0.0f, 0.0f};
constexpr float kBonusViewTimeFollow = 1.0f;

engine::Animator* Backdrop() {
  Object* panel = Modules::panelBGEffectBonus.Get();
  return panel ? panel->GetComponentPtr<engine::Animator>() : nullptr;
}

// The backdrop covers the whole screen (its opening has played).
bool BackdropCovers() {
  const engine::Animator* animator = Backdrop();
  return animator && animator->IsInState(HeroController::kBackdropCoversState);
}

void OpenBackdrop() {
  Object* panel = Modules::panelBGEffectBonus.Get();
  if (!panel) return;
  panel->SetActive(true);
  if (engine::Animator* animator = Backdrop()) animator->SetTrigger("TriOpen");
}

void CloseBackdrop() {
  if (engine::Animator* animator = Backdrop()) animator->SetTrigger("TriClose");
}

EnemyController* Chaser() {
  PageMainGame* page = PageMainGame::Find();
  Object* chaser = page ? page->createEnemyLeft.Get() : nullptr;
  return chaser ? chaser->GetComponentPtr<EnemyController>() : nullptr;
}

// The music of the run on the main page's player, where the menu started it.
void PlayMusic(const engine::AudioClipRef& clip) {
  if (PageMainGame* page = PageMainGame::Find()) Modules::PlayAudioClipLoop(clip, page->GetObject().Self());
}

}  // namespace

void HeroController::StartBonusRoad(float pointXItems) {
  SetLaneFollowItem(pointXItems);
  Modules::distanceEnemy = 2;
  Modules::useBonus = true;
  Modules::SetAllowHoverbike(false);
  Modules::statusGame = StatusGame::bonusEffect;
  Modules::runAffterDownBonus = false;
  SetAniAddBonus();
  JumpHero();
}

void HeroController::EnterBonusRoad() {
  if (Modules::startBonusRoad) {
    // The road has flown in: the hero shows again and comes down onto it.
    Modules::statusGame = StatusGame::play;
    Modules::startBonusRoad = false;
    mesStartMove = false;
    doneMoveLeftRight = true;
    mesStartBack = false;
    doneBackHero = true;
    hideMeshBonus = false;
    ShowHeroParts(true);
    SetAniFalling();
    CameraResetTimeFollow();
    if (CameraController* camera = GetCamera()) camera->SetBonusRoadView(true);
    return;
  }
  if (!hideMeshBonus && BackdropCovers()) {
    hideMeshBonus = true;
    ShowHeroParts(false);
    numberLaneOld = numberLaneNew = 0;
    SetHeroPosition(0.0f, jumpBonusHeight);
    oldPointBefore = GetObject().Position();
    if (EnemyController* chaser = Chaser()) chaser->HideMesh();
    if (TerrainController* generator = TerrainController::Find()) generator->SetBonusScene();
    if (CameraController* camera = GetCamera()) {
      camera->SetPointAngle(kBonusViewPoint, kBonusViewAngle, Modules::timeShowChest, kBonusViewTimeFollow);
    }
    PlayMusic(Modules::audioRoadBonus);
    CloseBackdrop();
    return;
  }
  SetHeroPosition(GetObject().Position().x, jumpBonusHeight);
}

void HeroController::ShowHeroParts(bool shown) {
  if (ShadowFixed* shadow = GetObject().GetComponentPtr<ShadowFixed>()) shadow->SetActiveShadow(shown);
  // Hiding remembers which parts were shown, so showing again brings back those and no others
  // (the hidden balloon, a board put away for a flight).
  size_t i = 0;
  for (Object* child : GetObject().ChildrenView()) {
    if (i >= kMaxShownParts) break;
    if (!shown) {
      partsShown_[i] = child->ActiveSelf();
      child->SetActive(false);
    } else if (partsShown_[i]) {
      child->SetActive(true);
    }
    ++i;
  }
}

void HeroController::SetDownBonusRoad(int typeDown) {
  if (Modules::statusGame == StatusGame::bonusEffect) return;
  overBonusRoad = true;
  Modules::statusGame = StatusGame::bonusEffect;
  switch (typeDown) {
    case 0: SetAniFalling(); break;
    case 1: CallAniNew(aniDieBack, TypeAniRun::dieBack, false, 1.0f, 0.0f, -1.0f); break;
    default: CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1.0f, 0.0f, 1.0f); break;
  }
  OpenBackdrop();
  Invoke("CheckEffectBonusDone", kBackdropCheckSeconds);
}

void HeroController::CheckEffectBonusDone() {
  if (!BackdropCovers()) {
    Invoke("CheckEffectBonusDone", kBackdropCheckSeconds);
    return;
  }
  RemoveSpeedSlow();
  Modules::useBonus = false;
  Modules::SetAllowHoverbike(true);
  numberLaneOld = numberLaneNew = 0;
  SetHeroPosition(0.0f, jumpCableHeight);
  oldPointBefore = GetObject().Position();
  mesStartMove = false;
  doneMoveLeftRight = true;
  mesStartJump = false;
  mesStartBack = false;
  doneBackHero = true;
  doneJumpHero = false;
  checkFalling = true;
  SetAniFalling();
  SetRigibodyNormal();
  AddForceHero(7.0f);
  if (Modules::distanceEnemy < 2) {
    if (EnemyController* chaser = Chaser()) chaser->ShowMesh();
    Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
  }
  CameraResetTimeFollow();
  if (CameraController* camera = GetCamera()) camera->SetBonusRoadView(false);
  if (TerrainController* generator = TerrainController::Find()) generator->SetNewScene(-1);
  Modules::runAffterDownBonus = true;
  PlayMusic(Modules::audioBackgrond);
  CloseBackdrop();
  Modules::statusGame = StatusGame::play;
  overBonusRoad = false;
}

void HeroController::TakeRewardBox() {
  Modules::PlayAudioClipFree(Modules::audioEatBonusBox, false);
  // 1 keys, 2 hoverboards, 3 head starts, 4 score boosters, paid within their limits.
  constexpr int kAmounts[] = {0, 15, 15, 10, 7};
  const int kind = engine::RandomRange(1, 5);
  Modules::BonusMissionsChallenge(kind, "", kAmounts[kind], {0, 0, 0});
  SetDownBonusRoad(2);
}
