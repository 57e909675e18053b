// PageMainGame: its creation (the editor values registered in Modules, the thresholds, the
// labels), its frames (the pause, the desktop keys, the intro walk), the back key, and the return
// to the menu that starts every menu (ResetGame). The class spans page_main_game_*.cpp by
// concern: menu, run_start, touch, buy_buttons, texts, recording.
#include "game/core/page_main_game.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "game/core/modules.h"
#include "game/core/page_main_game_parts.h"
#include "game/core/scene_objects.h"
#include "game/progression/challenge_controller.h"
#include "game/progression/cooldown_reward.h"
#include "game/progression/missions_controller.h"
#include "game/progression/page_open_mystery_box.h"
#include "game/runner/camera_controller.h"
#include "game/services/ads_controller.h"
#include "game/track/change_height_fog.h"
#include "game/track/terrain_controller.h"

using engine::Handle;
using engine::Object;
using main_page::SetTextIfAny;

void PageMainGame::VisitHandles(engine::HandleVisitor& v) {
  buyButtons.VisitHandles(v);
  v(containMainGame);
  v(containHeroConstruct);
  v(containAchievement);
  v(containShopItem);
  v(containHighScore);
  v(containOpenBox);
  v(containUIMenu);
  v(containUIPlay);
  v(textTotalSkis);
  v(textTotalKeys);
  v(textCoinPlay);
  v(textScorePlay);
  v(textXPointPlay);
  v(textHighScore);
  v(containMesItems);
  v(containButtonBuy);
  v(containEffectAddPoint);
  v(panelShowEatItemsLeft);
  v(panelShowEatItemsRight);
  v(panelShowBuyItems);
  v(panelEffectAddPoint);
  v(panelHighScoreNow);
  v(panelViewEnemy);
  v(panelGameGuide);
  v(panelMissions);
  v(panelChallenge);
  v(panelBonus);
  v(panelCrackGlass);
  v(panelFakeCity);
  v(enemyLeft);
  v(itemShoeLeft);
  v(itemShoeRight);
  v(itemMagnet);
  v(itemRocket);
  v(itemCable);
  v(mesSaveMeBox);
  v(mesPauseGame);
  v(mesCountTime);
  v(mesNotEnoughKey);
  v(mesSetting);
  v(getSkisBox);
  v(getKeysBox);
  v(cooldownSkis);
  v(cooldownKey);
  v(missionsBox);
  v(challengeBox);
  v(listLanguageBox);
  v(rateBox);
  v(shareFBBox);
  v(inviteFBBox);
  v(networkBox);
  v(roomBox);
  v(bonusFirstBox);
  v(findOpponentsBox);
  v(resultOnlineBox);
  v(panelBGEffectBonus);
  v(panelTextEffectBonus);
  v(panelTextEffectWinLose);
  v(parSpeedFly);
  v(parReborn);
  v(parSkisCollider);
  v(parentResultOnline);
  v(parentCam);
  v(policeCar);
  v(parentSkis);
  v(parentKey);
  v(textSkis);
  v(textKey);
  v(textNeedKeys);
  v(textTotalKeySave);
  v(butShareVideo);
  v(buttonPause);
  v(createEnemyLeft);
  v(carPolice);
  v(imgRecordIcon);
  v(textTapToPlay);
  v(textButMission);
  v(textButChallenge);
  v(textButTopRun);
  v(textButHero);
  v(textButShop);
  v(textButOnline);
  v(textButApply);
  v(textButCancel);
  v(textButUpVideo);
  v(textFindOpponents);
  v(textTitleBonusFirst);
  v(textContentBonusFirst);
  v(textButtonBonusFirst);
  v(textNoteGetFree);
}

