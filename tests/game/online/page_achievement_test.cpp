// The leaderboard page on the game's scripted server: its boards fill from the lists (rows ranked,
// every other one tinted, the player's own marked, names drawn as typed), a board with no list or
// no answer shows its "no content" text instead of loading for ever, the tabs show one board at
// a time, and the double-coins offer exists only right after a run and pays once.
#include "game/online/page_achievement.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>

#include "content/scenes/achievement_page.h"
#include "engine/ads/ad_service.h"
#include "engine/ads/scripted_ads.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/net/web.h"
#include "engine/social/scripted_social.h"
#include "engine/social/social_service.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/online/score_boards.h"
#include "game/services/ads_controller.h"
#include "game/services/facebook_controller.h"
#include "game/ui/all_languages.h"
#include "support/engine_test.h"
#include "support/fake_web.h"
#include "support/temp_dir.h"

namespace {

using engine::Handle;
using engine::Object;

const char* const kUpload = "http://scores.test/PostScoreVX.php";
const char* const kWorld = "http://scores.test/GetScoreVX.php";
const char* const kCountry = "http://scores.test/GetScoreCountryVX.php";
const char* const kRace = "http://scores.test/GetDataMultiplayerVX.php";

class PageAchievementTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(AllLanguages::Build().empty());
    engine::DeviceOptions device;
    device.dataDir = folder.str();
    engine::Device::Init(device);
    engine::Web::Install();
    web = &vxtest::InstallFakeWeb();
    Modules::scoreServerHost = "http://scores.test";
    Modules::indexLanguage = 0;
    Modules::totalScore = 1000;
    Modules::fbName = "Me";
    root = content::BuildAchievementPage(0);
    Modules::containAchievement = root;
    root->SetActive(true);
    page = root->FindChild("MainCamera")->GetComponentPtr<PageAchievement>();
  }

  static bool Shown(Handle<Object> o) { return o && o->ActiveInHierarchy(); }
  const BoardWidgets& Board(int index) const { return page->lists[static_cast<size_t>(index)]; }
  static int RowsShown(const BoardWidgets& b) {
    int n = 0;
    for (const BoardRowWidgets& r : b.rows) n += r.row->ActiveSelf() ? 1 : 0;
    return n;
  }

  vxtest::TempDir folder{"vxranks"};
  vxtest::FakeWeb* web = nullptr;
  Handle<Object> root;
  PageAchievement* page = nullptr;
};

TEST_F(PageAchievementTest, TheBoardsFillFromTheListsWithRanksTintsTheOwnRowAndPlainNames) {
  web->Reply(kUpload, 200, "Done", 2);
  web->Reply(kCountry, 200, "Ana;Null;5000\nMe;Null;1000\n<color=red>Zed</color>;Null;900\nBo;Null;800\n", 2);
  web->Reply(kWorld, 200, "Wu;Null;9000\n", 2);
  web->Reply(kRace, 200, "Cy;Null;7\nDi;Null;5\n", 2);
  page->CallStart();
  EXPECT_TRUE(Shown(Board(PageAchievement::country).panelLoading)) << "loading until the list comes";
  EXPECT_EQ(RowsShown(Board(PageAchievement::country)), 0);
  Seconds(1.5);

  const BoardWidgets& country = Board(PageAchievement::country);
  ASSERT_EQ(RowsShown(country), 4);
  EXPECT_FALSE(country.panelLoading->ActiveSelf());
  EXPECT_FALSE(country.panelNoContent->ActiveSelf());
  struct Row {
    const char* name;
    const char* score;
    const char* index;
    engine::Color back;
  };
  const Row rows[] = {
      {"Ana", "5000", "1", engine::Color::White()},
      {"Me", "1000", "2", page->colorOwnRow},  // the player's own, at an odd place: marked, not grey
      {"<color=red>Zed</color>", "900", "3", engine::Color::White()},
      {"Bo", "800", "4", Modules::colorListLine},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    const BoardRowWidgets& r = country.rows[i];
    EXPECT_EQ(r.name->GetText(), rows[i].name);
    EXPECT_FALSE(r.name->richText) << "another player's name is drawn as typed";
    EXPECT_EQ(r.score->GetText(), rows[i].score);
    EXPECT_EQ(r.index->GetText(), rows[i].index);
    EXPECT_EQ(r.back->GetColor(), rows[i].back);
  }
  EXPECT_EQ(RowsShown(Board(PageAchievement::world)), 1);
  EXPECT_EQ(Board(PageAchievement::world).rows[0].name->GetText(), "Wu");
  EXPECT_EQ(RowsShown(Board(PageAchievement::multiplayer)), 2);
  EXPECT_EQ(Board(PageAchievement::multiplayer).rows[1].back->GetColor(), Modules::colorListLine);
}

