// The main page: menu, the start of a run, touch input and the in-run overlay.
#include "game/core/page_main_game.h"

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/button_status.h"
#include "game/core/message_pause_game.h"
#include "game/core/modules.h"
#include "game/progression/button_item_buy.h"
#include "game/progression/skis_controller.h"
#include "game/runner/camera_controller.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/hero_controller.h"
#include "game/track/terrain_controller.h"
#include "game/ui/all_languages.h"


using engine::Handle;
using engine::Object;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kIntroWalkSpeed = 7.5f;  // world units per second while the intro plays
constexpr float kDoubleTapRef = 10.0f;   // reference pixels between the taps of a double tap
constexpr float kDoubleTapTime = 0.25f;
const Vector2 kNoTap{-1000, -1000};

void SetActiveIfAny(Handle<Object> object, bool active) {
  if (Object* o = object.Get()) o->SetActive(active);
}

bool Shown(Handle<Object> object) {
  const Object* o = object.Get();
  return o && o->ActiveSelf();
}

void TriggerIfAny(Handle<Object> object, std::string_view trigger) {
  Object* o = object.Get();
  if (!o) return;
  if (auto* animator = o->GetComponentPtr<engine::Animator>()) animator->SetTrigger(trigger);
}

// Shows a dialog and plays its opening; false when the scene has not got it.
bool OpenDialog(Handle<Object> dialog, const char* what) {
  if (dialog.IsNull()) {
    engine::Log("GAME", std::string("menu: no ") + what + " dialog in this scene", engine::LogLevel::Debug);
    return false;
  }
  dialog->SetActive(true);
  TriggerIfAny(dialog, "TriOpen");
  return true;
}

HeroController* MainHero() {
  Object* o = Modules::mainCharacter.Get();
  return o ? o->GetComponentPtr<HeroController>() : nullptr;
}

const std::string& Entry(const std::vector<std::string>& entry) {
  static const std::string kNone;
  const auto i = static_cast<size_t>(Modules::indexLanguage);
  return Modules::indexLanguage >= 0 && i < entry.size() ? entry[i] : kNone;
}

engine::FontRef FontA() {
  const auto i = static_cast<size_t>(Modules::indexLanguage);
  return Modules::indexLanguage >= 0 && i < AllLanguages::listFontLangA.size() ? AllLanguages::listFontLangA[i]
                                                                              : engine::FontRef{};
}

engine::FontRef FontB() {
  const auto i = static_cast<size_t>(Modules::indexLanguage);
  return Modules::indexLanguage >= 0 && i < AllLanguages::listFontLangB.size() ? AllLanguages::listFontLangB[i]
                                                                              : engine::FontRef{};
}

// A label in the language's font (a missing font keeps the label's own) with its entry.
void SetLabel(engine::Handle<engine::Text> label, const std::vector<std::string>& entry, bool bodyFont = false) {
  engine::Text* text = label.Get();
  if (!text) return;
  if (engine::FontRef font = bodyFont ? FontB() : FontA()) text->SetFont(std::move(font));
  text->SetText(Entry(entry));
}

void SetFontA(engine::Text* text) {
  if (!text) return;
  if (engine::FontRef font = FontA()) text->SetFont(std::move(font));
}

void SetTextIfAny(engine::Handle<engine::Text> label, std::string value) {
  if (engine::Text* text = label.Get()) text->SetText(std::move(value));
}

template <class T>
T* ComponentOfDescendant(Handle<Object> root, std::string_view name) {
  Handle<Object> found = Modules::GetChildGameObject(root, name);
  return found ? found->GetComponentPtr<T>() : nullptr;
}

std::string UpperCase(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// Screen pixels per reference pixel, across and up.
float ScaleX() {
  const float ref = Modules::KTCScenes.x > 0 ? Modules::KTCScenes.x : 480.0f;
  return static_cast<float>(engine::Device::ScreenWidth()) / ref;
}
float ScaleY() {
  const float ref = Modules::KTCScenes.y > 0 ? Modules::KTCScenes.y : 800.0f;
  return static_cast<float>(engine::Device::ScreenHeight()) / ref;
}

}  // namespace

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