// The strings given to Invoke, InvokeRepeating and CancelInvoke must match these names exactly.
// Renaming a delayed method therefore means changing its entry here and each string that schedules
// or cancels it.
void PageMainGame::RegisterMethods(engine::MethodTable<PageMainGame>& t) {
  t.Add("StartMainGame", &PageMainGame::StartMainGame);
  t.Add("EffectAddSkisKeys", &PageMainGame::EffectAddSkisKeys);
  t.Add("UpdateNewTotalSkis", &PageMainGame::UpdateNewTotalSkis);
  t.Add("UpdateNewTotalKey", &PageMainGame::UpdateNewTotalKey);
  t.Add("ResetDoubleTap", &PageMainGame::ResetDoubleTap);
  t.Add("ShowRateBox", &PageMainGame::ShowRateBox);
  t.Add("CheckAvatarEnemy", &PageMainGame::CheckAvatarEnemy);
  t.Add("AudoHideChallenge", &PageMainGame::AudoHideChallenge);
  t.Add("HideCarPolice", &PageMainGame::HideCarPolice);
  t.Add("ResetGame", &PageMainGame::ResetGame);
  t.Add("ChangeAllLanguage", &PageMainGame::ChangeAllLanguage);
}

// Relies on the page component sitting on the object named "MainCamera". The result is null when
// either the object or the component is missing.
PageMainGame* PageMainGame::Find() {
  engine::Object* camera = engine::Find("MainCamera").Get();
  return camera ? camera->GetComponentPtr<PageMainGame>() : nullptr;
}

// ---- Creation and frames ------------------------------------------------------------------

void PageMainGame::Awake() {
  // The distances set up for the page are saved before the first ApplySensitivity call, which
  // overwrites the working values and computes them from these originals.
  originSwipeDistX = minSwipeDistX;
  originSwipeDistY = minSwipeDistY;
  ApplySensitivity(Modules::valueSensitivity);

  // Publishes the page's scene references through Modules. These are copies taken once, so giving
  // a member another object later does not change the one in Modules.
  Modules::containMainGame = containMainGame;
  Modules::containHeroConstruct = containHeroConstruct;
  Modules::containAchievement = containAchievement;
  Modules::containShopItem = containShopItem;
  Modules::containHighScore = containHighScore;
  Modules::containOpenBox = containOpenBox;
  Modules::textCoinPlay = textCoinPlay;
  Modules::textScorePlay = textScorePlay;
  Modules::textXPointPlay = textXPointPlay;
  Modules::textHighScore = textHighScore;
  Modules::containMesItems = containMesItems;
  Modules::containButtonBuy = containButtonBuy;
  Modules::containEffectAddPoint = containEffectAddPoint;
  Modules::panelShowEatItemsLeft = panelShowEatItemsLeft;
  Modules::panelShowEatItemsRight = panelShowEatItemsRight;
  Modules::panelEffectAddPoint = panelEffectAddPoint;
  Modules::panelHighScoreNow = panelHighScoreNow;
  Modules::panelViewEnemy = panelViewEnemy;
  Modules::panelGameGuide = panelGameGuide;
  Modules::panelMissions = panelMissions;
  Modules::panelChallenge = panelChallenge;
  Modules::panelBonus = panelBonus;
  Modules::panelCrackGlass = panelCrackGlass;
  Modules::panelBGEffectBonus = panelBGEffectBonus;
  Modules::panelTextEffectBonus = panelTextEffectBonus;
  Modules::panelTextEffectWinLose = panelTextEffectWinLose;
  Modules::parSpeedFly = parSpeedFly;
  Modules::parReborn = parReborn;
  Modules::parSkisCollider = parSkisCollider;
  Modules::mesSaveMeBox = mesSaveMeBox;
  Modules::mesNotEnoughKey = mesNotEnoughKey;
  Modules::itemShoeLeft = itemShoeLeft;
  Modules::itemShoeRight = itemShoeRight;
  Modules::itemMagnet = itemMagnet;
  Modules::itemRocket = itemRocket;
  Modules::itemCable = itemCable;
  Modules::bonusFirstBox = bonusFirstBox;
  Modules::resultOnlineBox = resultOnlineBox;
  Modules::parentResultOnline = parentResultOnline;
  Modules::panelFakeCity = panelFakeCity;

  ChangeAllLanguage();
}

void PageMainGame::Start() {
  InvokeRepeating("EffectAddSkisKeys", 2.0f, 2.0f);
  // Boxes the last session saved and never opened (it was killed on the way) are opened before
  // the menu; the reset must not drop them.
  const int32_t owed = Modules::totalMysteryBox;
  Modules::totalMysteryBox = 0;
  ResetGame();
  if (owed > 0) {
    Modules::totalMysteryBox = owed;
    PageOpenMysteryBox::Open(containMainGame);
  }
}

