// The global record as JSON for the `--dump` file and for tests: every value field under its
// own name, in declaration order. References (objects, widgets, sprites, clips, sources) are
// left out; they mean nothing outside the running process.
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/dump_float.h"
#include "game/core/modules.h"

namespace {

using Json = nlohmann::ordered_json;

// The argument's static type picks the overload. A field of a type with no exact match, such as
// double, is ambiguous between int32_t, bool and float, so it fails to compile instead of being
// silently narrowed.
Json ToJson(int32_t value) { return value; }
// Without this overload a bool would promote to int32_t and be written as 1 or 0 instead of true
// or false.
Json ToJson(bool value) { return value; }
Json ToJson(float value) { return DumpFloat(value); }
Json ToJson(const std::string& value) { return value; }
Json ToJson(StatusGame value) { return std::string(StatusGameName(value)); }
Json ToJson(const engine::Vector2& value) { return Json::array({DumpFloat(value.x), DumpFloat(value.y)}); }
Json ToJson(const engine::Color& value) {
  return Json::array({DumpFloat(value.r), DumpFloat(value.g), DumpFloat(value.b), DumpFloat(value.a)});
}
// Element overloads for built-in and standard types must be declared above this template, because
// its body finds them only by lookup at the point of definition.
template <class T>
Json ToJson(const std::vector<T>& values) {
  // Starting from an explicit array makes an empty vector come out as []; a default Json would
  // stay null.
  Json list = Json::array();
  for (const T& value : values) list.push_back(ToJson(value));
  return list;
}

}  // namespace

