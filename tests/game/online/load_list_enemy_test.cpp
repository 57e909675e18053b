// The rivals loader at every return to the menu: it uploads the best, waits for "Done", then
// keeps the country's players at or above that best in the server's order; a refused upload
// fetches nothing; a second start before the first finished fills the lists once; friends mode
// and a game without a server send nothing.
#include "game/online/load_list_enemy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/net/web.h"
#include "game/core/modules.h"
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
}

}  // namespace
