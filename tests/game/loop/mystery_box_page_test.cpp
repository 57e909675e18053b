// The mystery-box page in the run-end scene: the boxes of a run open one tap at a time, each
// with one prize, and then the page named by nextPageOpenBox (or the menu for a name the game
// does not know); taps while a box opens never open another, even with a slow prize; the back
// key taps; and the new-best page leads on to the boxes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/progression/mystery_box_prize.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"
#include "run_end_fixture.h"

namespace {

using engine::Handle;
using engine::Object;
using runend::RunEndTest;

class MysteryBoxPage : public RunEndTest {
 protected:
  PageOpenMysteryBox& Boxes() { return runend::PageOn<PageOpenMysteryBox>(openBox); }

  // What the five prize counters add up to: any prize raises it.
  static long long Prizes() {
    return static_cast<long long>(Modules::totalCoin) + Modules::totalKey + Modules::totalSkis +
           Modules::totalHeadStart + Modules::totalScoreBooster;
  }

  // A run that did not beat the best ends with `boxes` boxes.
  void EndRunWithBoxes(int boxes) {
    Modules::scorePlayer = 10;
    Modules::totalScore = 400;
    Modules::totalMysteryBox = boxes;
    Modules::statusGame = StatusGame::over;
    Modules::HandleGameOver();
  }
};

TEST_F(MysteryBoxPage, ThreeBoxesAfterARunOpenOneAfterAnotherThenTheLeaderboard) {
  EndRunWithBoxes(3);
  ASSERT_EQ(ShownPage(), "ContainOpenBox");
  EXPECT_EQ(Modules::nextPageOpenBox, "ShowAchievement");
  for (int box = 3; box >= 1; --box) {
    SCOPED_TRACE("boxes left " + std::to_string(box));
    const long long before = Prizes();
    EXPECT_EQ(Boxes().textBox->GetText(), std::to_string(box));
    EXPECT_EQ(Boxes().textStatus->GetText(), "Tap to open!");
    Boxes().TapScene();
    EXPECT_EQ(Prizes(), before) << "the prize comes after the box has popped";
    Seconds(1.1);
    EXPECT_TRUE(Boxes().openDone);
    EXPECT_GT(Prizes(), before);
    EXPECT_EQ(Modules::totalMysteryBox, box - 1);
    EXPECT_EQ(Stored("SaveMysteryBox"), std::to_string(box - 1));
    EXPECT_EQ(Boxes().textStatus->GetText(), "Tap to continue");
    EXPECT_TRUE(Boxes().textTitleItem->GetObject().ActiveSelf());
    EXPECT_NE(Boxes().textTitleItem->GetText().find(
                  lang::Entry(AllLanguages::otherNameItemBonus[static_cast<size_t>(Boxes().lastKind)])),
              std::string::npos);
    Boxes().TapScene();
  }
  EXPECT_EQ(ShownPage(), "ContainAchievement");
  EXPECT_EQ(Modules::totalMysteryBox, 0);
}

TEST_F(MysteryBoxPage, TapsWhileABoxOpensNeverOpenAnotherEvenWhenThePrizeIsSlow) {
  for (float createItem : {0.5f, 1.5f}) {
    SCOPED_TRACE("prize after " + std::to_string(createItem) + " s");
    TearDown();
    SetUp();
    EndRunWithBoxes(3);
    Boxes().timeCreateItem = createItem;
    // A tap every frame for three seconds, the back key every other frame.
    int opened = 0;
    int left = Modules::totalMysteryBox;
    for (int frame = 0; frame < 180; ++frame) {
      const bool wasOpen = Boxes().openDone;
      if (frame % 2 == 0) {
        Boxes().TapScene();
      } else {
        Boxes().OnBackKey();
      }
      Frames(1);
      EXPECT_FALSE(Boxes().allowTap && Boxes().IsInvoking("CreateItemBonus"))
          << "frame " << frame << ": taps taken again before the prize is there";
      if (Modules::totalMysteryBox != left) {
        EXPECT_EQ(Modules::totalMysteryBox, left - 1) << "frame " << frame;
        EXPECT_FALSE(wasOpen) << "frame " << frame << ": one prize for the box that was opening";
        left = Modules::totalMysteryBox;
        ++opened;
      }
    }
    // Each box takes at least the pause, the prize's wait and a tap to go on.
    EXPECT_GE(opened, 1);
    EXPECT_LE(opened, createItem > 1 ? 2 : 3);
    EXPECT_EQ(Modules::totalMysteryBox, 3 - opened);
  }
}

TEST_F(MysteryBoxPage, APagePreparedAgainWhileItsBoxOpensGivesThatBoxNoPrize) {
  EndRunWithBoxes(1);
  const long long before = Prizes();
  Boxes().TapScene();
  Boxes().CallStart();
  Seconds(1.5);
  EXPECT_EQ(Prizes(), before);
  EXPECT_EQ(Modules::totalMysteryBox, 1);
  EXPECT_TRUE(Boxes().allowTap);
  EXPECT_FALSE(Boxes().openDone);
}

TEST_F(MysteryBoxPage, WithNoBoxLeftItReturnsToThePageItWasNamedOrElseTheMenu) {
  Handle<Object> shop = engine::CreateObject("ContainShopItem");
  shop->SetActive(false);
  Modules::containShopItem = shop;
  struct Case {
    const char* next;
    Handle<Object>* shown;  // null: the menu
  };
  const std::vector<Case> cases = {{"ShowAchievement", &achievement}, {"ShopItems", &shop}, {"Nowhere", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    for (Handle<Object> container : {achievement, shop, openBox}) container->SetActive(false);
    Modules::totalMysteryBox = 1;
    Modules::nextPageOpenBox = c.next;
    ASSERT_TRUE(PageOpenMysteryBox::Open(mainGame));
    EXPECT_FALSE(mainGame->ActiveSelf());
    Boxes().TapScene();
    Seconds(1.1);
    Boxes().TapScene();
    EXPECT_FALSE(openBox->ActiveSelf());
    if (c.shown) {
      EXPECT_TRUE((*c.shown)->ActiveSelf());
    } else {
      EXPECT_EQ(Modules::statusGame, StatusGame::menu) << "the main page's reset";
    }
  }
}

TEST_F(MysteryBoxPage, ANewBestWithBoxesLeadsOnToTheBoxesAndThenTheLeaderboard) {
  Modules::scorePlayer = 500;
  Modules::totalScore = 400;
  Modules::totalMysteryBox = 1;
  Modules::coinPlayer = 30;
  Modules::statusGame = StatusGame::over;
  Modules::HandleGameOver();
  ASSERT_EQ(ShownPage(), "ContainHighScore");
  Modules::nextPageOpenBox = "";
  runend::PageOn<PageHighScore>(highScore).TapToContinue();
  EXPECT_EQ(ShownPage(), "ContainOpenBox");
  EXPECT_EQ(Modules::nextPageOpenBox, "ShowAchievement");
  Boxes().TapScene();
  Seconds(1.1);
  Boxes().TapScene();
  EXPECT_EQ(ShownPage(), "ContainAchievement");
  // The leaderboard still shows the run that just ended, with its offer.
  PageAchievement& ranks = runend::PageOn<PageAchievement>(achievement);
  EXPECT_EQ(ranks.textHighScore->GetText(), "500");
  EXPECT_EQ(ranks.textHighCoin->GetText(), "30");
  EXPECT_TRUE(ranks.DoubleCoinOffered());
}

// Without boxes the tap (or the back key) goes straight to the leaderboard, once.
TEST_F(MysteryBoxPage, ANewBestWithoutBoxesLeadsStraightToTheLeaderboard) {
  const struct {
    const char* how;
    std::function<void(PageHighScore&)> leave;
  } cases[] = {
      {"tap", [](PageHighScore& p) { p.TapToContinue(); }},
      {"back key", [](PageHighScore& p) { EXPECT_TRUE(p.OnBackKey()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Modules::scorePlayer = 900;
    Modules::totalScore = 400;
    Modules::totalMysteryBox = 0;
    Modules::statusGame = StatusGame::over;
    Modules::HandleGameOver();
    ASSERT_EQ(ShownPage(), "ContainHighScore");
    PageHighScore& best = runend::PageOn<PageHighScore>(highScore);
    c.leave(best);
    EXPECT_EQ(ShownPage(), "ContainAchievement");
    EXPECT_EQ(runend::PageOn<PageAchievement>(achievement).textHighScore->GetText(), "900");
    best.TapToContinue();  // a second tap that reached the page on its way out
    EXPECT_EQ(ShownPage(), "ContainAchievement");
    achievement->SetActive(false);
  }
}

}  // namespace
