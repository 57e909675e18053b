// HeroController: the playable character. It owns how the hero moves across the three lanes and
// up and down (lane change, the jump in each of its modes, roll, fall, landing, the move back
// after a side hit, one buffered command), its ground and cover probes, the tutorial's swipe
// steps, leaving the world, and which clip the hero plays (the run kind the power-ups select,
// the one-shot clips of each action, the way back to running, the playback speed rule).
// It does not own the track (the world scrolls towards it; the hero stays at z = 0), the camera
// (it nudges CameraController's smoothing time), the chaser, the pages, or its clips and models
// (content/ sets them on the character's template). It also decides what a contact of its body
// means (standing or landing, a side brush, a head-on hit, a slowing obstacle) and what follows:
// the landing, the stumble and move back, the wall ride, the crash and the save-me call, and the
// hoverboard taking a crash (hero_collisions.cpp), and what taking an item does: the effect of
// each kind, the power-ups' starts and ends, the flights' speed effect, the hoverboard from the
// inventory, the gate view (hero_pickups.cpp), the bonus road (hero_bonus_road.cpp) and the
// balloon flight (hero_balloon.cpp).
// Lifetime: a component on each character's template root; the main page copies one per run and
// prepares it with SetupShowMenu(0) and ReStart(). Menu display copies get SetupShowMenu(1 or 2)
// and stay inert. The playing hero answers TerrainController::groundNearHero while it lives.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"
#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "game/core/modules.h"
#include "game/runner/barrier_information.h"

class CameraController;
class ItemInformation;

// The hero's coarse state, read by the chaser.
enum class StatusHero : int32_t {
  idle = 0,  // never entered by the hero; the chaser's own idle clip uses it
  run = 1,
  jump = 2,
  down = 3,  // rolling is the flag isDown instead
  left = 4,
  right = 5,
  fall = 6,
  fallA = 7,  // crash into the front or the back of an obstacle
  fallB = 8,  // crash while moving back; end of an online race
  fallC = 9,  // caught by the chaser
};

// The side of the hero that a collision touched.
enum class TypeCollider : int32_t {
  top = 0,  // never produced
  bottom = 1,
  right = 2,
  left = 3,
  front = 4,
  slower = 5,
};

// The kind of a hero clip. 2 to 11 are run kinds (the only values typeAniRun takes); 12 to 19
// jumps, 20 to 26 falls; the predicates below test those ranges, so the order is load-bearing.
enum class TypeAniRun : int32_t {
  none = 0,
  idleMenu = 1,
  runNormal = 2,
  runMagnet = 3,
  runSkis = 4,
  runSkisMagnet = 5,
  runRocket = 6,
  runRocketMagnet = 7,
  runCable = 8,
  runCableMagnet = 9,
  runJumper = 10,
  runBonus = 11,
  jumpNormal = 12,
  jumpPower = 13,
  jumpMagnet = 14,
  jumpMagnetPower = 15,
  jumpSkis = 16,
  jumpSkisPower = 17,
  jumpSkisMagnet = 18,
  jumpSkisMagnetPower = 19,
  fallNormal = 20,
  fallMagnet = 21,
  fallSkis = 22,
  fallSkisMagnet = 23,
  fallRocket = 24,
  fallCable = 25,
  fallJumper = 26,
  moveNormalLeft = 27,
  moveMagnetLeft = 28,
  moveSkisLeft = 29,
  moveSkisMagnetLeft = 30,
  moveRocketLeft = 31,
  moveRocketMagnetLeft = 32,
  moveCableLeft = 33,
  moveCableMagnetLeft = 34,
  moveNormalRight = 35,
  moveMagnetRight = 36,
  moveSkisRight = 37,
  moveSkisMagnetRight = 38,
  moveRocketRight = 39,
  moveRocketMagnetRight = 40,
  moveCableRight = 41,
  moveCableMagnetRight = 42,
  downNormal = 43,
  downMagnet = 44,
  downSkis = 45,
  downSkisMagnet = 46,
  callSkis = 47,
  balloonUp = 48,
  balloonDown = 49,
  balloonDriver = 50,
  seeSideLeft = 51,
  seeSideRight = 52,
  wallLeftSkis = 53,
  wallRightSkis = 54,
  wallLeftSkisMagnet = 55,
  wallRightSkisMagnet = 56,
  dieFront = 57,
  dieBack = 58,
  dieBackScene = 59,
  dieCatch = 60,
};

