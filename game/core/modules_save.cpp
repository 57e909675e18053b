// The global record's save functions, one settings-store key each, the start-up load of every
// saved value (LoadDataSave) and the date stamps of the free-reward clocks.
// Every value goes through SaveLoadData with enciphering on; only the version stamp, the game
// start count and the date stamps are plain integers.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/device/device.h"
#include "engine/store/settings_store.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/online/get_country_player.h"
#include "game/progression/shop_rules.h"
#include "game/ui/all_languages.h"

namespace {

void Save(std::string_view key, std::string_view value) { SaveLoadData::SaveData(key, value, true); }

std::string Load(const std::string& key) { return SaveLoadData::LoadData(key, true); }

// The loaded value, or `fallback` when there is no valid one.
std::string LoadOr(const std::string& key, const std::string& fallback) {
  std::string value = Load(key);
  return value.empty() ? fallback : value;
}

int LoadIntOr(const std::string& key, const std::string& fallback) {
  return Modules::IntParseFast(LoadOr(key, fallback));
}

// A setting an altered store left outside the values the settings dialog offers loads as its
// default, so what the dialog shows is what the game does.
int LoadSettingOr(const std::string& key, int fallback, int lowest, int highest) {
  const int value = LoadIntOr(key, std::to_string(fallback));
  return value < lowest || value > highest ? fallback : value;
}

// Counts are written through a float, as the engine rounds: exact up to 16,777,216.
std::string IntText(int32_t value) { return std::to_string(engine::RoundToInt(static_cast<float>(value))); }

// Thousandths, so a track offset survives as digits and a sign; to_string writes the "-".
std::string ThousandthsText(float value) { return std::to_string(engine::RoundToInt(value * 1000.0f)); }

float ParseThousandths(std::string text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    std::erase(text, '-');
  }
  const float value = static_cast<float>(Modules::IntParseFast(text)) / 1000.0f;
  return negative ? -value : value;
}

// Every part, empty ones included ("001;" gives "001" and "").
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t begin = 0;
  for (;;) {
    const size_t end = text.find(separator, begin);
    parts.push_back(text.substr(begin, end - begin));
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  return parts;
}

std::string Join(const std::vector<std::string>& parts, char separator) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += separator;
    text += parts[i];
  }
  return text;
}

// Part `index` as a number; a part the text lacks counts as 0.
int PartAsInt(const std::vector<std::string>& parts, size_t index) {
  return index < parts.size() ? Modules::IntParseFast(parts[index]) : 0;
}

std::string WithoutSpaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

// Position of `code` among the language short codes, or -1.
int LanguagePosition(const std::string& code) {
  for (size_t i = 0; i < AllLanguages::listLangShort.size(); ++i) {
    if (AllLanguages::listLangShort[i] == code) return static_cast<int>(i);
  }
  return -1;
}

bool IsSupported(int position) {
  return position >= 0 && static_cast<size_t>(position) < AllLanguages::listLanguage.size() &&
         static_cast<size_t>(position) < AllLanguages::listSupport.size() &&
         AllLanguages::listSupport[static_cast<size_t>(position)];
}

// The device's language, when the table offers it. Only the language and the flag that it has
// been chosen are written, not every setting: an English device is never adopted ("US" is not
// offered), so its flag stays 1 while the player saves music and sensitivity choices; when such
// a device later switches to an offered language, writing every setting here would overwrite
// those choices with the defaults the record holds until they are read further down the load.
bool AdoptDeviceLanguage() {
  const std::string code = GetCountryPlayer::ToCountryCode(engine::Device::GetSystemLanguage());
  const int position = LanguagePosition(code);
  if (position < 0 || !IsSupported(position)) return false;
  Modules::indexLanguage = position;
  Modules::autoCheckLang = 0;
  Modules::SaveCheckLanguage();
  Modules::SaveSetLanguage();
  return true;
}

}  // namespace

