// The end of a run: the price of a revive and what it pays, the save-me count-down and how it
// ends (the one-time gift or the game over), the guards that keep one run from being revived
// twice by one decision or ended twice, the choice of the after-run page, the way a revive
// clears the track around the hero and restarts the chaser, and the catch placing the chaser.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/frame.h"
#include "game/runner/barrier_controller.h"
#include "game/runner/item_information.h"
#include "game/ui/all_languages.h"
#include "run_end_fixture.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vector3;
using runend::RunEndTest;
using runend::TextOn;

// The price is a plain function of the revives already bought, so this test needs no scene.
TEST(RevivePrice, DoublesWithEveryReviveAndNeverWrapsToACheapPrice) {
  struct Case {
    int32_t bought;
    int32_t price;
  };
  // clang-format off
  const Case cases[] = {
      {0, 1}, {1, 2}, {2, 4}, {3, 8}, {10, 1024}, {30, 1 << 30},
      {31, std::numeric_limits<int32_t>::max()}, {64, std::numeric_limits<int32_t>::max()},
      {-1, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bought);
    EXPECT_EQ(RevivePrice(c.bought), c.price);
  }
}

// The steps share one run and build on each other: 10 keys less 1, 2 and 4 leave 3, which cannot
// pay the fourth price of 8. Reordering the rows breaks the chain.
TEST_F(RunEndTest, EachReviveOfARunCostsTwiceTheLastUntilTheKeysRunShort) {
  struct Step {
    const char* priceShown;
    int keysBefore;
    int keysAfter;
    bool revived;
  };
  const Step steps[] = {
      {"1", 10, 9, true},
      {"2", 9, 7, true},
      {"4", 7, 3, true},
      {"8", 3, 3, false},
  };
  // Set once, outside the loop, because each step starts with the keys the step before it left.
  Modules::totalKey = 10;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.priceShown);
    CrashAndWaitForOffer();
    EXPECT_EQ(TextOn(textKey)->GetText(), s.priceShown);
    EXPECT_EQ(TextOn(totalTextKey)->GetText(), std::to_string(s.keysBefore));
    EXPECT_EQ(TextOn(textSaveMe)->GetText(), AllLanguages::playSaveMe[0]);
    EXPECT_EQ(cooldown->FillAmount(), 1.0f);
    ASSERT_TRUE(saveMe->mesShow);

    saveMe->ButtonSaveMeClick();
    EXPECT_EQ(Modules::totalKey, s.keysAfter);
    EXPECT_EQ(Stored("SaveKey"), std::to_string(s.keysAfter));
    EXPECT_EQ(buyKeysBox->ActiveSelf(), !s.revived) << "too few keys: the key offer takes over";
    if (s.revived) {
      EXPECT_EQ(Modules::statusGame, StatusGame::play);
      EXPECT_EQ(hero->statusHero, StatusHero::run);
    } else {
      EXPECT_EQ(Modules::statusGame, StatusGame::over) << "nothing paid, nothing revived";
      // The refused purchase must not raise the count, or the next offer would ask 16 keys instead
      // of 8.
      EXPECT_EQ(Modules::timeSaveMe, 3);
      // The leading space makes the number begin with 8, so a text with 18 would not pass.
      EXPECT_NE(needKeys->GetText().find(" 8"), std::string::npos) << needKeys->GetText();
      EXPECT_EQ(keysOwned->GetText(), "3");
    }
    // The close animation hides the dialog.
    EXPECT_GT(FramesUntil([this] { return !saveMeBox->ActiveSelf(); }, 60), 0);
  }
}

// Calls HandleReborn directly, without the dialogs, to pin the boundary. After 3 revives the price
// is 8: 8 keys leave 0 and raise the count to 4, while 7 keys stay 7 and the count stays 3.
TEST_F(RunEndTest, ExactlyThePriceRevivesAndLeavesNoKeysWhileOneKeyShortPaysNothing) {
  struct Case {
    int bought;
    int keys;
    bool revives;
    int keysAfter;
  };
  const Case cases[] = {
      {0, 1, true, 0}, {1, 2, true, 0}, {3, 8, true, 0}, {0, 0, false, 0}, {2, 3, false, 3}, {3, 7, false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bought << " revives bought, " << c.keys << " keys");
    // Set again for each case, since a successful revive leaves the status at play.
    Modules::statusGame = StatusGame::over;
    Modules::timeSaveMe = c.bought;
    Modules::totalKey = c.keys;
    EXPECT_EQ(Modules::HandleReborn(), c.revives);
    EXPECT_EQ(Modules::totalKey, c.keysAfter);
    EXPECT_EQ(Modules::timeSaveMe, c.revives ? c.bought + 1 : c.bought);
    EXPECT_EQ(Modules::statusGame, c.revives ? StatusGame::play : StatusGame::over);
  }
}

