// The defaults of the global record and its pure shared functions: the run values of a new run
// and of a revive, the power-up duration formula, seconds to physics steps, and the digit
// parser the save code relies on. Nothing here touches a scene object (modules_scene.cpp does).
#include "game/core/modules.h"

#include "engine/core/object.h"

#include "engine/core/time.h"

namespace {

constexpr std::string_view kStatusGameNames[] = {
    "menu", "start", "play", "pause", "flyScene", "over", "bonusEffect", "stop",
};

constexpr std::string_view kTypeItemsNames[] = {
    "coin",       "key",          "sneaker",   "magnet",     "jetpack",     "trampoline", "xpoint",
    "hoverboard", "scoreBooster", "headStart", "mysteryBox", "hoverbike",   "balloon",    "missions",
    "challenge",  "nextGate",     "roadBonus", "boxBonus",   "startTunner", "endTunner",
};

template <size_t N>
std::string_view NameAt(const std::string_view (&names)[N], int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= N) return {};
  return names[index];
}

}  // namespace

std::string_view StatusGameName(StatusGame value) { return NameAt(kStatusGameNames, static_cast<int32_t>(value)); }

std::string_view TypeItemsName(TypeItems value) { return NameAt(kTypeItemsNames, static_cast<int32_t>(value)); }