void Modules::SaveScore() { Save("SaveScore", std::to_string(engine::RoundToInt(totalScore))); }
void Modules::SaveCoin() { Save("SaveCoin", IntText(totalCoin)); }
void Modules::SaveKey() { Save("SaveKey", IntText(totalKey)); }
void Modules::SaveSkis() { Save("SaveSkis", IntText(totalSkis)); }
void Modules::SaveHeadStart() { Save("SaveHeadStart", IntText(totalHeadStart)); }
void Modules::SaveScoreBooster() { Save("SaveScoreBooster", IntText(totalScoreBooster)); }
void Modules::SaveMysteryBox() { Save("SaveMysteryBox", IntText(totalMysteryBox)); }
void Modules::SaveBodyHero() { Save("SaveBodyHero", codeHeroUse); }
void Modules::SaveSkisHero() { Save("SaveSkisHero", codeSkisUse); }
void Modules::SaveLevelRocket() { Save("SaveLevelRocket", IntText(levelUpgradeRocket)); }
void Modules::SaveLevelPower() { Save("SaveLevelPower", IntText(levelUpgradePower)); }
void Modules::SaveLevelMagnet() { Save("SaveLevelMagnet", IntText(levelUpgradeMagnet)); }
void Modules::SaveLevelXPoint() { Save("SaveLevelXPoint", IntText(levelUpgradeXPoint)); }
void Modules::SaveLevelCable() { Save("SaveLevelCable", IntText(levelUpgradeCable)); }
void Modules::SaveLevelSkis() { Save("SaveLevelSkis", IntText(levelUpgradeSkis)); }

void Modules::SaveSetLanguage() {
  const auto& codes = AllLanguages::listLangShort;
  // indexLanguage only ever takes positions of this list; anything else falls back to the first.
  const size_t index =
      indexLanguage >= 0 && static_cast<size_t>(indexLanguage) < codes.size() ? static_cast<size_t>(indexLanguage) : 0;
  Save("SaveSetLanguage", codes[index]);
}

void Modules::SaveSettingValue() {
  SaveSetLanguage();
  Save("SaveSetVolumeBG", IntText(volumeBackground));
  Save("SaveSetVolumeAT", IntText(volumeAction));
  Save("SaveReducedEffect", IntText(reducedEffect));
  Save("SaveSkyEffect", IntText(skyEffect));
  Save("SaveSensitivity", IntText(valueSensitivity));
  Save("SaveCountryEnemy", IntText(countryEnemy));
  Save("SaveCurvedWorld", IntText(curvedWorld));
}

void Modules::SaveListHeroUnlock() { Save("SaveHeroUnlock", Join(listHeroUnlock, ';')); }
void Modules::SaveListSkisUnlock() { Save("SaveSkisUnlock", Join(listSkisUnlock, ';')); }
void Modules::SaveGameGuide() { Save("SaveGameGuide", gameGuide); }
void Modules::SaveDataMissions() { Save("SaveDataMissions", dataMissionsUse); }
void Modules::SaveDataChallenge() { Save("SaveDataChallenge", dataChallengeUse); }
void Modules::SaveDataMissionsOld() { Save("SaveDataMissionsOld", dataMissionsOld); }
void Modules::SaveDataChallengeOld() { Save("SaveDataChallengeOld", dataChallengeOld); }
void Modules::SaveRateGame() { Save("SaveRateGame", IntText(clickRate)); }
void Modules::SaveCheckLanguage() { Save("SaveCheckLanguage", IntText(autoCheckLang)); }
void Modules::SaveCheckInviteFB() { Save("SaveCheckInviteFB", IntText(coinMaxInvite)); }
void Modules::SaveIndexTypeTerrain() { Save("SaveIndexTypeTerrain", IntText(indexTypeTerrain)); }
void Modules::SaveIndexRunTerrain() { Save("SaveIndexRunTerrain", IntText(indexRunTerrain)); }
void Modules::SavePointRunTerrain() { Save("SavePointRunTerrain", ThousandthsText(pointRunTerrain)); }
void Modules::SavePointHeroTerrain() { Save("SavePointHeroTerrain", ThousandthsText(pointHeroTerrain)); }
void Modules::SaveCodeRunTerrain() { Save("SaveCodeRunTerrain", listCodeTerrain); }
void Modules::SaveNetworkNamePlay() { Save("NetworkNamePlay", namePlayOnline); }
void Modules::SaveNetworkNameRoom() { Save("NetworkNameRoom", nameRoomOnline); }