PageMainGame* PageMainGame::Find() {
  engine::Object* camera = engine::Find("MainCamera").Get();
  return camera ? camera->GetComponentPtr<PageMainGame>() : nullptr;
}

// ---- Creation and frames ------------------------------------------------------------------

void PageMainGame::Awake() {
  originSwipeDistX = minSwipeDistX;
  originSwipeDistY = minSwipeDistY;
  ApplySensitivity(Modules::valueSensitivity);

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
  ResetGame();
}

void PageMainGame::Update() {
  if (engine::Time::TimeScale() == 0.0f) {
    // A finger held through the pause must not swipe when the game resumes.
    static const engine::PointerEvent kNoPointer{};
    InputButtonUp(kNoPointer);
    return;
  }
  if (Modules::statusGame == StatusGame::play) ReadKeys();
  if (!mesAniStart) return;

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
  // No interstitial is loaded here: the game has no advertising code.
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
  for (Handle<Object> page : {containHeroConstruct, containAchievement, containShopItem, containHighScore,
                              containOpenBox}) {
    SetActiveIfAny(page, false);
  }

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
      engine::Log("TRACK", "menu track laid: scene " + std::to_string(terrain->indexScenesNow) + ", pieces " +
                               terrain->GetListCodeTerrainNow(), engine::LogLevel::Debug);
    }
  }
  if (auto* camera = GetObject().GetComponentPtr<CameraController>()) camera->CallStart();

  CreateCharacters();
  CheckTapNow();
}

void PageMainGame::CheckTapNow() {
  if (Modules::autoTapPlay) {
    Modules::autoTapPlay = false;
    ClickPlayGame(false);
    return;
  }
  if (Modules::totalUseGame >= 3 && Modules::clickRate == 0) Invoke("ShowRateBox", 1.0f);
}

void PageMainGame::ShowRateBox() {
  if (Modules::statusGame != StatusGame::menu) return;
  if (!Shown(containMainGame) || !Shown(containUIMenu) || !CheckNoMessageShow()) return;
  if (rateBox.IsNull()) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  OpenDialog(rateBox, "rating");
}

bool PageMainGame::CheckNoMessageShow() const {
  for (Handle<Object> dialog : {mesSetting, mesPauseGame, mesSaveMeBox, mesNotEnoughKey, getSkisBox, getKeysBox,
                                missionsBox, challengeBox, listLanguageBox, mesCountTime, rateBox, shareFBBox,
                                inviteFBBox, networkBox, roomBox, findOpponentsBox, bonusFirstBox,
                                resultOnlineBox}) {
    if (Shown(dialog)) return false;
  }
  return true;
}

void PageMainGame::CreateCharacters() {
  const float g = Modules::pointHeroTerrain;
  if (Object* rig = parentCam.Get()) rig->SetPosition({0, g, 0});

  if (Object* old = Modules::mainCharacter.Get()) engine::Destroy(old->Self());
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
      if (candidate && candidate->idHero == Modules::codeHeroUse) world.ReserveCopyRoom(t);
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
  if (!Modules::dataMissionsUse.empty()) SetActiveIfAny(panelMissions, true);
  if (!Modules::dataChallengeUse.empty()) {
    SetActiveIfAny(panelChallenge, true);
    Invoke("AudoHideChallenge", 2.0f);
  }
}

void PageMainGame::AudoHideChallenge() { SetActiveIfAny(panelChallenge, false); }

// ---- Touch input ----------------------------------------------------------------------------

void PageMainGame::InputButtonDown(const engine::PointerEvent& e) {
  const Vector2 d = e.position - oldTap;
  const float limit = ScaleX() * kDoubleTapRef;
  if (d.x * d.x + d.y * d.y <= limit * limit) {
    ++commandsUseSkis;
    if (HeroController* hero = MainHero()) hero->UseSkis();
    oldTap = kNoTap;
    CancelInvoke("ResetDoubleTap");
  } else {
    oldTap = e.position;
    // Only the latest tap's window counts: an older reset must not end this one early.
    CancelInvoke("ResetDoubleTap");
    Invoke("ResetDoubleTap", kDoubleTapTime);
  }
  startPos = e.position;
  firstSwipe = true;
}

