// The rivals loader at every return to the menu: it uploads the best, waits for "Done", then
// keeps the country's players at or above that best in the server's order; a refused upload
// fetches nothing and ends the wait; a second start before the first finished fills the lists
// once; friends mode waits for the social network's login and post, and without a network, like
// a game without a server, sends nothing.
#include "game/online/load_list_enemy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/net/web.h"
#include "game/core/modules.h"
#include "game/online/friends_rivals.h"
#include "game/online/rival_list.h"
#include "game/online/score_client.h"
#include "support/engine_test.h"
#include "support/fake_web.h"
#include "support/temp_dir.h"

namespace {

const char* const kUpload = "http://scores.test/PostScoreVX.php";
const char* const kCountry = "http://scores.test/GetScoreCountryVX.php";

class LoadListEnemyTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::DeviceOptions device;
    device.dataDir = folder.str();
    engine::Device::Init(device);  // a real identifier, so uploads are made
    engine::Web::Install();
    web = &vxtest::InstallFakeWeb();
    Modules::scoreServerHost = "http://scores.test";
    Modules::totalScore = 1000;
    engine::Handle<engine::Object> holder = engine::CreateObject("ListResources");
    Modules::listResources = holder;
    loader = holder->AddComponent<LoadListEnemy>();
  }

  int Sent(const std::string& url) const {
    int n = 0;
    for (const auto& s : web->SentRequests()) n += s.url == url ? 1 : 0;
    return n;
  }

  vxtest::TempDir folder{"vxrivals"};
  vxtest::FakeWeb* web = nullptr;
  LoadListEnemy* loader = nullptr;
};

TEST_F(LoadListEnemyTest, RivalsAreThePlayersAtOrAboveTheBestInServerOrder) {
  web->Reply(kUpload, 200, "Done", 2);
  web->Reply(kCountry, 200, "Ana;Null;5000\nBo;http://pics.test/b.png;1000\nCy;Null;999\nDi;Null;12a\n", 2);
  loader->CallStart();
  Seconds(1.5);
  EXPECT_TRUE(loader->statusPost);
  EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Ana", "Bo"}));
  EXPECT_EQ(Modules::fbHighScore, (std::vector<float>{5000, 1000}));
  EXPECT_EQ(Modules::fbAvatarEnemy, (std::vector<std::string>{"Null", "http://pics.test/b.png"}));
  ASSERT_EQ(Sent(kCountry), 1);
  EXPECT_EQ(web->SentRequests().back().body, "table=useVexadrome&limit=30&country=Null");
}

TEST_F(LoadListEnemyTest, ARefusedUploadFetchesNoListAndKeepsItsTallies) {
  Modules::winNow = 3;
  web->Reply(kUpload, 200, "Done ", 1);
  web->Serve(kCountry, 200, "Ana;Null;5000\n", 1);
  loader->CallStart();
  Seconds(4);
  EXPECT_FALSE(loader->statusPost);
  EXPECT_EQ(Sent(kUpload), 1) << "nothing re-sends";
  EXPECT_EQ(Sent(kCountry), 0);
  EXPECT_TRUE(Modules::fbNameEnemy.empty());
  ASSERT_TRUE(ScoreClient::outstanding.has_value());
  EXPECT_EQ(ScoreClient::outstanding->win, 3);

  // The next return to the menu sends the same batch, and its "Done" lets the list come.
  web->Reply(kUpload, 200, "Done", 1);
  loader->CallStart();
  Seconds(1.5);
  EXPECT_TRUE(loader->statusPost);
  EXPECT_FALSE(ScoreClient::outstanding.has_value());
  EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Ana"}));
  const std::string& again = web->SentRequests()[1].body;
  EXPECT_NE(again.find("&win=3&"), std::string::npos) << again;
  EXPECT_EQ(web->SentRequests()[0].body, again) << "the same batch, unchanged";
}

