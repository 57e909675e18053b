// The reading of --autoplay's lines and the soak run's verdict, on made-up lines and samples: the
// soak itself takes an hour and can only say pass or fail, so what it reads and how it judges is
// checked here, where a wrong rule shows in a second.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e/soak/soak_rules.h"
#include "support/autoplay_lines.h"

namespace {

using vxtest::AutoplayRun;
using vxtest::AutoplaySummary;
using vxtest::ParseAutoplayRun;
using vxtest::ParseAutoplaySummary;

TEST(AutoplayLines, ARunLineGivesEveryField) {
  const auto r = ParseAutoplayRun(
      "AUTOPLAY: run 3 score 1234 coins 56 duration 71.2s end crash-front revives 1 objects 5321 time 412.5s");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->run, 3);
  EXPECT_EQ(r->score, 1234);
  EXPECT_EQ(r->coins, 56);
  EXPECT_DOUBLE_EQ(r->duration, 71.2);
  EXPECT_EQ(r->end, "crash-front");
  EXPECT_EQ(r->revives, 1);
  EXPECT_EQ(r->objects, 5321);
  EXPECT_DOUBLE_EQ(r->time, 412.5);
}

TEST(AutoplayLines, ASummaryLineGivesEveryField) {
  const auto s = ParseAutoplaySummary(
      "AUTOPLAY: summary runs 8 time 600.0s mean-duration 72.4s longest 130.2s best-score 5400 coins 900\n");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->runs, 8);
  EXPECT_DOUBLE_EQ(s->time, 600.0);
  EXPECT_DOUBLE_EQ(s->meanDuration, 72.4);
  EXPECT_DOUBLE_EQ(s->longest, 130.2);
  EXPECT_EQ(s->bestScore, 5400);
  EXPECT_EQ(s->coins, 900);
}

struct LineCase {
  const char* line;
  bool isRun;
  bool isSummary;
  const char* why;
};

// Lines that must be read as they are, and drifts from the shape that must not be read at all.
TEST(AutoplayLines, OnlyLinesOfTheExactShapeAreRead) {
  const std::vector<LineCase> cases = {
      {"AUTOPLAY: run 0 score 0 coins 0 duration 0.0s end unfinished revives 0 objects 0 time 0.0s", true, false,
       "zeros and the run in progress at exit"},
      {"AUTOPLAY: run 12 score 88 coins 3 duration 9.9s end left-world revives 0 objects 700 time 3599.9s\r\n", true,
       false, "a Windows line end"},
      {"AUTOPLAY: run 1 score 10 coins 1 duration 5.0s end caught revives 0 objects 9 time 5.0s", true, false,
       "caught by the chaser"},
      {"AUTOPLAY: run 3 score 1234 coins 56 duration 71.2s end crash-front revives 1 objects 5321", false, false,
       "cut short"},
      {"AUTOPLAY: run 3 score 1234 coins 56 duration 71.2s end crash-front revives 1 objects 5321 time 412.5s extra 1",
       false, false, "a field too many"},
      {"AUTOPLAY: run 3 score 1234 coins 56 duration 71.25s end crash-front revives 1 objects 5321 time 412.5s", false,
       false, "two decimals"},
      {"AUTOPLAY: run 3 score 1234 coins 56 duration 71s end crash-front revives 1 objects 5321 time 412.5s", false,
       false, "no decimal"},
      {"AUTOPLAY: run 3 score 1234 coins 56 duration 71.2 end crash-front revives 1 objects 5321 time 412.5s", false,
       false, "no s"},
      {"AUTOPLAY: run 3 score 1234 coins 56 duration 71.2s end crashed revives 1 objects 5321 time 412.5s", false,
       false, "an unknown end"},
      {"AUTOPLAY: run 3 coins 56 score 1234 duration 71.2s end crash-front revives 1 objects 5321 time 412.5s", false,
       false, "fields swapped"},
      {"AUTOPLAY: run 3 score 12x4 coins 56 duration 71.2s end crash-front revives 1 objects 5321 time 412.5s", false,
       false, "not a number"},
      {"AUTOPLAY: run 3 score -4 coins 56 duration 71.2s end crash-front revives 1 objects 5321 time 412.5s", false,
       false, "a negative score"},
      {"AUTOPLAY:  run 3 score 1234 coins 56 duration 71.2s end crash-front revives 1 objects 5321 time 412.5s", false,
       false, "two spaces"},
      {"GAME: run 3 score 1234 coins 56 duration 71.2s end crash-front revives 1 objects 5321 time 412.5s", false,
       false, "another prefix"},
      {"AUTOPLAY: summary runs 8 time 600.0s mean-duration 72.4s longest 130.2s best-score 5400", false, false,
       "a summary cut short"},
      {"AUTOPLAY: summary runs 8 time 600.0s mean-duration 72.4s longest 130.2 best-score 5400 coins 900", false, false,
       "a summary time without s"},
      {"AUTOPLAY: summary runs 0 time 10.0s mean-duration 0.0s longest 0.0s best-score 0 coins 0", false, true,
       "a summary with no run"},
      {"", false, false, "an empty line"},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(ParseAutoplayRun(c.line).has_value(), c.isRun) << c.why << ": " << c.line;
    EXPECT_EQ(ParseAutoplaySummary(c.line).has_value(), c.isSummary) << c.why << ": " << c.line;
  }
}