void PageMainGame::InputButtonUp(const engine::PointerEvent&) {
  oldSwipe.clear();
  firstSwipe = false;
}

void PageMainGame::InputButtonStay(const engine::PointerEvent& e) {
  if (!firstSwipe) return;
  const float signedX = e.position.x - startPos.x;
  const float signedY = e.position.y - startPos.y;
  const float dx = std::fabs(signedX);
  const float dy = std::fabs(signedY);
  HeroController* hero = MainHero();
  const bool first = oldSwipe.empty();
  // The direction words are short enough for the string's own buffer: no allocation here.
  if (dx > dy) {
    if (dx <= minSwipeDistX * ScaleX()) return;
    if (signedX > 0) {
      if (hero) hero->MoveRight(first);
      oldSwipe = "right";
    } else {
      if (hero) hero->MoveLeft(first);
      oldSwipe = "left";
    }
  } else {
    if (dy <= minSwipeDistY * ScaleY()) return;
    if (signedY > 0) {
      if (hero) hero->MoveUp(first);
      oldSwipe = "up";
    } else {
      if (hero) hero->MoveDown(first);
      oldSwipe = "down";
    }
  }
  firstSwipe = false;
}

void PageMainGame::ResetDoubleTap() { oldTap = kNoTap; }

void PageMainGame::ReadKeys() {
  HeroController* hero = MainHero();
  if (!hero) return;
  using engine::Input;
  using engine::Key;
  if (Input::KeyPressed(Key::Left)) hero->MoveLeft(true);
  if (Input::KeyPressed(Key::Right)) hero->MoveRight(true);
  if (Input::KeyPressed(Key::Up)) hero->MoveUp(true);
  if (Input::KeyPressed(Key::Down)) hero->MoveDown(true);
  if (Input::KeyPressed(Key::Space)) hero->UseSkis();
}

void PageMainGame::ApplySensitivity(int valueSensitivity) {
  // Halves go to the even number; with whole-number settings (50 - s) / 5 never ends in .5.
  const float k = std::nearbyint(static_cast<float>(50 - valueSensitivity) / 10.0f * 2.0f);
  minSwipeDistX = originSwipeDistX + k;
  minSwipeDistY = originSwipeDistY + k;
}

// ---- In-run buy buttons ---------------------------------------------------------------------

void PageMainGame::CreateButtonItemBuys() {
  const float boosterHeight = Modules::totalHeadStart > 0 ? 120.0f : 0.0f;
  if (Modules::totalHeadStart > 0) {
    CallButtonItemBuy(0, 0, Modules::iconHeadStart, Modules::totalHeadStart, "headStart");
  }
  if (Modules::totalScoreBooster > 0) {
    CallButtonItemBuy(0, boosterHeight, Modules::iconScoreBooster, Modules::totalScoreBooster, "scoreBooster");
  }
  // SetAllowHoverbike skips an unchanged value; a fresh button must still show its lock.
  Modules::allowUseHoverbike = true;
  Modules::SetAllowHoverbike(false);
}

void PageMainGame::PrepareButtonItemBuys() {
  buyButtons.Fill(panelShowBuyItems, 2, true);
  if (Object* container = containButtonBuy.Get()) container->ReserveChildren(2);
}

