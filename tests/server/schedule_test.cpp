// The daily schedule: a file is refused whole with every bad line named, and the built-in
// rotation only holds records the game can show.
#include <gtest/gtest.h>

#include "vxserver/schedule.h"
#include "vxserver/wire.h"

namespace {

using vxserver::Schedule;

TEST(Schedule, EveryBadLineIsReportedWithItsLine) {
  // clang-format off
  const char* text =
      "# date       kind      record\n"
      "\n"
      "2025-06-01 mission   0;10;0;500\n"          // 3: two spaces
      "2025-06-01 mission 0;10;0;500\n"            // fine
      "2025-06-01 mission 1;10;0;500\n"            // 5: a second mission
      "2025-02-30 mission 0;10;0;500\n"            // 6: no such date
      "2025-06-02 mission 5;10;0;500\n"            // 7: kind out of range
      "2025-06-03 mission 0;0;0;500\n"             // 8: count 0
      "2025-06-04 mission 0;10;5;500\n"            // 9: reward kind 5
      "2025-06-05 mission 0;10;0;250\n"            // 10: coins not a multiple of 100
      "2025-06-06 mission 0;10;2;10000\n"          // 11: too many hoverboards
      "2025-06-07 mission 0;10;3;11\n"             // 12: too many head starts
      "2025-06-08 mission 0;10;4;8\n"              // 13: too many score boosters
      "2025-06-09 mission 0;10;0;500;1\n"          // 14: a field too many
      "2025-06-10 mission 0;1x;0;500\n"            // 15: not digits
      "2025-06-11 challenge VEX;1;3,1\n"           // 16: min above max
      "2025-06-12 challenge VEQ;1;1,3\n"           // 17: a letter outside the set
      "2025-06-13 challenge ;1;1,3\n"              // 18: an empty word
      "2025-06-14 challenge VEX;0;100,250\n"       // 19: coins max not a multiple of 100
      "2025-06-15 challenge VEX;1;1,3\r\n"         // 20: a trailing CR
      "2025-06-16 trophy VEX;1;1,3\n"              // 21: unknown kind
      "2025-06-17 mission 0;1234567890;0;500\n"    // 22: ten digits
      "2025-06-18 challenge VEX;1;1,3\n";          // fine
  // clang-format on
  std::vector<std::string> errors;
  Schedule::Parse("days.txt", text, errors);
  std::vector<std::string> lines;
  for (const std::string& e : errors) lines.push_back(e.substr(0, e.find(':', 9)));
  const std::vector<std::string> expected = {"days.txt:3",  "days.txt:5",  "days.txt:6",  "days.txt:7",  "days.txt:8",
                                             "days.txt:9",  "days.txt:10", "days.txt:11", "days.txt:12", "days.txt:13",
                                             "days.txt:14", "days.txt:15", "days.txt:16", "days.txt:17", "days.txt:18",
                                             "days.txt:19", "days.txt:20", "days.txt:21", "days.txt:22"};
  EXPECT_EQ(lines, expected);
  for (const std::string& e : errors) EXPECT_EQ(e.find('\n'), std::string::npos) << e;
}

TEST(Schedule, AFileDayOverridesTheRotationAndOtherDaysRotate) {
  std::vector<std::string> errors;
  Schedule s = Schedule::Parse("f", "2025-06-01 mission 2;7;1;3\n2025-06-01 challenge MAX;2;5,5\n", errors);
  ASSERT_TRUE(errors.empty());
  int day = *vxserver::ParseDay("2025-06-01");
  EXPECT_EQ(s.For(day).mission, "M;2025-06-01;2;7;1;3");
  EXPECT_EQ(s.For(day).challenge, "C;2025-06-01;MAX;2;5,5");
  EXPECT_EQ(s.For(day + 1).mission.substr(0, 13), "M;2025-06-02;");
  EXPECT_NE(s.For(day + 1).mission.substr(13), s.For(day + 2).mission.substr(13));
}

TEST(Schedule, TheBuiltInRotationPassesTheFileChecks) {
  for (std::string_view m : Schedule::BuiltInMissions()) EXPECT_EQ(vxserver::CheckMissionRecord(m), "") << m;
  for (std::string_view c : Schedule::BuiltInChallenges()) EXPECT_EQ(vxserver::CheckChallengeRecord(c), "") << c;
  Schedule none;
  for (int day = 0; day < 800; ++day) {
    vxserver::DailyTexts t = none.For(day);
    for (const std::string& text : {t.mission, t.challenge}) {
      EXPECT_LE(text.size(), 128u);
      for (char ch : text) EXPECT_NE(vxserver::wire::kCipherAlphabet.find(ch), std::string_view::npos) << text;
    }
  }
}

TEST(Schedule, DatesAreRealCalendarDates) {
  EXPECT_EQ(vxserver::ParseDay("1970-01-01"), 0);
  EXPECT_EQ(vxserver::ParseDay("2024-02-29"), 19782);
  EXPECT_EQ(vxserver::ParseDay("2023-02-29"), std::nullopt);
  EXPECT_EQ(vxserver::ParseDay("2024-13-01"), std::nullopt);
  EXPECT_EQ(vxserver::ParseDay("2024-1-01"), std::nullopt);
  EXPECT_EQ(vxserver::FormatDay(19782), "2024-02-29");
}

}  // namespace
