// The device's interface language, as the 43-value list the game's tables are keyed by.
// Owns the enumeration and the mapping from locale names ("vi_VN.UTF-8", "pt-BR", "zh_TW") and
// from short codes given on the command line. Does not decide the game's language.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class SystemLanguage {
  Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6,
  Czech = 7, Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13,
  French = 14, German = 15, Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19,
  Indonesian = 20, Italian = 21, Japanese = 22, Korean = 23, Latvian = 24, Lithuanian = 25,
  Norwegian = 26, Polish = 27, Portuguese = 28, Romanian = 29, Russian = 30, SerboCroatian = 31,
  Slovak = 32, Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36, Turkish = 37,
  Ukrainian = 38, Vietnamese = 39, ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42,
};
// clang-format on
inline constexpr int kSystemLanguageCount = 43;

// A POSIX or BCP 47 locale name: "vi_VN.UTF-8", "pt-BR", "zh_CN", "zh-Hant", "C". Anything not
// mapped, "C" and "POSIX" included, is Unknown.
SystemLanguage LanguageFromLocale(std::string_view locale);

// A `--lang` value: an ISO 639-1 code ("vi", "ru", "ar"), a locale as above, or one of the
// game's own short codes ("VN", "SA", "JP", ...). nullopt when it names no language.
std::optional<SystemLanguage> LanguageFromFlag(std::string_view code);

std::string_view LanguageName(SystemLanguage language);

}  // namespace engine