void PageMainGame::CallButtonItemBuy(float pointX, float pointY, const engine::SpriteRef& iconButton, int totalTime,
                                     const std::string& codeItem) {
  if (panelShowBuyItems.IsNull()) return;
  Handle<Object> button = buyButtons.Take(panelShowBuyItems, containButtonBuy);
  button->SetLocalPosition({pointX, pointY, 0});
  button->SetLocalRotation({1, 0, 0, 0});
  if (auto* buy = button->GetComponentPtr<ButtonItemBuy>()) buy->codeItem = codeItem;
  if (auto* icon = ComponentOfDescendant<engine::Image>(button, "Icon")) icon->SetSprite(iconButton);
  if (auto* number = ComponentOfDescendant<engine::Text>(button, "Number")) number->SetText(std::to_string(totalTime));
  TriggerIfAny(button, "TriOpen");
}

void PageMainGame::ReCreateButtonItemBuys() {
  if (Object* container = containButtonBuy.Get()) {
    // Giving back (or destroying) takes a button out of the list at once: from the back.
    const auto& children = container->ChildrenView();
    for (size_t i = children.size(); i-- > 0;) {
      if (i < children.size()) CopyPool::GiveBack(children[i]->Self());
    }
  }
  CreateButtonItemBuys();
}

// ---- Menu counters ----------------------------------------------------------------------------

void PageMainGame::EffectAddSkisKeys() {
  if (Modules::statusGame != StatusGame::menu) return;
  if (Modules::totalSkis != oldValueSkis) {
    if (Object* anchor = parentSkis.Get()) {
      Modules::ShowPanelEffectAddPoint(Modules::totalSkis - oldValueSkis, anchor->Position(), parentSkis, 0.3f);
    }
    Invoke("UpdateNewTotalSkis", 0.3f);
    oldValueSkis = Modules::totalSkis;
  }
  if (Modules::totalKey != oldValueKeys) {
    if (Object* anchor = parentKey.Get()) {
      Modules::ShowPanelEffectAddPoint(Modules::totalKey - oldValueKeys, anchor->Position(), parentKey, 0.3f);
    }
    Invoke("UpdateNewTotalKey", 0.3f);
    oldValueKeys = Modules::totalKey;
  }
}

void PageMainGame::UpdateNewTotalSkis() { SetTextIfAny(textSkis, std::to_string(Modules::totalSkis)); }
void PageMainGame::UpdateNewTotalKey() { SetTextIfAny(textKey, std::to_string(Modules::totalKey)); }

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
      if (name) name->SetText(UpperCase(Modules::fbName));
    } else {
      if (avatar) avatar->SetSprite(Modules::iconAvatarNull);
      if (name) name->SetText(Entry(AllLanguages::playHighScore));
    }
    return;
  }
  // Nothing loads the rival's picture (there is no avatar loader): the panel keeps the picture it
  // has.
  if (name && !Modules::fbNameEnemy.empty()) name->SetText(UpperCase(Modules::fbNameEnemy.back()));
  Modules::totalScoreNow = Modules::fbHighScore.back();
}

// ---- Buttons ----------------------------------------------------------------------------------

void PageMainGame::ButtonPauseGameClick() {
  if (Modules::startViewOnline) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (Object* dialog = mesPauseGame.Get()) {
    dialog->SetActive(true);
    TriggerIfAny(mesPauseGame, "TriOpen");
    if (auto* pause = dialog->GetComponentPtr<MessagePauseGame>()) pause->ShowMessageBox();
  }
  engine::Time::SetTimeScale(0.0f);
}

void PageMainGame::ButtonSettingClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  OpenDialog(mesSetting, "settings");
}

namespace {
// Leaves the main page for another page root; nothing starts that page.
void SwitchToPage(Handle<Object> from, Handle<Object> to, const char* what) {
  if (to.IsNull()) {
    engine::Log("GAME", std::string("menu: no ") + what + " page in this scene", engine::LogLevel::Debug);
    return;
  }
  SetActiveIfAny(from, false);
  to->SetActive(true);
}
}  // namespace

void PageMainGame::ButtonRankingClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  SwitchToPage(containMainGame, containAchievement, "leaderboard");
}

void PageMainGame::ButtonHeroClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  SwitchToPage(containMainGame, containHeroConstruct, "characters");
}

void PageMainGame::ButtonShopClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  SwitchToPage(containMainGame, containShopItem, "shop");
}

