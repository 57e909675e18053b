// AllLanguages: the localisation table. Every text the game shows, one string per language in
// the order of listLanguage, looked up as entry[Modules::indexLanguage]; with a flag icon and
// two fonts per language (A for titles, buttons and values, B for longer notes).
// This is the first slice of the table: the language list and the entries the save code and
// the loading texts need. Owns only strings; icons and fonts are registered at start-up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset_refs.h"

class AllLanguages {
 public:
  static constexpr size_t kLanguageCount = 11;

  static inline const std::string gameName = "Vexadrome - Multiplayer Runner";
  static inline std::vector<engine::SpriteRef> listIconLang;
  static inline std::vector<engine::FontRef> listFontLangA;
  static inline std::vector<engine::FontRef> listFontLangB;
  static const std::vector<bool> listSupport;
  static const std::vector<std::string> listLanguage;
  // What "SaveSetLanguage" stores. Country codes, not language codes: the first start turns the
  // device language into a country code and looks it up here.
  static const std::vector<std::string> listLangShort;

  // Text entries.
  static const std::vector<std::string> menuWaitMoment;
  static const std::vector<std::string> topNoName;
  static const std::vector<std::string> topLoading;

  // Names of the per-language lists that do not hold exactly kLanguageCount strings; any index
  // valid for the language list must be valid for every entry, so the start-up check and the
  // tests want this empty.
  static std::vector<std::string_view> IncompleteEntries();
};