// The count-down of an open offer, step by step, and how it ends on the first game over of an
// installation and on later ones.
TEST_F(RunEndTest, TheOfferCountsItsStepsDownThenGivesTheFirstRunGiftOnceOrEndsTheRun) {
  // bonusFirst is 0 while the gift is still due and 1 once it has been given; the two unlocked
  // lists are the boards before and after the offer ends.
  struct Case {
    const char* name;
    int bonusFirst;
    std::vector<std::string> unlocked;
    int coinsAdded;
    std::vector<std::string> unlockedAfter;
    bool bonusShown;
  };
  const Case cases[] = {
      {"first game over", 0, {"001"}, 5000, {"001", "002"}, true},
      {"first game over, board already owned", 0, {"001", "002"}, 5000, {"001", "002"}, true},
      {"later game over", 1, {"001"}, 0, {"001"}, false},
  };
  // 150 steps in 3 seconds means 50 physics steps a second, 0.02 s each.
  const int steps = Modules::SecondsToTimePerFrame(3);
  ASSERT_EQ(steps, 150);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the scene and the in-memory store by hand, so a gift or save from one case cannot
    // leak into the next. The framework's own SetUp and TearDown still enclose the whole loop.
    TearDown();
    SetUp();
    Modules::bonusFirst = c.bonusFirst;
    Modules::listSkisUnlock = c.unlocked;
    Modules::totalCoin = 100;
    Modules::coinPlayer = 40;
    Modules::totalScore = 1000;
    Modules::scorePlayer = 10;
    Modules::statusGame = StatusGame::over;
    // The offer is opened by hand and no frames run, so the FixedUpdate calls below are the sole
    // steps counted and the totals are exact.
    saveMeBox->SetActive(true);
    saveMe->StartShowMessage();

    for (int i = 1; i <= steps; ++i) {
      saveMe->FixedUpdate();
      // Samples the first, middle and last step: 149/150, 0.5 and 0. The image empties evenly and
      // reaches zero while the offer is still open.
      if (i == 1 || i == steps / 2 || i == steps) {
        EXPECT_FLOAT_EQ(cooldown->FillAmount(), 1.0f - static_cast<float>(i) / steps) << "step " << i;
      }
    }
    EXPECT_EQ(saveMe->tunTime, steps);
    EXPECT_TRUE(saveMeBox->ActiveSelf()) << "still open at its last step";
    EXPECT_TRUE(mainGame->ActiveSelf());

    // Step 151 ends the offer. The full count is reached one call earlier, which leaves a moment
    // where time is up but the dialog still shows.
    saveMe->FixedUpdate();
    EXPECT_FALSE(saveMe->mesShow);
    EXPECT_FALSE(saveMeBox->ActiveSelf()) << "hidden at once";
    EXPECT_EQ(bonusBox->ActiveSelf(), c.bonusShown);
    EXPECT_EQ(Modules::listSkisUnlock, c.unlockedAfter);
    EXPECT_EQ(Modules::bonusFirst, 1);
    if (c.bonusShown) {
      EXPECT_EQ(Stored("SaveBonusWinFirst").substr(0, 2), "1;");
      // A board already owned is not added again and nothing is written, so the fresh store
      // answers with an empty string.
      EXPECT_EQ(Stored("SaveSkisUnlock"), c.unlocked.size() == 1 ? "001;002" : "") << "saved when added";
      // The gift is paid at once, 100 + 5000 = 5100. The run's 40 coins follow when closing the
      // gift dialog leads on to the game over, which makes 5140.
      EXPECT_EQ(Modules::totalCoin, 100 + 5000) << "the run's coins wait for the game over";
      EXPECT_EQ(ShownPage(), "") << "the gift dialog comes before the pages";
      bonusFirst->ButtonCloseBox();
      EXPECT_FALSE(bonusBox->ActiveSelf());
    }
    EXPECT_EQ(ShownPage(), "ContainAchievement");
    EXPECT_FALSE(mainGame->ActiveSelf());
    EXPECT_EQ(Modules::totalCoin, 100 + c.coinsAdded + 40);
    EXPECT_EQ(Stored("SaveCoin"), std::to_string(100 + c.coinsAdded + 40));
  }
}