void Modules::SaveBonusWinFirst() {
  Save("SaveBonusWinFirst", IntText(bonusFirst) + ";" + IntText(bonusWin) + ";" + IntText(totalWin));
}

void Modules::SaveBonusFacebook() { Save("SaveBonusFacebook", bonusFacebook); }

void Modules::LoadDataSave() {
  engine::SettingsStore& store = engine::Settings();

  // 1. Bind the cipher to this device before anything is read.
  SaveLoadData::khoaBiMat = engine::Device::DeviceId().substr(0, 5);

  // 2-3. Totals. Without a saved best score the current one stays.
  const std::string score = Load("SaveScore");
  if (!score.empty()) totalScore = static_cast<float>(IntParseFast(score));
  totalCoin = LoadIntOr("SaveCoin", "0");
  totalKey = LoadIntOr("SaveKey", "0");
  totalSkis = LoadIntOr("SaveSkis", "5");
  totalHeadStart = LoadIntOr("SaveHeadStart", "3");
  totalScoreBooster = LoadIntOr("SaveScoreBooster", "0");
  totalMysteryBox = LoadIntOr("SaveMysteryBox", "0");

  // 4. Chosen character and board.
  codeHeroUse = LoadOr("SaveBodyHero", "001");
  codeSkisUse = LoadOr("SaveSkisHero", "001");

  // 5. Upgrade levels.
  levelUpgradeRocket = LoadIntOr("SaveLevelRocket", "0");
  levelUpgradePower = LoadIntOr("SaveLevelPower", "0");
  levelUpgradeMagnet = LoadIntOr("SaveLevelMagnet", "0");
  levelUpgradeXPoint = LoadIntOr("SaveLevelXPoint", "0");
  levelUpgradeCable = LoadIntOr("SaveLevelCable", "0");
  levelUpgradeSkis = LoadIntOr("SaveLevelSkis", "0");
  // A total or level edited out of range is read as the nearest value the shop can show.
  shop::ClampLoadedTotals();

  // 6. What the player owns.
  listHeroUnlock = Split(LoadOr("SaveHeroUnlock", "001"), ';');
  listSkisUnlock = Split(LoadOr("SaveSkisUnlock", "001"), ';');

  // 7.
  bonusFacebook = LoadOr("SaveBonusFacebook", "No");

  // 8. Language: the device's on the first start when offered, else the saved one.
  autoCheckLang = LoadIntOr("SaveCheckLanguage", "1");
  const bool adopted = autoCheckLang == 1 && AdoptDeviceLanguage();
  if (!adopted) {
    int position = LanguagePosition(LoadOr("SaveSetLanguage", "EN"));
    if (position < 0) position = 0;
    if (IsSupported(position)) indexLanguage = position;
  }
  if (indexLanguage < 0) indexLanguage = 0;

  // 9. A player not logged in is shown under the language's "No name".
  if (fbName == "Null") fbName = AllLanguages::topNoName[static_cast<size_t>(indexLanguage)];

  // 10. Settings. The sky effect is not read back here; the settings dialog owns it.
  volumeBackground = LoadSettingOr("SaveSetVolumeBG", 1, 0, 1);
  volumeAction = LoadSettingOr("SaveSetVolumeAT", 1, 0, 1);
  reducedEffect = LoadSettingOr("SaveReducedEffect", 0, 0, 2);
  // The slider's ends: past them the swipe thresholds would shrink below zero or grow huge.
  valueSensitivity = std::clamp(LoadIntOr("SaveSensitivity", "60"), 0, 100);
  countryEnemy = LoadSettingOr("SaveCountryEnemy", 1, 0, 1);
  curvedWorld = LoadSettingOr("SaveCurvedWorld", 1, 0, 1);
  clickRate = LoadIntOr("SaveRateGame", "0");
  coinMaxInvite = LoadIntOr("SaveCheckInviteFB", "5000");

  // 11. A track position saved in another format would place the run wrongly: drop it. The
  // ground height under the hero means the same in every format and stays.
  if (store.GetInt("SaveVersionCode", 0) != versionCode) {
    store.SetInt("SaveVersionCode", versionCode);
    for (const char* key :
         {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SaveCodeRunTerrain"}) {
      SaveLoadData::DeleteVar(key);
    }
  }

  // 12-14. Track position.
  indexTypeTerrain = LoadIntOr("SaveIndexTypeTerrain", "0");
  indexRunTerrain = LoadIntOr("SaveIndexRunTerrain", "0");
  pointRunTerrain = ParseThousandths(LoadOr("SavePointRunTerrain", "0"));
  pointHeroTerrain = ParseThousandths(LoadOr("SavePointHeroTerrain", "0"));
  listCodeTerrain = Load("SaveCodeRunTerrain");

  // 15.
  gameGuide = LoadOr("SaveGameGuide", "YES");

  // 16. A new calendar day brings new missions and a fresh invitation allowance.
  const std::vector<std::string> oldDay = Split(LoadOr("SaveOldDay", "1;1;2000"), ';');
  const engine::DateTime now = engine::Device::Now();
  if (now.year != PartAsInt(oldDay, 2) || now.day != PartAsInt(oldDay, 0) || now.month != PartAsInt(oldDay, 1)) {
    newMissions = newChallenge = true;
    Save("SaveOldDay", std::to_string(now.day) + ";" + std::to_string(now.month) + ";" + std::to_string(now.year));
    coinMaxInvite = 5000;
    SaveCheckInviteFB();
  } else {
    newMissions = newChallenge = false;
  }

  // 17. The day's mission and challenge texts.
  dataMissionsUse = Load("SaveDataMissions");
  dataChallengeUse = Load("SaveDataChallenge");
  dataMissionsOld = Load("SaveDataMissionsOld");
  dataChallengeOld = Load("SaveDataChallengeOld");

  // 18. Online names; a generated one is saved only when the player goes online.
  namePlayOnline = WithoutSpaces(Load("NetworkNamePlay"));
  if (namePlayOnline.empty()) namePlayOnline = "Play" + std::to_string(engine::RandomRange(0, 1000));
  nameRoomOnline = WithoutSpaces(Load("NetworkNameRoom"));
  if (nameRoomOnline.empty()) nameRoomOnline = "Room" + std::to_string(engine::RandomRange(0, 1000));

  // 19. Online race bonus counters.
  const std::vector<std::string> bonus = Split(LoadOr("SaveBonusWinFirst", "0;0;0"), ';');
  bonusFirst = PartAsInt(bonus, 0);
  bonusWin = PartAsInt(bonus, 1);
  totalWin = PartAsInt(bonus, 2);
}

void Modules::SaveNewDateTime(const std::string& firstSave) {
  engine::SettingsStore& store = engine::Settings();
  const engine::DateTime now = engine::Device::Now();
  store.SetInt(firstSave + "Year", now.year);
  store.SetInt(firstSave + "Month", now.month);
  store.SetInt(firstSave + "Day", now.day);
  store.SetInt(firstSave + "Hour", now.hour);
  store.SetInt(firstSave + "Minute", now.minute);
  store.SetInt(firstSave + "Second", now.second);
  store.Flush();
}

engine::DateTime Modules::LoadOldDateTime(const std::string& firstSave) {
  const engine::SettingsStore& store = engine::Settings();
  const engine::DateTime now = engine::Device::Now();
  return engine::MakeDateTime(store.GetInt(firstSave + "Year", now.year), store.GetInt(firstSave + "Month", now.month),
                              store.GetInt(firstSave + "Day", now.day), store.GetInt(firstSave + "Hour", now.hour),
                              store.GetInt(firstSave + "Minute", now.minute),
                              store.GetInt(firstSave + "Second", now.second));
}