// The value names as the dump writes them ("run", "runNormal"); "" outside the enumeration.
std::string_view StatusHeroName(StatusHero value);
std::string_view TypeColliderName(TypeCollider value);
std::string_view TypeAniRunName(TypeAniRun value);

class HeroController : public engine::ComponentT<HeroController> {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  using ClipRef = engine::ClipRef;
  // From the block pool: a hero is copied at every return to the menu.
  using ClipList = engine::PooledVector<engine::ClipRef>;

  const char* TypeName() const override { return "HeroController"; }
  void VisitHandles(engine::HandleVisitor& v) override;
  static void RegisterMethods(engine::MethodTable<HeroController>& t);

  // Records the body collider's authored scale and height, and answers the track's ground
  // question while this is the playing hero.
  void Start() override;
  void OnDestroy() override;
  // The body touching or leaving another collider. Outside a run (and outside the balloon flight)
  // a touch only records what it touched, as what the hero stands on.
  void OnContactEnter(const engine::Contact& contact) override;
  void OnContactExit(const engine::Contact& contact) override;
  // The frame step: back to running, lane change, jump, move back, balloon, then the world's
  // edges. Display copies and a stopped game do nothing.
  void Update() override;

  // ---- Set-up and the run ---------------------------------------------------------------
  // 0: the playing hero; 1 or more: an inert display copy (its body is destroyed).
  void SetupShowMenu(int indexValue);
  // The middle lane, running, nothing buffered; the chaser timer and the cover check restart.
  void ReStart();
  // End of an online race: the hero and the game freeze.
  void SetStopGame();
  engine::Vector3 GetOldPoint() const { return oldPointBefore; }

  // ---- Commands (swipes and double taps) ------------------------------------------------
  // checkMoreMove: a command that cannot start now is kept in addMoreMove instead of dropped.
  void MoveLeft(bool checkMoreMove);
  void MoveRight(bool checkMoreMove);
  void MoveUp(bool checkMoreMove);
  void MoveDown(bool checkMoreMove);
  // The hoverboard double tap: rides one board from the inventory (hero_pickups.cpp). Refused
  // outside play, on the bonus road, with a board in use, while flying, without boards, and in
  // the tutorial at any step but the board's.
  void UseSkis();
  // The tutorial's last lesson, the head-start button pressed at its step: the guide says "go",
  // the tutorial ends (saved) and its panel goes a second later. False at any other step.
  bool FinishGuideWithHeadStart();

  // ---- Movement shared with the contacts and the power-ups --------------------------------
  void JumpHero();
  void BackHero(float timeMore);
  void HandleOnTerrain();
  bool SetFallingAfterAction(bool addFore, bool checkDown);
  bool ResetDown(bool addFore, bool checkDown);
  void AddForceHero(float value);
  void RemoveForceHero(bool sleep);
  void SetRigibodyNormal();
  void SetLaneFollowItem(float pointItems);
  bool CheckNearGround(float heightCheck);
  void GetCollWhenBack();
  void AutoControlLast();
  void MoveHero(bool moveLeft);
  void SetDoneMoveLeftRight();
  void SetDoneBackHero();
  void RemoveSpeedSlow();
  // Height of the walkable ground under the middle lane (0 when none is found).
  float GetGroundNear();

  // ---- Timed calls by name ----------------------------------------------------------------
  void UpdateFarEnemy();   // the chaser drops back one step
  void CheckCeintBlock();  // cover over the hero: locks the head-start hoverbike