// A session of made-up samples: a run every `every` seconds, objects and memory from the callers.
class SoakJudging : public ::testing::Test {
 protected:
  void Add(double time, int64_t objects, int64_t rssMb, const char* end = "crash-front") {
    vxtest::SoakSample s;
    s.run.run = static_cast<int64_t>(samples_.size()) + 1;
    s.run.time = time;
    s.run.duration = 60;
    s.run.end = end;
    s.run.objects = objects;
    s.rssKb = rssMb * 1024;
    samples_.push_back(s);
  }
  // Runs at 60, 120, ... 3600 s: objects and memory as `objectsAt` and `rssAt` say.
  template <typename Objects, typename Rss>
  void Session(Objects objectsAt, Rss rssAt) {
    for (int i = 1; i <= 60; ++i) Add(60.0 * i, objectsAt(i), rssAt(i));
  }
  vxtest::SoakVerdict Judge() const { return vxtest::JudgeSoak(samples_, end_); }
  std::string Failures(const vxtest::SoakVerdict& v) const {
    std::string out;
    for (const std::string& f : v.failures) out += f + "\n";
    return out + vxtest::SoakTable(samples_, v);
  }

  std::vector<vxtest::SoakSample> samples_;
  vxtest::SoakEnd end_{true, 0, 0, AutoplaySummary{}};
};

TEST_F(SoakJudging, AFlatSessionPasses) {
  // Memory settles during the first minutes; the pooled objects are the same at every run's end.
  Session([](int) { return 11565; }, [](int i) { return i < 5 ? 100 + 10 * i : 150; });
  const auto v = Judge();
  EXPECT_TRUE(v.Passed()) << Failures(v);
  EXPECT_TRUE(v.notes.empty());
  EXPECT_EQ(v.settledRssKb, 150 * 1024) << "the figure at the first run line at or after 300 s";
}

TEST_F(SoakJudging, MemoryIsHeldToTheFigureAtFiveMinutes) {
  struct Case {
    int64_t lateRssMb;
    bool passes;
  };
  // Settled at 200 MB: 5 % is 210 MB.
  for (const Case c : {Case{210, true}, Case{211, false}, Case{199, true}}) {
    samples_.clear();
    Session([](int) { return 5000; }, [&](int i) { return i == 45 ? c.lateRssMb : (i < 5 ? 50 : 200); });
    const auto v = Judge();
    EXPECT_EQ(v.Passed(), c.passes) << c.lateRssMb << " MB late\n" << Failures(v);
  }
}