void PageMainGame::ButtonOnlineClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  OpenDialog(findOpponentsBox, "find-opponents");
}

void PageMainGame::ButtonSkisMenuClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  OpenDialog(getSkisBox, "free-hoverboard");
}

void PageMainGame::ButtonKeyMenuClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  OpenDialog(getKeysBox, "free-keys");
}

void PageMainGame::ButtonMissionsClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  OpenDialog(missionsBox, "missions");
}

void PageMainGame::ButtonChallengeClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  OpenDialog(challengeBox, "challenge");
}

void PageMainGame::ButtonRateClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  OpenDialog(rateBox, "rating");
}

void PageMainGame::ButtonShareFacebook() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // Without the social network a received reward has nothing to share with.
  if (Modules::bonusFacebook == "YES") {
    engine::Log("GAME", "menu: sharing needs the social network", engine::LogLevel::Debug);
    return;
  }
  OpenDialog(shareFBBox, "share");
}

void PageMainGame::ButtonInviteFacebook() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (Modules::coinMaxInvite < 1) {
    engine::Log("GAME", "menu: invitations need the social network", engine::LogLevel::Debug);
    return;
  }
  OpenDialog(inviteFBBox, "invite");
}

// ---- Recording: there is no recorder, so every start, pause and stop fails --------------------

void PageMainGame::ButtonRecord() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  const bool done = false;  // no recorder: a start never succeeds
  if (!done) {
    engine::Log("GAME", "record: no recorder", engine::LogLevel::Debug);
    return;
  }
  statusRecord = statusRecord == 1 ? 2 : 1;
  if (auto* icon = imgRecordIcon.Get()) icon->SetColor(statusRecord == 1 ? colorRecordStart : colorRecordStop);
}

void PageMainGame::ButtonStopRecord() {
  const bool stopped = false;  // no recorder: nothing was recording
  if (!stopped) return;
  statusRecord = 0;
  if (auto* icon = imgRecordIcon.Get()) icon->SetColor(colorRecordStop);
}

void PageMainGame::ButtonUploadVideo(ObjectRef myButton) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // No recording is ever available: the button goes grey.
  if (Object* button = myButton.Get()) {
    if (auto* status = button->GetComponentPtr<ButtonStatus>()) status->Disable();
  }
}

// ---- Texts ------------------------------------------------------------------------------------

void PageMainGame::UpdateKeys() { SetTextIfAny(textTotalKeySave, std::to_string(Modules::totalKey)); }

void PageMainGame::UpdateNeedKeys(int total) {
  SetTextIfAny(textNeedKeys, Entry(AllLanguages::playKeyNeed) + " " + std::to_string(total));
}

void PageMainGame::ChangeAllLanguage() {
  SetLabel(textTapToPlay, AllLanguages::menuTapToPlay);
  SetLabel(textButMission, AllLanguages::menuMissions);
  SetLabel(textButChallenge, AllLanguages::menuChallenge);
  SetLabel(textButUpVideo, AllLanguages::menuUpVideo);
  SetLabel(textButTopRun, AllLanguages::menuTopRun);
  SetLabel(textButHero, AllLanguages::menuHero);
  SetLabel(textButShop, AllLanguages::menuShop);
  SetLabel(textButOnline, AllLanguages::menuOnline);
  SetLabel(textButApply, AllLanguages::menuApply);
  SetLabel(textButCancel, AllLanguages::menuCancel);
  SetLabel(textFindOpponents, AllLanguages::menuFindOpponents);
  SetLabel(textTitleBonusFirst, AllLanguages::playBonusTitle);
  SetLabel(textContentBonusFirst, AllLanguages::playBonusContent, true);
  SetLabel(textButtonBonusFirst, AllLanguages::playBonusButton);
  SetLabel(textNoteGetFree, AllLanguages::menuGetFree, true);
  SetFontA(textNeedKeys.Get());
  SetFontA(ComponentOfDescendant<engine::Text>(panelGameGuide, "TextGuide"));
}