void Modules::ResetToDefaults() {
  // Saved totals and progress. totalKey, totalHeadStart: a first start loads 0 and 3 instead.
  versionCode = 2;
  totalKey = 10;
  totalCoin = 0;
  totalScore = 100;
  totalScoreNow = 0;
  totalSkis = 5;
  totalScoreBooster = 0;
  totalHeadStart = 0;
  totalMysteryBox = 0;
  listHeroUse.clear();
  listSkisUse.clear();
  facebookController = {};

  // Speed and the current run.
  speedGame = 0.78f;
  maxSpeedGame = 1.5f;
  moreSpeedAni = 0;
  maxSpeedAni = 1.75f;
  timePlayer = 0;
  coinPlayer = 0;
  scorePlayer = 0;
  xPointPlayer = 1;
  numberXpoint = 1;
  timeSaveMe = 0;
  showScorePlay = false;
  autoTapPlay = false;
  nextPageOpenBox = "ShowAchievement";
  useSkis = usePower = useMagnet = useRocket = false;
  useJumper = useXPoint = useCable = useBonus = false;
  timeUseSkis = {10, 12};
  timeUsePower = {5, 10};
  timeUseMagnet = {5, 10};
  timeUseRocket = {5, 10};
  timeUseXPoint = {5, 10};
  timeUseCable = {5, 10};
  levelUpgradePower = levelUpgradeMagnet = levelUpgradeRocket = 0;
  levelUpgradeXPoint = levelUpgradeCable = levelUpgradeSkis = 0;
  maxLevelItem = 10;
  timeAddPerLevel = 3.0f;
  allowUseHoverbike = true;
  maxHoverboard = 9999;
  maxHeadstart = 10;
  maxScorebooster = 7;

  // Scene references: null until the main page registers them.
  mainCharacter = itemSkis = itemShoeLeft = itemShoeRight = {};
  itemMagnet = itemRocket = itemCable = {};
  textCoinPlay = textScorePlay = textXPointPlay = textHighScore = {};
  panelShowEatItemsLeft = panelShowEatItemsRight = panelEffectAddPoint = {};
  panelHighScoreNow = panelViewEnemy = panelGameGuide = {};
  panelMissions = panelChallenge = panelBonus = panelCrackGlass = {};
  containMesItems = containButtonBuy = containEffectAddPoint = {};
  mesSaveMeBox = mesNotEnoughKey = bonusFirstBox = resultOnlineBox = {};
  panelBGEffectBonus = panelTextEffectBonus = panelTextEffectWinLose = {};
  parentResultOnline = panelFakeCity = {};

  // Run state and character choice.
  statusGame = StatusGame::menu;
  startBonusRoad = false;
  codeHeroUse = "001";
  codeSkisUse = "001";
  distanceEnemy = 1;
  timeFarEnemy = 5;
  speedSlowCollider = 0;
  speedAddUseRocket = 2.0f;
  speedAddMoreUse = 1.0f;
  listHeroUnlock = {"001"};
  listSkisUnlock = {"001"};

  // Distances and timings of the world.
  rangeReborn = 100;
  rangeRunObj = 100;
  rangeShowCoin = 50;
  rangeTakeOff = 30;
  rangeHireBack = 10;
  timeShowChest = 1.5f;
  runAffterDownBonus = false;
  runGameOverEffect = false;
  getPointFirst = false;

  // Settings.
  indexLanguage = 0;
  volumeBackground = 1;
  volumeAction = 1;
  reducedEffect = 0;
  skyEffect = 0;
  valueSensitivity = 60;
  countryEnemy = 1;
  curvedWorld = 1;
  clickRate = 0;
  totalUseGame = 0;
  autoCheckLang = 1;

  // Saved track position.
  indexTypeTerrain = 0;
  indexRunTerrain = 0;
  pointRunTerrain = 0;
  pointHeroTerrain = 0;
  listCodeTerrain.clear();

  // Social network and rivals.
  fbID = "Null";
  fbName = "Null";
  fbLinkAvatar = "Null";
  fbMyAvatar.reset();
  fbEnemyAvatar.reset();
  fbAvatarEnemy.clear();
  fbNameEnemy.clear();
  fbHighScore.clear();
  bonusFacebook = "No";
  colorListLine = {235 / 255.0f, 235 / 255.0f, 235 / 255.0f, 1};
  coinBonusInvite = 300;
  coinMaxInvite = 5000;

  // Web server paths.
  scoreServerHost.clear();
  linkPost = "/PostScoreVX.php";
  linkGet = "/GetScoreVX.php";
  linkGetCountry = "/GetScoreCountryVX.php";
  linkGetDataMultiplayer = "/GetDataMultiplayerVX.php";
  linkGetMissions = "/GetMissions.php";
  linkGetChallenge = "/GetChallenge.php";
  requestTime = 0.1f;
  maxTime = 10;

  // Rewards, advertising and resources.
  itemBonusViewAds = "Skis";
  numberSkisBonus = {1, 3};
  numberKeyBonus = {1, 2};
  timeShowInterstitial = 2;
  runTimeShowInterstitial = 0;
  listIconItem.clear();
  listIconBonus.clear();
  listMissions.clear();
  listChallenge.clear();
  iconHeadStart.reset();
  iconScoreBooster.reset();
  iconAvatarNull.reset();
  KTCScenes = {480, 800};

  // Missions and challenges.
  newMissions = newChallenge = false;
  dataMissionsUse.clear();
  dataChallengeUse.clear();
  dataMissionsNew.clear();
  dataChallengeNew.clear();
  dataMissionsOld.clear();
  dataChallengeOld.clear();
  indexItemMissions = totalItemMissions = runItemMissions = 0;
  indexBonusMissions = totalBonusMissions = 0;
  listTextRequire.clear();
  listTextColect.clear();
  indexBonusChallenge = totalBonusChallenge = 0;
  autoGetMissions = autoGetChallenge = true;

  // Pages and pools.
  containMainGame = containHeroConstruct = containAchievement = {};
  containShopItem = containHighScore = containOpenBox = {};
  listResources = poolTerrains = poolOthers = {};

  // Tutorial.
  gameGuide = "YES";
  stepGuide = 0;

  // Audio.
  audioSource.clear();
  for (engine::AudioClipRef* clip :
       {&audioBackgrond,   &audioRoadBonus, &audioButton,      &audioTapPlay,   &audioOpenBox,     &audioSwipeMove,
        &audioSwipeUp,     &audioSwipeDown, &audioUpSkis,      &audioCollider,  &audioColliderDie, &audioSurprise,
        &audioShowMessage, &audioRocket,    &audioCable,       &audioTrapoline, &audioBrokenGlass, &audioParReborn,
        &audioParColSkis,  &audioBonusText, &audioEatBonusBox, &audioPoStart,   &audioPoNear,      &audioPoFar}) {
    clip->reset();
  }
  maxPitchCoin = 0.95f;
  minPitchCoin = 0.75f;
  pitchCoin = 0.95f;
  numChangePith = 0.04f;
  oldTime = 0;

  // Effects, debug and the online race.
  parReborn = parSkisCollider = parSpeedFly = {};
  textDebug = {};
  namePlayOnline.clear();
  nameRoomOnline.clear();
  listNamePlayer.clear();
  startViewOnline = false;
  networkManager = {};
  winNow = loseNow = failNow = 0;
  bonusFirst = 0;
  bonusWin = 0;
  totalWin = 0;
  oldTypeMessage = 2;
  codeSkisReward = "002";
  oldTimePlayCoin = 0;
  linkServerHost.clear();
  linkStoreGame = "?index=0";
  linkIconGame = "/Others/Icons/IconZindralo.png";
  linkChange = "/Others/ChangeLink.php";
  // A placeholder address: the game has no page on a social network. A setting, like the hosts.
  linkShortFB = "https://vexadrome.example/play";
  codeHeroReward = "Null";
}