TEST_F(PageAchievementTest, ABoardWithNoListOrNoAnswerShowsNoContentAndAShorterListHidesTheOldRows) {
  web->Reply(kUpload, 200, "Done", 2);
  web->Reply(kCountry, 200, "A;Null;3\nB;Null;2\nC;Null;1\n", 2);
  web->Reply(kWorld, 200, "null", 2);
  web->Fail(kRace, "timed out", 2);
  page->CallStart();
  Seconds(1.5);
  EXPECT_EQ(RowsShown(Board(PageAchievement::country)), 3);
  for (int index : {PageAchievement::world, PageAchievement::multiplayer}) {
    SCOPED_TRACE(index);
    const BoardWidgets& b = Board(index);
    EXPECT_TRUE(b.panelNoContent->ActiveSelf());
    EXPECT_FALSE(b.panelLoading->ActiveSelf()) << "never loading for ever";
    EXPECT_EQ(RowsShown(b), 0);
    EXPECT_EQ(b.textNoContent->GetText(), AllLanguages::topNoContent[0]);
  }

  // The next opening: the upload is refused, so the country list is not asked for and fails.
  web->Reply(kUpload, 200, "Refused", 2);
  web->Reply(kWorld, 200, "A;Null;3\n", 2);
  page->CallStart();
  Seconds(1.5);
  const BoardWidgets& country = Board(PageAchievement::country);
  EXPECT_TRUE(country.panelNoContent->ActiveSelf());
  EXPECT_EQ(RowsShown(country), 0) << "the rows of the list before are gone";
  EXPECT_EQ(RowsShown(Board(PageAchievement::world)), 1);
  EXPECT_FALSE(Board(PageAchievement::world).panelNoContent->ActiveSelf());
}

TEST_F(PageAchievementTest, EachTabShowsItsBoardAloneAndMarksItself) {
  page->CallStart();
  PageAchievement* p = page;
  const struct {
    std::function<void()> click;
    int board;
  } cases[] = {
      {[p] { p->ButtonTopFacebookClick(); }, PageAchievement::friends},
      {[p] { p->ButtonTopWorldClick(); }, PageAchievement::world},
      {[p] { p->ButtonTopMultiplayerClick(); }, PageAchievement::multiplayer},
      {[p] { p->ButtonTopCountryClick(); }, PageAchievement::country},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.board);
    c.click();
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Board(i).parentList->ActiveSelf(), i == c.board);
      EXPECT_EQ(Board(i).tabShown->ActiveSelf(), i == c.board);
    }
  }
  // Logged out (no social network here): the friends board asks for the log-in.
  page->ButtonTopFacebookClick();
  EXPECT_TRUE(Shown(page->panelFBLogin));
  EXPECT_FALSE(Board(PageAchievement::friends).panelLoading->ActiveSelf());
}

TEST_F(PageAchievementTest, LoggedInTheFriendsBoardShowsTheFriendsWithThePlayerMarked) {
  engine::SocialService::InstallFrameHook();
  engine::ScriptedSocialService& social = engine::ScriptedSocialService::Install();
  auto* fb = engine::CreateObject("FacebookController")->AddComponent<FacebookController>();
  Frames(3);
  page->CallStart();
  page->ButtonTopFacebookClick();
  EXPECT_TRUE(Shown(page->panelFBLogin)) << "logged out: the prompt";
  page->ButtonLoginFacebook();
  Frames(4);
  ASSERT_TRUE(fb->IsLoggedIn());
  const std::string me = social.UserId();
  social.ReplyGraph("/" + me + "/scores", R"({"data":[]})");
  social.ReplyGraph("/app/scores", R"({"data":[
      {"score":5000,"user":{"name":"Ann Lee","id":"1001"}},
      {"score":1000,"user":{"name":"Player One","id":")" +
                                       me + R"("}},
      {"score":900,"user":{"name":"<b>Bo</b> Hu","id":"1002"}}]})");
  page->CallStart();
  EXPECT_FALSE(Shown(page->panelFBLogin));
  EXPECT_TRUE(Shown(Board(PageAchievement::friends).panelLoading));
  Seconds(3);
  const BoardWidgets& friends = Board(PageAchievement::friends);
  ASSERT_EQ(RowsShown(friends), 3);
  EXPECT_FALSE(friends.panelLoading->ActiveSelf());
  EXPECT_EQ(friends.rows[0].name->GetText(), "Ann");
  EXPECT_EQ(friends.rows[1].name->GetText(), "Player");
  EXPECT_EQ(friends.rows[1].back->GetColor(), page->colorOwnRow);
  EXPECT_EQ(friends.rows[2].name->GetText(), "<b>Bo</b>");
  EXPECT_FALSE(friends.rows[2].name->richText);
  EXPECT_EQ(friends.rows[2].index->GetText(), "3");
  EXPECT_EQ(friends.rows[2].score->GetText(), "900");
}

