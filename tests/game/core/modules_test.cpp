// The global record's pure functions (power-up durations, seconds to steps, the digit parser,
// the run values of a revive and of a new run), its dump, the language-to-country table and
// the completeness of the localisation slice.
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "game/online/get_country_player.h"
#include "game/ui/all_languages.h"
#include "save_fixture.h"
#include "support/engine_test.h"

namespace glm {
// Readable failures for ranges instead of gtest's byte dump.
inline void PrintTo(const vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace glm

namespace {

using engine::SystemLanguage;
using engine::Vector2;

class ModulesTest : public vxtest::EngineTest {
 protected:
};

// A kind's range is its base range plus its upgrade level times the seconds added per level, on
// both ends.
TEST_F(ModulesTest, PowerUpDurationsAtDefaultLevels) {
  struct Case {
    TypeItems kind;
    Vector2 range;
  };
  const Case cases[] = {
      {TypeItems::magnet, {5, 10}},
      {TypeItems::hoverboard, {10, 12}},
      // Kinds without an entry time like the hoverboard.
      {TypeItems::coin, {10, 12}},
      {TypeItems::trampoline, {10, 12}},
      {TypeItems::balloon, {10, 12}},
      {TypeItems::scoreBooster, {10, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(TypeItemsName(c.kind)));
    EXPECT_EQ(Modules::GetTimeItemUse(c.kind), c.range);
  }
  // Level 10 at 3 seconds a level adds 30 to both ends, so the sneaker's base of (5, 10) becomes
  // (35, 40).
  Modules::levelUpgradePower = 10;
  EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::sneaker), Vector2(35, 40));
}

// Each expected range is the base plus 3 seconds per level: the magnet has (5, 6) at level 3, so 3
// * 3 = 9 is added and (14, 15) comes out. headStart reads the hoverboard's pair, (1, 2) at level
// 1, hence (4, 5).
TEST_F(ModulesTest, PowerUpDurationsTakeTheirOwnRangeAndLevel) {
  // Distinct ranges and levels, so a kind reading another kind's range or level shows.
  Modules::timeUseSkis = {1, 2};
  Modules::timeUsePower = {3, 4};
  Modules::timeUseMagnet = {5, 6};
  Modules::timeUseRocket = {7, 8};
  Modules::timeUseXPoint = {9, 10};
  Modules::timeUseCable = {11, 12};
  Modules::levelUpgradeSkis = 1;
  Modules::levelUpgradePower = 2;
  Modules::levelUpgradeMagnet = 3;
  Modules::levelUpgradeRocket = 4;
  Modules::levelUpgradeXPoint = 5;
  Modules::levelUpgradeCable = 6;
  struct Case {
    TypeItems kind;
    Vector2 range;
  };
  // clang-format off
  const Case cases[] = {
      {TypeItems::hoverboard, {4, 5}},  {TypeItems::sneaker, {9, 10}},
      {TypeItems::magnet, {14, 15}},    {TypeItems::jetpack, {19, 20}},
      {TypeItems::xpoint, {24, 25}},    {TypeItems::hoverbike, {29, 30}},
      {TypeItems::headStart, {4, 5}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(TypeItemsName(c.kind)));
    EXPECT_EQ(Modules::GetTimeItemUse(c.kind), c.range);
  }
}

// The count is the seconds divided by the current fixed step, rounded up. 0.02f lies just below
// 0.02, so in double 3 / 0.02f is slightly above 150; in float the quotient rounds to exactly 150
// before the ceiling is taken.
TEST_F(ModulesTest, SecondsToTimePerFrameCountsWholeSteps) {
  // The fixed step is shared by the whole process, so it is kept here and put back after the loop.
  // EXPECT_EQ does not leave the test on failure, so the last line is reached even then.
  const float step = engine::Time::FixedDeltaTime();
  struct Case {
    float step;
    int seconds;
    int steps;
  };
  // 0.02f and 0.03f are not exact: a division in double would ceil 3 s to 151 steps.
  const Case cases[] = {{0.02f, 3, 150}, {0.03f, 3, 100}, {0.02f, 1, 50}, {0.02f, 0, 0}, {0.04f, 1, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.step));
    engine::Time::SetFixedDeltaTime(c.step);
    EXPECT_EQ(Modules::SecondsToTimePerFrame(c.seconds), c.steps);
  }
  engine::Time::SetFixedDeltaTime(step);
}

// Each character multiplies the running value by 10 and adds its distance from '0'. Empty text
// leaves the starting 0, and leading zeros add nothing. For "1a" that is 1 * 10 + (97 - 48) = 59,
// so callers have to pass digits only.
TEST_F(ModulesTest, IntParseFastReadsDigits) {
  struct Case {
    const char* text;
    int value;
  };
  // clang-format off
  const Case cases[] = {
      {"", 0},
      {"007", 7},
      {"5000", 5000},
      {"16777216", 16777216},
      {"1a", 59},  // no checks: 'a' counts as its distance from '0'
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Modules::IntParseFast(c.text), c.value);
  }
}

