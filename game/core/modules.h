// Modules: the game's one process-wide record. Every long-lived value lives here as a static
// field (saved totals, settings, the state of the current run, tuning constants, server paths,
// and the references to pages, templates, sounds and pools that start-up registers), together
// with the small shared functions many components call.
// Owns values only: the handles and asset references name things the scene owns.
// Lifetime: the whole process; it survives scene loads. Main thread only, nothing is guarded.
//
// The defaults live in one place, ResetToDefaults() (modules.cpp); the fields are declared
// without initialisers and the last member below runs ResetToDefaults() during static
// initialisation, so the defaults hold before main() and before any static initialiser that
// includes this header.
//
// The seam upwards. The record sits under runner/, track/ and the pages, yet a few of its shared
// functions reach up into them, and those call back into the record: a circle kept on purpose.
// There is one global record and no message bus, so a function that must reset or restart a part
// of the game calls that part directly (found through the record's handles or the main camera)
// rather than announcing it. These are all the functions that do:
//   ResetGame              runner: PanelShowUseItem::Retire (timer panels back to their pools),
//                          HighItemsController::ResetAllItems; and PrepareRunCopies below
//   PrepareRunCopies       page: PageMainGame::PrepareButtonItemBuys; runner: the track pool's
//                          ItemInformation::PrepareShownModelsUnder
//   SetAllowHoverbike      page: the head-start ButtonItemBuy's lock (reads its codeItem)
//   SetModelUseItem        runner: a pooled magnet's MagnetController::oldTime
//   SetPanelShowItem       runner: PanelShowUseItem, added to a pooled panel and restarted
//   UpdateIndexRunTerrain  track: TerrainController::GetPointRunTerrain and listCodeTerrain
//   HandleReborn           runner: HeroController (ResetItemUse, ReStart, ClearWayAround,
//                          statusHero) and the chaser's EnemyController::ReStart, found through
//                          PageMainGame
//   CommitRun              track: through UpdateIndexRunTerrain
//   HandleGameOver         pages: PageHighScore, PageOpenMysteryBox or PageAchievement CallStart;
//                          ShowBonusFirst ends in it when its dialog is missing
//   UpdateValueSensitivity page: PageMainGame::ApplySensitivity
// Everything else here reads and writes the record, the save store, the sound pool and plain
// scene objects only. A new function that needs to call up joins this list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/asset_refs.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/device/device.h"
#include "game/progression/list_missions_class.h"

// The run state; almost every component checks it before doing anything.
enum class StatusGame : int32_t {
  menu = 0,
  start = 1,
  play = 2,
  pause = 3,  // declared only: pausing stops engine time and the state stays play
  flyScene = 4,
  over = 5,
  bonusEffect = 6,
  stop = 7,
};

// Kinds of pickups, buyable items and track markers.
enum class TypeItems : int32_t {
  coin = 0,
  key = 1,
  sneaker = 2,
  magnet = 3,
  jetpack = 4,
  trampoline = 5,
  xpoint = 6,
  hoverboard = 7,
  scoreBooster = 8,
  headStart = 9,
  mysteryBox = 10,
  hoverbike = 11,
  balloon = 12,
  missions = 13,
  challenge = 14,
  nextGate = 15,
  roadBonus = 16,
  boxBonus = 17,
  startTunner = 18,
  endTunner = 19,
};
// How many values TypeItems has.
inline constexpr size_t kTypeItemsCount = static_cast<size_t>(TypeItems::endTunner) + 1;

// The value names as written in the dump and the logs ("menu", "scoreBooster"); "" for a value
// outside the enumeration.
std::string_view StatusGameName(StatusGame value);
std::string_view TypeItemsName(TypeItems value);

class Modules {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  using TextRef = engine::Handle<engine::Text>;

  // --- Saved totals and progress ---------------------------------------------------------
  static inline int32_t versionCode;  // format of the saved track position
  static inline int32_t totalKey;
  static inline int32_t totalCoin;
  static inline float totalScore;     // best score
  static inline float totalScoreNow;  // best score as the run's score-to-beat panel saw it
  static inline int32_t totalSkis;
  static inline int32_t totalScoreBooster;
  static inline int32_t totalHeadStart;
  // Boxes still to open: a run's, counted as it goes and saved when it ends, or one bought in
  // the shop; each prize takes one off. Saved, so boxes a killed game had not opened are opened
  // at the next start.
  static inline int32_t totalMysteryBox;
  static inline std::vector<ObjectRef> listHeroUse;
  static inline std::vector<ObjectRef> listSkisUse;
  static inline ObjectRef facebookController;