void PageMainGame::Update() {
  if (engine::Time::TimeScale() == 0.0f) {
    // A finger held through the pause must not swipe when the game resumes, nor when it lifts.
    EndTouch();
    return;
  }
  if (Modules::statusGame == StatusGame::play) ReadKeys();
  if (!mesAniStart) return;
  StepIntro();
}

// True means the page has used the key. The order matters: an open dialog is checked before the
// game state, so the page does not open pause or settings on top of it. During the intro the state
// is neither play nor menu, and the key is left unused.
bool PageMainGame::OnBackKey() {
  // Paused: the pause dialog (or the count-down) owns the key; the page does nothing.
  if (engine::Time::TimeScale() == 0.0f) return false;
  if (!CheckNoMessageShow()) return false;
  if (Modules::statusGame == StatusGame::play) {
    ButtonPauseGameClick();
    return true;
  }
  if (Modules::statusGame == StatusGame::menu) {
    ButtonSettingClick();
    return true;
  }
  return false;
}

// ---- Back to the menu ---------------------------------------------------------------------

void PageMainGame::ResetGame() {
  // The next advert is loading while the player is in the menu and the run.
  if (ADSController* ads = ADSController::Instance()) ads->RequestInterstitial(false);
  if (Object* lines = parSpeedFly.Get()) {
    if (auto* particles = lines->GetComponentPtr<engine::ParticleSystem>()) particles->Stop();
  }
  Modules::SetStatusButShareVideo(butShareVideo);
  ButtonStopRecord();

  SetActiveIfAny(rateBox, false);
  SetActiveIfAny(containUIMenu, true);
  SetActiveIfAny(containUIPlay, false);
  SetTextIfAny(textCoinPlay, "0");

  Modules::PlayAudioClipLoop(Modules::audioBackgrond, GetObject().Self());

  if (auto* animator = GetObject().GetComponentPtr<engine::Animator>()) {
    animator->SetTrigger("TriReset");
    animator->SetEnabled(true);
  }

  SetActiveIfAny(containMainGame, true);
  for (Handle<Object> page :
       {containHeroConstruct, containAchievement, containShopItem, containHighScore, containOpenBox}) {
    SetActiveIfAny(page, false);
  }
  if (auto* missions = GetObject().GetComponentPtr<MissionsController>()) missions->StartShowMessage(false);
  if (auto* challenge = GetObject().GetComponentPtr<ChallengeController>()) challenge->StartShowMessage(false);

  SetTextIfAny(textTotalSkis, std::to_string(Modules::totalSkis));
  SetTextIfAny(textTotalKeys, std::to_string(Modules::totalKey));

  // Calls of the abandoned run must not land in the menu.
  mesAniStart = false;
  CancelInvoke("CheckAvatarEnemy");
  CancelInvoke("AudoHideChallenge");
  Runtime = 0;

  Modules::ResetGame();

  if (auto* terrain = GetObject().GetComponentPtr<TerrainController>()) {
    terrain->ResetTerrain();
    if (engine::GetLogLevel() == engine::LogLevel::Debug) {
      engine::Log("TRACK",
                  "menu track laid: scene " + std::to_string(terrain->indexScenesNow) + ", pieces " +
                      terrain->GetListCodeTerrainNow(),
                  engine::LogLevel::Debug);
    }
  }
  if (auto* camera = GetObject().GetComponentPtr<CameraController>()) camera->CallStart();
  if (auto* fog = GetObject().GetComponentPtr<ChangeHeightFog>()) {
    fog->ResetValue();
    fog->SetEnabled(false);
  }

  CreateCharacters();
  CheckTapNow();
}

// Decides what follows the menu: an immediate new run when one was requested, otherwise perhaps
// the rating dialog.
void PageMainGame::CheckTapNow() {
  if (Modules::autoTapPlay) {
    // The request is used up before the run starts; otherwise every later return to the menu would
    // start a run by itself.
    Modules::autoTapPlay = false;
    ClickPlayGame(false);
    return;
  }
  // Asks from a use count of 3 on, and only while clickRate is 0. The second of delay leaves time
  // for the player to act, so ShowRateBox checks the situation again.
  if (Modules::totalUseGame >= 3 && Modules::clickRate == 0) Invoke("ShowRateBox", 1.0f);
}