TEST_F(PageAchievementTest, TheDoubleCoinsOfferComesRightAfterARunAndPaysOnce) {
  Modules::totalCoin = 300;
  Modules::totalKey = 4;
  Modules::coinPlayer = 40;
  Modules::scorePlayer = 700;

  // From the menu: the best score and every coin, no offer.
  Modules::showScorePlay = false;
  page->CallStart();
  Seconds(1);
  EXPECT_EQ(page->textHighScore->GetText(), "1000");
  EXPECT_EQ(page->textHighCoin->GetText(), "300");
  EXPECT_EQ(page->textKey->GetText(), "4");
  EXPECT_FALSE(page->DoubleCoinOffered());
  EXPECT_FALSE(page->doubleCoin->Interactable());
  EXPECT_FALSE(page->doubleCoin->GetObject().ActiveSelf()) << "nothing to double is not offered";
  EXPECT_EQ(page->imageDoubleCoin->GetColor(), page->colorBlinkCoinA);
  page->CallReward(true);
  EXPECT_EQ(Modules::totalCoin, 300) << "no run to double";

  // Right after a run: the run's numbers, and the button blinks.
  Modules::showScorePlay = true;
  page->CallStart();
  EXPECT_FALSE(Modules::showScorePlay);
  EXPECT_TRUE(page->doubleCoin->Interactable());
  EXPECT_TRUE(page->doubleCoin->GetObject().ActiveSelf());
  const engine::Color first = page->imageDoubleCoin->GetColor();
  Seconds(0.55f);
  EXPECT_NE(page->imageDoubleCoin->GetColor(), first) << "a blink every half second";
  EXPECT_EQ(page->textHighScore->GetText(), "700");
  EXPECT_EQ(page->textHighCoin->GetText(), "40");

  page->CallReward(false);
  EXPECT_EQ(Modules::totalCoin, 300) << "a video not watched to the end changes nothing";
  EXPECT_TRUE(page->DoubleCoinOffered());
  page->CallReward(true);
  page->CallReward(true);
  EXPECT_EQ(Modules::totalCoin, 340) << "paid once";
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "340");
  EXPECT_EQ(page->textCoin->GetText(), "340");
  EXPECT_FALSE(page->doubleCoin->Interactable());
  Seconds(1.2f);
  EXPECT_EQ(page->imageDoubleCoin->GetColor(), page->colorBlinkCoinA) << "the blink stopped on white";
  EXPECT_EQ(page->textHighCoin->GetText(), "80");
}

}  // namespace

namespace {

// The double-coins key through the real advertising controller over the scripted ad service:
// a video watched to its end doubles the run's coins once; one closed early pays nothing.
class PageAchievementVideo : public PageAchievementTest {
 protected:
  void SetUp() override {
    PageAchievementTest::SetUp();
    engine::AdService::InstallFrameHook();
    ads = &engine::ScriptedAdService::Install();
    engine::CreateObject("ADSController")->AddComponent<ADSController>();
    Frames(1);
    Modules::totalCoin = 300;
    Modules::coinPlayer = 40;
    Modules::showScorePlay = true;
    page->CallStart();
  }
  engine::ScriptedAdService* ads = nullptr;
};

TEST_F(PageAchievementVideo, AWatchedVideoDoublesTheRunsCoinsOnce) {
  page->DoubleCoins();
  EXPECT_EQ(Modules::itemBonusViewAds, "DoubleCoins");
  Frames(1);
  ASSERT_EQ(ads->Shows(), 1);
  ads->FinishShowing();
  Frames(1);
  EXPECT_EQ(Modules::totalCoin, 340);
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "340");
  page->DoubleCoins();  // the offer is spent
  Frames(2);
  EXPECT_EQ(ads->Shows(), 1);
  EXPECT_EQ(Modules::totalCoin, 340);
}

TEST_F(PageAchievementVideo, AVideoClosedEarlyPaysNothing) {
  page->DoubleCoins();
  Frames(1);
  ads->CloseEarly();
  Frames(2);
  EXPECT_EQ(Modules::totalCoin, 300);
  EXPECT_TRUE(page->DoubleCoinOffered()) << "the offer stands";
}

}  // namespace
