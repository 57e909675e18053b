// The player's country: the geocoding reply read element by element (the first status, the first
// result, the country component's own short name, two capital letters), every other reply
// changing nothing with one line that says why; the language guess stored when no country is;
// the position step at start-up, which overwrites the guess when it succeeds and leaves it
// when the position, the request or the reply fails, without a crash and with one line.
#include "game/online/get_country_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/device/location.h"
#include "engine/geo/scripted_geo.h"
#include "engine/net/web.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "support/engine_test.h"
#include "support/temp_dir.h"

namespace {

using engine::SystemLanguage;

std::string Component(const std::string& shortName, const std::string& types) {
  return "<address_component><long_name>x</long_name>" + shortName + types + "</address_component>";
}
std::string Short(const std::string& code) { return "<short_name>" + code + "</short_name>"; }
const std::string kCountryType = "<type>country</type><type>political</type>";
const std::string kRoute = Component(Short("Main St"), "<type>route</type>");
const std::string kCity = Component(Short("HN"), "<type>locality</type><type>political</type>");
std::string Reply(const std::string& status, const std::string& result) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse><status>" + status + "</status>" + result +
         "</GeocodeResponse>";
}
std::string Result(const std::string& components) {
  return "<result><type>street_address</type><formatted_address>1 Main St</formatted_address>" + components +
         "</result>";
}
const std::string kGood = Reply("OK", Result(kRoute + kCity + Component(Short("VN"), kCountryType)));

