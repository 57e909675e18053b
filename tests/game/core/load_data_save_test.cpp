// Loading the whole save at start-up and the save functions that feed it: first-start values,
// round trips through the store, the track position and its format version, the new-day
// rules, the first-start language, the online names, and the date stamps.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/settings_store.h"
#include "game/ui/all_languages.h"
#include "save_fixture.h"

namespace {

using engine::SystemLanguage;

// A snapshot of the game's static values as JSON, so that the state before a restart can be kept
// and compared field by field with the state after it.
nlohmann::ordered_json Dump() {
  nlohmann::ordered_json out;
  Modules::WriteValueFields(out);
  return out;
}

// The tests set the static values in Modules, save them, start again with Restart and look at what
// came back. Stored and Store read and write single entries of the store directly.
class LoadDataSaveTest : public SaveStoreTest {};

TEST_F(LoadDataSaveTest, FirstStartGivesTheStarterKit) {
  Modules::LoadDataSave();

  // This value depends on the device: the same check on the second device, further down, expects
  // another one.
  EXPECT_EQ(SaveLoadData::khoaBiMat, "3f2a9");
  EXPECT_EQ(Modules::totalKey, 0);
  EXPECT_EQ(Modules::totalCoin, 0);
  // The skis and head starts are gifts that differ from 0, so a missing entry must be told apart
  // from a saved 0.
  EXPECT_EQ(Modules::totalSkis, 5);
  EXPECT_EQ(Modules::totalHeadStart, 3);
  EXPECT_EQ(Modules::totalScoreBooster, 0);
  EXPECT_EQ(Modules::totalScore, 100.0f);
  EXPECT_EQ(Modules::codeHeroUse, "001");
  EXPECT_EQ(Modules::codeSkisUse, "001");
  EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(Modules::listSkisUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(Modules::gameGuide, "YES");
  EXPECT_EQ(Modules::bonusFacebook, "No");
  EXPECT_EQ(Modules::valueSensitivity, 60);
  EXPECT_EQ(Modules::coinMaxInvite, 5000);
  EXPECT_EQ(Modules::bonusWin, 0);
}

TEST_F(LoadDataSaveTest, SavedValuesComeBackOnTheNextStart) {
  Modules::LoadDataSave();  // stamps today, so the invitation allowance below is kept

  // Where the first-start test above names a value, the one set here differs from it, so a field
  // that was not saved or not loaded cannot pass by falling back to its default.
  Modules::totalScore = 48213;
  // 2 to the power of 24, up to which a float still holds each whole number exactly.
  Modules::totalCoin = 16777216;
  Modules::totalKey = 12;
  Modules::totalSkis = 7;
  Modules::totalHeadStart = 0;  // a saved 0 must not turn back into the first start's 3
  Modules::totalScoreBooster = 4;
  Modules::codeHeroUse = "005";
  Modules::codeSkisUse = "003";
  Modules::levelUpgradeRocket = 1;
  Modules::levelUpgradePower = 2;
  Modules::levelUpgradeMagnet = 3;
  Modules::levelUpgradeXPoint = 4;
  Modules::levelUpgradeCable = 5;
  Modules::levelUpgradeSkis = 10;
  Modules::listHeroUnlock = {"001", "005"};
  Modules::listSkisUnlock = {"001", "003", "004"};
  Modules::bonusFacebook = "Yes";
  Modules::indexLanguage = 2;
  Modules::volumeBackground = 0;
  Modules::volumeAction = 0;
  Modules::reducedEffect = 2;
  Modules::valueSensitivity = 35;
  Modules::countryEnemy = 0;
  Modules::curvedWorld = 0;
  Modules::clickRate = 1;
  Modules::coinMaxInvite = 1200;
  Modules::indexTypeTerrain = 2;
  Modules::indexRunTerrain = 7;
  // This offset and the next are exact both in binary and in the thousandths the store uses, so
  // the comparison below needs no tolerance.
  Modules::pointRunTerrain = 12.25f;
  Modules::pointHeroTerrain = 3.5f;
  Modules::listCodeTerrain = "A1;B2;C3";
  Modules::gameGuide = "NO";
  Modules::dataMissionsUse = "1;5;0";
  Modules::dataChallengeUse = "2;3";
  Modules::dataMissionsOld = "0;4";
  Modules::dataChallengeOld = "7";
  Modules::namePlayOnline = "Racer42";
  Modules::nameRoomOnline = "Room7";
  Modules::bonusFirst = 1;
  Modules::bonusWin = 2;
  Modules::totalWin = 9;

  Modules::SaveScore();
  Modules::SaveCoin();
  Modules::SaveKey();
  Modules::SaveSkis();
  Modules::SaveHeadStart();
  Modules::SaveScoreBooster();
  Modules::SaveBodyHero();
  Modules::SaveSkisHero();
  Modules::SaveLevelRocket();
  Modules::SaveLevelPower();
  Modules::SaveLevelMagnet();
  Modules::SaveLevelXPoint();
  Modules::SaveLevelCable();
  Modules::SaveLevelSkis();
  Modules::SaveListHeroUnlock();
  Modules::SaveListSkisUnlock();
  Modules::SaveBonusFacebook();
  // One call for the whole group of settings: the language, both volumes, the effects, the
  // sensitivity, countryEnemy and curvedWorld have no save function of their own here.
  Modules::SaveSettingValue();
  Modules::SaveRateGame();
  Modules::SaveCheckInviteFB();
  Modules::SaveIndexTypeTerrain();
  Modules::SaveIndexRunTerrain();
  Modules::SavePointRunTerrain();
  Modules::SavePointHeroTerrain();
  Modules::SaveCodeRunTerrain();
  Modules::SaveGameGuide();
  Modules::SaveDataMissions();
  Modules::SaveDataChallenge();
  Modules::SaveDataMissionsOld();
  Modules::SaveDataChallengeOld();
  Modules::SaveNetworkNamePlay();
  Modules::SaveNetworkNameRoom();
  // Covers bonusFirst, bonusWin and totalWin together.
  Modules::SaveBonusWinFirst();
  // Taken before the restart, which overwrites the static values.
  const nlohmann::ordered_json saved = Dump();

  Restart();

  const nlohmann::ordered_json loaded = Dump();
  // clang-format off
  for (const char* field :
       {"totalScore", "totalCoin", "totalKey", "totalSkis", "totalHeadStart", "totalScoreBooster",
        "codeHeroUse", "codeSkisUse", "levelUpgradeRocket", "levelUpgradePower",
        "levelUpgradeMagnet", "levelUpgradeXPoint", "levelUpgradeCable", "levelUpgradeSkis",
        "listHeroUnlock", "listSkisUnlock", "bonusFacebook", "indexLanguage", "volumeBackground",
        "volumeAction", "reducedEffect", "valueSensitivity", "countryEnemy", "curvedWorld",
        "clickRate", "coinMaxInvite", "indexTypeTerrain", "indexRunTerrain", "pointRunTerrain",
        "pointHeroTerrain", "listCodeTerrain", "gameGuide", "dataMissionsUse", "dataChallengeUse",
        "dataMissionsOld", "dataChallengeOld", "namePlayOnline", "nameRoomOnline", "bonusFirst",
        "bonusWin", "totalWin"}) {
    EXPECT_EQ(loaded[field], saved[field]) << field;
  }
  // clang-format on
}

TEST_F(LoadDataSaveTest, AnotherDevicesStoreLoadsAsAFirstStart) {
  Modules::LoadDataSave();
  Modules::totalCoin = 500;
  Modules::SaveCoin();
  Modules::codeHeroUse = "004";
  Modules::SaveBodyHero();

  // Entries written on the first device do not load on this one, so the 500 coins and hero 004
  // give way to the first-start values.
  StartDevice(kDeviceB, SystemLanguage::English);  // the same store, copied to another phone
  Restart();

  EXPECT_EQ(SaveLoadData::khoaBiMat, "8d41b");
  EXPECT_EQ(Modules::totalCoin, 0);
  EXPECT_EQ(Modules::codeHeroUse, "001");
}

TEST_F(LoadDataSaveTest, TrackOffsetsKeepTheirSign) {
  Modules::LoadDataSave();  // stamps the format version, which a first start lacks
  struct Case {
    float value;
    const char* stored;
  };
  // Offsets are stored as whole thousandths in text: −1.5 × 1000 gives "-1500". The −0.004 case
  // has no whole part to carry the sign, and 0 must be written without one.
  const Case cases[] = {{-1.5f, "-1500"}, {12.25f, "12250"}, {-0.004f, "-4"}, {0.0f, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Modules::pointRunTerrain = c.value;
    Modules::pointHeroTerrain = c.value;
    Modules::SavePointRunTerrain();
    Modules::SavePointHeroTerrain();
    EXPECT_EQ(Stored("SavePointRunTerrain"), c.stored);
    EXPECT_EQ(Stored("SavePointHeroTerrain"), c.stored);

    Restart();
    // Dividing the thousandths back may miss the last bit, as with −4 / 1000, hence the float
    // comparison.
    EXPECT_FLOAT_EQ(Modules::pointRunTerrain, c.value);
    EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, c.value);
  }
}

TEST_F(LoadDataSaveTest, ChangedVersionDropsTheTrackPositionButNotTheGroundHeight) {
  Modules::LoadDataSave();
  // The rest of the test needs a stamped version; without one the first restart would already drop
  // the position.
  ASSERT_EQ(engine::Settings().GetInt("SaveVersionCode", 0), Modules::versionCode);
  Modules::indexTypeTerrain = 2;
  Modules::indexRunTerrain = 7;
  Modules::pointRunTerrain = 4.5f;
  Modules::pointHeroTerrain = 3.25f;
  Modules::listCodeTerrain = "A1;B2";
  Modules::SaveIndexTypeTerrain();
  Modules::SaveIndexRunTerrain();
  Modules::SavePointRunTerrain();
  Modules::SavePointHeroTerrain();
  Modules::SaveCodeRunTerrain();

  Restart();  // same version: all kept
  EXPECT_EQ(Modules::indexRunTerrain, 7);
  EXPECT_EQ(Modules::listCodeTerrain, "A1;B2");

  // Any stored number other than the current one would do; one less plays the save of an earlier
  // format.
  engine::Settings().SetInt("SaveVersionCode", Modules::versionCode - 1);
  Restart();

  // The terrain type, index, offset and code list describe one place on the track together, so
  // they are dropped together. pointHeroTerrain does not belong to that group and stays at 3.25.
  EXPECT_EQ(Modules::indexTypeTerrain, 0);
  EXPECT_EQ(Modules::indexRunTerrain, 0);
  EXPECT_EQ(Modules::pointRunTerrain, 0.0f);
  EXPECT_EQ(Modules::listCodeTerrain, "");
  EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 3.25f);
  // The entry is deleted, not just ignored, so the old position cannot return on a later start.
  EXPECT_FALSE(engine::Settings().HasKey("SaveIndexRunTerrainmh"));
  // The stamp is renewed in the same load, otherwise each following start would drop the position
  // again.
  EXPECT_EQ(engine::Settings().GetInt("SaveVersionCode", 0), Modules::versionCode);
}

TEST_F(LoadDataSaveTest, ANewDayRenewsMissionsAndTheInvitationAllowance) {
  Modules::LoadDataSave();  // 17 May 2024
  EXPECT_TRUE(Modules::newMissions);
  EXPECT_TRUE(Modules::newChallenge);
  // Day, month and year without leading zeros.
  EXPECT_EQ(Stored("SaveOldDay"), "17;5;2024");

  struct Case {
    const char* name;
    int year, month, day;
    bool newDay;
  };
  // Each of the last three cases changes a single part of the date. A check of the day number
  // alone would miss the next month, and one of day and month alone would miss the next year.
  const Case cases[] = {
      {"same day, later hour", 2024, 5, 17, false},
      {"next day", 2024, 5, 18, true},
      {"same day and month, next year", 2025, 5, 17, true},
      {"same day, next month", 2024, 6, 17, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The restart of the case before wrote its own date, so each case puts the starting stamp
    // back.
    Store("SaveOldDay", "17;5;2024");
    // 1200 is a partly used allowance: it tells one that was kept from one renewed to 5000.
    Modules::coinMaxInvite = 1200;
    Modules::SaveCheckInviteFB();
    PinDate(c.year, c.month, c.day, 22);

    Restart();

    EXPECT_EQ(Modules::newMissions, c.newDay);
    EXPECT_EQ(Modules::newChallenge, c.newDay);
    EXPECT_EQ(Modules::coinMaxInvite, c.newDay ? 5000 : 1200);
    // The renewed amount must reach the store too, or a second start on the same day would bring
    // back the old 1200.
    EXPECT_EQ(Stored("SaveCheckInviteFB"), c.newDay ? "5000" : "1200");
  }
}

TEST_F(LoadDataSaveTest, FirstStartAdoptsTheDeviceLanguageWhenOffered) {
  struct Case {
    SystemLanguage device;
    int index;
    bool adopted;
  };
  // clang-format off
  const Case cases[] = {
      {SystemLanguage::Vietnamese, 10, true},
      {SystemLanguage::Russian, 1, true},
      {SystemLanguage::Arabic, 6, true},
      {SystemLanguage::ChineseTraditional, 9, true},
      {SystemLanguage::English, 0, false},  // "US" is not a language of the game
      {SystemLanguage::Czech, 0, false},    // "HK"
      {SystemLanguage::Unknown, 0, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::LanguageName(c.device)));
    engine::Settings().OpenInMemory();  // a first start on each device: nothing saved yet
    StartDevice(kDeviceA, c.device);

    Restart();

    EXPECT_EQ(Modules::indexLanguage, c.index);
    EXPECT_EQ(Modules::autoCheckLang, c.adopted ? 0 : 1);
    EXPECT_EQ(Stored("SaveSetLanguage"), c.adopted ? AllLanguages::listLangShort[c.index] : "");
    EXPECT_EQ(Stored("SaveCheckLanguage"), c.adopted ? "0" : "");
  }
}

TEST_F(LoadDataSaveTest, ASavedLanguageIsKeptOnLaterStarts) {
  StartDevice(kDeviceA, SystemLanguage::Vietnamese);
  Restart();
  ASSERT_EQ(Modules::indexLanguage, 10);

  StartDevice(kDeviceA, SystemLanguage::Russian);  // the player changed the phone's language
  Restart();
  // The first start adopted Vietnamese and cleared the flag, so the phone's new language is no
  // longer looked at.
  EXPECT_EQ(Modules::indexLanguage, 10);

  // An English device never adopts, so the player's own choice decides (a new install: nothing
  // saved yet).
  engine::Settings().OpenInMemory();
  StartDevice(kDeviceA, SystemLanguage::English);
  Modules::LoadDataSave();
  Modules::indexLanguage = 2;
  // Saves the chosen language while the flag is still 1; the next start finds English again,
  // adopts nothing and keeps index 2.
  Modules::SaveSettingValue();
  Restart();
  EXPECT_EQ(Modules::indexLanguage, 2);
}

TEST_F(LoadDataSaveTest, AdoptingTheLanguageKeepsTheSavedSettings) {
  // A player on an English device turned the music off and lowered the sensitivity; the flag
  // stayed 1 because English is never adopted. Then the phone switched to Vietnamese.
  Modules::LoadDataSave();
  Modules::volumeBackground = 0;
  Modules::valueSensitivity = 25;
  Modules::SaveSettingValue();

  // The same device with another language, so the saved entries stay readable and the flag, still
  // 1, lets the adoption happen in this load.
  StartDevice(kDeviceA, SystemLanguage::Vietnamese);
  Restart();

  EXPECT_EQ(Modules::indexLanguage, 10);
  // Adoption may change the language and nothing else. Saving the whole settings group before the
  // stored values were read would put the defaults over the player's own.
  EXPECT_EQ(Modules::volumeBackground, 0);
  EXPECT_EQ(Modules::valueSensitivity, 25);
  // Checked in the store as well, since a wrong write might not show in memory until the start
  // after.
  EXPECT_EQ(Stored("SaveSetVolumeBG"), "0");
  EXPECT_EQ(Stored("SaveSensitivity"), "25");
}

TEST_F(LoadDataSaveTest, APlayerWithoutANameIsShownAsTheLanguagesNoName) {
  StartDevice(kDeviceA, SystemLanguage::Vietnamese);
  Modules::LoadDataSave();
  // The placeholder comes from the language adopted in this same load, so the language has to be
  // settled before the name.
  EXPECT_EQ(Modules::fbName, "Không tên");

  Modules::fbName = "Lan";  // logged in before the load
  // Called directly instead of through a restart, so that the name set just above is still in
  // memory when the load looks at it.
  Modules::LoadDataSave();
  EXPECT_EQ(Modules::fbName, "Lan");
}

TEST_F(LoadDataSaveTest, OnlineNamesThatCannotBeStoredAreRegenerated) {
  Store("NetworkNamePlay", "Speedy Fox");  // a space never survives the cipher

  Modules::LoadDataSave();

  // Both names are generated: the play name because its entry cannot be read back, the room name
  // because it has none.
  for (const auto& [name, prefix] : {std::pair{Modules::namePlayOnline, std::string("Play")},
                                     std::pair{Modules::nameRoomOnline, std::string("Room")}}) {
    SCOPED_TRACE(name);
    // rfind with position 0 only matches at the very start, which makes it a test for the prefix.
    ASSERT_EQ(name.rfind(prefix, 0), 0u);
    const std::string number = name.substr(prefix.size());
    // What follows the prefix must be one to three digits and nothing else.
    ASSERT_FALSE(number.empty());
    ASSERT_LE(number.size(), 3u);
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos);
  }
  EXPECT_EQ(Stored("NetworkNamePlay"), "") << "a generated name is saved only when going online";
}

TEST_F(LoadDataSaveTest, DateStampsComeBackAndMissingPartsTakeNow) {
  // A leap day two seconds before midnight. Apart from the year, each part differs from the later
  // "now", so a part taken from the wrong date would show.
  engine::Device::PinNowForTest(engine::MakeDateTime(2024, 2, 29, 23, 59, 58));
  Modules::SaveNewDateTime("GetSkis");
  engine::Device::PinNowForTest(engine::MakeDateTime(2024, 3, 2, 8, 15, 0));

  EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), engine::MakeDateTime(2024, 2, 29, 23, 59, 58));
  EXPECT_EQ(engine::Settings().GetInt("GetSkisYear", 0), 2024);

  // Each part of a stamp has its own entry, and a missing one is filled from the present: the hour
  // becomes 8 while 29 February and 59:58 stay. With no entry at all, as for GetKey, the result is
  // simply now.
  engine::Settings().DeleteKey("GetSkisHour");
  EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), engine::MakeDateTime(2024, 2, 29, 8, 59, 58));
  EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), engine::MakeDateTime(2024, 3, 2, 8, 15, 0));
}

}  // namespace
