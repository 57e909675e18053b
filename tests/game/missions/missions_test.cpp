// A taken mission or challenge through the runs: each reset starts the count again, collected
// items and letters (only in order) show on the run's panels, the required count completes the
// record exactly once (remembered as today's, cleared, saved) and pays its reward within the
// counters' limits, and the reward pop-up shows what was paid.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/core/save_load_data.h"
#include "missions_fixture.h"

namespace {

using missions::MissionsTest;

TEST_F(MissionsTest, EachResetStartsTheMissionAgainAndTheCountCompletesItOnce) {
  Modules::dataMissionsUse = "M;2025-06-01;2;10;1;3";
  Modules::totalKey = 5;
  Modules::ResetMissions();
  EXPECT_EQ(Modules::indexItemMissions, 2);
  EXPECT_EQ(Modules::totalItemMissions, 10);
  EXPECT_EQ(Modules::indexBonusMissions, 1);
  EXPECT_EQ(Modules::totalBonusMissions, 3);
  // Nine in one run are not carried into the next.
  for (int i = 0; i < 9; ++i) Modules::CountMissionItem();
  EXPECT_EQ(missionText->GetText(), "9/10");
  EXPECT_EQ(missionIcon->GetSprite(), Modules::listMissions[2].icon);
  EXPECT_TRUE(Modules::panelMissions->ActiveSelf());
  Modules::ResetMissions();
  EXPECT_EQ(Modules::runItemMissions, 0);
  for (int i = 0; i < 9; ++i) Modules::CountMissionItem();
  EXPECT_EQ(Modules::totalKey, 5);
  Modules::newMissions = true;
  Modules::CountMissionItem();
  EXPECT_EQ(Modules::totalKey, 8);
  EXPECT_EQ(Stored("SaveKey"), "8");
  EXPECT_FALSE(Modules::newMissions);
  EXPECT_EQ(Modules::dataMissionsUse, "");
  EXPECT_EQ(Modules::dataMissionsOld, "M;2025-06-01;2;10;1;3");
  EXPECT_EQ(Stored("SaveDataMissions"), "");
  EXPECT_EQ(Stored("SaveDataMissionsOld"), "M;2025-06-01;2;10;1;3");
  EXPECT_FALSE(Modules::panelMissions->ActiveSelf());
  EXPECT_TRUE(Modules::panelBonus->ActiveSelf());
  EXPECT_EQ(bonusAmount->GetText(), "x3");
  EXPECT_EQ(bonusIcon->GetSprite(), Modules::listIconBonus[1]);
  EXPECT_FALSE(bonusTitle->GetObject().ActiveSelf()) << "no title for a mission's reward";
  // A further item in the same run finds the mission gone and pays nothing more.
  Modules::CountMissionItem();
  EXPECT_EQ(Modules::totalKey, 8);
}

TEST_F(MissionsTest, LettersCountOnlyInOrderAndTheLastOnePaysTheChallenge) {
  Modules::dataChallengeUse = "C;2025-06-01;VEX;0;250,251";
  Modules::totalCoin = 0;
  Modules::ResetChallenge();
  EXPECT_EQ(Modules::listTextRequire, (std::vector<std::string>{"V", "E", "X"}));
  EXPECT_EQ(Letters(), "V-E-X-");
  Modules::CountChallengeLetter(1);  // the E before the V
  EXPECT_TRUE(Modules::listTextColect.empty());
  Modules::CountChallengeLetter(0);
  EXPECT_EQ(Letters(), "V+E-X-");
  EXPECT_TRUE(Modules::panelChallenge->ActiveSelf());
  Modules::CountChallengeLetter(0);  // the V again
  Modules::CountChallengeLetter(2);
  EXPECT_EQ(Modules::listTextColect, (std::vector<std::string>{"V"}));
  Modules::CountChallengeLetter(1);
  Modules::CountChallengeLetter(2);
  // 250 coins pay 200: the nearest hundred, halves to the even one.
  EXPECT_EQ(Modules::totalCoin, 200);
  EXPECT_EQ(bonusAmount->GetText(), "x200");
  EXPECT_EQ(Modules::dataChallengeUse, "");
  EXPECT_EQ(Modules::dataChallengeOld, "C;2025-06-01;VEX;0;250,251");
  EXPECT_EQ(Stored("SaveDataChallengeOld"), "C;2025-06-01;VEX;0;250,251");
  EXPECT_FALSE(Modules::panelChallenge->ActiveSelf());
}

TEST_F(MissionsTest, TheLetterLabelsAreMadeInTheMenuAndReusedEveryRun) {
  Modules::dataChallengeUse = "C;x;VEXADROME;1;3,6";
  Modules::ResetChallenge();
  EXPECT_EQ(content->ChildCount(), 9);
  EXPECT_EQ(Letters(), "V-E-X-A-D-R-O-M-E-");
  Modules::dataChallengeUse = "C;x;MAX;1;3,6";
  Modules::ResetChallenge();
  EXPECT_EQ(content->ChildCount(), 9) << "a shorter word hides labels instead of destroying them";
  EXPECT_EQ(Letters(), "M-A-X-");
}

TEST_F(MissionsTest, TheChallengeRewardIsDrawnFromItsRangeAtEveryReset) {
  struct Case {
    const char* record;
    std::set<int> can;
  };
  const Case cases[] = {{"C;x;VEX;1;5,5", {5}}, {"C;x;VEX;1;3,6", {3, 4, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    Modules::dataChallengeUse = c.record;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
      Modules::ResetChallenge();
      seen.insert(Modules::totalBonusChallenge);
    }
    EXPECT_EQ(seen, c.can);
  }
}

TEST_F(MissionsTest, RewardsPayWithinTheirLimitsAndThePopUpShowsWhatWasPaid) {
  struct Case {
    int kind, amount;
    int32_t* counter;
    int32_t before, after;
    const char* shown;
  };
  const Case cases[] = {
      {0, 40, &Modules::totalCoin, 10, 110, "x100"},   {0, 250, &Modules::totalCoin, 0, 200, "x200"},
      {0, 350, &Modules::totalCoin, 0, 400, "x400"},   {1, 7, &Modules::totalKey, 1, 8, "x7"},
      {2, 5, &Modules::totalSkis, 9997, 9999, "x2"},   {3, 4, &Modules::totalHeadStart, 9, 10, "x1"},
      {4, 3, &Modules::totalScoreBooster, 6, 7, "x1"}, {4, 3, &Modules::totalScoreBooster, 7, 7, "x0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " amount " + std::to_string(c.amount));
    *c.counter = c.before;
    Modules::BonusMissionsChallenge(c.kind, "", c.amount, {0, 0, 0});
    EXPECT_EQ(*c.counter, c.after);
    EXPECT_EQ(bonusAmount->GetText(), c.shown);
  }
  Modules::BonusMissionsChallenge(1, "Bonus road", 15, {0, 0, 0});
  EXPECT_TRUE(bonusTitle->GetObject().ActiveSelf());
  EXPECT_EQ(bonusTitle->GetText(), "Bonus road");
}

TEST_F(MissionsTest, ARecordThatDoesNotReadIsDroppedAtTheReset) {
  Modules::dataMissionsUse = "M;x;99;10;0;100";
  Modules::dataChallengeUse = "C;x;VEXY;0;1,2";
  SaveLoadData::SaveData("SaveDataMissions", Modules::dataMissionsUse, true);
  Modules::ResetMissions();
  Modules::ResetChallenge();
  EXPECT_EQ(Modules::dataMissionsUse, "");
  EXPECT_EQ(Modules::dataChallengeUse, "");
  EXPECT_EQ(Stored("SaveDataMissions"), "");
}

}  // namespace
