// GetCountryPlayer: the player's country for the country leaderboard and rivals. Only the first
// guess is here: the table from the device's interface language to a country code, which the
// first start also uses to pick the game's language. There is no location step: the class is the
// table and its lookup.
// Owns the table (built once, on first use) and the settings-store key of the stored code.
#pragma once

#include <map>
#include <string>

#include "engine/device/system_language.h"

class GetCountryPlayer {
 public:
  // The settings-store key (enciphered) of the player's country code.
  static inline const std::string nameVarCodeCountry = "CodeCountry";

  // Some codes are not the language's main country (Czech gives "HK", Greek "JR"); the server
  // has always received them so, and the table stays as it is.
  static const std::map<engine::SystemLanguage, std::string> COUTRY_CODES;

  // The table's code, or Unknown's ("Null") for a language the table lacks.
  static std::string ToCountryCode(engine::SystemLanguage language);
};