  // --- Speed and the current run ---------------------------------------------------------
  static inline float speedGame;
  static inline float maxSpeedGame;
  static inline float moreSpeedAni;
  static inline float maxSpeedAni;
  static inline int32_t timePlayer;
  static inline int32_t coinPlayer;
  static inline float scorePlayer;
  static inline int32_t xPointPlayer;
  static inline int32_t numberXpoint;
  static inline int32_t timeSaveMe;  // revives bought this run; the next costs 2^timeSaveMe keys
  static inline bool showScorePlay;
  static inline bool autoTapPlay;
  static inline std::string nextPageOpenBox;
  // The power-up now active.
  static inline bool useSkis;
  static inline bool usePower;
  static inline bool useMagnet;
  static inline bool useRocket;
  static inline bool useJumper;
  static inline bool useXPoint;
  static inline bool useCable;
  static inline bool useBonus;
  // Base duration ranges (min, max) in seconds, before upgrades.
  static inline engine::Vector2 timeUseSkis;
  static inline engine::Vector2 timeUsePower;
  static inline engine::Vector2 timeUseMagnet;
  static inline engine::Vector2 timeUseRocket;
  static inline engine::Vector2 timeUseXPoint;
  static inline engine::Vector2 timeUseCable;
  static inline int32_t levelUpgradePower;
  static inline int32_t levelUpgradeMagnet;
  static inline int32_t levelUpgradeRocket;
  static inline int32_t levelUpgradeXPoint;
  static inline int32_t levelUpgradeCable;
  static inline int32_t levelUpgradeSkis;
  static inline int32_t maxLevelItem;
  static inline float timeAddPerLevel;  // added to both ends of a range per upgrade level
  static inline bool allowUseHoverbike;
  static inline int32_t maxHoverboard;
  static inline int32_t maxHeadstart;
  static inline int32_t maxScorebooster;

  // --- Scene references the main page registers, and the hero -----------------------------
  static inline ObjectRef mainCharacter;
  static inline ObjectRef itemSkis;
  static inline ObjectRef itemShoeLeft;
  static inline ObjectRef itemShoeRight;
  static inline ObjectRef itemMagnet;
  static inline ObjectRef itemRocket;
  static inline ObjectRef itemCable;
  static inline TextRef textCoinPlay;
  static inline TextRef textScorePlay;
  static inline TextRef textXPointPlay;
  static inline TextRef textHighScore;
  static inline ObjectRef panelShowEatItemsLeft;
  static inline ObjectRef panelShowEatItemsRight;
  static inline ObjectRef panelEffectAddPoint;
  static inline ObjectRef panelHighScoreNow;
  static inline ObjectRef panelViewEnemy;
  static inline ObjectRef panelGameGuide;
  static inline ObjectRef panelMissions;
  static inline ObjectRef panelChallenge;
  static inline ObjectRef panelBonus;
  static inline ObjectRef panelCrackGlass;
  static inline ObjectRef containMesItems;
  static inline ObjectRef containButtonBuy;
  static inline ObjectRef containEffectAddPoint;
  static inline ObjectRef mesSaveMeBox;
  static inline ObjectRef mesNotEnoughKey;
  static inline ObjectRef bonusFirstBox;
  static inline ObjectRef resultOnlineBox;
  static inline ObjectRef panelBGEffectBonus;
  static inline ObjectRef panelTextEffectBonus;
  static inline ObjectRef panelTextEffectWinLose;
  static inline ObjectRef parentResultOnline;
  static inline ObjectRef panelFakeCity;

  // --- Run state and character choice ----------------------------------------------------
  static inline StatusGame statusGame;
  static inline bool startBonusRoad;
  static inline std::string codeHeroUse;
  static inline std::string codeSkisUse;
  static inline int32_t distanceEnemy;  // 0 caught, 1 close behind, 2 out of sight
  static inline int32_t timeFarEnemy;
  static inline float speedSlowCollider;
  static inline float speedAddUseRocket;
  static inline float speedAddMoreUse;
  static inline std::vector<std::string> listHeroUnlock;
  static inline std::vector<std::string> listSkisUnlock;

