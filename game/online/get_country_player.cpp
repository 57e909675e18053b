// The language-to-country table, the language guess, and the country from the position.
#include "game/online/get_country_player.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/device/location.h"
#include "engine/geo/geo_service.h"
#include "engine/net/web.h"
#include "engine/xml/xml.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"

using engine::SystemLanguage;

// clang-format off
const std::map<SystemLanguage, std::string> GetCountryPlayer::COUTRY_CODES = {
    {SystemLanguage::Afrikaans, "ZA"},
    {SystemLanguage::Arabic, "SA"},
    {SystemLanguage::Basque, "US"},
    {SystemLanguage::Belarusian, "BY"},
    {SystemLanguage::Bulgarian, "BJ"},
    {SystemLanguage::Catalan, "ES"},
    {SystemLanguage::Chinese, "CN"},
    {SystemLanguage::Czech, "HK"},
    {SystemLanguage::Danish, "DK"},
    {SystemLanguage::Dutch, "BE"},
    {SystemLanguage::English, "US"},
    {SystemLanguage::Estonian, "EE"},
    {SystemLanguage::Faroese, "FU"},
    {SystemLanguage::Finnish, "FI"},
    {SystemLanguage::French, "FR"},
    {SystemLanguage::German, "DE"},
    {SystemLanguage::Greek, "JR"},
    {SystemLanguage::Hebrew, "IL"},
    {SystemLanguage::Hungarian, "HU"},
    {SystemLanguage::Icelandic, "IS"},
    {SystemLanguage::Indonesian, "ID"},
    {SystemLanguage::Italian, "IT"},
    {SystemLanguage::Japanese, "JP"},
    {SystemLanguage::Korean, "KR"},
    {SystemLanguage::Latvian, "LV"},
    {SystemLanguage::Lithuanian, "LT"},
    {SystemLanguage::Norwegian, "NO"},
    {SystemLanguage::Polish, "PL"},
    {SystemLanguage::Portuguese, "PT"},
    {SystemLanguage::Romanian, "RO"},
    {SystemLanguage::Russian, "RU"},
    {SystemLanguage::SerboCroatian, "SP"},
    {SystemLanguage::Slovak, "SK"},
    {SystemLanguage::Slovenian, "SI"},
    {SystemLanguage::Spanish, "ES"},
    {SystemLanguage::Swedish, "SE"},
    {SystemLanguage::Thai, "TH"},
    {SystemLanguage::Turkish, "TR"},
    {SystemLanguage::Ukrainian, "UA"},
    {SystemLanguage::Vietnamese, "VN"},
    {SystemLanguage::ChineseSimplified, "CN"},
    {SystemLanguage::ChineseTraditional, "CN"},
    {SystemLanguage::Unknown, "Null"},
};
// clang-format on

namespace {

std::string_view Trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsCountryCode(std::string_view s) {
  return s.size() == 2 && s[0] >= 'A' && s[0] <= 'Z' && s[1] >= 'A' && s[1] <= 'Z';
}

// A status worth naming in the log ("ZERO_RESULTS"); anything else from outside is not echoed.
std::string StatusForLog(std::string_view status) {
  if (status.empty()) return "an empty status";
  if (status.size() > 32) return "an unknown status";
  for (char c : status) {
    if (!(c >= 'A' && c <= 'Z') && c != '_') return "an unknown status";
  }
  return "status " + std::string(status);
}

void Say(std::string* why, std::string text) {
  if (why) *why = std::move(text);
}

}  // namespace

std::string GetCountryPlayer::ToCountryCode(SystemLanguage language) {
  const auto found = COUTRY_CODES.find(language);
  if (found != COUTRY_CODES.end()) return found->second;
  // The Unknown entry has to stay in the table: at() throws when the key is absent. The result is
  // the four-letter text "Null", not an empty string, so a caller testing for empty won't notice
  // an unknown language.
  return COUTRY_CODES.at(SystemLanguage::Unknown);
}

