// Pause and resume: the stopped time, the 3-2-1 count-down on unscaled time, and "HOME".
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/core/message_pause_game.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/core/update_count_time.h"
#include "page_fixture.h"

namespace pagetest {
namespace {

// Starts each test inside a live run. SetUp builds the page and starts the run, and the helpers
// then read the count-down from the child objects of its dialog, so the tests check the number on
// show and not a counter inside MessagePauseGame.
class Pause : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    BuildPage();
    // A fatal failure in SetUp makes gtest skip the test body, so no test works on a run that
    // never began.
    ASSERT_TRUE(StartRun());
    pause = pauseDialog->GetComponentPtr<MessagePauseGame>();
  }

  // The number effect under the count-down dialog, or null.
  Object* Effect() const {
    Object& dialog = *countDown.Get();
    // The dialog's own text is the first child and a live effect is the last. With one child there
    // is no effect and the result is null; with two, Child(1) is returned.
    return dialog.ChildCount() > 1 ? dialog.Child(dialog.ChildCount() - 1).Get() : nullptr;
  }
  std::string Number() const {
    Object* effect = Effect();
    // The empty string stands for "no effect", so a comparison with a digit fails cleanly instead
    // of reading through null.
    return effect ? effect->GetComponentPtr<engine::Text>()->GetText() : "";
  }
  static void UnscaledSeconds(float s) { Seconds(s); }

  MessagePauseGame* pause = nullptr;
};

TEST_F(Pause, ThePauseButtonStopsTimeAndKeepsTheRunState) {
  page->ButtonPauseGameClick();
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(pauseDialog->ActiveSelf());
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  Frames(1);
  const double stopped = engine::Time::TimeSinceStart();
  Seconds(2.0f);
  // The comparison is exact on purpose: even one frame's worth of added time in the two seconds
  // must fail.
  EXPECT_EQ(engine::Time::TimeSinceStart(), stopped) << "game time stands still while paused";
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(Pause, ResumeCountsThreeTwoOneOnUnscaledTimeThenRuns) {
  page->ButtonPauseGameClick();
  Frames(1);
  pause->ButtonCloseClick();
  EXPECT_TRUE(countDown->ActiveSelf());
  ASSERT_NE(Effect(), nullptr);
  EXPECT_EQ(Number(), "3");
  EXPECT_EQ(Effect()->LocalPosition(), Vector3(0, -35, 0));
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "time stays stopped until the count-down ends";

  // The effect's clip fires its event half-way through each second.
  struct Step {
    float seconds;
    const char* shows;
  };
  // The waits add up to 0.4, 0.6 and 1.6 s, while the events fall at 0.5, 1.5 and 2.5 s. Each
  // sample therefore lies just before or after a change and never on it.
  const Step steps[] = {{0.4f, "3"}, {0.2f, "2"}, {1.0f, "1"}};
  for (const Step& s : steps) {
    UnscaledSeconds(s.seconds);
    EXPECT_EQ(Number(), s.shows);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(countDown->ActiveSelf());
  }
  // This reaches 2.6 s, just past the third event at 2.5 s, which ends the count-down and restores
  // the time scale.
  UnscaledSeconds(1.0f);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(countDown->ActiveSelf());
  EXPECT_EQ(Effect(), nullptr) << "the number effect is destroyed";
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  const double resumed = engine::Time::TimeSinceStart();
  Frames(2);
  EXPECT_GT(engine::Time::TimeSinceStart(), resumed) << "the game runs again";
}

TEST_F(Pause, TheBackKeyInThePauseDialogResumesOnceOnly) {
  BackKey();  // in a run: pause
  ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
  ASSERT_TRUE(pauseDialog->ActiveSelf());
  BackKey();  // in the dialog: resume
  EXPECT_TRUE(countDown->ActiveSelf());
  ASSERT_NE(Effect(), nullptr);
  // The dialog is still closing (no closing clip here, so it stays): more presses, and the
  // resume button itself, must not start a second count-down.
  BackKey();
  pause->ButtonCloseClick();
  // The children are counted because a second effect would also read "3", so Number() could not
  // tell one count-down from two.
  EXPECT_EQ(countDown->ChildCount(), 2) << "one text and one number effect";
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

TEST_F(Pause, TheCountDownRestartsAfterASecondPause) {
  page->ButtonPauseGameClick();
  pause->ButtonCloseClick();
  Seconds(3.0f);
  ASSERT_EQ(engine::Time::TimeScale(), 1.0f);
  // With no closing clip the dialog would stay active, and a resume pressed in a dialog that is
  // still closing starts no count-down.
  pauseDialog->SetActive(false);  // what the closing clip does
  Frames(1);
  page->ButtonPauseGameClick();
  ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
  pause->ButtonCloseClick();
  EXPECT_EQ(Number(), "3");
  Seconds(3.0f);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// One run left through "HOME": score and coins belong to the run, best and bank are the totals
// before it.
struct HomeCase {
  const char* name;
  float score, best;
  int coins, bank;
  float bestAfter;
  bool scoreSaved;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second testing::Test
// base beside the one Pause already has.
class Home : public Pause, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(Home, SavesCoinsAndAStrictlyBetterScoreAndGoesToTheMenu) {
  const HomeCase c = GetParam();
  Modules::scorePlayer = c.score;
  Modules::totalScore = c.best;
  Modules::coinPlayer = c.coins;
  Modules::totalCoin = c.bank;
  Modules::totalMysteryBox = 2;
  // The marker "-1" is no score a case uses, so finding it afterwards proves that nothing was
  // written.
  SaveLoadData::SaveData("SaveScore", "-1", true);
  page->ButtonPauseGameClick();
  Frames(1);
  pause->ButtonHomeClick();

  EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << c.name;
  EXPECT_FLOAT_EQ(Modules::totalScore, c.bestAfter) << c.name;
  EXPECT_EQ(Modules::totalCoin, c.bank + c.coins) << c.name;
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), std::to_string(c.bank + c.coins)) << c.name;
  EXPECT_EQ(SaveLoadData::LoadData("SaveScore", true) != "-1", c.scoreSaved) << c.name;
  EXPECT_EQ(Modules::totalMysteryBox, 0) << c.name << ": the run's boxes are dropped";
  EXPECT_EQ(Modules::statusGame, StatusGame::menu) << c.name;
  EXPECT_FALSE(pauseDialog->ActiveSelf());
  EXPECT_FALSE(Modules::autoTapPlay);
  EXPECT_TRUE(menu->ActiveSelf());
  EXPECT_FALSE(play->ActiveSelf());
  for (Handle<Object> gameOverPage : {pageHighScore, pageOpenBox, pageRanking}) {
    EXPECT_FALSE(gameOverPage->ActiveSelf()) << c.name << ": " << gameOverPage->Name();
  }
  // Two more frames give a late game over the chance to show itself after the menu has opened.
  Frames(2);
  EXPECT_EQ(Modules::statusGame, StatusGame::menu) << c.name << ": no game over follows";
}

// The equal case pins the strict comparison: 1000 against 1000 saves no score, yet its 30 coins
// still make 130. The worse case earns no coins and must still store "100".
INSTANTIATE_TEST_SUITE_P(Scores, Home,
                         ::testing::Values(HomeCase{"better", 1200, 1000, 30, 100, 1200, true},
                                           HomeCase{"equal", 1000, 1000, 30, 100, 1000, false},
                                           HomeCase{"worse", 200, 1000, 0, 100, 1000, false}));

}  // namespace
}  // namespace pagetest
