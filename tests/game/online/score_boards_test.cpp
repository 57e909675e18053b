// The leaderboard page's and race dialog's side of the score server: the upload, the wait for it,
// the lists into their boards and every row's avatar. A board always ends: rows, no list, or
// failed (a refused upload, a request that failed or timed out); never "loading" for ever.
#include "game/online/score_boards.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/net/web.h"
#include "engine/render/texture.h"
#include "game/core/modules.h"
#include "support/engine_test.h"
#include "support/fake_web.h"
#include "support/temp_dir.h"

namespace {

using State = ScoreBoard::State;

const char* const kUpload = "http://scores.test/PostScoreVX.php";
const char* const kWorld = "http://scores.test/GetScoreVX.php";
const char* const kCountry = "http://scores.test/GetScoreCountryVX.php";
const char* const kRace = "http://scores.test/GetDataMultiplayerVX.php";

std::vector<uint8_t> Png(int w, int h) { return engine::Picture(w, h).EncodePng(); }

// A picture of small sides whose file is big: noise does not compress.
std::vector<uint8_t> HeavyPng() {
  engine::Picture p(320, 320);
  std::mt19937 noise(7);
  uint8_t* px = p.MutablePixels();
  for (int i = 0; i < 320 * 320 * 4; ++i) px[i] = static_cast<uint8_t>(noise());
  return p.EncodePng();
}

class ScoreBoardsTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::DeviceOptions device;
    device.dataDir = folder.str();
    engine::Device::Init(device);
    engine::Web::Install();
    web = &vxtest::InstallFakeWeb();
    Modules::scoreServerHost = "http://scores.test";
    Modules::totalScore = 1000;
    page = engine::CreateObject("ContainAchievement");
    boards = page->AddComponent<ScoreBoards>();
  }

  int Sent(const std::string& url) const {
    int n = 0;
    for (const auto& s : web->SentRequests()) n += s.url == url ? 1 : 0;
    return n;
  }
  // The page opening: the upload, then the wait that fetches its lists.
  void Open() {
    boards->PostScore();
    boards->PostScoreWorld();
  }

  vxtest::TempDir folder{"vxboards"};
  vxtest::FakeWeb* web = nullptr;
  engine::Handle<engine::Object> page;
  ScoreBoards* boards = nullptr;
};

TEST_F(ScoreBoardsTest, AStoredUploadBringsTheCountryAndRaceListsWithTheirPictures) {
  web->Reply(kUpload, 200, "Done", 2);
  web->Reply(kCountry, 200, "Ana;http://pics.test/a.png;5000\n\nBo;Null;900\n", 2);
  web->Reply(kRace, 200, "Cy;http://pics.test/c.png;7\n", 2);
  web->ReplyBytes("http://pics.test/a.png", 200, Png(200, 150), 2);
  web->ReplyBytes("http://pics.test/c.png", 200, Png(64, 64), 2);
  Open();
  EXPECT_EQ(boards->country.state, State::loading);
  Seconds(1.5);
  ASSERT_TRUE(boards->statusPost);
  EXPECT_EQ(boards->upload, ScoreBoards::Upload::stored);

  const ScoreBoard& country = boards->country;
  ASSERT_EQ(country.state, State::shown);
  ASSERT_EQ(country.rows.size(), 2u);
  EXPECT_EQ(country.rows[0].name, "Ana");
  EXPECT_EQ(country.rows[1].rank, 3) << "the empty line used up a rank";
  EXPECT_EQ(country.rows[1].figure, "900");
  ASSERT_EQ(country.avatars.size(), 2u);
  ASSERT_TRUE(country.avatars[0]);
  EXPECT_EQ(country.avatars[0]->Rect(), (engine::PixelRect{0, 0, 128, 128})) << "the lower-left 128 x 128, cut";
  EXPECT_EQ(country.avatars[0]->Pivot(), engine::Vector2(0, 0));
  EXPECT_FALSE(country.avatars[1]) << "no picture: the row's template";

  ASSERT_EQ(boards->multiplayer.state, State::shown);
  ASSERT_TRUE(boards->multiplayer.avatars[0]);
  EXPECT_EQ(boards->multiplayer.avatars[0]->Rect(), (engine::PixelRect{0, 0, 64, 64})) << "a small one whole";

  EXPECT_EQ(boards->world.state, State::loading) << "the world list is fetched only when asked for";
  EXPECT_EQ(Sent("http://pics.test/a.png"), 1);
  EXPECT_EQ(Sent("Null"), 0) << "no request for no picture";
  for (const auto& s : web->SentRequests()) {
    if (s.url == kCountry) {
      EXPECT_EQ(s.body, "table=useVexadrome&limit=30&country=Null");
    }
    if (s.url == kRace) {
      EXPECT_EQ(s.body, "table=useVexadrome&limit=30");
    }
  }
}