// The run is ended and revived twice because the second time shows that timeSaveMe adds up instead
// of being set to 1. Score, coins and multiplier are given values only to prove that they survive.
TEST_F(ModulesTest, RebornGameResumesTheRunAndCountsTheRevive) {
  Modules::statusGame = StatusGame::over;
  Modules::speedAddMoreUse = 0;
  Modules::useMagnet = Modules::useRocket = Modules::useBonus = true;
  Modules::distanceEnemy = 0;
  Modules::runGameOverEffect = Modules::getPointFirst = true;
  Modules::scorePlayer = 812;
  Modules::coinPlayer = 40;
  Modules::xPointPlayer = 3;

  Modules::RebornGame();
  Modules::statusGame = StatusGame::over;
  Modules::RebornGame();

  EXPECT_EQ(Modules::timeSaveMe, 2);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_EQ(Modules::speedAddMoreUse, 1.0f);
  EXPECT_FALSE(Modules::useMagnet || Modules::useRocket || Modules::useBonus);
  EXPECT_EQ(Modules::distanceEnemy, 2);
  EXPECT_FALSE(Modules::runGameOverEffect || Modules::getPointFirst);
  EXPECT_EQ(Modules::scorePlayer, 812.0f);
  EXPECT_EQ(Modules::coinPlayer, 40);
  EXPECT_EQ(Modules::xPointPlayer, 3);
}

// The line is drawn by field, not by prefix: totalMysteryBox goes back to 0 with the run, while
// totalCoin and totalScore stay. No scene object is made here, so ResetRunValues has to work on
// values alone.
TEST_F(ModulesTest, ResetRunValuesClearsTheRunButNotTheProgress) {
  Modules::statusGame = StatusGame::over;
  Modules::speedGame = 1.4f;
  Modules::scorePlayer = 812;
  Modules::coinPlayer = 40;
  Modules::xPointPlayer = 3;
  Modules::timeSaveMe = 2;
  Modules::useSkis = true;
  Modules::pitchCoin = 0.8f;
  Modules::totalMysteryBox = 2;
  Modules::totalCoin = 900;
  Modules::totalScore = 4000;

  Modules::ResetRunValues();

  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  // The f suffix matters: 0.78 as a double is not equal to the float nearest to it, so the
  // comparison would fail without it.
  EXPECT_EQ(Modules::speedGame, 0.78f);
  EXPECT_EQ(Modules::scorePlayer, 0.0f);
  EXPECT_EQ(Modules::coinPlayer, 0);
  EXPECT_EQ(Modules::xPointPlayer, 1);
  EXPECT_EQ(Modules::timeSaveMe, 0);
  EXPECT_FALSE(Modules::useSkis);
  EXPECT_EQ(Modules::pitchCoin, 0.95f);
  EXPECT_EQ(Modules::totalMysteryBox, 0);
  EXPECT_EQ(Modules::totalCoin, 900);
  EXPECT_EQ(Modules::totalScore, 4000.0f);
}