  // --- Distances and timings of the world (world units, seconds) ---------------------------
  static inline float rangeReborn;
  static inline float rangeRunObj;
  static inline float rangeShowCoin;
  static inline float rangeTakeOff;
  static inline float rangeHireBack;
  static inline float timeShowChest;
  static inline bool runAffterDownBonus;
  static inline bool runGameOverEffect;
  static inline bool getPointFirst;

  // --- Settings --------------------------------------------------------------------------
  static inline int32_t indexLanguage;
  static inline int32_t volumeBackground;
  static inline int32_t volumeAction;
  static inline int32_t reducedEffect;  // 0 none ("High"), 1 some, 2 most ("Low")
  static inline int32_t skyEffect;
  static inline int32_t valueSensitivity;
  static inline int32_t countryEnemy;  // rivals from 0 friends, 1 the country
  static inline int32_t curvedWorld;
  static inline int32_t clickRate;
  static inline int32_t totalUseGame;
  static inline int32_t autoCheckLang;  // 1 until the device language has been adopted once

  // --- Saved track position ----------------------------------------------------------------
  static inline int32_t indexTypeTerrain;
  static inline int32_t indexRunTerrain;
  static inline float pointRunTerrain;
  static inline float pointHeroTerrain;
  static inline std::string listCodeTerrain;

  // --- Social network and rivals (fbNameEnemy, fbHighScore, fbAvatarEnemy stay equal length)
  static inline std::string fbID;
  static inline std::string fbName;
  static inline std::string fbLinkAvatar;
  static inline engine::SpriteRef fbMyAvatar;
  static inline engine::SpriteRef fbEnemyAvatar;
  static inline std::vector<std::string> fbAvatarEnemy;
  static inline std::vector<std::string> fbNameEnemy;
  static inline std::vector<float> fbHighScore;
  static inline std::string bonusFacebook;
  static inline engine::Color colorListLine;
  static inline int32_t coinBonusInvite;
  static inline int32_t coinMaxInvite;

  // --- Web server paths; the hosts are settings ("" = the local server) ---------------------
  static inline std::string scoreServerHost;
  static inline std::string linkPost;
  static inline std::string linkGet;
  static inline std::string linkGetCountry;
  static inline std::string linkGetDataMultiplayer;
  static inline std::string linkGetMissions;
  static inline std::string linkGetChallenge;
  static inline float requestTime;  // polling step while a request is pending
  static inline float maxTime;      // time-out of a request

  // --- Rewards, advertising and resources ------------------------------------------------
  static inline std::string itemBonusViewAds;
  static inline engine::Vector2 numberSkisBonus;
  static inline engine::Vector2 numberKeyBonus;
  static inline int32_t timeShowInterstitial;
  static inline int32_t runTimeShowInterstitial;
  // 0 hoverboard, 1 sneakers, 2 magnet, 3 jetpack, 4 multiplier, 5 hoverbike.
  static inline std::vector<engine::SpriteRef> listIconItem;
  static inline std::vector<engine::SpriteRef> listIconBonus;
  static inline std::vector<ListMissionsClass> listMissions;
  static inline std::vector<ListChallengeClass> listChallenge;
  static inline engine::SpriteRef iconHeadStart;
  static inline engine::SpriteRef iconScoreBooster;
  static inline engine::SpriteRef iconAvatarNull;
  static inline engine::Vector2 KTCScenes;  // reference screen size of the swipe thresholds

  // --- Missions and challenges -----------------------------------------------------------
  static inline bool newMissions;
  static inline bool newChallenge;
  static inline std::string dataMissionsUse;
  static inline std::string dataChallengeUse;
  static inline std::string dataMissionsNew;
  static inline std::string dataChallengeNew;
  static inline std::string dataMissionsOld;
  static inline std::string dataChallengeOld;
  static inline int32_t indexItemMissions;
  static inline int32_t totalItemMissions;
  static inline int32_t runItemMissions;
  static inline int32_t indexBonusMissions;
  static inline int32_t totalBonusMissions;
  static inline std::vector<std::string> listTextRequire;
  static inline std::vector<std::string> listTextColect;
  static inline int32_t indexBonusChallenge;
  static inline int32_t totalBonusChallenge;
  static inline bool autoGetMissions;
  static inline bool autoGetChallenge;

