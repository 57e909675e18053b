// A returning player with three boxes from a run still unopened, played through the real binary:
// the game opens them before the menu, a tap on each box and one more to go on. The periodic
// dumps show each prize arrive on its own, every counter within its limit, the count of boxes
// falling by one per prize, and, after the third, the leaderboard page with no box left; a
// restart finds the prizes kept and no box owed. Taps fired far faster than the prize animation
// give exactly one prize per box.
#include <gtest/gtest.h>

#include <string>

#include "support/scenario_run.h"

namespace {

using vxtest::At;

class MysteryBoxJourney : public vxtest::ScenarioRun {
 protected:
  void SetUp() override {
    ReturningPlayer({{"SaveMysteryBox", "3"},
                     {"SaveCoin", "1000"},
                     {"SaveKey", "2"},
                     {"SaveSkis", "5"},
                     {"SaveHeadStart", "9"},
                     {"SaveScoreBooster", "7"}});
  }

  // The totals a box can add to, and the boxes left.
  struct Totals {
    int coins, keys, skis, headStarts, boosters, boxes;
  };
  static Totals Of(const json& dump) {
    const json& m = dump["modules"];
    return {m["totalCoin"],      m["totalKey"],          m["totalSkis"],
            m["totalHeadStart"], m["totalScoreBooster"], m["totalMysteryBox"]};
  }
  // How many of the five counters went up from `a` to `b`.
  static int Raised(const Totals& a, const Totals& b) {
    return (b.coins > a.coins) + (b.keys > a.keys) + (b.skis > a.skis) + (b.headStarts > a.headStarts) +
           (b.boosters > a.boosters);
  }
  static std::string Pages(const json& dump) { return dump["ui"]["pages"].dump(); }
};

TEST_F(MysteryBoxJourney, ThreeBoxesOpenOneTapAtATimeEachPrizeWithinItsLimitThenTheLeaderboard) {
  // The menu's scene is up by 4.5 s. Open at 5, 7, 9 s; go on at 6.5, 8.5, 10.5 s, once the
  // page takes taps again (the last leaves).
  std::string script;
  for (int box = 0; box < 3; ++box) {
    script += At(5 + 2 * box, "tap 240 400");
    script += At(6.5 + 2 * box, "tap 240 400");
  }
  json end = Play(script, 11.5, 0.5);
  ASSERT_TRUE(periodic_.count(4.5)) << last_.output;
  const json& before = periodic_.at(4.5);
  EXPECT_EQ(Pages(before), R"(["containOpenBox"])") << "the owed boxes open before the menu";
  EXPECT_EQ(before["ui"]["shown"][0]["name"], "TapScene");
  Totals last = Of(before);
  EXPECT_EQ(last.boxes, 3);
  for (int box = 0; box < 3; ++box) {
    SCOPED_TRACE("box " + std::to_string(box + 1));
    // Just before the tap that opens it, and once its prize is out.
    const json& waiting = periodic_.at(4.5 + 2 * box);
    const json& opened = periodic_.at(6.0 + 2 * box);
    EXPECT_EQ(Pages(waiting), R"(["containOpenBox"])");
    const Totals now = Of(opened);
    EXPECT_EQ(Raised(last, now), 1) << "one prize a box";
    EXPECT_EQ(now.boxes, 2 - box);
    EXPECT_LE(now.skis, 9999);
    EXPECT_LE(now.headStarts, 10);
    EXPECT_LE(now.boosters, 7);
    EXPECT_EQ(now.coins % 100, 0) << "coins come in hundreds";
    last = now;
  }
  EXPECT_EQ(Pages(end), R"(["containAchievement"])");
  EXPECT_EQ(end["modules"]["totalMysteryBox"], 0);

  json again = Play("", 5);
  EXPECT_EQ(again["modules"]["totalMysteryBox"], 0);
  EXPECT_EQ(Pages(again), R"(["containMainGame"])") << "no box is owed any more";
  const Totals kept = Of(again);
  EXPECT_EQ(Raised(kept, last), 0) << "every prize was kept";
  EXPECT_EQ(Raised(last, kept), 0);
}

TEST_F(MysteryBoxJourney, TapsFasterThanThePrizeNeverOpenTwoBoxesAtOnceOrSkipAPrize) {
  // A tap every twentieth of a second from 5 s to 9 s: far more taps than boxes and prizes.
  std::string script;
  for (int i = 0; i < 80; ++i) script += At(5 + 0.05 * i, "tap 240 400");
  json end = Play(script, 9.5, 0.1);
  ASSERT_FALSE(periodic_.empty()) << last_.output;
  // Between two dumps a tenth of a second apart at most one box goes, with exactly one prize;
  // and a second box never goes within a second of the one before.
  Totals last = Of(periodic_.begin()->second);
  double lastPrize = -10;
  int prizes = 0;
  for (const auto& [t, dump] : periodic_) {
    const Totals now = Of(dump);
    if (now.boxes != last.boxes) {
      EXPECT_EQ(now.boxes, last.boxes - 1) << "at " << t << " s";
      EXPECT_EQ(Raised(last, now), 1) << "at " << t << " s: one prize for one box";
      EXPECT_GE(t - lastPrize, 0.95) << "at " << t << " s: a box opened while the last was still opening";
      lastPrize = t;
      ++prizes;
    } else {
      EXPECT_EQ(Raised(last, now), 0) << "at " << t << " s: a prize without a box";
    }
    last = now;
  }
  EXPECT_EQ(prizes, 3);
  EXPECT_EQ(end["modules"]["totalMysteryBox"], 0);
  EXPECT_EQ(Pages(end), R"(["containAchievement"])");
}

TEST_F(MysteryBoxJourney, ANegativeCountOfBoxesInAnAlteredSaveOpensNoPageAndLoadsAsNone) {
  ASSERT_TRUE(vxtest::SaveAsTheGameWould(Data(), {{"SaveMysteryBox", "-3"}}));
  json end = Play(At(5, "tap 240 400"), 6);
  EXPECT_EQ(end["modules"]["totalMysteryBox"], 0);
  EXPECT_EQ(end["modules"]["statusGame"], "start") << "the tap on the menu starts a run";
  EXPECT_EQ(end["modules"]["totalCoin"], 1000) << "no prize";
}

}  // namespace