// Compares names and order in one go, so a field added to the dump, dropped from it or moved fails
// here. Whoever changes the dump has to change this list at the same place.
TEST_F(ModulesTest, DumpHoldsEveryValueFieldInDeclarationOrder) {
  // clang-format off
  const std::vector<std::string> expected = {
      "versionCode", "totalKey", "totalCoin", "totalScore", "totalScoreNow", "totalSkis",
      "totalScoreBooster", "totalHeadStart", "totalMysteryBox",
      "speedGame", "maxSpeedGame", "moreSpeedAni", "maxSpeedAni", "timePlayer", "coinPlayer",
      "scorePlayer", "xPointPlayer", "numberXpoint", "timeSaveMe", "showScorePlay", "autoTapPlay",
      "nextPageOpenBox", "useSkis", "usePower", "useMagnet", "useRocket", "useJumper", "useXPoint",
      "useCable", "useBonus", "timeUseSkis", "timeUsePower", "timeUseMagnet", "timeUseRocket",
      "timeUseXPoint", "timeUseCable", "levelUpgradePower", "levelUpgradeMagnet",
      "levelUpgradeRocket", "levelUpgradeXPoint", "levelUpgradeCable", "levelUpgradeSkis",
      "maxLevelItem", "timeAddPerLevel", "allowUseHoverbike", "maxHoverboard", "maxHeadstart",
      "maxScorebooster",
      "statusGame", "startBonusRoad", "codeHeroUse", "codeSkisUse", "distanceEnemy",
      "timeFarEnemy", "speedSlowCollider", "speedAddUseRocket", "speedAddMoreUse",
      "listHeroUnlock", "listSkisUnlock",
      "rangeReborn", "rangeRunObj", "rangeShowCoin", "rangeTakeOff", "rangeHireBack",
      "timeShowChest", "runAffterDownBonus", "runGameOverEffect", "getPointFirst",
      "indexLanguage", "volumeBackground", "volumeAction", "reducedEffect", "skyEffect",
      "valueSensitivity", "countryEnemy", "curvedWorld", "clickRate", "totalUseGame",
      "autoCheckLang",
      "indexTypeTerrain", "indexRunTerrain", "pointRunTerrain", "pointHeroTerrain",
      "listCodeTerrain",
      "fbID", "fbName", "fbLinkAvatar", "fbAvatarEnemy", "fbNameEnemy", "fbHighScore",
      "bonusFacebook", "colorListLine", "coinBonusInvite", "coinMaxInvite",
      "scoreServerHost", "linkPost", "linkGet", "linkGetCountry", "linkGetDataMultiplayer",
      "linkGetMissions", "linkGetChallenge", "requestTime", "maxTime",
      "itemBonusViewAds", "numberSkisBonus", "numberKeyBonus", "timeShowInterstitial",
      "runTimeShowInterstitial", "KTCScenes",
      "newMissions", "newChallenge", "dataMissionsUse", "dataChallengeUse", "dataMissionsNew",
      "dataChallengeNew", "dataMissionsOld", "dataChallengeOld", "indexItemMissions",
      "totalItemMissions", "runItemMissions", "indexBonusMissions", "totalBonusMissions",
      "listTextRequire", "listTextColect", "indexBonusChallenge", "totalBonusChallenge",
      "autoGetMissions", "autoGetChallenge",
      "gameGuide", "stepGuide",
      "maxPitchCoin", "minPitchCoin", "pitchCoin", "numChangePith", "oldTime",
      "namePlayOnline", "nameRoomOnline", "listNamePlayer", "startViewOnline", "winNow",
      "loseNow", "failNow", "bonusFirst", "bonusWin", "totalWin", "oldTypeMessage",
      "codeSkisReward", "oldTimePlayCoin", "linkServerHost", "linkStoreGame", "linkIconGame",
      "linkChange", "linkShortFB", "codeHeroReward",
  };
  // clang-format on
  nlohmann::ordered_json dump;
  Modules::WriteValueFields(dump);

  std::vector<std::string> keys;
  for (const auto& item : dump.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, expected);
}