  // ---- Collisions and crashes (hero_collisions.cpp) -----------------------------------------
  // The crash: the hero's state and clip of its kind, the run over, the save-me dialog after the
  // kind's delay. On the bonus road the road ends instead; in `stop` nothing happens.
  void ColliderWithBarrier(TypeFalling typeDie);
  // A stumble: the chaser one step closer (a catch when it arrives), the track slowed until the
  // current action ends. Costs nothing in the tutorial.
  void ColliderObjectSlowSpeed();
  // The hoverboard takes a crash: the obstacles and pickups around the hero are cleared and the
  // board's timer panels expire (their closing ends the board).
  void RebornSkis();
  // The clearing the board and a paid revive share: every obstacle (unless it never goes) and
  // every pickup but the gate and tunnel markers touching the sphere is reset and hidden.
  static void ClearWayAround(const engine::Vector3& at, float radius);
  // The cracked screen after a crash while moving back, once its clip has ended.
  void ShowPanelCrack();
  // Timed call by name after a crash: opens the save-me dialog if the run is still over.
  void ShowBoxSaveMe();
  // Timed call by name (and every crash): the camera follows the hero again.
  void SetBackObjectFollow();

  // ---- Pickups and power-ups (hero_pickups.cpp) ----------------------------------------------
  // The body entering an item's trigger during play: the item's first step, its burst, hiding
  // it, then its effect. Coins not yet revealed or being pulled by a magnet are not taken.
  void OnTriggerEnter(const engine::Contact& contact) override;
  // One item's effect; the buy buttons call it too (useBuy). pointXItems is the item's x, the lane
  // a flight snaps to.
  void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);
  // The ends of each power-up; setAni also turns the run clip back.
  void RemoveSkisItem(bool setAni);
  void RemovePowerItem();
  void RemoveMagnetItem(bool setAni);
  void RemoveXPointItem();
  void RemoveJumperItem(bool setAni);
  void RemoveRocketItem(bool setAni);
  void RemoveCableItem(bool setAni);
  // Every timer panel of that kind expires at once, with its power-up's end.
  static void RemoveProgress(TypeItems codeItem);
  // A timer panel of that kind is still in the column (a flight lasts while its panel does).
  static bool HasPanelOfKind(TypeItems codeItem);
  // The flight's faster track, speed lines and the doubled body width, and their end.
  void CreateEffectItemFly(float speedMore);
  void RemoveEffectItemFly();
  // Before a revive: the worn power-up models go and the multiplier is given back.
  void ResetItemUse();
  // Timed calls by name.
  void UpdateXPoint();       // the multiplier label shows the new value
  void AudoHideChallenge();  // the challenge panel goes again
  void RemoveGuide();        // the tutorial panel goes; the mission and challenge panels show

  // ---- The bonus road (hero_bonus_road.cpp) ---------------------------------------------------
  // The way onto it taken: every power-up over, `bonusEffect`, the jump up while the backdrop
  // opens.
  void StartBonusRoad(float pointXItems);
  // The top of that jump, every frame up there: once the backdrop covers the screen the hero is
  // hidden and the bonus road laid and flown in; once it has flown in, the hero shows and comes
  // down onto it.
  void EnterBonusRoad();
  // Ends the bonus road: 0 fell off, 1 crashed, 2 took the reward box. Again while the backdrop
  // plays: nothing.
  void SetDownBonusRoad(int typeDown);
  // Timed call by name, every 0.1 s until the backdrop covers the screen: back to the scene that
  // was left, the hero dropped from the hoverbike's height, the run music, `play`.
  void CheckEffectBonusDone();
  // The reward box at the end of the road: 15 keys, 15 boards, 10 head starts or 7 score
  // boosters, as likely each; the road ends.
  void TakeRewardBox();
  // The backdrop's state once it covers the screen, and how often the end of the road asks.
  static constexpr const char* kBackdropCoversState = "BGEffectBonusRoadShow";
  static constexpr float kBackdropCheckSeconds = 0.1f;

  // ---- The balloon flight (hero_balloon.cpp) --------------------------------------------------
  // The pickup's first step: the hero where the balloon stood, the hero's own balloon shown.
  void TakeBalloon(const engine::Vector3& itemAt);
  // The balloon's effect: the hero snapped to its lane, every other flight over, `flyScene`, the
  // grab clip; the camera rides higher and the air trail is cleared.
  void StartBalloonFlight(float pointXItems);
  // The lane change, jump and roll under way end where they stand, none pending.
  void EndMoves();
  // The grab clip has ended: the climb starts (kinematic body, the camera's fog switched on).
  void FlyBalloon();
  // The climb, every frame of a flight: at the top a new scene is laid under the hero once, and
  // after timeFlying seconds there the fall begins.
  void RunFlyBalloon();
  // Gravity takes the hero down again; the camera's offset goes back.
  void SetFallBalloon();
  // The hero's feet touch ground while hanging from the balloon: the landing clip, the balloon
  // left on what was landed on, the fog back to the scene's.
  void LandBalloon(const engine::Contact& contact);
  // Timed call by name after a landing: the balloon leaves the track (back, hidden, on the hero).
  void DestroyBalloon();
  // A restart or a crash cuts a flight short: its state, camera offset and fog go back.
  void EndBalloonFlight();
  // Where the hero's balloon hangs, over its head, and how long it stays on the track after a
  // landing.
  static constexpr engine::Vector3 kBalloonHang{0.0f, 2.3f, 0.0f};
  static constexpr float kBalloonStaysSeconds = 3.0f;

  // ---- Animation ----------------------------------------------------------------------------
  // Plays `aniClip` as `typeAni`: speed numSpeedAni × speedMore + speedAdd, capped at maxSpeed
  // unless it is -1; from time 0, looping or once. No player or no clip: nothing changes.
  void CallAniNew(const ClipRef& aniClip, TypeAniRun typeAni, bool loopAni, float speedMore, float speedAdd,
                  float maxSpeed);
  // A display copy's clip; returns its duration at that speed (0 when it cannot play).
  float CallAniMenu(const ClipRef& aniClip, float speedAni, bool loopAni);
  bool CheckAniRunBasic() const;
  bool CheckAniAllowReturnRun() const;
  bool CheckAniAllowJump() const;
  bool CheckAniAllowDown() const;
  bool CheckAniAllowSkis() const;
  void ReturnRunBasic();
  void SetReturnRunBasic(bool autoReturn);
  // The run clip of a run kind, looping (nothing for runBonus or a non-run kind).
  void PlayAniRun(TypeAniRun kind);
  void SetAniMoveLeft();
  void SetAniMoveRight();
  void SetAniJump();
  void SetAniDown();
  void SetAniFalling();
  void SetAniAfterFall();
  void SetAniRemoveJumperRocketCable();
  void SetAniSeeSide();
  void SetAniWallSkis(bool wallLeft);
  void SetAniDie(TypeFalling typeDie);
  void SetAniIdleMenu();
  // Run-kind changes of the power-ups.
  void SetAniAddMagnet();
  void SetAniRemoveMagnet();
  void SetAniRemoveSkis();
  void SetAniUseSkis();
  void SetAniAddRocket();
  void SetAniAddCable();
  void SetAniAddJumper();
  void SetAniAddBonus();
  void SetAniAddBalloon();

  // Any of the three flights (jetpack, trampoline, hoverbike).
  static bool IsFlying();

  // For the --dump file: "position" as [x, y, z], then every value field under its own name
  // (enumerations by name). Handles, sprites and clips are left out.
  void WriteValueFields(nlohmann::ordered_json& out) const;

  // ---- Identity and shop data -----------------------------------------------------------------
  std::string idHero = "001";
  std::string codeBody = "N01";
  float costHero = 10000.0f;
  int noteHero = 0;
  engine::SpriteRef iconSale;
  std::vector<ObjectRef> listObjectHide;

  // ---- Tuning (the template sets these; the defaults are a fresh component's) -----------------
  float numSpeedAni = 3.0f;
  float numSpeedAct = 2.0f;
  float moveLeftRight = 5.0f;
  float speedMoveLeftRight = 1.0f;
  float speedMoveBack = 1.0f;
  float jumpNormalHeight = 5.0f, speedJumpNormal = 1.0f;
  float jumpPowerHeight = 7.0f, speedJumpPower = 1.0f;
  float jumpRocketHeight = 20.0f, speedJumpRocket = 1.0f;
  float jumpJumperHeight = 20.0f, speedJumpJumper = 1.0f;
  float jumpCableHeight = 20.0f, speedJumpCable = 1.0f;
  float jumpBonusHeight = 10.0f, speedJumpBonus = 1.0f;
  float balloonHeight = 100.0f, speedBalloonFly = 1.0f;
  float timeFallJumper = 2.0f, timeFallPower = 0.3f, timeFallNormal = 0.2f;
  ObjectRef modelIdelStun, modelIdelWin, modelIdelLose;
  ObjectRef pointCheckRay;
  ObjectRef pointShowHero;
  ObjectRef mySkis;
  ObjectRef myCollider;
  float timeFlying = 0.0f;

  // ---- Movement state ----------------------------------------------------------------------
  float originScaleY = 1.0f, originScaleX = 1.0f, originPointY = 0.5f;
  StatusHero statusHero = StatusHero::run;
  int onlyShowMenu = 0;
  int addMoreMove = 0;  // 0 none, 1 left, 2 right, 3 up, 4 down
  bool isDown = false;
  bool mesStartMove = false, doneMoveLeftRight = true, stopMoveLeftRight = false;
  float speedMove = 1.0f;
  int sightCheckMove = 1;
  int numberLaneOld = 0, numberLaneNew = 0;
  bool mesStartJump = false, doneJumpHero = true;
  bool checkFalling = false;
  float speedJump = 1.0f;
  float timeLerpJump = 100.0f;
  float maxHeightJump = 100.0f;
  float timeBeginJump = 1.0f;
  float countTimeFallJumper = 0.0f, countTimeFallPower = 0.0f, countTimeFallNormal = 0.0f;
  bool mesStartBack = false, doneBackHero = true;
  float speedBack = 1.0f;
  int sightCheckBack = 1;
  int handleJumpSkisWall = 0;  // 0 none, 1 wall on the left, 2 wall on the right
  engine::Vector3 oldPointBefore{0, 0, 0};
  TypeCollider typeCollider = TypeCollider::top;
  uint64_t checkEnterExitCol = 0;
  std::vector<engine::Handle<engine::Collider>> listCollCheck;
  bool overBonusRoad = false, hideMeshBonus = false;
  bool mesFlyBalloon = false, isFlying = false;
  float speedFlying = 1.0f, runTimeFlying = 0.0f;
  ObjectRef myHotAirBalloon;
  ObjectRef itemCamera, skisHide, skisNow;
  std::string valueChallenge;
  int indexChallenge = -1;

  // ---- Animation state and clips ---------------------------------------------------------------
  TypeAniRun mesAniRunNow = TypeAniRun::runNormal;
  TypeAniRun typeAniRun = TypeAniRun::runNormal;
  engine::Handle<engine::ClipPlayer> aniHero;
  ClipRef aniIdleMenu, aniActionMenu, aniOhNoMenu;
  ClipRef aniRunNormal, aniRunMagnet, aniRunSkis, aniRunSkisMagnet, aniRunRocket, aniRunRocketMagnet, aniRunCable,
      aniRunCableMagnet, aniRunJumper, aniRunBonus;
  ClipList aniJumpNormal, aniJumpPower, aniJumpMagnet, aniJumpMagnetPower, aniJumpSkis, aniJumpSkisPower,
      aniJumpSkisMagnet, aniJumpSkisMagnetPower;
  ClipRef aniFallNormal, aniFallMagnet, aniFallSkis, aniFallSkisMagnet, aniFallRocket, aniFallCable, aniFallJumper;
  ClipRef aniLeftNormal, aniLeftMagnet, aniLeftSkis, aniLeftSkisMagnet, aniLeftRocket, aniLeftRocketMagnet;
  ClipList aniLeftCable, aniLeftCableMagnet;
  ClipRef aniRightNormal, aniRightMagnet, aniRightSkis, aniRightSkisMagnet, aniRightRocket, aniRightRocketMagnet;
  ClipList aniRightCable, aniRightCableMagnet;
  ClipList aniDownNormal, aniDownMagnet, aniDownSkis, aniDownSkisMagnet;
  ClipRef aniCallSkis;
  ClipRef aniMoveUp, aniMoveDown, aniDriver;
  ClipRef aniSideLeft, aniSideRight;
  ClipRef aniLeftSkisWall, aniRightSkisWall, aniLeftSkisWallMagnet, aniRightSkisWallMagnet;
  ClipRef aniDieFront, aniDieBack, aniDieBackScene, aniDieCatch;

 private:
  // How far below the height the rise last set counts as pushed back by a roof.
  static constexpr float kRiseBlocked = 0.01f;
  float riseLastY_ = 0.0f;  // the height the rise set last frame

  // The lane-change command both ways: `left` picks the buffer value, the outer lane, the
  // tutorial step, the guide text and the side clip.
  void MoveSide(bool left, bool checkMoreMove);
  void RunMoveHero();
  void RunJumpHero();
  void RunBackHero();
  void SetFallJumpHero();
  // The side of the body a contact touched, adjusted by what was touched (`info` may be null);
  // records the object stood on in checkEnterExitCol.
  TypeCollider ClassifyContact(const engine::Contact& contact, const BarrierInformation* info);
  // The hoverboard rides up the side of an obstacle on that side.
  void StartWallRide(bool wallLeft);
  // The tutorial panel's text and arrow for the next step.
  void ShowGuide(const std::vector<std::string>& text, float arrowAngle, bool showArrow);
  // Leaving the world ends the run at once.
  void HandleGameOver();
  // The balloon hidden and back on the hero at its hanging point.
  void ReclaimBalloon();
  // The hero's figure, worn models and shadow hidden for the jump onto the bonus road, and the
  // same parts shown again.
  void ShowHeroParts(bool shown);
  static constexpr size_t kMaxShownParts = 32;
  std::array<bool, kMaxShownParts> partsShown_{};
  // The item's own first step of a pickup; false when the pickup stops there.
  bool PickupFirstStep(engine::Object& item, ItemInformation& info);
  // A gate with a follow point: the camera looks at it for a moment.
  void StartGateView(engine::Object& gate, engine::Handle<engine::Object> pointFllow);
  // The ridden board is put out of sight for a flight (it shows again with its run clip).
  void HideBoardForFlight();
  // The power-up model N from template M on this hero's bones (nothing without a template).
  engine::Handle<engine::Object> AttachModel(engine::Handle<engine::Object> from, const std::string& name);
  void RemoveModel(std::string_view name);
  // The multiplier label after a change.
  static void ShowXPoint();

  engine::Body* GetBody() const;
  CameraController* GetCamera() const;
  void CameraResetTimeFollow() const;
  void CameraSetTimeFollow(float value) const;
  // The hero's position with z held at 0, as every position the hero sets has it.
  void SetHeroPosition(float x, float y);
  // Every layer but the hero's own: its probes never see its own body.
  uint32_t ProbeMask() const;
  engine::Vector3 RayOrigin() const;

  // A random clip of a list; an empty list gives none.
  static ClipRef PickClip(const ClipList& list);
  // The run clip field of a run kind (null for other kinds and for runBonus).
  const ClipRef* RunClipOf(TypeAniRun kind) const;

  // The playing hero that answers the track's ground question.
  static float GroundNearOfPlayingHero();
  static inline engine::Handle<HeroController> groundHero_;
};
