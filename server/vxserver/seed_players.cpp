// Seeded and dumped players. Generated values come from the index alone, so a test can tell
// which player it sees; best scores are distinct for up to 100,000 players, so the lists have one
// order.
#include "vxserver/seed_players.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "vxserver/sanitize.h"
#include "vxserver/wire.h"

namespace vxserver {

// clang-format off
const std::array<CountryShare, 21> kGeneratedCountries = {{
    {"US", 14}, {"IN", 10}, {"BR", 9}, {"VN", 8}, {"JP", 6}, {"DE", 6}, {"FR", 5}, {"GB", 5}, {"EG", 4},
    {"AU", 4}, {"ID", 4}, {"MX", 4}, {"TR", 3}, {"RU", 3}, {"KR", 3}, {"TH", 2}, {"PH", 2}, {"IT", 2},
    {"ES", 2}, {"HK", 1}, {"Null", 3},
}};
// clang-format on

namespace {

const char* const kNames[] = {"Ana",  "Bea",    "Chen", "Dara",  "Emre",  "Femi", "Gus",  "Hana",
                              "Ivo",  "Jun",    "Kai",  "Lena",  "Mateo", "Nia",  "Omar", "Priya",
                              "Quin", "Rosa",   "Sami", "Tomas", "Uma",   "Vlad", "Wen",  "Xenia",
                              "Yara", "Zoltan", "Aiko", "Bruno", "Chloe", "Duc",  "Elif", "Farid"};

const char* CountryOf(int64_t index) {
  // 7 is prime to 100, so every run of 100 consecutive ids holds the exact shares.
  int slot = static_cast<int>((index * 7) % 100);
  for (const CountryShare& c : kGeneratedCountries) {
    if (slot < c.percent) return c.code;
    slot -= c.percent;
  }
  return "Null";
}

}  // namespace

PlayerRow GeneratedPlayer(int64_t index, int64_t now) {
  constexpr int64_t kDay = 86400000;
  PlayerRow p;
  char id[16];
  std::snprintf(id, sizeof id, "p%06lld", static_cast<long long>(index));
  p.idUser = id;
  p.name = kNames[index % 32];
  p.avatar = index % 3 == 0
                 ? std::string(wire::kGraphHost) + std::to_string(100000000 + index) + std::string(wire::kAvatarTail)
                 : "Null";
  p.country = CountryOf(index);
  // 7919 is prime to 100,000: distinct bests from 100 to 100,099 over the first 100,000 ids.
  p.best = 100 + (index * 7919) % 100000;
  p.bestAt = now - kDay - (index * 104729) % kDay;
  p.wins = index % 7;
  p.losses = (index / 7) % 5;
  p.fails = p.losses > 0 ? (index / 35) % (p.losses + 1) : 0;
  p.lastRaceAt = p.wins + p.losses > 0 ? now - kDay + index % kDay : 0;
  // Uploaded a day ago: the next real upload passes the plausibility checks.
  p.lastUploadAt = now - kDay;
  return p;
}

bool LoadPlayerFixture(const std::string& path, int64_t now, std::vector<PlayerRow>& out,
                       std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path + ":0: cannot read the file");
    return false;
  }
  size_t before = errors.size();
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    auto fail = [&](const std::string& why) { errors.push_back(path + ":" + std::to_string(lineNo) + ": " + why); };
    std::vector<std::string> f;
    size_t start = 0;
    for (;;) {
      size_t tab = line.find('\t', start);
      f.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (f.size() != 8) {
      fail("wants 8 tab-separated fields (idUser, name, avatar, country, best, wins, losses, fails), not " +
           std::to_string(f.size()));
      continue;
    }
    if (!ValidIdUser(f[0])) {
      fail("idUser \"" + f[0] + "\" is not 1-128 printable characters");
      continue;
    }
    std::optional<int64_t> best = ParseDigits(f[4], 10);
    std::optional<int64_t> wins = ParseDigits(f[5], 9), losses = ParseDigits(f[6], 9), fails = ParseDigits(f[7], 9);
    if (!best || *best > 100000000) {
      fail("best wants 1-10 digits up to 100000000");
      continue;
    }
    if (!wins || !losses || !fails) {
      fail("wins, losses and fails want 1-9 digits");
      continue;
    }
    if (*fails > *losses) {
      fail("fails are counted in losses, so they cannot be more");
      continue;
    }
    PlayerRow p;
    p.idUser = f[0];
    p.name = SanitiseName(f[1]);
    p.avatar = SanitiseAvatar(f[2]);
    p.country = SanitiseCountry(f[3]);
    p.best = *best;
    p.bestAt = now;
    p.wins = *wins;
    p.losses = *losses;
    p.fails = *fails;
    p.lastRaceAt = p.wins + p.losses > 0 ? now : 0;
    p.lastUploadAt = now;
    out.push_back(std::move(p));
  }
  return errors.size() == before;
}

bool DumpPlayers(Store& store, const std::string& path, std::string& error) {
  std::vector<PlayerRecord> players;
  try {
    players = store.AllPlayers();
  } catch (const StoreError& e) {
    error = e.what();
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  for (const PlayerRecord& r : players) {
    const PlayerRow& p = r.row;
    nlohmann::ordered_json j = {{"table", r.table},
                                {"idUser", p.idUser},
                                {"name", p.name},
                                {"avatar", p.avatar},
                                {"country", p.country},
                                {"best", p.best},
                                {"best_at", p.bestAt},
                                {"wins", p.wins},
                                {"losses", p.losses},
                                {"fails", p.fails},
                                {"last_race_at", p.lastRaceAt},
                                {"created_at", r.createdAt},
                                {"updated_at", r.updatedAt},
                                {"last_upload_at", p.lastUploadAt},
                                {"flags", p.flags}};
    out << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  }
  out.flush();
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace vxserver