// Here the engine drives the steps. The checks at 2.9 s and 3.1 s bracket the end, which comes
// with step 151 at about 3.02 s after the offer starts counting.
TEST_F(RunEndTest, TheEngineEndsTheOfferAfterThreeSecondsOfPhysicsSteps) {
  // Marks the gift as already given, so the end of the offer leads straight to an after-run page.
  Modules::bonusFirst = 1;
  CrashAndWaitForOffer();
  Seconds(2.9f);
  EXPECT_TRUE(saveMeBox->ActiveSelf());
  EXPECT_EQ(ShownPage(), "");
  Seconds(0.2f);
  EXPECT_FALSE(saveMeBox->ActiveSelf());
  EXPECT_EQ(ShownPage(), "ContainAchievement");
}

TEST_F(RunEndTest, APressAfterTheOfferRanOutIsIgnored) {
  Modules::bonusFirst = 1;
  // Ten keys would easily pay the first price of 1, so a refusal below can come only from the
  // expired time.
  Modules::totalKey = 10;
  Modules::statusGame = StatusGame::over;
  saveMeBox->SetActive(true);
  saveMe->StartShowMessage();
  // Stops exactly at the last step: the offer is still open but its time is used up. One more
  // FixedUpdate would end it.
  for (int i = 0; i < saveMe->totalTime; ++i) saveMe->FixedUpdate();
  saveMe->ButtonSaveMeClick();
  EXPECT_EQ(Modules::totalKey, 10);
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  EXPECT_FALSE(buyKeysBox->ActiveSelf());
  saveMe->FixedUpdate();
  EXPECT_EQ(ShownPage(), "ContainAchievement") << "the offer still ends as it ran out";
}

