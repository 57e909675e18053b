// PageMainGame: the main page. The menu (tap to play, the counters, the buttons to the other
// pages and dialogs), the start of a run (the hero, the chaser and the police car, the intro
// walk), the touch input of a run (swipes and double taps turned into hero commands, one command
// per touch) and the in-run overlay (counters, pause, buy buttons, the score-to-beat panel, the
// tutorial panel).
// Owns the characters it creates for the menu (hero, chaser, police car) until the next
// set-up; the overlays, dialogs and templates belong to the scene and content/ sets them here.
// Lifetime: one component on the main camera, created with the main scene and never destroyed.
// Other components find it there (Find()).
// The code is split by concern: page_main_game.cpp (creation, frames, back key, the return to the
// menu), _menu (buttons, dialogs, page switching), _run_start (the menu's characters, the intro,
// the score to beat), _touch (swipes, double taps, keys, sensitivity), _buy_buttons, _texts
// (counters and labels), _recording.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"
#include "engine/ui/text.h"
#include "game/core/copy_pool.h"

class CooldownReward;

class PageMainGame : public engine::ComponentT<PageMainGame> {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  using TextRef = engine::Handle<engine::Text>;

  const char* TypeName() const override { return "PageMainGame"; }
  void VisitHandles(engine::HandleVisitor& v) override;
  static void RegisterMethods(engine::MethodTable<PageMainGame>& t);

  // The page on the scene's main camera, or null (tests without the scene).
  static PageMainGame* Find();

  void Awake() override;   // the thresholds, the registration in Modules, ChangeAllLanguage
  void Start() override;   // the counters' repeat and the first ResetGame
  void Update() override;  // pause, back key, intro walk
  bool OnBackKey() override;

  // ---- Called by the rest of the game -----------------------------------------------------
  void ResetGame();
  void ClickPlayGame(bool playAudio);
  void StartMainGame();  // the "TriPlay" animation's event
  void ShowMissionsChallenge();
  void ReCreateButtonItemBuys();
  void UpdateKeys();
  void UpdateNeedKeys(int total);
  void ButtonStopRecord();
  void ChangeAllLanguage();
  // True while no dialog of the page is open.
  bool CheckNoMessageShow() const;

  // ---- Touch area ------------------------------------------------------------------------
  // A touch gives at most one swipe command (touch_rules.h), read while the finger is held and
  // once more where it lifts; a tap close to the last one rides the hoverboard.
  void InputButtonDown(const engine::PointerEvent& e);
  void InputButtonUp(const engine::PointerEvent& e);
  void InputButtonStay(const engine::PointerEvent& e);
  // Desktop keys: arrows / WASD move, Space the hoverboard. Read in Update.
  void ReadKeys();

  // ---- Buttons ---------------------------------------------------------------------------
  void ButtonPauseGameClick();
  void ButtonSettingClick();
  void ButtonRankingClick();
  void ButtonHeroClick();
  void ButtonShopClick();
  void ButtonOnlineClick();
  void ButtonSkisMenuClick();
  void ButtonKeyMenuClick();
  void ButtonMissionsClick();
  void ButtonChallengeClick();
  void ButtonRateClick();
  void ButtonShareFacebook();
  void ButtonInviteFacebook();
  void ButtonRecord();
  void ButtonUploadVideo(ObjectRef myButton);

  // ---- Timed calls -----------------------------------------------------------------------
  void EffectAddSkisKeys();
  void UpdateNewTotalSkis();
  void UpdateNewTotalKey();
  void ResetDoubleTap();
  void ShowRateBox();
  void CheckAvatarEnemy();
  void AudoHideChallenge();
  void HideCarPolice();

  // ---- Steps of the above, public for tests ---------------------------------------------------
  void CreateCharacters();
  void CheckTapNow();
  void SetupCharacterStart();
  void SetupCharacterPlay();
  void CreateButtonItemBuys();
  // Both buy buttons copied ahead, outside a run (Modules::PrepareRunCopies asks at every reset).
  void PrepareButtonItemBuys();
  void CallButtonItemBuy(float pointX, float pointY, const engine::SpriteRef& iconButton, int totalTime,
                         const std::string& codeItem);
  // The swipe thresholds from the editor values and the sensitivity setting (0 to 100):
  // origin + round((50 - sensitivity) / 10 * 2). Modules::UpdateValueSensitivity lands here.
  void ApplySensitivity(int valueSensitivity);