// The macro turns each field name into its key, so renaming a field also renames it for readers of
// the dump. ordered_json keeps insertion order, so the order of these lines is the output order.
// `out` must be null or an object, since indexing another JSON kind by key throws.
void Modules::WriteValueFields(nlohmann::ordered_json& out) {
  // The key is the field's own name, spelled once.
#define VX_PUT(field) out[#field] = ToJson(field)
  // Saved totals and progress.
  VX_PUT(versionCode);
  VX_PUT(totalKey);
  VX_PUT(totalCoin);
  // The best score: HandleGameOver replaces it only when scorePlayer is strictly higher.
  VX_PUT(totalScore);
  VX_PUT(totalScoreNow);
  VX_PUT(totalSkis);
  VX_PUT(totalScoreBooster);
  VX_PUT(totalHeadStart);
  VX_PUT(totalMysteryBox);

  // Speed and the current run.
  VX_PUT(speedGame);
  VX_PUT(maxSpeedGame);
  VX_PUT(moreSpeedAni);
  VX_PUT(maxSpeedAni);
  VX_PUT(timePlayer);
  // HandleGameOver adds this to totalCoin without clearing it, so a dump taken straight afterwards
  // can show the same coins in both fields.
  VX_PUT(coinPlayer);
  VX_PUT(scorePlayer);
  VX_PUT(xPointPlayer);
  VX_PUT(numberXpoint);
  VX_PUT(timeSaveMe);
  VX_PUT(showScorePlay);
  VX_PUT(autoTapPlay);
  VX_PUT(nextPageOpenBox);
  VX_PUT(useSkis);
  VX_PUT(usePower);
  VX_PUT(useMagnet);
  VX_PUT(useRocket);
  VX_PUT(useJumper);
  VX_PUT(useXPoint);
  VX_PUT(useCable);
  VX_PUT(useBonus);
  VX_PUT(timeUseSkis);
  VX_PUT(timeUsePower);
  VX_PUT(timeUseMagnet);
  VX_PUT(timeUseRocket);
  VX_PUT(timeUseXPoint);
  VX_PUT(timeUseCable);
  VX_PUT(levelUpgradePower);
  VX_PUT(levelUpgradeMagnet);
  VX_PUT(levelUpgradeRocket);
  VX_PUT(levelUpgradeXPoint);
  VX_PUT(levelUpgradeCable);
  VX_PUT(levelUpgradeSkis);
  VX_PUT(maxLevelItem);
  VX_PUT(timeAddPerLevel);
  VX_PUT(allowUseHoverbike);
  VX_PUT(maxHoverboard);
  VX_PUT(maxHeadstart);
  VX_PUT(maxScorebooster);

  // Run state and character choice.
  VX_PUT(statusGame);
  VX_PUT(startBonusRoad);
  VX_PUT(codeHeroUse);
  VX_PUT(codeSkisUse);
  VX_PUT(distanceEnemy);
  VX_PUT(timeFarEnemy);
  VX_PUT(speedSlowCollider);
  VX_PUT(speedAddUseRocket);
  VX_PUT(speedAddMoreUse);
  VX_PUT(listHeroUnlock);
  VX_PUT(listSkisUnlock);

  // Distances and timings of the world.
  VX_PUT(rangeReborn);
  VX_PUT(rangeRunObj);
  VX_PUT(rangeShowCoin);
  VX_PUT(rangeTakeOff);
  VX_PUT(rangeHireBack);
  VX_PUT(timeShowChest);
  VX_PUT(runAffterDownBonus);
  VX_PUT(runGameOverEffect);
  VX_PUT(getPointFirst);

  // Settings.
  VX_PUT(indexLanguage);
  VX_PUT(volumeBackground);
  // Below 1, PlayAudioClipFree returns before it touches the coin streak.
  VX_PUT(volumeAction);
  VX_PUT(reducedEffect);
  VX_PUT(skyEffect);
  VX_PUT(valueSensitivity);
  VX_PUT(countryEnemy);
  VX_PUT(curvedWorld);
  VX_PUT(clickRate);
  VX_PUT(totalUseGame);
  VX_PUT(autoCheckLang);

  // Saved track position.
  VX_PUT(indexTypeTerrain);
  VX_PUT(indexRunTerrain);
  VX_PUT(pointRunTerrain);
  VX_PUT(pointHeroTerrain);
  VX_PUT(listCodeTerrain);

  // Social network and rivals.
  VX_PUT(fbID);
  VX_PUT(fbName);
  VX_PUT(fbLinkAvatar);
  VX_PUT(fbAvatarEnemy);
  VX_PUT(fbNameEnemy);
  VX_PUT(fbHighScore);
  VX_PUT(bonusFacebook);
  VX_PUT(colorListLine);
  VX_PUT(coinBonusInvite);
  VX_PUT(coinMaxInvite);

  // Web server paths.
  VX_PUT(scoreServerHost);
  VX_PUT(linkPost);
  VX_PUT(linkGet);
  VX_PUT(linkGetCountry);
  VX_PUT(linkGetDataMultiplayer);
  VX_PUT(linkGetMissions);
  VX_PUT(linkGetChallenge);
  VX_PUT(requestTime);
  VX_PUT(maxTime);

  // Rewards, advertising and resources.
  VX_PUT(itemBonusViewAds);
  VX_PUT(numberSkisBonus);
  VX_PUT(numberKeyBonus);
  VX_PUT(timeShowInterstitial);
  VX_PUT(runTimeShowInterstitial);
  VX_PUT(KTCScenes);

  // Missions and challenges.
  VX_PUT(newMissions);
  VX_PUT(newChallenge);
  VX_PUT(dataMissionsUse);
  VX_PUT(dataChallengeUse);
  VX_PUT(dataMissionsNew);
  VX_PUT(dataChallengeNew);
  VX_PUT(dataMissionsOld);
  VX_PUT(dataChallengeOld);
  VX_PUT(indexItemMissions);
  VX_PUT(totalItemMissions);
  VX_PUT(runItemMissions);
  VX_PUT(indexBonusMissions);
  VX_PUT(totalBonusMissions);
  VX_PUT(listTextRequire);
  VX_PUT(listTextColect);
  VX_PUT(indexBonusChallenge);
  VX_PUT(totalBonusChallenge);
  VX_PUT(autoGetMissions);
  VX_PUT(autoGetChallenge);

  // Tutorial.
  VX_PUT(gameGuide);
  VX_PUT(stepGuide);

  // Audio.
  VX_PUT(maxPitchCoin);
  VX_PUT(minPitchCoin);
  // With a minimum of 1, a step of 0.1 and a maximum of 1.25, coins 0.2 seconds apart play at 1,
  // 1.1, 1.2 and then 1.25.
  VX_PUT(pitchCoin);
  VX_PUT(numChangePith);
  // Zero means no streak yet. It advances even when every player is busy, unlike oldTimePlayCoin,
  // so a dropped coin sound still raises the next pitch.
  VX_PUT(oldTime);

  // Effects, debug and the online race.
  VX_PUT(namePlayOnline);
  VX_PUT(nameRoomOnline);
  VX_PUT(listNamePlayer);
  VX_PUT(startViewOnline);
  VX_PUT(winNow);
  VX_PUT(loseNow);
  VX_PUT(failNow);
  VX_PUT(bonusFirst);
  VX_PUT(bonusWin);
  VX_PUT(totalWin);
  // While the bonus banner is active, 0 (win) or 1 (lose) here blocks a new message.
  VX_PUT(oldTypeMessage);
  VX_PUT(codeSkisReward);
  VX_PUT(oldTimePlayCoin);
  VX_PUT(linkServerHost);
  VX_PUT(linkStoreGame);
  VX_PUT(linkIconGame);
  VX_PUT(linkChange);
  VX_PUT(linkShortFB);
  VX_PUT(codeHeroReward);
#undef VX_PUT
}