  // --- Pages and pools -------------------------------------------------------------------
  static inline ObjectRef containMainGame;
  static inline ObjectRef containHeroConstruct;
  static inline ObjectRef containAchievement;
  static inline ObjectRef containShopItem;
  static inline ObjectRef containHighScore;
  static inline ObjectRef containOpenBox;
  static inline ObjectRef listResources;
  static inline ObjectRef poolTerrains;
  static inline ObjectRef poolOthers;

  // --- Tutorial --------------------------------------------------------------------------
  static inline std::string gameGuide;  // "YES" while the first-run tutorial is due, then "NO"
  static bool InTutorial() { return gameGuide == "YES"; }
  static inline int32_t stepGuide;

  // --- Audio -----------------------------------------------------------------------------
  static inline std::vector<engine::Handle<engine::AudioSource>> audioSource;
  static inline engine::AudioClipRef audioBackgrond;
  static inline engine::AudioClipRef audioRoadBonus;
  static inline engine::AudioClipRef audioButton;
  static inline engine::AudioClipRef audioTapPlay;
  static inline engine::AudioClipRef audioOpenBox;
  static inline engine::AudioClipRef audioSwipeMove;
  static inline engine::AudioClipRef audioSwipeUp;
  static inline engine::AudioClipRef audioSwipeDown;
  static inline engine::AudioClipRef audioUpSkis;
  static inline engine::AudioClipRef audioCollider;
  static inline engine::AudioClipRef audioColliderDie;
  static inline engine::AudioClipRef audioSurprise;
  static inline engine::AudioClipRef audioShowMessage;
  static inline engine::AudioClipRef audioRocket;
  static inline engine::AudioClipRef audioCable;
  static inline engine::AudioClipRef audioTrapoline;
  static inline engine::AudioClipRef audioBrokenGlass;
  static inline engine::AudioClipRef audioParReborn;
  static inline engine::AudioClipRef audioParColSkis;
  static inline engine::AudioClipRef audioBonusText;
  static inline engine::AudioClipRef audioEatBonusBox;
  static inline engine::AudioClipRef audioPoStart;
  static inline engine::AudioClipRef audioPoNear;
  static inline engine::AudioClipRef audioPoFar;
  static inline float maxPitchCoin;
  static inline float minPitchCoin;  // first coin of a streak
  static inline float pitchCoin;
  static inline float numChangePith;  // pitch step per coin of a streak
  static inline float oldTime;        // last coin of the streak; 0 = no streak

  // --- Effects, debug and the online race ------------------------------------------------
  static inline ObjectRef parReborn;
  static inline ObjectRef parSkisCollider;
  static inline ObjectRef parSpeedFly;
  static inline TextRef textDebug;
  static inline std::string namePlayOnline;
  static inline std::string nameRoomOnline;
  static inline std::vector<std::string> listNamePlayer;
  static inline bool startViewOnline;
  static inline ObjectRef networkManager;
  static inline int32_t winNow;
  static inline int32_t loseNow;
  static inline int32_t failNow;
  static inline int32_t bonusFirst;
  static inline int32_t bonusWin;
  static inline int32_t totalWin;
  static inline int32_t oldTypeMessage;  // last banner: 0 win, 1 lose, 2 bonus road
  static inline std::string codeSkisReward;
  static inline float oldTimePlayCoin;
  static inline std::string linkServerHost;
  static inline std::string linkStoreGame;
  static inline std::string linkIconGame;
  static inline std::string linkChange;
  static inline std::string linkShortFB;
  static inline std::string codeHeroReward;

  // --- The record as a whole (modules.cpp, modules_dump.cpp) -------------------------------
  // Every field back to its default: the start-up path and tests begin from a clean record.
  static void ResetToDefaults();
  // Every value field (numbers, texts, flags, enumerations by name, lists of values, pairs as
  // [a, b], colours as [r, g, b, a]) under its own name, in declaration order. References to
  // objects, sprites, fonts and clips are left out.
  static void WriteValueFields(nlohmann::ordered_json& out);