  // ---- Editor values ---------------------------------------------------------------------
  ObjectRef containMainGame, containHeroConstruct, containAchievement, containShopItem, containHighScore,
      containOpenBox;
  ObjectRef containUIMenu, containUIPlay;
  TextRef textTotalSkis, textTotalKeys;
  TextRef textCoinPlay, textScorePlay, textXPointPlay, textHighScore;
  ObjectRef containMesItems, containButtonBuy, containEffectAddPoint;
  ObjectRef panelShowEatItemsLeft, panelShowEatItemsRight;
  ObjectRef panelShowBuyItems;
  ObjectRef panelEffectAddPoint, panelHighScoreNow, panelViewEnemy, panelGameGuide, panelMissions, panelChallenge,
      panelBonus, panelCrackGlass, panelFakeCity;
  ObjectRef enemyLeft;
  ObjectRef itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable;
  engine::Vector3 pointStartEnemyLeft{0, 0, 0};
  engine::Vector3 pointStartEnemyRight{0, 0, 0};
  ObjectRef mesSaveMeBox, mesPauseGame, mesCountTime, mesNotEnoughKey, mesSetting, getSkisBox, getKeysBox, missionsBox,
      challengeBox, listLanguageBox, rateBox, shareFBBox, inviteFBBox, networkBox, roomBox, bonusFirstBox,
      findOpponentsBox, resultOnlineBox;
  // The timed boxes the free-hoverboard and free-keys keys open (on those keys).
  engine::Handle<CooldownReward> cooldownSkis, cooldownKey;
  ObjectRef panelBGEffectBonus, panelTextEffectBonus, panelTextEffectWinLose;
  ObjectRef parSpeedFly, parReborn, parSkisCollider;
  ObjectRef parentResultOnline;
  ObjectRef parentCam;
  ObjectRef policeCar;
  engine::Vector3 pointPoliceCar{0, 0, 0};
  ObjectRef parentSkis, parentKey;
  TextRef textSkis, textKey;
  TextRef textNeedKeys, textTotalKeySave;
  ObjectRef butShareVideo, buttonPause;

  // ---- Touch state -----------------------------------------------------------------------
  engine::Vector2 startPos{0, 0};
  engine::Vector2 oldTap{-1000, -1000};
  float minSwipeDistY = 50, minSwipeDistX = 50;
  float originSwipeDistY = 50, originSwipeDistX = 50;
  bool firstSwipe = false;
  // "left", "right", "up", "down" or "": short literals that fit the string's own buffer, so
  // the held callback assigns them without allocating.
  std::string oldSwipe;
  int commandsUseSkis = 0;  // hoverboard commands the double taps sent (the tests read it)

  // ---- Menu and run state ----------------------------------------------------------------
  int oldValueSkis = 0, oldValueKeys = 0;
  int maxTime = 5;
  int Runtime = 0;
  bool mesAniStart = false;
  float timeAniStart = 1.0f;
  float runTimeAniStart = 0;
  ObjectRef createEnemyLeft;
  ObjectRef carPolice;
  // The characters are made afresh at every return to the menu; the room of one more set is
  // made with the first, so the first return finds it (later ones reuse the set they replace).
  bool characterRoomReserved = false;
  engine::Vector3 pointHeroTarget{0, 0, 0}, pointEnemyLeftTarget{0, 0, 0};
  engine::Handle<engine::Image> imgRecordIcon;
  engine::Color colorRecordStop{1, 1, 1, 1}, colorRecordStart{1, 0.2f, 0.2f, 1};
  int statusRecord = 0;
  // The in-run buy buttons, lent by a pool and given back at the next reset (Modules::ResetGame)
  // or re-creation: one run after another shows the same copies.
  CopyPool buyButtons;

  // ---- Localised labels ------------------------------------------------------------------
  TextRef textTapToPlay, textButMission, textButChallenge, textButTopRun, textButHero, textButShop, textButOnline,
      textButApply, textButCancel, textButUpVideo, textFindOpponents, textTitleBonusFirst, textContentBonusFirst,
      textButtonBonusFirst, textNoteGetFree;

 private:
  // One frame of the intro walk, and at its end the start of the run (Update, while mesAniStart).
  void StepIntro();
  // The swipe rule on the finger's point `at`: the command, once per touch.
  void FollowSwipe(engine::Vector2 at);
  // The touch is over: no swipe until the next finger goes down.
  void EndTouch();
  // The rival's picture from `url` into the "Avatar" of `panel`, when one comes.
  engine::Routine LoadAvatarEnemy(std::string url, ObjectRef panel);
};