TEST(CountryOfReply, TheCountryComponentsOwnShortNameIsTheAnswer) {
  const std::string area1 = Component(Short("CD"), "<type>administrative_area_level_2</type>");
  const std::string area2 = Component(Short("CP"), "<type>administrative_area_level_1</type>");
  const struct {
    const char* what;
    std::string xml;
    const char* code;
  } cases[] = {
      {"the server's shape", kGood, "VN"},
      {"the country as the fifth component",
       Reply("OK", Result(kRoute + kCity + area1 + area2 + Component(Short("JP"), kCountryType))), "JP"},
      {"the type before the short name", Reply("OK", Result(Component("", kCountryType + Short("FR")))), "FR"},
      {"blanks around the texts",
       Reply(" OK\n", Result(Component("<short_name>\n DE </short_name>", "<type> country </type>"))), "DE"},
      {"only the first result counts",
       Reply("OK", Result(Component(Short("GB"), kCountryType)) + Result(Component(Short("US"), kCountryType))), "GB"},
      {"the first country component counts",
       Reply("OK", Result(Component(Short("EG"), kCountryType) + Component(Short("SA"), kCountryType))), "EG"},
      {"elements the game does not read",
       Reply("OK", "<plus_code><global_code>7PH7</global_code></plus_code>" +
                       Result("<geometry><location><lat>21</lat></location></geometry>" +
                              Component(Short("BR"), kCountryType))),
       "BR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why = "unchanged";
    EXPECT_EQ(GetCountryPlayer::CountryOfReply(c.xml, &why), std::optional<std::string>(c.code));
    EXPECT_EQ(why, "unchanged");
  }
}

TEST(CountryOfReply, AnyOtherReplyNamesNoCountryAndSaysWhy) {
  std::string many;
  for (int i = 0; i < 20000; ++i) many += kCity;
  const struct {
    const char* what;
    std::string xml;
    const char* why;
  } cases[] = {
      {"no results", Reply("ZERO_RESULTS", ""), "the reply has status ZERO_RESULTS"},
      {"denied", Reply("REQUEST_DENIED", "<error_message>key</error_message>"), "the reply has status REQUEST_DENIED"},
      {"a status that is no word", Reply("OK; DROP", Result(Component(Short("VN"), kCountryType))),
       "the reply has an unknown status"},
      {"an empty status", Reply("", Result(Component(Short("VN"), kCountryType))), "the reply has an empty status"},
      {"no status at all", "<GeocodeResponse>" + Result(Component(Short("VN"), kCountryType)) + "</GeocodeResponse>",
       "the reply has no status"},
      {"no result", Reply("OK", ""), "the reply has no result"},
      {"no country component", Reply("OK", Result(kRoute + kCity)), "the first result has no country component"},
      {"the country only in the second result",
       Reply("OK", Result(kCity) + Result(Component(Short("VN"), kCountryType))),
       "the first result has no country component"},
      {"a country component outside the result", Reply("OK", Result(kCity) + Component(Short("VN"), kCountryType)),
       "the first result has no country component"},
      // The city's short name before it is not the country's.
      {"a country component without a short name", Reply("OK", Result(kRoute + kCity + Component("", kCountryType))),
       "the country component has no short name"},
      {"20,000 cities and no country", Reply("OK", Result(many)), "the first result has no country component"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_EQ(GetCountryPlayer::CountryOfReply(c.xml, &why), std::nullopt);
    EXPECT_EQ(why, c.why);
  }
}

TEST(CountryOfReply, AShortNameThatIsNotTwoCapitalLettersIsNoCountry) {
  for (const std::string code : {"vn", "Vn", "VNM", "V", "", "V1", "Null", "V N",
                                 "\xC3\x84"
                                 "B",
                                 "VN\xC2\xA0", "<>"}) {
    SCOPED_TRACE(code);
    const std::string xml =
        Reply("OK", Result(Component("<short_name><![CDATA[" + code + "]]></short_name>", kCountryType)));
    std::string why;
    EXPECT_EQ(GetCountryPlayer::CountryOfReply(xml, &why), std::nullopt);
    EXPECT_EQ(why, "the country component's short name is not two capital letters");
  }
}

TEST(CountryOfReply, WhatIsNotXmlNamesNoCountryAndLeavesTheWordToTheReader) {
  std::vector<std::string> lines;
  engine::SetLogSink([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  const std::string cut = kGood.substr(0, kGood.find("<type>country") + 8);
  const std::string garbage(4096, '\xff');
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<result>";
  for (const std::string& xml : {cut, garbage, std::string("Done"), std::string(), deep}) {
    lines.clear();
    std::string why = "unchanged";
    EXPECT_EQ(GetCountryPlayer::CountryOfReply(xml, &why), std::nullopt);
    EXPECT_EQ(why, "");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("XML: the geocoding reply ", 0), 0u) << lines[0];
  }
  engine::SetLogSink({});
}

class CountryDetectionTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Web::Install();
    auto geo = std::make_unique<engine::ScriptedGeo>();
    scripted = geo.get();
    engine::GeoService::Install(std::move(geo));
    Language(SystemLanguage::English);
    engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
      if (level >= engine::LogLevel::Warn) warnings.emplace_back(line);
      all.emplace_back(line);
    });
  }
  void Language(SystemLanguage language) {
    engine::DeviceOptions device;
    device.dataDir = folder.str();
    device.language = language;
    engine::Device::Init(device);
  }
  void At(const std::string& text) { std::ofstream(folder.path() / engine::Location::kFileName) << text; }
  // A start of the game: the component is made, then the seconds go by.
  void StartGame(double seconds) {
    engine::CreateObject("GetCountryPlayer")->AddComponent<GetCountryPlayer>();
    vxtest::Seconds(seconds);
  }
  static std::string Stored() { return SaveLoadData::LoadData(GetCountryPlayer::nameVarCodeCountry, true); }

  vxtest::TempDir folder{"vxcountry"};
  engine::ScriptedGeo* scripted = nullptr;
  std::vector<std::string> warnings, all;
};

TEST_F(CountryDetectionTest, WithoutLocationTheLanguageGivesTheCountryWhenNoneIsStored) {
  const struct {
    SystemLanguage language;
    const char* before;
    const char* after;
  } cases[] = {
      {SystemLanguage::Vietnamese, "", "VN"}, {SystemLanguage::Czech, "", "HK"},
      {SystemLanguage::Unknown, "", "Null"},  {SystemLanguage::Japanese, "Null", "JP"},
      {SystemLanguage::Japanese, "FR", "FR"},  // found from the position once: never a guess over it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after);
    vxtest::ResetProcess();
    Language(c.language);
    if (*c.before) SaveLoadData::SaveData(GetCountryPlayer::nameVarCodeCountry, c.before, true);
    StartGame(0.1);
    EXPECT_EQ(Stored(), c.after);
    EXPECT_EQ(engine::Location::Status(), engine::LocationStatus::Stopped) << "no location access";
  }
}