  // --- Pure shared functions (modules.cpp) -------------------------------------------------
  // The run values of a new run (the first step of ResetGame).
  static void ResetRunValues();
  // The run values of a revive; score, coins and multiplier stay.
  static void RebornGame();
  // Duration range of a power-up at its upgrade level; kinds without an entry get the
  // hoverboard's.
  static engine::Vector2 GetTimeItemUse(TypeItems codeItem);
  // Physics steps in `seconds`.
  static int SecondsToTimePerFrame(int seconds);
  // Decimal digits to a number, without sign or checks: only for texts the game wrote itself.
  static int IntParseFast(std::string_view value);

  // --- Save store (modules_save.cpp) -------------------------------------------------------
  static void SaveScore();
  static void SaveCoin();
  static void SaveKey();
  static void SaveSkis();
  static void SaveHeadStart();
  static void SaveScoreBooster();
  static void SaveBodyHero();
  static void SaveSkisHero();
  static void SaveLevelRocket();
  static void SaveLevelPower();
  static void SaveLevelMagnet();
  static void SaveLevelXPoint();
  static void SaveLevelCable();
  static void SaveLevelSkis();
  // The short code of indexLanguage under "SaveSetLanguage" (also the first of the settings).
  static void SaveSetLanguage();
  static void SaveSettingValue();
  static void SaveListHeroUnlock();
  static void SaveListSkisUnlock();
  static void SaveGameGuide();
  static void SaveDataMissions();
  static void SaveDataChallenge();
  static void SaveDataMissionsOld();
  static void SaveDataChallengeOld();
  static void SaveRateGame();
  static void SaveCheckLanguage();
  static void SaveCheckInviteFB();
  static void SaveIndexTypeTerrain();
  static void SaveIndexRunTerrain();
  static void SavePointRunTerrain();
  static void SavePointHeroTerrain();
  static void SaveCodeRunTerrain();
  static void SaveNetworkNamePlay();
  static void SaveNetworkNameRoom();
  static void SaveBonusWinFirst();
  static void SaveBonusFacebook();
  static void SaveMysteryBox();
  // Everything saved, into the record, at start-up; binds the cipher to this device first.
  static void LoadDataSave();
  // The current local date and time as six plain integers under prefix + "Year" ... "Second".
  static void SaveNewDateTime(const std::string& firstSave);
  // Those six integers back as a date; a missing part takes the current local value.
  static engine::DateTime LoadOldDateTime(const std::string& firstSave);

