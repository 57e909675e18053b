// The daily mission and challenge: an optional schedule file of dated records, checked whole at
// start, and a built-in rotation for every day the file does not cover.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vxserver {

// Days since 1970-01-01 of a real calendar date "YYYY-MM-DD", else nullopt.
std::optional<int> ParseDay(std::string_view text);
std::string FormatDay(int day);
int TodayUtc();

// Empty when `record` (what follows f0 and f1) is one the game can show; else why not.
std::string CheckMissionRecord(std::string_view record);
std::string CheckChallengeRecord(std::string_view record);

struct DailyTexts {
  std::string mission;    // "M;YYYY-MM-DD;..."
  std::string challenge;  // "C;YYYY-MM-DD;..."
};

class Schedule {
 public:
  // Parses `text` (named `file` in errors); every error is one "file:line: text" entry.
  static Schedule Parse(std::string_view file, std::string_view text, std::vector<std::string>& errors);

  DailyTexts For(int day) const;

  static const std::vector<std::string_view>& BuiltInMissions();
  static const std::vector<std::string_view>& BuiltInChallenges();

 private:
  std::map<int, std::string> missions_;
  std::map<int, std::string> challenges_;
};

}  // namespace vxserver