TEST_F(ScoreBoardsTest, EveryBoardEndsWhateverTheServerDoes) {
  struct Case {
    const char* name;
    std::function<void(vxtest::FakeWeb&)> script;
    State country, race;
    bool statusPost;
  };
  const Case cases[] = {
      {"the upload is refused", [](vxtest::FakeWeb& w) { w.Reply(kUpload, 200, "Done "); }, State::failed,
       State::failed, false},
      {"the upload times out", [](vxtest::FakeWeb& w) { w.Fail(kUpload, "timeout", 40); }, State::failed, State::failed,
       false},
      {"the upload gets HTTP 500", [](vxtest::FakeWeb& w) { w.Reply(kUpload, 500, "Done"); }, State::failed,
       State::failed, false},
      {"no list",
       [](vxtest::FakeWeb& w) {
         w.Reply(kUpload, 200, "Done");
         w.Reply(kCountry, 200, "null");
         w.Reply(kRace, 200, "");
       },
       State::noList, State::noList, true},
      {"a list of nothing the game can read",
       [](vxtest::FakeWeb& w) {
         w.Reply(kUpload, 200, "Done");
         w.Reply(kCountry, 200, "NULL");
         w.Reply(kRace, 200, "Ana;Null\n");
       },
       State::noList, State::noList, true},
      {"the lists time out",
       [](vxtest::FakeWeb& w) {
         w.Reply(kUpload, 200, "Done");
         w.Fail(kCountry, "timeout", 30);
         w.Reply(kRace, 503, "null");
       },
       State::failed, State::failed, true},
  };
  for (const Case& c : cases) {
    SetUp();  // a fresh process for each
    c.script(*web);
    Open();
    Seconds(4);
    EXPECT_EQ(boards->statusPost, c.statusPost) << c.name;
    EXPECT_EQ(boards->country.state, c.country) << c.name;
    EXPECT_EQ(boards->multiplayer.state, c.race) << c.name;
    EXPECT_TRUE(boards->country.NoContent()) << c.name;
    EXPECT_FALSE(boards->IsInvoking()) << c.name << ": nothing is left waiting";
    if (!c.statusPost) {
      EXPECT_EQ(Sent(kCountry) + Sent(kRace), 0) << c.name;
    }
    EXPECT_EQ(Sent(kUpload), 1) << c.name << ": nothing re-sends";
  }
}

TEST_F(ScoreBoardsTest, TheWaitLastsAsLongAsTheUploadAndAnEarlierSuccessNeedsNone) {
  web->Reply(kUpload, 200, "Done", 150);  // two and a half seconds
  web->Serve(kCountry, 200, "Ana;Null;5000\n");
  web->Serve(kRace, 200, "Ana;Null;3\n");
  Open();
  Seconds(2);
  EXPECT_EQ(boards->country.state, State::loading);
  EXPECT_TRUE(boards->IsInvoking("PostScoreWorld"));
  boards->PostScoreWorld();  // the page shown again meanwhile: still one wait
  Seconds(1.5);
  EXPECT_EQ(boards->country.state, State::shown);
  EXPECT_EQ(Sent(kCountry), 1);

  // The next opening fetches at once, its own upload still on its way.
  web->Reply(kUpload, 200, "Done", 600);
  Open();
  Frames(3);
  EXPECT_EQ(boards->country.state, State::shown);
  EXPECT_EQ(Sent(kCountry), 2);
}

TEST_F(ScoreBoardsTest, TheRaceDialogFetchesTheRaceListAlone) {
  web->Reply(kUpload, 200, "Done");
  web->Reply(kRace, 200, "Ana;Null;3\n");
  boards->PostScore();
  boards->PostDataMultiplayer();
  Seconds(1.5);
  EXPECT_EQ(boards->multiplayer.state, State::shown);
  EXPECT_EQ(Sent(kCountry), 0);
  boards->GetScore();
  Frames(3);
  EXPECT_EQ(Sent(kWorld), 1);
  EXPECT_EQ(boards->world.state, State::failed) << "unscripted: no network";
}