void Modules::ResetRunValues() {
  statusGame = StatusGame::menu;
  startBonusRoad = false;
  speedGame = 0.78f;
  speedAddMoreUse = 1.0f;
  timePlayer = 0;
  coinPlayer = 0;
  scorePlayer = 0;
  xPointPlayer = 1;
  numberXpoint = 1;
  useSkis = usePower = useMagnet = useRocket = false;
  useJumper = useXPoint = useCable = useBonus = false;
  // Stored directly: the reset destroys the buy buttons whose lock SetAllowHoverbike updates.
  allowUseHoverbike = true;
  distanceEnemy = 1;
  timeSaveMe = 0;
  totalMysteryBox = 0;
  pitchCoin = 0.95f;
  oldTime = 0;
  showScorePlay = false;
  runGameOverEffect = false;
  getPointFirst = false;
}

void Modules::RebornGame() {
  statusGame = StatusGame::play;
  speedAddMoreUse = 1.0f;
  useSkis = usePower = useMagnet = useRocket = false;
  useJumper = useXPoint = useCable = useBonus = false;
  // The chaser starts out of sight so the revived hero is not caught again at once.
  distanceEnemy = 2;
  timeSaveMe += 1;
  if (engine::Object* crack = panelCrackGlass.Get()) crack->SetActive(false);
  runGameOverEffect = false;
  getPointFirst = false;
}

engine::Vector2 Modules::GetTimeItemUse(TypeItems codeItem) {
  engine::Vector2 base = timeUseSkis;
  int32_t level = levelUpgradeSkis;
  switch (codeItem) {
    case TypeItems::sneaker:
      base = timeUsePower;
      level = levelUpgradePower;
      break;
    case TypeItems::magnet:
      base = timeUseMagnet;
      level = levelUpgradeMagnet;
      break;
    case TypeItems::jetpack:
      base = timeUseRocket;
      level = levelUpgradeRocket;
      break;
    case TypeItems::xpoint:
      base = timeUseXPoint;
      level = levelUpgradeXPoint;
      break;
    case TypeItems::hoverbike:
      base = timeUseCable;
      level = levelUpgradeCable;
      break;
    default:
      // Only the hoverboard reaches here in play; every other kind times like it.
      break;
  }
  const float added = timeAddPerLevel * static_cast<float>(level);
  return {base.x + added, base.y + added};
}

int Modules::SecondsToTimePerFrame(int seconds) {
  // Divide in float like the step itself: in double, 3 / 0.02f is 150.0000034 and would ceil
  // to 151.
  const float steps = static_cast<float>(seconds) / engine::Time::FixedDeltaTime();
  return engine::CeilToInt(steps);
}

int Modules::IntParseFast(std::string_view value) {
  // Unsigned arithmetic so that an over-long text wraps instead of being undefined.
  uint32_t result = 0;
  for (char c : value) {
    result = result * 10u + static_cast<uint32_t>(static_cast<unsigned char>(c) - '0');
  }
  return static_cast<int>(result);
}
