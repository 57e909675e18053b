// Players of a test server: generated ones ("players N"), a tab-separated fixture ("load FILE")
// and the dump of the players table at exit ("dump FILE").
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vxserver/store.h"

namespace vxserver {

// The countries of generated players and how many of every 100 consecutive ones live in each;
// "Null" is the bucket of players never located.
struct CountryShare {
  const char* code;
  int percent;
};
extern const std::array<CountryShare, 21> kGeneratedCountries;

// Generated player `index` (0-based): id "p" + 6 digits, a name from a fixed list, the country
// by the shares above, a best, tallies and times that are functions of the index and `now`.
PlayerRow GeneratedPlayer(int64_t index, int64_t now);

// Fixture lines "idUser TAB name TAB avatar TAB country TAB best TAB wins TAB losses TAB fails";
// blank lines and lines starting with "#" are skipped. Names, avatars and countries are cleaned as
// an upload's are. False with every error as "FILE:LINE: text".
bool LoadPlayerFixture(const std::string& path, int64_t now, std::vector<PlayerRow>& out,
                       std::vector<std::string>& errors);

// Every stored player as one JSON object a line; false with a reason.
bool DumpPlayers(Store& store, const std::string& path, std::string& error);

}  // namespace vxserver
