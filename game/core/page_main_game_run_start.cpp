// PageMainGame: the characters of the menu and the start of a run — the hero, the chaser and
// the police car made afresh for each menu (with the room of one more set), the tap to play, the
// intro walk and the moment it hands over to the run (the run overlay, the buy buttons, the
// tutorial panel or the missions and challenge panels), and the score-to-beat panel.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/net/web.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/button_status.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/page_main_game_parts.h"
#include "game/core/scene_objects.h"
#include "game/online/avatar_picture.h"
#include "game/online/plain_name.h"
#include "game/progression/hero_ownership.h"
#include "game/progression/skis_controller.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/hero_controller.h"
#include "game/track/shadow_fixed.h"
#include "game/track/terrain_controller.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

using engine::Handle;
using engine::Object;
using engine::Vector3;
using lang::Entry;
using main_page::ComponentOfDescendant;
using main_page::MainHero;

namespace {

constexpr float kIntroWalkSpeed = 7.5f;  // world units per second while the intro plays

std::string UpperCase(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

}  // namespace

// ---- The characters of the menu --------------------------------------------------------------

void PageMainGame::CreateCharacters() {
  // A hand-edited save may choose what no template has: the menu and the run use the starter then.
  hero_ownership::Repair();
  const float g = Modules::pointHeroTerrain;
  if (Object* rig = parentCam.Get()) rig->SetPosition({0, g, 0});

  if (Object* old = Modules::mainCharacter.Get()) {
    // Its grounded shadow lies on the page, not on the figure: it goes first.
    if (auto* shadow = old->GetComponentPtr<ShadowFixed>()) shadow->RemoveShadow();
    engine::Destroy(old->Self());
  }
  Modules::mainCharacter = {};
  HeroController* hero = nullptr;
  for (Handle<Object> t : Modules::listHeroUse) {
    auto* candidate = t ? t->GetComponentPtr<HeroController>() : nullptr;
    if (!candidate || candidate->idHero != Modules::codeHeroUse) continue;
    Handle<Object> copy = containMainGame ? engine::Instantiate(t, containMainGame) : engine::Instantiate(t);
    copy->SetPosition({0, g + 0.3f, 0});
    Modules::mainCharacter = copy;
    hero = copy->GetComponentPtr<HeroController>();
    hero->CallAniMenu(hero->aniActionMenu, 1.0f, true);
    break;
  }

  if (hero) {
    for (Handle<Object> board : Modules::listSkisUse) {
      const auto* skis = board ? board->GetComponentPtr<SkisController>() : nullptr;
      if (skis && skis->idSkis == Modules::codeSkisUse) {
        hero->mySkis = board;
        break;
      }
    }
  }

  CancelInvoke("HideCarPolice");
  if (policeCar) {
    if (Object* old = carPolice.Get()) engine::Destroy(old->Self());
    auto* terrain = GetObject().GetComponentPtr<TerrainController>();
    Handle<Object> firstPiece =
        terrain && !terrain->listShowTerrain.empty() ? terrain->listShowTerrain.front() : Handle<Object>{};
    carPolice = firstPiece ? engine::Instantiate(policeCar, firstPiece) : engine::Instantiate(policeCar);
    carPolice->SetPosition(pointPoliceCar + Vector3(0, g, 0));
  }

  if (hero) Modules::SetModelUseItem(Modules::mainCharacter, hero->codeBody, hero->mySkis, "Skis", true);

  if (Object* old = createEnemyLeft.Get()) engine::Destroy(old->Self());
  createEnemyLeft = {};
  if (enemyLeft) {
    createEnemyLeft = engine::Instantiate(enemyLeft, pointStartEnemyLeft + Vector3(0, g, 0));
    if (containMainGame) createEnemyLeft->SetParent(containMainGame);
    if (auto* chaser = createEnemyLeft->GetComponentPtr<EnemyController>()) {
      chaser->CallAniNew(chaser->aniIdleStart, StatusHero::idle, true, 1.0f, 0.0f, -1.0f);
    }
  }

  if (!characterRoomReserved) {
    characterRoomReserved = true;
    engine::World& world = engine::World::Get();
    for (Handle<Object> t : Modules::listHeroUse) {
      const auto* candidate = t ? t->GetComponentPtr<HeroController>() : nullptr;
      if (!candidate || candidate->idHero != Modules::codeHeroUse) continue;
      world.ReserveCopyRoom(t);
      const auto* shadow = t->GetComponentPtr<ShadowFixed>();
      if (shadow && shadow->fakeShadow) world.ReserveCopyRoom(shadow->fakeShadow);
    }
    if (hero && hero->mySkis) world.ReserveCopyRoom(hero->mySkis);
    world.ReserveCopyRoom(policeCar);
    world.ReserveCopyRoom(enemyLeft);
  }
}

// ---- The start of a run -------------------------------------------------------------------

void PageMainGame::ClickPlayGame(bool playAudio) {
  if (playAudio) Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  Modules::PlayAudioClipFree(Modules::audioPoStart, false);
  if (auto* animator = GetObject().GetComponentPtr<engine::Animator>()) animator->SetTrigger("TriPlay");
  SetActiveIfAny(rateBox, false);
  SetActiveIfAny(containUIMenu, false);
}

void PageMainGame::StartMainGame() {
  Modules::statusGame = StatusGame::start;
  SetupCharacterStart();
}

void PageMainGame::SetupCharacterStart() {
  Modules::PlayAudioClipFree(Modules::audioSurprise, false);
  timeAniStart = 0.0f;
  if (HeroController* hero = MainHero()) {
    Object& heroObject = hero->GetObject();
    Modules::RemoveModelUseItem(heroObject.Self(), "Skis");
    pointHeroTarget = heroObject.Position();
    if (const Object* show = hero->pointShowHero.Get()) {
      const Vector3 at = show->Position();
      heroObject.SetPosition({at.x, Modules::pointHeroTerrain, at.z});
    }
    for (Handle<Object> hidden : hero->listObjectHide) SetActiveIfAny(hidden, false);
    timeAniStart = hero->CallAniMenu(hero->aniOhNoMenu, 1.0f, false);
  }
  runTimeAniStart = 0.0f;
  mesAniStart = true;

  if (Object* chaserObject = createEnemyLeft.Get()) {
    if (auto* chaser = chaserObject->GetComponentPtr<EnemyController>()) {
      chaser->CallAniMenu(chaser->aniRun, 1.0f);
      pointEnemyLeftTarget = {chaser->pointX, chaserObject->Position().y, chaser->pointZNear};
    }
  }
  Invoke("HideCarPolice", 5.0f);
}

// The intro walk brings the hero and the chaser to their run places; when the hero's surprised
// clip has run its length, the run begins.
void PageMainGame::StepIntro() {
  Object* heroObject = Modules::mainCharacter.Get();
  Object* chaser = createEnemyLeft.Get();
  if (runTimeAniStart >= timeAniStart) {
    mesAniStart = false;
    if (heroObject) heroObject->SetPosition(pointHeroTarget);
    Modules::statusGame = StatusGame::play;
    SetActiveIfAny(containUIPlay, true);
    if (Object* pause = buttonPause.Get()) {
      if (auto* status = pause->GetComponentPtr<ButtonStatus>()) {
        if (Modules::startViewOnline) {
          status->Disable();
        } else {
          status->Enable();
        }
      }
    }
    CreateButtonItemBuys();
    SetupCharacterPlay();
    Invoke("CheckAvatarEnemy", 1.0f);
    SetActiveIfAny(panelMissions, false);
    SetActiveIfAny(panelChallenge, false);
    if (Modules::InTutorial()) {
      if (Modules::startViewOnline) {
        Modules::gameGuide = "NO";
      } else {
        Modules::SetAllowHoverbike(false);
        SetActiveIfAny(panelGameGuide, true);
        if (auto* guide = ComponentOfDescendant<engine::Text>(panelGameGuide, "TextGuide")) {
          guide->SetText(Entry(AllLanguages::playSwipeLeft));
        }
        Modules::distanceEnemy = 2;
      }
    } else {
      ShowMissionsChallenge();
    }
    return;
  }
  const float step = kIntroWalkSpeed * engine::Time::DeltaTime();
  if (heroObject) heroObject->SetPosition(engine::MoveTowards(heroObject->Position(), pointHeroTarget, step));
  if (chaser) chaser->SetPosition(engine::MoveTowards(chaser->Position(), pointEnemyLeftTarget, step));
  runTimeAniStart += engine::Time::DeltaTime();
}

void PageMainGame::HideCarPolice() { SetActiveIfAny(carPolice, false); }

void PageMainGame::SetupCharacterPlay() {
  if (HeroController* hero = MainHero()) {
    hero->SetupShowMenu(0);
    hero->ReStart();
  }
  if (Object* chaserObject = createEnemyLeft.Get()) {
    if (auto* chaser = chaserObject->GetComponentPtr<EnemyController>()) chaser->ReStart(false);
  }
}

void PageMainGame::ShowMissionsChallenge() {
  if (!Modules::dataMissionsUse.empty()) {
    Modules::UpdateValueMissions();
    SetActiveIfAny(panelMissions, true);
  }
  if (!Modules::dataChallengeUse.empty()) {
    Modules::UpdateValueChallenge();
    SetActiveIfAny(panelChallenge, true);
    Invoke("AudoHideChallenge", 2.0f);
  }
}

void PageMainGame::AudoHideChallenge() { SetActiveIfAny(panelChallenge, false); }

// ---- Score to beat ----------------------------------------------------------------------------

void PageMainGame::CheckAvatarEnemy() {
  if (Modules::fbHighScore.empty() && Runtime < maxTime) {
    ++Runtime;
    Invoke("CheckAvatarEnemy", 1.0f);
    return;
  }
  Runtime = 0;
  const Handle<Object> panel = Modules::startViewOnline ? panelViewEnemy : panelHighScoreNow;
  SetActiveIfAny(panel, true);
  Modules::totalScoreNow = Modules::totalScore;
  auto* avatar = ComponentOfDescendant<engine::Image>(panel, "Avatar");
  auto* name = ComponentOfDescendant<engine::Text>(panel, "TextHighScore");
  if (Modules::fbHighScore.empty()) {
    if (Modules::fbMyAvatar) {
      if (avatar) avatar->SetSprite(Modules::fbMyAvatar);
      PlainName::Show(name, UpperCase(Modules::fbName));
    } else {
      if (avatar) avatar->SetSprite(Modules::iconAvatarNull);
      if (name) name->SetText(Entry(AllLanguages::playHighScore));
    }
    return;
  }
  // The rival's picture comes later, if at all; until then the panel shows the template's.
  if (avatar) avatar->SetSprite(Modules::iconAvatarNull);
  if (!Modules::fbAvatarEnemy.empty() && AvatarPicture::Fetchable(Modules::fbAvatarEnemy.back())) {
    StartRoutine(LoadAvatarEnemy(Modules::fbAvatarEnemy.back(), panel));
  }
  if (!Modules::fbNameEnemy.empty()) PlainName::Show(name, UpperCase(Modules::fbNameEnemy.back()));
  Modules::totalScoreNow = Modules::fbHighScore.back();
}

engine::Routine PageMainGame::LoadAvatarEnemy(std::string url, ObjectRef panel) {
  engine::WebRequestRef request = engine::WebRequest::Get(url);
  co_await engine::WaitRequest(*request);
  engine::SpriteRef sprite = AvatarPicture::FromReply(*request);
  if (!sprite) co_return;
  if (auto* avatar = ComponentOfDescendant<engine::Image>(panel, "Avatar")) avatar->SetSprite(std::move(sprite));
}
