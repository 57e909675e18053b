// Schedule records and the rotation. Every number goes through the game's digit-by-digit parse
// with no checks, so the server only ever serves plain digits within the game's caps.
#include "vxserver/schedule.h"

#include <chrono>
#include <cstdio>

#include "vxserver/sanitize.h"
#include "vxserver/wire.h"

namespace vxserver {

namespace {

std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(sep, start);
    if (end == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// Reward kinds: 0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters.
std::string CheckReward(int64_t kind, int64_t amount) {
  if (kind < 0 || kind > 4) return "reward kind must be 0-4";
  if (amount < 1) return "reward amount must be at least 1";
  if (kind == 0 && amount % 100 != 0) return "coins must be a multiple of 100";
  if (kind == 2 && amount > 9999) return "hoverboards must be at most 9999";
  if (kind == 3 && amount > 10) return "head starts must be at most 10";
  if (kind == 4 && amount > 7) return "score boosters must be at most 7";
  return "";
}

std::string CheckServed(std::string_view record) {
  if (record.size() + 13 > 128) return "record too long";
  for (char c : record) {
    if (wire::kCipherAlphabet.find(c) == std::string_view::npos) {
      return "character outside the save alphabet";
    }
  }
  return "";
}

// clang-format off
const std::vector<std::string_view> kMissions = {
    "0;10;0;500", "1;15;1;2",   "2;8;2;1",    "3;20;0;1000", "4;12;4;1",
    "0;25;3;1",   "1;30;0;800", "2;12;1;3",   "3;10;2;2",    "4;20;0;600"};
const std::vector<std::string_view> kChallenges = {
    "VEX;0;100,300", "ROAD;1;1,3", "DROME;0;300,600", "MAX;2;1,2",   "EXA;4;1,3",
    "DARE;0;200,500", "ROAM;3;1,3", "VEXADROME;1;3,6", "MODE;0;100,400", "DOVE;2;1,3"};
// clang-format on

}  // namespace

std::optional<int> ParseDay(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto y = ParseDigits(text.substr(0, 4), 4);
  auto m = ParseDigits(text.substr(5, 2), 2);
  auto d = ParseDigits(text.substr(8, 2), 2);
  if (!y || !m || !d) return std::nullopt;
  std::chrono::year_month_day ymd{std::chrono::year(static_cast<int>(*y)),
                                  std::chrono::month(static_cast<unsigned>(*m)),
                                  std::chrono::day(static_cast<unsigned>(*d))};
  if (!ymd.ok()) return std::nullopt;
  return static_cast<int>(std::chrono::sys_days(ymd).time_since_epoch().count());
}

std::string FormatDay(int day) {
  std::chrono::year_month_day ymd{std::chrono::sys_days(std::chrono::days(day))};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()));
  return buf;
}

int TodayUtc() {
  auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return static_cast<int>(now.time_since_epoch().count());
}

std::string CheckMissionRecord(std::string_view record) {
  std::vector<std::string_view> f = Split(record, ';');
  if (f.size() != 4) return "a mission is itemKind;count;rewardKind;amount";
  int64_t n[4];
  for (size_t i = 0; i < 4; ++i) {
    auto v = ParseDigits(f[i], 9);
    if (!v) return "every number must be 1-9 digits";
    n[i] = *v;
  }
  if (n[0] >= wire::kMissionKindCount) return "item kind out of range";
  if (n[1] < 1) return "count must be at least 1";
  if (std::string e = CheckReward(n[2], n[3]); !e.empty()) return e;
  return CheckServed(record);
}

std::string CheckChallengeRecord(std::string_view record) {
  std::vector<std::string_view> f = Split(record, ';');
  if (f.size() != 3) return "a challenge is word;rewardKind;min,max";
  if (f[0].empty()) return "empty word";
  for (char c : f[0]) {
    if (wire::kChallengeLetters.find(c) == std::string_view::npos) return "letter outside the letter set";
  }
  auto kind = ParseDigits(f[1], 9);
  if (!kind) return "every number must be 1-9 digits";
  std::vector<std::string_view> range = Split(f[2], ',');
  if (range.size() != 2) return "the reward range is min,max";
  auto lo = ParseDigits(range[0], 9);
  auto hi = ParseDigits(range[1], 9);
  if (!lo || !hi) return "every number must be 1-9 digits";
  if (*lo > *hi) return "min above max";
  if (std::string e = CheckReward(*kind, *lo); !e.empty()) return e;
  if (std::string e = CheckReward(*kind, *hi); !e.empty()) return e;
  return CheckServed(record);
}

Schedule Schedule::Parse(std::string_view file, std::string_view text, std::vector<std::string>& errors) {
  Schedule s;
  std::vector<std::string_view> lines = Split(text, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    auto fail = [&](std::string_view why) {
      errors.push_back(std::string(file) + ":" + std::to_string(i + 1) + ": " + std::string(why));
    };
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string_view> parts = Split(line, ' ');
    if (parts.size() != 3) {
      fail("expected \"YYYY-MM-DD mission|challenge RECORD\" with single spaces");
      continue;
    }
    std::optional<int> day = ParseDay(parts[0]);
    if (!day) {
      fail("not a calendar date: " + std::string(parts[0]));
      continue;
    }
    bool mission = parts[1] == "mission";
    if (!mission && parts[1] != "challenge") {
      fail("kind must be mission or challenge");
      continue;
    }
    std::string why = mission ? CheckMissionRecord(parts[2]) : CheckChallengeRecord(parts[2]);
    if (!why.empty()) {
      fail(why);
      continue;
    }
    auto& map = mission ? s.missions_ : s.challenges_;
    if (!map.emplace(*day, std::string(parts[2])).second) {
      fail(std::string("a second ") + (mission ? "mission" : "challenge") + " for " + std::string(parts[0]));
    }
  }
  return s;
}

DailyTexts Schedule::For(int day) const {
  std::string date = FormatDay(day);
  size_t m = static_cast<size_t>(((day % static_cast<int>(kMissions.size())) + static_cast<int>(kMissions.size())) %
                                 static_cast<int>(kMissions.size()));
  size_t c = static_cast<size_t>(((day % static_cast<int>(kChallenges.size())) + static_cast<int>(kChallenges.size())) %
                                 static_cast<int>(kChallenges.size()));
  auto mi = missions_.find(day);
  auto ci = challenges_.find(day);
  DailyTexts t;
  t.mission = "M;" + date + ";" + (mi != missions_.end() ? mi->second : std::string(kMissions[m]));
  t.challenge = "C;" + date + ";" + (ci != challenges_.end() ? ci->second : std::string(kChallenges[c]));
  return t;
}

const std::vector<std::string_view>& Schedule::BuiltInMissions() { return kMissions; }
const std::vector<std::string_view>& Schedule::BuiltInChallenges() { return kChallenges; }

}  // namespace vxserver