TEST_F(ScoreBoardsTest, ADeviceWithoutIdentifierUploadsNothingAndStillGetsItsLists) {
  vxtest::TempDir blocked{"vxnoid"};
  std::filesystem::create_directories(blocked.path() / "device-id");  // no identifier can be kept
  engine::DeviceOptions device;
  device.dataDir = blocked.str();
  engine::Device::Init(device);
  ASSERT_EQ(engine::Device::DeviceId(), "Null");
  web->Reply(kCountry, 200, "Ana;Null;5000\n");
  web->Reply(kRace, 200, "Ana;Null;3\n");
  Open();
  Frames(3);
  EXPECT_TRUE(boards->statusPost);
  EXPECT_EQ(Sent(kUpload), 0);
  EXPECT_EQ(boards->country.state, State::shown);
}

TEST_F(ScoreBoardsTest, APictureTooLargeBrokenOrLateIsNotShown) {
  struct Case {
    const char* name;
    std::vector<uint8_t> body;
    int status;
  };
  std::vector<uint8_t> broken = Png(64, 64);
  broken.resize(broken.size() / 2);
  const Case cases[] = {
      {"over 1024 px wide", Png(1025, 8), 200},
      {"over 1024 px high", Png(8, 1025), 200},
      {"over 256 KiB", HeavyPng(), 200},
      {"cut short", broken, 200},
      {"not a picture", {'<', 'h', 't', 'm', 'l', '>'}, 200},
      {"an error page", Png(64, 64), 404},
  };
  ASSERT_GT(cases[2].body.size(), 256u * 1024u);
  for (const Case& c : cases) {
    SetUp();  // a fresh process for each
    boards->statusPost = true;
    web->Reply(kCountry, 200, "Ana;http://pics.test/a.png;5000\nBo;http://pics.test/b.png;10\n");
    web->ReplyBytes("http://pics.test/a.png", c.status, c.body);
    web->ReplyBytes("http://pics.test/b.png", 200, Png(32, 32));
    boards->GetScoreCountry();
    Frames(5);
    ASSERT_EQ(boards->country.avatars.size(), 2u) << c.name;
    EXPECT_FALSE(boards->country.avatars[0]) << c.name;
    EXPECT_TRUE(boards->country.avatars[1]) << c.name << ": the other rows are not held up";
  }

  // A picture for rows the board no longer has is dropped.
  web->Reply(kCountry, 200, "Ana;http://pics.test/a.png;5000\n");
  web->ReplyBytes("http://pics.test/a.png", 200, Png(32, 32), 10);
  web->Reply(kCountry, 200, "Cy;Null;1\n", 3);
  boards->GetScoreCountry();
  Frames(3);
  boards->GetScoreCountry();
  Frames(15);
  ASSERT_EQ(boards->country.rows.size(), 1u);
  EXPECT_EQ(boards->country.rows[0].name, "Cy");
  EXPECT_FALSE(boards->country.avatars[0]);
}

TEST_F(ScoreBoardsTest, PicturesAreFetchedOnlyWhileTheirPageIsShown) {
  engine::Handle<engine::Object> container = engine::CreateObject("Container");
  boards->avatarsWhileShown = container;
  container->SetActive(false);
  boards->statusPost = true;
  web->Serve(kCountry, 200, "Ana;http://pics.test/a.png;5000\n");
  web->ReplyBytes("http://pics.test/a.png", 200, Png(40, 30));
  boards->GetScoreCountry();
  Frames(3);
  EXPECT_EQ(boards->country.state, State::shown);
  EXPECT_EQ(Sent("http://pics.test/a.png"), 0);

  // Shown now: the page asks for the row's picture itself; a row it does not have gets nothing.
  container->SetActive(true);
  const uint64_t before = boards->country.version;
  boards->LoadImageCountry("http://pics.test/a.png", 0);
  boards->LoadImageCountry("http://pics.test/a.png", 1);
  boards->LoadImageCountry("http://pics.test/a.png", -1);
  Frames(3);
  EXPECT_EQ(Sent("http://pics.test/a.png"), 1);
  ASSERT_TRUE(boards->country.avatars[0]);
  EXPECT_EQ(boards->country.avatars[0]->Rect(), (engine::PixelRect{0, 0, 40, 30}));
  EXPECT_GT(boards->country.version, before) << "the page is told to draw the picture";

  // And a list fetched while shown brings its pictures by itself.
  web->Serve("http://pics.test/*", 200, "");
  boards->GetScoreCountry();
  Frames(3);
  EXPECT_EQ(Sent("http://pics.test/a.png"), 2);
}

}  // namespace