// Presses that arrive while the dialog plays its closing animation, after a revive was bought.
TEST_F(RunEndTest, ASecondDecisionDuringTheClosingAnimationChangesNothing) {
  // The second action gets the dialog as a parameter because the scene, and saveMe with it, is
  // rebuilt for each case after this table is made.
  struct Case {
    const char* name;
    std::function<void(MessageSaveMe&)> second;
  };
  const Case cases[] = {
      {"second revive press", [](MessageSaveMe& m) { m.ButtonSaveMeClick(); }},
      {"tap outside", [](MessageSaveMe& m) { m.PanelOutsideClick(); }},
      {"back key", [](MessageSaveMe&) { engine::Frame::QueueBackPress(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Modules::bonusFirst = 1;
    Modules::totalKey = 10;
    Modules::totalCoin = 0;
    // The 25 coins act as a tracer: if the second decision ended the run, they would turn up in
    // totalCoin.
    Modules::coinPlayer = 25;
    CrashAndWaitForOffer();
    saveMe->ButtonSaveMeClick();
    ASSERT_EQ(Modules::totalKey, 9);
    ASSERT_TRUE(saveMeBox->ActiveSelf()) << "closing";
    c.second(*saveMe);
    // The queued back press is handled in a frame, unlike the direct calls, so one frame must run
    // before the checks.
    Frames(1);
    EXPECT_EQ(Modules::totalKey, 9) << "one revive bought";
    EXPECT_EQ(Modules::timeSaveMe, 1);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(ShownPage(), "");
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_GT(FramesUntil([this] { return !saveMeBox->ActiveSelf(); }, 60), 0);
  }
}

// Two ways to the end of one run arriving together: the run's coins are added once and one page
// opens.
TEST_F(RunEndTest, TwoEndsOfOneRunInTheSameMomentEndItOnce) {
  // The action receives the whole fixture, whose scene members are public for this use, and brings
  // about both ends itself.
  struct Case {
    const char* name;
    int bonusFirst;
    std::function<void(RunEndTest&)> both;
  };
  const Case cases[] = {
      {"count-down end, then a tap outside", 1,
       [](RunEndTest& t) {
         // With <= the loop makes totalTime + 1 calls, so the count-down has already ended the run
         // when the tap arrives.
         for (int i = 0; i <= t.saveMe->totalTime; ++i) t.saveMe->FixedUpdate();
         t.saveMe->PanelOutsideClick();
       }},
      {"tap outside, then the count-down end", 1,
       [](RunEndTest& t) {
         // With < the loop stops one call short of the end. The tap then decides, and the
         // FixedUpdate after it is the one that would otherwise have ended the run.
         for (int i = 0; i < t.saveMe->totalTime; ++i) t.saveMe->FixedUpdate();
         t.saveMe->PanelOutsideClick();
         t.saveMe->FixedUpdate();
       }},
      {"tap outside twice", 1,
       [](RunEndTest& t) {
         t.saveMe->PanelOutsideClick();
         t.saveMe->PanelOutsideClick();
       }},
      {"gift dialog closed twice", 0,
       [](RunEndTest& t) {
         // With the gift still due, the tap opens the gift dialog instead of a page, so the two
         // closes compete to end the run.
         t.saveMe->PanelOutsideClick();
         t.bonusFirst->ButtonCloseBox();
         t.bonusFirst->ButtonCloseBox();
       }},
      {"key offer cancelled twice", 1,
       [](RunEndTest& t) {
         // Without keys the revive press hands over to the key offer, which then holds the
         // decision to end the run.
         Modules::totalKey = 0;
         t.saveMe->ButtonSaveMeClick();
         t.buyKeys->ButtonCancel();
         t.buyKeys->ButtonCancel();
       }},
      {"key offer applied without keys, then cancelled", 1,
       [](RunEndTest& t) {
         Modules::totalKey = 0;
         t.saveMe->ButtonSaveMeClick();
         t.buyKeys->ButtonApply();
         t.buyKeys->ButtonCancel();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Modules::bonusFirst = c.bonusFirst;
    Modules::totalCoin = 1000;
    Modules::coinPlayer = 30;
    Modules::scorePlayer = 5;
    Modules::totalScore = 50;
    Modules::statusGame = StatusGame::over;
    saveMeBox->SetActive(true);
    saveMe->StartShowMessage();
    c.both(*this);
    // Closing takes time after some of these actions, and the dialogs are checked as hidden below.
    Frames(30);  // a closing animation ends
    const int gift = c.bonusFirst < 1 ? 5000 : 0;
    // The total shows how often the run ended: 1000 + 30 = 1030, or 6030 with the gift. A second
    // end would add another 30.
    EXPECT_EQ(Modules::totalCoin, 1000 + gift + 30);
    EXPECT_EQ(ShownPage(), "ContainAchievement");
    EXPECT_FALSE(saveMeBox->ActiveSelf());
    EXPECT_FALSE(buyKeysBox->ActiveSelf());
    EXPECT_FALSE(bonusBox->ActiveSelf());
  }
}

// The key offer checks the keys when it is applied and not when it opens, so keys gained in
// between count. The first revive costs 1, which leaves 3 of the 4.
TEST_F(RunEndTest, TheKeyOfferRevivesOnceTheKeysAreThere) {
  Modules::bonusFirst = 1;
  Modules::totalKey = 0;
  CrashAndWaitForOffer();
  saveMe->ButtonSaveMeClick();
  ASSERT_TRUE(buyKeysBox->ActiveSelf());
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  Modules::totalKey = 4;  // bought in the key box meanwhile
  buyKeys->ButtonApply();
  EXPECT_FALSE(buyKeysBox->ActiveSelf());
  EXPECT_EQ(Modules::totalKey, 3);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_EQ(ShownPage(), "");
  // A cancel ends the run while the offer is open; here the offer has been used up, and the
  // revived run must go on.
  buyKeys->ButtonCancel();
  EXPECT_EQ(ShownPage(), "") << "a hidden offer decides nothing";
}

TEST_F(RunEndTest, WithoutAKeyOfferInTheSceneTooFewKeysEndTheRun) {
  Modules::bonusFirst = 1;
  Modules::totalKey = 0;
  // An empty handle stands for a scene without this dialog. The press must then end the run, or
  // the player would be left with no dialog and no page.
  Modules::mesNotEnoughKey = {};
  CrashAndWaitForOffer();
  saveMe->ButtonSaveMeClick();
  EXPECT_EQ(ShownPage(), "ContainAchievement");
  EXPECT_EQ(Modules::totalKey, 0);
}

TEST_F(RunEndTest, WithoutTheGiftDialogInTheSceneTheFirstGameOverStillPaysAndEnds) {
  Modules::bonusFirst = 0;
  Modules::totalCoin = 0;
  Modules::coinPlayer = 3;
  // The gift must not depend on its dialog: 5000 and the run's 3 coins are paid, and the page
  // opens without a stop in between.
  Modules::bonusFirstBox = {};
  CrashAndWaitForOffer();
  saveMe->PanelOutsideClick();
  EXPECT_EQ(Modules::totalCoin, 5003);
  EXPECT_EQ(ShownPage(), "ContainAchievement");
}

TEST_F(RunEndTest, TheBackKeyDuringTheHandOverGoesToTheKeyOffer) {
  Modules::bonusFirst = 1;
  Modules::totalKey = 0;
  CrashAndWaitForOffer();
  saveMe->ButtonSaveMeClick();
  ASSERT_TRUE(saveMeBox->ActiveSelf()) << "the offer is still closing";
  ASSERT_TRUE(buyKeysBox->ActiveSelf());
  // Both dialogs are active now, and the one press has to reach the newer one. Taken by the
  // closing offer, it would leave the key offer open.
  engine::Frame::QueueBackPress();
  Frames(1);
  EXPECT_FALSE(buyKeysBox->ActiveSelf()) << "the key offer was cancelled";
  EXPECT_EQ(ShownPage(), "ContainAchievement");
}

TEST_F(RunEndTest, AHiddenOfferStopsCountingAndDoesNotEndTheRunLater) {
  Modules::bonusFirst = 1;
  CrashAndWaitForOffer();
  Seconds(1.0f);
  // Hiding the dialog clears mesShow, and showing it again does not set it. A new count-down needs
  // StartShowMessage.
  saveMeBox->SetActive(false);  // hidden by something else, the main page's reset for one
  EXPECT_FALSE(saveMe->mesShow);
  saveMeBox->SetActive(true);
  // One second had been counted, so a count-down that carried on would have run out within these
  // three.
  Seconds(3.0f);
  EXPECT_EQ(ShownPage(), "") << "the old count-down does not come back with the dialog";
  EXPECT_TRUE(mainGame->ActiveSelf());
}

// The back key while a run-end dialog shows goes to that dialog, once.
TEST_F(RunEndTest, TheBackKeyDeclinesTheOfferAndClosesTheGiftDialog) {
  Modules::bonusFirst = 0;
  Modules::totalCoin = 0;
  Modules::coinPlayer = 7;
  CrashAndWaitForOffer();
  engine::Frame::QueueBackPress();
  Frames(1);
  EXPECT_FALSE(saveMeBox->ActiveSelf());
  EXPECT_TRUE(bonusBox->ActiveSelf()) << "declined on the first game over: the gift";
  // One press answers one dialog: it must not also close the gift dialog that it has just brought
  // up.
  EXPECT_EQ(ShownPage(), "");
  engine::Frame::QueueBackPress();
  Frames(1);
  EXPECT_FALSE(bonusBox->ActiveSelf());
  EXPECT_EQ(ShownPage(), "ContainAchievement");
  EXPECT_EQ(Modules::totalCoin, 5000 + 7);
}

TEST_F(RunEndTest, TheGameOverSavesTheRunAndOpensThePageTheScoreAndBoxesChoose) {
  struct Case {
    const char* name;
    float score;
    float best;
    int boxes;
    const char* page;
    float bestAfter;
    const char* title;
  };
  const Case cases[] = {
      {"new best", 500, 400, 0, "ContainHighScore", 500, "NEW HIGH SCORE"},
      {"new best with boxes", 500, 400, 2, "ContainHighScore", 500, "NEW HIGH SCORE"},
      {"equal to the best", 400, 400, 0, "ContainAchievement", 400, "SCORE"},
      {"equal to the best with a box", 400, 400, 1, "ContainOpenBox", 400, ""},
      {"below the best", 300, 400, 0, "ContainAchievement", 400, "SCORE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Modules::scorePlayer = c.score;
    Modules::totalScore = c.best;
    Modules::totalMysteryBox = c.boxes;
    Modules::nextPageOpenBox = "";
    Modules::totalCoin = 200;
    Modules::coinPlayer = 55;
    Modules::statusGame = StatusGame::over;
    Modules::HandleGameOver();
    EXPECT_EQ(ShownPage(), c.page);
    EXPECT_FALSE(mainGame->ActiveSelf());
    EXPECT_EQ(Modules::totalScore, c.bestAfter);
    EXPECT_EQ(Stored("SaveScore"), c.score > c.best ? std::to_string(static_cast<int>(c.score)) : "");
    EXPECT_EQ(Modules::totalCoin, 255);
    EXPECT_EQ(Stored("SaveCoin"), "255");
    EXPECT_EQ(Modules::showScorePlay, std::string(c.page) != "ContainAchievement")
        << "kept until the leaderboard takes the run's numbers";
    EXPECT_EQ(Modules::nextPageOpenBox, std::string(c.page) == "ContainOpenBox" ? "ShowAchievement" : "");
    EXPECT_EQ(Modules::statusGame, StatusGame::over);

    // The run's boxes are saved with it, whichever page comes first.
    EXPECT_EQ(Stored("SaveMysteryBox"), c.boxes > 0 ? std::to_string(c.boxes) : "");
    if (std::string(c.page) == "ContainOpenBox") {
      PageOpenMysteryBox& boxes = runend::PageOn<PageOpenMysteryBox>(openBox);
      EXPECT_EQ(boxes.textBox->GetText(), std::to_string(c.boxes));
      EXPECT_EQ(boxes.textCoin->GetText(), "255");
      EXPECT_EQ(boxes.textStatus->GetText(), "Tap to open!");
      EXPECT_FALSE(boxes.openDone);
      continue;
    }
    if (std::string(c.page) == "ContainAchievement") {
      // Right after a run the count-ups show the run's score and coins, the totals what is owned.
      PageAchievement& ranks = runend::PageOn<PageAchievement>(achievement);
      EXPECT_EQ(ranks.textHighScore->GetText(), std::to_string(static_cast<int>(c.score)));
      EXPECT_EQ(ranks.textHighCoin->GetText(), "55");
      EXPECT_EQ(ranks.textCoin->GetText(), "255");
      EXPECT_TRUE(ranks.DoubleCoinOffered());
      continue;
    }
    PageHighScore& best = runend::PageOn<PageHighScore>(highScore);
    EXPECT_EQ(best.textHighScore->GetText(), std::to_string(static_cast<int>(c.score)));
    EXPECT_EQ(best.textTitleHighScore->GetText(), c.title);
    EXPECT_EQ(best.textTapToContinue->GetText(), "Tap to continue");
  }
}

TEST_F(RunEndTest, TheAfterRunPagesButtonsChooseWhetherTheNextRunStartsByItself) {
  struct Case {
    const char* button;
    bool autoTap;
  };
  const Case cases[] = {{"ButtonPlayClick", true}, {"ButtonGoHomeClick", false}};
  // Without the main page the choice stays for it to read (with it, its reset consumes it).
  engine::Destroy(page->OwnerHandle());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Modules::autoTapPlay = !c.autoTap;
    Modules::HandleGameOver();
    PageAchievement& result = runend::PageOn<PageAchievement>(achievement);
    const engine::MethodTableBase* table = result.Methods();
    ASSERT_NE(table, nullptr);
    const int index = table->IndexOf(c.button);
    ASSERT_GE(index, 0) << "callable by name from a button";
    table->Call(result, index, {});
    EXPECT_EQ(Modules::autoTapPlay, c.autoTap);
  }
}

// What a paid revive clears around the hero, at the start speed: 100 × 0.78 = 78 m.
TEST_F(RunEndTest, ARevivalClearsObstaclesAndPickupsInRangeButKeepsMarkersAndFixedObstacles) {
  // For obstacles kind is just a filler, and neverDestroy has no effect on the pickups; shownAfter
  // is the expected result for both.
  struct Thing {
    const char* name;
    float z;
    bool item;
    TypeItems kind;
    bool neverDestroy;
    bool shownAfter;
  };
  const Thing things[] = {
      {"obstacle near", 10, false, TypeItems::coin, false, false},
      {"obstacle at 77 m", 77, false, TypeItems::coin, false, false},
      {"obstacle at 90 m", 90, false, TypeItems::coin, false, true},
      {"obstacle that never goes", 10, false, TypeItems::coin, true, true},
      {"coin", 20, true, TypeItems::coin, false, false},
      {"magnet", 30, true, TypeItems::magnet, false, false},
      {"coin out of range", 85, true, TypeItems::coin, false, true},
      {"gate", 20, true, TypeItems::nextGate, false, true},
      {"tunnel start", 20, true, TypeItems::startTunner, false, true},
      {"tunnel end", 20, true, TypeItems::endTunner, false, true},
  };
  // The distances in the table are chosen around 78 m: 77 is cleared, 85 and 90 stay. Another
  // start speed would move that limit, so the test stops here if it changes.
  ASSERT_FLOAT_EQ(Modules::speedGame, 0.78f);
  std::vector<Handle<Object>> parents;
  std::vector<BarrierController*> barriers;
  for (const Thing& t : things) {
    Handle<Object> root = engine::CreateObject(t.name);
    root->SetPosition({0, 0.5f, t.z});
    Handle<Object> part = engine::CreateObject("Part", root);
    part->SetLayer(t.item ? 0 : herotest::kBarrier);
    part->AddComponent<engine::BoxCollider>()->isTrigger = t.item;
    if (t.item) {
      auto* info = part->AddComponent<ItemInformation>();
      info->typeItem = t.kind;
      // For a pickup the part itself is hidden, but for an obstacle it is the root, so the list
      // stores whichever object the check has to look at.
      parents.push_back(part);
      // The null keeps both lists in step with the table, so one index serves all three.
      barriers.push_back(nullptr);
    } else {
      auto* barrier = root->AddComponent<BarrierController>();
      barrier->startNow = true;
      auto* info = part->AddComponent<BarrierInformation>();
      // Links the part that carries the collider to the root, which is the object a revive hides.
      info->parentBarrier = root;
      info->neverDestroy = t.neverDestroy;
      parents.push_back(root);
      barriers.push_back(barrier);
    }
  }
  chaser->overGame = true;
  // Puts the chaser away from his restart point, so that arriving at x 0 and z -12 proves that he
  // was moved.
  chaser->GetObject().SetPosition({3, 0, -1});
  Modules::totalKey = 5;
  Modules::statusGame = StatusGame::over;
  ASSERT_TRUE(Modules::HandleReborn());
  for (size_t i = 0; i < std::size(things); ++i) {
    SCOPED_TRACE(things[i].name);
    EXPECT_EQ(parents[i]->ActiveSelf(), things[i].shownAfter);
    if (barriers[i]) {
      // An obstacle that stays must also stay live, so startNow is expected to follow the
      // visibility both ways.
      EXPECT_EQ(barriers[i]->startNow, things[i].shownAfter) << "a cleared obstacle is no longer live";
    }
  }
  EXPECT_FALSE(chaser->overGame) << "the chaser restarted";
  const Vector3 at = chaser->GetObject().Position();
  EXPECT_EQ(at.x, chaser->pointX);
  EXPECT_EQ(at.z, chaser->pointZFar) << "the revived hero starts with the chaser out of sight";
  EXPECT_EQ(hero->statusHero, StatusHero::run);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(RunEndTest, TheCatchPutsTheChaserAtHisNearPointInHisOwnLane) {
  // Lane 2 differs from pointX, which is 0, so the check on x can tell his own lane from the
  // restart position. Only z changes, from -12 to -3.
  chaser->GetObject().SetPosition({2, 0, -12});
  hero->ColliderWithBarrier(TypeFalling::policeCatch);
  const Vector3 at = chaser->GetObject().Position();
  EXPECT_EQ(Modules::distanceEnemy, 0);
  EXPECT_EQ(at.x, 2.0f) << "his current lane";
  EXPECT_EQ(at.z, chaser->pointZNear);
  // The first child is the "Figure" object that the fixture puts under the chaser.
  EXPECT_TRUE(chaser->GetObject().Child(0)->ActiveSelf()) << "shown";
}

TEST_F(RunEndTest, AnOfferDueAfterTheRunWasRevivedOrStoppedDoesNotOpen) {
  struct Case {
    const char* name;
    StatusGame meanwhile;
  };
  const Case cases[] = {{"revived", StatusGame::play},
                        {"back to the menu", StatusGame::menu},
                        {"race over", StatusGame::stop}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hero->ColliderWithBarrier(TypeFalling::front);
    Modules::statusGame = c.meanwhile;
    Seconds(1.2f);
    EXPECT_FALSE(saveMeBox->ActiveSelf());
    EXPECT_FALSE(saveMe->mesShow);
    Modules::statusGame = StatusGame::play;
  }
}

}  // namespace