TEST_F(SoakJudging, GrowthBeforeTheFiveMinutesIsNotCounted) {
  // From 40 MB to 200 MB while the pools and caches fill, flat afterwards.
  Session([](int) { return 5000; }, [](int i) { return i <= 4 ? 40 * i : 200; });
  EXPECT_TRUE(Judge().Passed()) << Failures(Judge());
}

TEST_F(SoakJudging, ObjectsLeakingARunFail) {
  // One object more at each run's end, and one more every tenth run: both keep rising.
  for (int every : {1, 10}) {
    samples_.clear();
    Session([&](int i) { return 5000 + i / every; }, [](int) { return 150; });
    const auto v = Judge();
    EXPECT_FALSE(v.Passed()) << "a leak of one every " << every << " runs";
  }
}

TEST_F(SoakJudging, AOneOffRiseThatHoldsIsANoteNotAFailure) {
  // Seen in a real session: 8 objects made once during the first run after 5 minutes, then the
  // same count for the rest of the hour.
  Session([](int i) { return i <= 5 ? 11565 : 11573; }, [](int) { return 150; });
  const auto v = Judge();
  EXPECT_TRUE(v.Passed()) << Failures(v);
  ASSERT_EQ(v.notes.size(), 1u);
  EXPECT_NE(v.notes.front().find("55 runs"), std::string::npos) << v.notes.front();
  EXPECT_NE(v.notes.front().find("run 6 "), std::string::npos) << v.notes.front();
}

TEST_F(SoakJudging, OneBusyRunIsNoRise) {
  // Seen in a real session: one run 24 objects above the rest; in either half it is one run.
  for (int busy : {9, 50}) {
    samples_.clear();
    Session([&](int i) { return i == busy ? 11597 : 11573; }, [](int) { return 150; });
    EXPECT_TRUE(Judge().Passed()) << "busy run " << busy << "\n" << Failures(Judge());
  }
}

TEST_F(SoakJudging, ARiseThatComesLateFails) {
  // Flat for 40 minutes, then one more at every run's end: not the hour's first minutes filling up.
  Session([](int i) { return i < 40 ? 11573 : 11574; }, [](int) { return 150; });
  EXPECT_FALSE(Judge().Passed());
}

TEST_F(SoakJudging, TheRunInProgressAtExitIsNoObjectCount) {
  // Counted mid-run, with the track's pieces and a trail in the air: not an end like the others.
  Session([](int) { return 5000; }, [](int) { return 150; });
  Add(3600.5, 9000, 150, "unfinished");
  EXPECT_TRUE(Judge().Passed()) << Failures(Judge());
  // ...but still a memory sample.
  samples_.back().rssKb = 300 * 1024;
  EXPECT_FALSE(Judge().Passed());
}

TEST_F(SoakJudging, ACrashFailsWhateverTheFigures) {
  Session([](int) { return 5000; }, [](int) { return 150; });
  struct Case {
    vxtest::SoakEnd end;
    const char* why;
  };
  const std::vector<Case> cases = {
      {{false, -1, 11, AutoplaySummary{}}, "killed by SIGSEGV"},
      {{true, 1, 0, AutoplaySummary{}}, "exit code 1"},
      {{true, 0, 0, std::nullopt}, "no summary line"},
  };
  for (const Case& c : cases) {
    end_ = c.end;
    EXPECT_FALSE(Judge().Passed()) << c.why;
  }
}

TEST_F(SoakJudging, ASessionThatNeverPassesFiveMinutesCannotBeJudged) {
  Add(100, 5000, 150);
  Add(200, 5000, 150);
  EXPECT_FALSE(Judge().Passed()) << "nothing at or after 5 minutes";
  Add(400, 5000, 150);
  EXPECT_FALSE(Judge().Passed()) << "one line at 5 minutes and nothing after it";
  Add(500, 5000, 150);
  EXPECT_TRUE(Judge().Passed()) << Failures(Judge());
  samples_.clear();
  EXPECT_FALSE(Judge().Passed()) << "no run line at all";
}

}  // namespace