TEST_F(CountryDetectionTest, ThePositionsCountryReplacesTheGuessAndTheServiceStops) {
  At("21.0285 105.8542\n");
  scripted->Reply(Reply("OK", Result(kRoute + Component(Short("JP"), kCountryType))));
  StartGame(0.1);
  EXPECT_EQ(Stored(), "US") << "the guess first, at once";
  vxtest::Seconds(2);
  EXPECT_EQ(Stored(), "JP");
  ASSERT_EQ(scripted->Calls().size(), 1u);
  EXPECT_DOUBLE_EQ(scripted->Calls()[0].first, 21.0285);
  EXPECT_DOUBLE_EQ(scripted->Calls()[0].second, 105.8542);
  EXPECT_EQ(engine::Location::Status(), engine::LocationStatus::Stopped);
  EXPECT_TRUE(warnings.empty());
  for (const std::string& line : all) EXPECT_EQ(line.find("105"), std::string::npos) << line;
  // The next start finds it and asks again: the position may have moved.
  scripted->Reply(Reply("OK", Result(Component(Short("KR"), kCountryType))));
  StartGame(2.5);
  EXPECT_EQ(Stored(), "KR");
}

TEST_F(CountryDetectionTest, AReplyThatComesDuringARunIsReadAtTheNextMenu) {
  At("21.0285 105.8542");
  scripted->Reply(Reply("OK", Result(Component(Short("JP"), kCountryType))));
  StartGame(0.5);
  Modules::statusGame = StatusGame::play;
  vxtest::Seconds(5);
  EXPECT_EQ(scripted->Calls().size(), 1u);
  EXPECT_EQ(Stored(), "US");
  Modules::statusGame = StatusGame::over;
  vxtest::Seconds(1.5);
  EXPECT_EQ(Stored(), "US");
  Modules::statusGame = StatusGame::menu;
  vxtest::Seconds(1.5);
  EXPECT_EQ(Stored(), "JP");
}

TEST_F(CountryDetectionTest, AFailureAnywhereLeavesTheGuessWithOneLine) {
  const struct {
    const char* what;
    const char* location;
    std::optional<std::string> reply;  // none: the request fails
    const char* line;
  } cases[] = {
      {"a broken location file", "21,03 105,85", kGood, "DEVICE: no position"},
      {"a position out of range", "21.03 185", kGood, "DEVICE: no position"},
      {"a failed request", "21.03 105.85", std::nullopt, "HTTP: GET geocode:scripted/ failed"},
      {"no results", "21.03 105.85", Reply("ZERO_RESULTS", ""), "GAME: country: the reply has status ZERO_RESULTS"},
      {"a cut reply", "21.03 105.85", kGood.substr(0, 120), "XML: the geocoding reply is not well-formed"},
      {"garbage", "21.03 105.85", std::string(100000, '<'), "XML: the geocoding reply is not well-formed"},
      {"a lower-case code", "21.03 105.85", Reply("OK", Result(Component(Short("vn"), kCountryType))),
       "GAME: country: the country component's short name is not two capital letters"},
      {"a country without a short name", "21.03 105.85", Reply("OK", Result(kCity + Component("", kCountryType))),
       "GAME: country: the country component has no short name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vxtest::ResetProcess();
    engine::Web::Install();
    auto geo = std::make_unique<engine::ScriptedGeo>();
    if (c.reply) {
      geo->Reply(*c.reply);
    } else {
      geo->Fail("Could not resolve host");
    }
    engine::GeoService::Install(std::move(geo));
    Language(SystemLanguage::German);
    warnings.clear();
    engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
      if (level >= engine::LogLevel::Warn) warnings.emplace_back(line);
    });
    At(c.location);
    StartGame(3);
    EXPECT_EQ(Stored(), "DE");
    EXPECT_EQ(engine::Location::Status(), engine::LocationStatus::Stopped);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind(c.line, 0), 0u) << warnings[0];
  }
}

TEST_F(CountryDetectionTest, AGameEndedWhileThePositionIsFoundStopsTheLocationService) {
  At("21.0285 105.8542");
  engine::Handle<engine::Object> holder = engine::CreateObject("GetCountryPlayer");
  holder->AddComponent<GetCountryPlayer>();
  vxtest::Seconds(0.5);
  EXPECT_EQ(engine::Location::Status(), engine::LocationStatus::Initialising);
  engine::Destroy(holder);
  vxtest::Frames(1);
  EXPECT_EQ(engine::Location::Status(), engine::LocationStatus::Stopped);
  vxtest::Seconds(2);
  EXPECT_TRUE(scripted->Calls().empty());
  EXPECT_EQ(Stored(), "US");
}

}  // namespace
