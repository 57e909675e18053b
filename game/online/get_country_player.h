// GetCountryPlayer: the player's country for the country leaderboard and rivals, found once per
// start of the game. First a guess from the device's interface language (the table below, which
// the first start also uses to pick the game's language), stored at once when no country is
// stored yet; then, when the player allows location access, the device's position, turned into a
// country by the geocoding service (engine/geo) and stored over the guess.
// Everything from outside (the position, the reply) is checked: a reply that is broken, not
// "OK", without a country component or with a country that is not two capital letters changes
// nothing and says why in one log line; the position never reaches the log. A reply is read in
// the menu only, never in a frame of a run.
// Owns the table and the settings-store key of the stored code. Lives on the start-up resource
// holder (Modules::listResources), for the whole process.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/device/system_language.h"

class GetCountryPlayer : public engine::ComponentT<GetCountryPlayer> {
 public:
  const char* TypeName() const override { return "GetCountryPlayer"; }
  void Start() override;
  void OnDestroy() override;

  // The settings-store key (enciphered) of the player's country code.
  static inline const std::string nameVarCodeCountry = "CodeCountry";
  // One-second waits for the location service to come up before the position step gives up.
  static constexpr int kMaxWaits = 20;

  // Some codes are not the language's main country (Czech gives "HK", Greek "JR"); the server
  // has always received them so, and the table stays as it is.
  static const std::map<engine::SystemLanguage, std::string> COUTRY_CODES;

  // The table's code, or Unknown's ("Null") for a language the table lacks.
  static std::string ToCountryCode(engine::SystemLanguage language);

  // Stores the device language's code unless a country ("Null" aside) is stored already, so a
  // country found from the position is never replaced by a guess.
  static void StoreLanguageGuess();

  // The country a geocoding reply names: the first "status" must read "OK"; in the first
  // "result", the first "address_component" with a "type" of "country" gives its own
  // "short_name", which must be two capital letters. None otherwise, with the reason in `why`
  // ("" when the reply is not XML: the XML reader has logged that).
  static std::optional<std::string> CountryOfReply(std::string_view xml, std::string* why = nullptr);

 private:
  engine::Routine FindFromPosition();
  bool locationStarted_ = false;
};
