// Locale names and `--lang` codes to the 43-value language list, and each value's name.
// Locale parsing is ours rather than the C library's, so the answer does not depend on which
// locales the machine has installed.
#include "engine/device/system_language.h"

#include <array>
#include <string>
#include <utility>

namespace engine {
namespace {

using L = SystemLanguage;

// ISO 639-1 codes, with the retired ones still seen on older systems (iw, in, sh) and the three
// Norwegian codes, which the game treats as one language.
constexpr std::pair<std::string_view, SystemLanguage> kIsoCodes[] = {
    {"af", L::Afrikaans},     {"ar", L::Arabic},        {"eu", L::Basque},        {"be", L::Belarusian},
    {"bg", L::Bulgarian},     {"ca", L::Catalan},       {"zh", L::Chinese},       {"cs", L::Czech},
    {"da", L::Danish},        {"nl", L::Dutch},         {"en", L::English},       {"et", L::Estonian},
    {"fo", L::Faroese},       {"fi", L::Finnish},       {"fr", L::French},        {"de", L::German},
    {"el", L::Greek},         {"he", L::Hebrew},        {"iw", L::Hebrew},        {"hu", L::Hungarian},
    {"is", L::Icelandic},     {"id", L::Indonesian},    {"in", L::Indonesian},    {"it", L::Italian},
    {"ja", L::Japanese},      {"ko", L::Korean},        {"lv", L::Latvian},       {"lt", L::Lithuanian},
    {"no", L::Norwegian},     {"nb", L::Norwegian},     {"nn", L::Norwegian},     {"pl", L::Polish},
    {"pt", L::Portuguese},    {"ro", L::Romanian},      {"ru", L::Russian},       {"sh", L::SerboCroatian},
    {"sr", L::SerboCroatian}, {"hr", L::SerboCroatian}, {"bs", L::SerboCroatian}, {"sk", L::Slovak},
    {"sl", L::Slovenian},     {"es", L::Spanish},       {"sv", L::Swedish},       {"th", L::Thai},
    {"tr", L::Turkish},       {"uk", L::Ukrainian},     {"vi", L::Vietnamese},
};

// The game's own codes, as its language menu and old command lines spell them. They are matched
// before ISO codes because "SA" (Arabic here) would otherwise read as Sanskrit.
constexpr std::pair<std::string_view, SystemLanguage> kGameCodes[] = {
    {"EN", L::English}, {"RU", L::Russian},           {"FR", L::French},     {"DE", L::German},
    {"ES", L::Spanish}, {"PT", L::Portuguese},        {"SA", L::Arabic},     {"JP", L::Japanese},
    {"KR", L::Korean},  {"CN", L::ChineseSimplified}, {"VN", L::Vietnamese},
};

// clang-format off
constexpr std::array<std::string_view, kSystemLanguageCount> kNames = {
    "Afrikaans",  "Arabic",     "Basque",     "Belarusian",   "Bulgarian",
    "Catalan",    "Chinese",    "Czech",      "Danish",       "Dutch",
    "English",    "Estonian",   "Faroese",    "Finnish",      "French",
    "German",     "Greek",      "Hebrew",     "Hungarian",    "Icelandic",
    "Indonesian", "Italian",    "Japanese",   "Korean",       "Latvian",
    "Lithuanian", "Norwegian",  "Polish",     "Portuguese",   "Romanian",
    "Russian",    "SerboCroatian", "Slovak",  "Slovenian",    "Spanish",
    "Swedish",    "Thai",       "Turkish",    "Ukrainian",    "Vietnamese",
    "ChineseSimplified", "ChineseTraditional", "Unknown",
};
// clang-format on

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Lower(c);
  return out;
}

bool IsAlpha(std::string_view text) {
  for (char c : text) {
    const char lower = Lower(c);
    if (lower < 'a' || lower > 'z') return false;
  }
  return !text.empty();
}

// Chinese is split by script; a locale names the script directly (BCP 47 "zh-Hant") or implies
// it by region (POSIX "zh_TW"). An explicit script wins: "zh-Hans-HK" is simplified.
SystemLanguage ChineseVariant(std::string_view rest) {
  std::optional<SystemLanguage> byScript, byRegion;
  while (!rest.empty()) {
    const size_t end = rest.find_first_of("-_");
    const std::string subtag = Lowered(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (subtag == "hans") byScript = L::ChineseSimplified;
    if (subtag == "hant") byScript = L::ChineseTraditional;
    if (subtag == "cn" || subtag == "sg") byRegion = L::ChineseSimplified;
    if (subtag == "tw" || subtag == "hk" || subtag == "mo") byRegion = L::ChineseTraditional;
  }
  return byScript.value_or(byRegion.value_or(L::Chinese));
}

}  // namespace

SystemLanguage LanguageFromLocale(std::string_view locale) {
  // The codeset (".UTF-8") and modifier ("@latin") say nothing about the language.
  locale = locale.substr(0, locale.find_first_of(".@"));
  const size_t end = locale.find_first_of("-_");
  const std::string_view language = locale.substr(0, end);
  if (language.size() != 2 || !IsAlpha(language)) return L::Unknown;
  const std::string code = Lowered(language);
  for (const auto& [iso, value] : kIsoCodes) {
    if (iso != code) continue;
    if (value != L::Chinese || end == std::string_view::npos) return value;
    return ChineseVariant(locale.substr(end + 1));
  }
  return L::Unknown;
}

std::optional<SystemLanguage> LanguageFromFlag(std::string_view code) {
  for (const auto& [game, value] : kGameCodes) {
    if (game == code) return value;
  }
  const SystemLanguage language = LanguageFromLocale(code);
  if (language == L::Unknown) return std::nullopt;
  return language;
}

std::string_view LanguageName(SystemLanguage language) {
  const auto index = static_cast<size_t>(language);
  return index < kNames.size() ? kNames[index] : kNames.back();
}

}  // namespace engine
