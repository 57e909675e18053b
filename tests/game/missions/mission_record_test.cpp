// Mission and challenge texts are used only when they read whole: every shape the server or an
// old save could hand over that is not a record reads as none, so no list is indexed past its
// end and no number is misread.
#include "game/progression/mission_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<ListChallengeClass> Letters(const std::string& letters) {
  std::vector<ListChallengeClass> known;
  for (char c : letters) known.push_back({std::string(1, c), {}});
  return known;
}

struct Case {
  const char* text;
  bool reads;
};

TEST(MissionRecord, AMissionReadsOnlyWhenEveryFieldIsWhatTheGameCanUse) {
  const Case cases[] = {
      {"M;2025-06-01;0;10;0;500", true},
      {"a;b;4;1;4;0", true},
      {"M;2025-06-01;0;10;0;500\n", false},  // a trailing newline would read 500 as another number
      {"M;2025-06-01;0;10;0", false},        // five fields
      {"M;2025-06-01;0;10;0;500;1", false},  // seven
      {"M ;2025-06-01;0;10;0;500", false},   // a blank the save store cannot keep
      {"M;2025-06-01;5;10;0;500", false},    // an item kind past the game's five
      {"M;2025-06-01;99;10;0;500", false},
      {"M;2025-06-01;0;10;5;500", false},  // no such reward
      {"M;2025-06-01;0;0;0;500", false},   // nothing to collect
      {"M;2025-06-01;-1;10;0;500", false},
      {"M;2025-06-01;0;1x;0;500", false},
      {"M;2025-06-01;0;10;0;", false},
      {"M;2025-06-01;0;10;0;9999999999", false},  // past what the counters hold
      {"null", false},
      {"", false},
      {"M;\xc3\xa9;0;10;0;500", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(mission_record::ReadMission(c.text, 5).has_value(), c.reads);
  }
  const auto m = mission_record::ReadMission("M;2025-06-01;3;20;0;1000", 5);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->itemKind, 3);
  EXPECT_EQ(m->count, 20);
  EXPECT_EQ(m->rewardKind, 0);
  EXPECT_EQ(m->amount, 1000);
  const std::string longest = "M;" + std::string(128 - 11, '1') + ";0;10;0;5";
  ASSERT_EQ(longest.size(), 128u);
  EXPECT_TRUE(mission_record::ReadMission(longest, 5));
  EXPECT_FALSE(mission_record::ReadMission(longest + "1", 5)) << "129 bytes";
}

TEST(MissionRecord, AChallengeReadsOnlyWithLettersTheGameShowsAndARangeTheRightWayUp) {
  const std::vector<ListChallengeClass> known = Letters("VEXADROM");
  const Case cases[] = {
      {"C;2025-06-01;VEXADROME;1;3,6", true}, {"C;2025-06-01;VEX;0;5,5", true},
      {"C;2025-06-01;VEX;0;6,3", false},                                       // upside down
      {"C;2025-06-01;VEXY;0;1,3", false},                                      // a letter with no model
      {"C;2025-06-01;vex;0;1,3", false},      {"C;2025-06-01;;0;1,3", false},  // no word
      {"C;2025-06-01;VEX;5;1,3", false},      {"C;2025-06-01;VEX;0;1", false},
      {"C;2025-06-01;VEX;0;1,2,3", false},    {"C;2025-06-01;VEX;0;1,3\n", false},
      {"C;2025-06-01;VEX;0", false},          {"C;2025-06-01;VEX;0;1,3;x", false},
      {"C;2025-06-01;VE X;0;1,3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(mission_record::ReadChallenge(c.text, known).has_value(), c.reads);
  }
  const auto ch = mission_record::ReadChallenge("C;x;ROAD;1;1,3", known);
  ASSERT_TRUE(ch);
  EXPECT_EQ(ch->letters, (std::vector<std::string>{"R", "O", "A", "D"}));
  EXPECT_EQ(ch->rewardKind, 1);
  EXPECT_EQ(ch->min, 1);
  EXPECT_EQ(ch->max, 3);
}

}  // namespace