void GetCountryPlayer::StoreLanguageGuess() {
  const std::string stored = SaveLoadData::LoadData(nameVarCodeCountry, true);
  if (!stored.empty() && stored != "Null") return;
  SaveLoadData::SaveData(nameVarCodeCountry, ToCountryCode(engine::Device::GetSystemLanguage()), true);
}

std::optional<std::string> GetCountryPlayer::CountryOfReply(std::string_view xml, std::string* why) {
  engine::XmlDocument doc;
  if (!doc.Parse(xml, "the geocoding reply")) {
    Say(why, "");  // the reader has said why
    return std::nullopt;
  }
  const std::vector<engine::XmlElement> statuses = doc.ElementsByTagName("status");
  if (statuses.empty()) {
    Say(why, "the reply has no status");
    return std::nullopt;
  }
  const std::string status = statuses.front().InnerText();
  if (Trimmed(status) != "OK") {
    Say(why, "the reply has " + StatusForLog(Trimmed(status)));
    return std::nullopt;
  }
  const std::vector<engine::XmlElement> results = doc.ElementsByTagName("result");
  if (results.empty()) {
    Say(why, "the reply has no result");
    return std::nullopt;
  }
  for (const engine::XmlElement& component : results.front().Children()) {
    if (component.Name() != "address_component") continue;
    // The short name is the component's own: a country component without one names no country,
    // rather than the city or street before it.
    std::optional<std::string> shortName;
    bool country = false;
    for (const engine::XmlElement& field : component.Children()) {
      const std::string name = field.Name();
      if (name == "short_name") {
        shortName = std::string(Trimmed(field.InnerText()));
      } else if (name == "type" && Trimmed(field.InnerText()) == "country") {
        country = true;
      }
    }
    if (!country) continue;
    if (!shortName) {
      Say(why, "the country component has no short name");
      return std::nullopt;
    }
    if (!IsCountryCode(*shortName)) {
      Say(why, "the country component's short name is not two capital letters");
      return std::nullopt;
    }
    return shortName;
  }
  Say(why, "the first result has no country component");
  return std::nullopt;
}

void GetCountryPlayer::Start() {
  StoreLanguageGuess();
  if (!engine::Location::IsEnabledByUser()) return;
  StartRoutine(FindFromPosition());
}

void GetCountryPlayer::OnDestroy() {
  if (locationStarted_) engine::Location::Stop();
}

engine::Routine GetCountryPlayer::FindFromPosition() {
  engine::Location::Start();
  locationStarted_ = true;
  int waits = kMaxWaits;
  while (engine::Location::Status() == engine::LocationStatus::Initialising && waits > 0) {
    co_await engine::WaitSeconds(1);
    --waits;
  }
  const engine::LocationStatus status = engine::Location::Status();
  if (status != engine::LocationStatus::Running) {
    engine::Location::Stop();
    locationStarted_ = false;
    // A failed service has said why itself.
    if (status == engine::LocationStatus::Initialising) {
      engine::Log("GAME", "country: no position after " + std::to_string(kMaxWaits) + " s; the stored code stays",
                  engine::LogLevel::Warn);
    }
    co_return;
  }
  const engine::GeoPoint point = engine::Location::Last();
  engine::Location::Stop();
  locationStarted_ = false;

  engine::WebRequestRef request = engine::GeoService::Get().ReverseGeocode(point.latitude, point.longitude);
  co_await engine::WaitRequest(*request);
  // A failed request has its own "HTTP:" line.
  if (!request->Error().empty()) co_return;
  // A slow reply that comes during a run waits for the menu: reading it allocates, and a frame
  // of a running game must not.
  while (Modules::statusGame != StatusGame::menu) co_await engine::WaitSeconds(1);
  std::string why;
  const std::optional<std::string> code = CountryOfReply(request->Text(), &why);
  request->Release();
  if (!code) {
    if (!why.empty()) engine::Log("GAME", "country: " + why + "; the stored code stays", engine::LogLevel::Warn);
    co_return;
  }
  SaveLoadData::SaveData(nameVarCodeCountry, *code, true);
  engine::Log("GAME", "country from the position: " + *code);
}