  // ===== Scene functions (modules_scene.cpp) =================================================
  // A new run: run values, tutorial panel, buy buttons and timer panels back to their start.
  static void ResetGame();
  // Fills the pools of the timer panels, the "+N" labels and the worn models while no run is
  // going (ResetGame does it), so a run takes its copies instead of making them.
  static void PrepareRunCopies();
  // Stores whether the head-start (hoverbike) buy button may be used and shows its lock.
  static void SetAllowHoverbike(bool valueSet);
  // First descendant of `obj` named `name`, depth first in child order; null when none.
  static engine::Handle<engine::Object> GetChildGameObject(engine::Handle<engine::Object> obj, std::string_view name);
  // Hangs a copy of `itemAdd`, named `nameItem`, on the bone its setup names for `codeBody`.
  static engine::Handle<engine::Object> SetModelUseItem(engine::Handle<engine::Object> tran,
                                                        const std::string& codeBody,
                                                        engine::Handle<engine::Object> itemAdd,
                                                        const std::string& nameItem, bool autoScale);
  static void RemoveModelUseItem(engine::Handle<engine::Object> tran, std::string_view nameItem);
  static engine::Handle<engine::Object> HideModelUseItem(engine::Handle<engine::Object> tran,
                                                         std::string_view nameItem);
  // Every renderer of the subtree on or off, skipping the named children and their subtrees.
  static void SetAllRenderer(engine::Handle<engine::Object> tran, const std::vector<std::string>& nameStop,
                             bool status);
  // A "+N" pop-up at `location` under `parent`, gone after `timeDestroy` seconds.
  static void ShowPanelEffectAddPoint(int pointAdd, const engine::Vector3& location,
                                      engine::Handle<engine::Object> parent, float timeDestroy);
  // Opens (or restarts) the timer panel of an active power-up.
  static void SetPanelShowItem(TypeItems codeItem, const engine::SpriteRef& icon);
  // The slot a new timer panel takes, given the slots in use. With buy buttons in the left column
  // only odd (right-hand) slots are used.
  static int ChoosePanelSlot(std::span<const int> usedSlots, bool oddOnly);
  // Stores and saves the track position the generator reports.
  static void UpdateIndexRunTerrain();
  // The rule behind it: a position {kind, piece index, offset, ground height} with a piece index
  // that rounds below 0 saves nothing.
  static void SaveRunTerrainPosition(const engine::Vector4& position, const std::string& codes);
  // The bonus-road banner: 0 win, 1 lose, anything else (2) the bonus road itself.
  static void ShowMessageBonusRoad(int type);
  // ===== Run end (modules_run_end.cpp) =======================================================
  // Pays 2^timeSaveMe keys and revives the hero with the way ahead cleared; false (and nothing
  // paid) when the keys do not suffice.
  static bool HandleReborn();
  // The one-time gift of the first run that ends at the revive offer: coins, a board, its dialog.
  static void ShowBonusFirst();
  // The run into the saved totals, as one commit: the track position, the run's coins, and its
  // score when strictly better than the best. True when it was: the score is the new best.
  // The end of every run that counts (game over, the pause dialog's home button) comes here.
  static bool CommitRun();
  // Commits the run and opens the next page: the best score's, the mystery boxes', or the
  // leaderboard.
  static void HandleGameOver();
  // The online race's banner: 0 win, 1 lose; a title and a bonus >= 1 pay and show the bonus.
  static void ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus);
  // The interstitial policy before a page change; the advertising code decides.
  static void CheckShowAds();
  // Pays the reward itemBonusViewAds names ("Skis": 1 or 2 hoverboards up to maxHoverboard;
  // "Key": 1 key) and saves it; anything else pays nothing here (game/progression/cooldown_reward).
  static void RewardKeysSkis();
  // Swipe thresholds from the sensitivity setting: origin + round((50 - sensitivity) / 10 * 2).
  static void UpdateValueSensitivity();
  static void SetLayer(engine::Handle<engine::Object> parent, std::string_view layerName, bool includeChildren);
  static void SetStatusButShareVideo(engine::Handle<engine::Object> objButton);
  // ===== Missions and challenges (modules_missions.cpp) ======================================
  // The taken record prepared for a run: the item kind, count and reward of the mission; the
  // letters of the challenge's word, none collected, and its reward amount drawn afresh from
  // its range. Nothing is carried from the last run. A record that does not read is dropped.
  static void ResetMissions();
  static void ResetChallenge();
  // The run's progress panels: the item's icon and "collected/required"; the word's letters,
  // yellow once collected.
  static void UpdateValueMissions();
  static void UpdateValueChallenge();
  // One mission item picked up: counted, and at the required count the mission is completed
  // (remembered as today's, cleared, paid).
  static void CountMissionItem();
  // A letter picked up at `position` of the word: counted only when it is the next one; the last
  // one completes the challenge.
  static void CountChallengeLetter(int position);
  // Pays a reward (0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters) within its
  // limits, saves it and shows the reward pop-up with `title` (hidden when empty) and the amount
  // paid. `pointShow` is where it was earned, which the pop-up does not use.
  static void BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus,
                                     const engine::Vector3& pointShow);
  // ===== Sound (modules_audio.cpp) ===========================================================
  // A one-shot effect on the first free player of the pool; coins follow the pitch streak and
  // play at most once per 0.1 s of game time. Silent while game sounds are off.
  static void PlayAudioClipFree(const engine::AudioClipRef& audio, bool typeCoin);
  // `audio` looping on `tran`'s own player (added when it has none) at the music volume,
  // restarted from the beginning.
  static void PlayAudioClipLoop(const engine::AudioClipRef& audio, engine::Handle<engine::Object> tran);
  // ===== Social network (modules_social.cpp) =================================================
  // Shares the store link (the link server's redirect, the share picture, the best score in the
  // current language's words); its completion is RewardShareFB.
  static void ClickShareFB();
  // Unlocks codeHeroReward once, whatever the share's outcome; nothing for a code no character
  // has.
  static void RewardShareFB();
  // The share reward's character is owned.
  static bool CheckReceivedFB();
  // ===== End of scene functions ==============================================================

 private:
  // Last member on purpose: every field above is initialised before this runs.
  static inline const bool defaultsApplied = (ResetToDefaults(), true);
};