// Floats have to be written by way of their short decimal form: 0.1f widened straight to double is
// not 0.1, while 1200.5 is exact and would pass either way. Ranges and colours become arrays in
// component order, and the status becomes its name.
TEST_F(ModulesTest, DumpWritesValuesAsAReaderExpects) {
  Modules::statusGame = StatusGame::bonusEffect;
  Modules::fbHighScore = {1200.5f, 0.1f};
  nlohmann::ordered_json dump;
  Modules::WriteValueFields(dump);

  EXPECT_EQ(dump["statusGame"], "bonusEffect");
  EXPECT_EQ(dump["speedGame"].get<double>(), 0.78);  // not 0.7799999713897705
  EXPECT_EQ(dump["requestTime"].get<double>(), 0.1);
  EXPECT_EQ(dump["timeUseSkis"], nlohmann::ordered_json::parse("[10.0, 12.0]"));
  EXPECT_EQ(dump["fbHighScore"], nlohmann::ordered_json::parse("[1200.5, 0.1]"));
  EXPECT_EQ(dump["colorListLine"], nlohmann::ordered_json::parse("[0.92156863, 0.92156863, 0.92156863, 1.0]"));
  EXPECT_EQ(dump["listHeroUnlock"], nlohmann::ordered_json::parse(R"(["001"])"));
  EXPECT_EQ(dump["allowUseHoverbike"], true);
  EXPECT_EQ(dump["totalSkis"], 5);
}

// The names repeat the enumerators' spelling, odd ones like endTunner included. The dump writes
// statusGame under such a name, so a changed spelling changes what its readers get.
TEST(StatusNames, AreTheValuesOwnNames) {
  EXPECT_EQ(StatusGameName(StatusGame::menu), "menu");
  EXPECT_EQ(StatusGameName(StatusGame::flyScene), "flyScene");
  EXPECT_EQ(StatusGameName(StatusGame::stop), "stop");
  EXPECT_EQ(TypeItemsName(TypeItems::coin), "coin");
  EXPECT_EQ(TypeItemsName(TypeItems::scoreBooster), "scoreBooster");
  EXPECT_EQ(TypeItemsName(TypeItems::hoverbike), "hoverbike");
  EXPECT_EQ(TypeItemsName(TypeItems::endTunner), "endTunner");
  EXPECT_EQ(TypeItemsName(static_cast<TypeItems>(20)), "");
}

// The codes are checked as data and do not all follow the ISO country codes, so a tidied row would
// fail. An unknown language and a value outside the table both end in the text "Null", which is a
// string and not a null pointer.
TEST(CountryCodes, FollowTheTableAsItStands) {
  struct Case {
    SystemLanguage language;
    const char* code;
  };
  const Case cases[] = {
      {SystemLanguage::Vietnamese, "VN"},
      {SystemLanguage::English, "US"},
      {SystemLanguage::Czech, "HK"},  // not CZ: the server has always had it so
      {SystemLanguage::Greek, "JR"},
      {SystemLanguage::Afrikaans, "ZA"},
      {SystemLanguage::ChineseTraditional, "CN"},
      {SystemLanguage::Unknown, "Null"},
      {static_cast<SystemLanguage>(99), "Null"},  // a language the table lacks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(GetCountryPlayer::ToCountryCode(c.language), c.code);
  }
  // The cases above look at a few rows only; the size also catches a row added or removed
  // elsewhere.
  EXPECT_EQ(GetCountryPlayer::COUTRY_CODES.size(), 43u);
}

// IncompleteEntries returns the entries at fault, and comparing with an empty vector instead of
// asking for empty() makes a failure print them. The first and last codes pin the ends of the
// language order.
TEST(LocalisationTable, EveryEntryHasAllElevenLanguages) {
  EXPECT_EQ(AllLanguages::IncompleteEntries(), std::vector<std::string_view>{});
  EXPECT_EQ(AllLanguages::listLangShort.front(), "EN");
  EXPECT_EQ(AllLanguages::listLangShort.back(), "VN");
}

}  // namespace