TEST_F(LoadListEnemyTest, AStartBeforeTheLastOneFinishedFillsTheListsOnce) {
  web->Serve(kUpload, 200, "Done", 3);
  web->Serve(kCountry, 200, "Ana;Null;5000\n", 3);
  loader->CallStart();
  Frames(1);
  loader->CallStart();
  Seconds(3);
  EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Ana"}));
  EXPECT_EQ(Sent(kCountry), 1);
}

TEST_F(LoadListEnemyTest, AnUploadWithoutAnswerEndsTheWaitWithNoRivals) {
  web->Fail(kUpload, "timeout", 90);
  web->Serve(kCountry, 200, "Ana;Null;5000\n");
  loader->CallStart();
  Seconds(1);
  EXPECT_TRUE(loader->uploading);
  EXPECT_TRUE(loader->IsInvoking("PostScoreWorld"));
  Seconds(2);
  EXPECT_FALSE(loader->uploading);
  EXPECT_FALSE(loader->statusPost);
  EXPECT_FALSE(loader->IsInvoking()) << "nothing keeps checking once the upload has ended";
  EXPECT_EQ(Sent(kCountry), 0);
  EXPECT_TRUE(Modules::fbNameEnemy.empty());
}

// A social network as the loader sees it: logged in when the test says, its post done a given
// number of polls after it was asked for, its friends' scores put in as rivals.
class FakeSocial : public FriendsRivals {
 public:
  bool LoggedIn() const override { return loggedIn; }
  void PostScore() override {
    ++posts;
    postDone = true;
  }
  bool PostDone() const override { return postDone; }
  void ClearPostDone() override { postDone = false; }
  void GetScores() override {
    ++gets;
    RivalList::Add("Friend", 9000, "Null");
  }
  bool loggedIn = false, postDone = false;
  int posts = 0, gets = 0;
};

TEST_F(LoadListEnemyTest, FriendsModeWaitsForTheLoginAndThePostThenTakesTheFriends) {
  FakeSocial social;
  social.postDone = true;  // a post left over from the last start is not this one's
  FriendsRivals::Install(&social);
  Modules::countryEnemy = 0;
  loader->CallStart();
  Seconds(3);
  EXPECT_EQ(social.posts, 0) << "not logged in";
  EXPECT_EQ(social.gets, 0);
  social.loggedIn = true;
  Seconds(2.1);
  EXPECT_EQ(social.posts, 1);
  EXPECT_EQ(social.gets, 1);
  EXPECT_FALSE(social.postDone);
  EXPECT_EQ(Modules::fbNameEnemy, std::vector<std::string>{"Friend"});
  EXPECT_EQ(Modules::fbHighScore, std::vector<float>{9000});
  Seconds(3);
  EXPECT_EQ(social.gets, 1) << "once a start";
  EXPECT_FALSE(loader->IsInvoking());
  EXPECT_TRUE(web->SentRequests().empty()) << "no score-server upload in friends mode";

  // The next start empties the lists and does it all again.
  loader->CallStart();
  Seconds(2.1);
  EXPECT_EQ(social.gets, 2);
  EXPECT_EQ(Modules::fbNameEnemy.size(), 1u) << "emptied before the friends came again";
  FriendsRivals::Install(nullptr);
}

TEST_F(LoadListEnemyTest, FriendsModeAndAGameWithoutServerSendNothing) {
  web->Serve("*", 200, "Done", 1);
  Modules::countryEnemy = 0;
  loader->CallStart();
  Seconds(2);
  Modules::countryEnemy = 1;
  Modules::scoreServerHost.clear();
  loader->CallStart();
  Seconds(2);
  EXPECT_TRUE(web->SentRequests().empty());
  EXPECT_TRUE(Modules::fbHighScore.empty());
  EXPECT_FALSE(loader->IsInvoking()) << "no network, no server: nothing to wait for";
}

}  // namespace
