// The score client against a real server that misbehaves on purpose (its faults file): a server
// that hangs, answers 500, "Done " with a blank, "null", "NULL", CRLF lists, an empty line
// mid-list, two-field lines, a broken score. Over the real transport, with the engine's time-outs
// shortened: every board and the rivals end in rows, no list or failed, and the rows that come
// are the right ones in the right place.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/net/web.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/online/get_country_player.h"
#include "game/online/load_list_enemy.h"
#include "game/online/score_boards.h"
#include "server/server_harness.h"
#include "support/engine_test.h"
#include "support/temp_dir.h"

namespace {

using State = ScoreBoard::State;

class ScoreServerFaults : public vxtest::EngineTest {
 protected:
  // A server on `faults` (two US players: Bea 8019 above Ana 100), the player in the US with a
  // best of 50, and a page and the rivals loader to talk to it.
  void Start(const std::string& faults) {
    EngineTest::SetUp();
    std::ofstream(dir.path() / "test.faults") << "players 2\n" << faults << "\n";
    vxserver::ServerConfig config;
    config.faultsFile = (dir.path() / "test.faults").string();
    server = std::make_unique<vxtest::ServerHarness>(config);
    ASSERT_TRUE(server->started);
    engine::DeviceOptions device;
    device.dataDir = dir.str();
    engine::Device::Init(device);
    engine::Web::Install();
    engine::Web::SetTimeoutsForTest(300, 1000);
    Modules::scoreServerHost = "http://127.0.0.1:" + std::to_string(server->server.Port());
    Modules::totalScore = 50;
    SaveLoadData::SaveData(GetCountryPlayer::nameVarCodeCountry, "US", true);
    page = engine::CreateObject("ContainAchievement");
    boards = page->AddComponent<ScoreBoards>();
    engine::Handle<engine::Object> holder = engine::CreateObject("ListResources");
    Modules::listResources = holder;
    rivals = holder->AddComponent<LoadListEnemy>();
  }
  void TearDown() override {
    engine::Web::Shutdown();
    if (server) {
      server->client.reset();
      server->server.Stop();
      server->server.Wait();
    }
    EngineTest::TearDown();
  }

  // Frames in real time until `done`, at most `seconds`.
  bool Until(const std::function<bool()>& done, double seconds = 6) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      Frames(1);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  bool Settled() const {
    return boards->country.state != State::loading && boards->multiplayer.state != State::loading &&
           !rivals->IsInvoking() && !rivals->uploading && !rivals->listing;
  }
  static std::string Rows(const ScoreBoard& b) {
    std::string out;
    for (const auto& r : b.rows) out += std::to_string(r.rank) + ":" + r.name + ":" + r.figure + " ";
    return out;
  }

  vxtest::TempDir dir{"vxclientfaults"};
  std::unique_ptr<vxtest::ServerHarness> server;
  engine::Handle<engine::Object> page;
  ScoreBoards* boards = nullptr;
  LoadListEnemy* rivals = nullptr;
};

struct FaultCase {
  const char* faults;
  State country;
  std::string countryRows;
  bool stored;
  size_t rivals;
};

TEST_F(ScoreServerFaults, EveryRequestEndsAndOnlyWholeRowsAreShown) {
  // The player's own upload makes a third US row: Bea 8019, Ana 100, the player 50.
  const std::string all = "1:Bea:8019 2:Ana:100 3:Player:50 ";
  const FaultCase cases[] = {
      {"", State::shown, all, true, 3},
      {"upload hang", State::failed, "", false, 0},
      {"upload status 500", State::failed, "", false, 0},
      {"upload body done-blank", State::failed, "", false, 0},
      {"country hang", State::failed, "", true, 0},
      {"country status 500", State::failed, "", true, 0},
      {"country body null", State::noList, "", true, 0},
      {"country body NULL", State::noList, "", true, 0},
      {"country list crlf", State::shown, all, true, 3},
      {"country list blank-line", State::shown, "1:Bea:8019 3:Ana:100 4:Player:50 ", true, 3},
      {"country list two-fields", State::shown, "2:Ana:100 3:Player:50 ", true, 2},
      {"country list non-integer", State::shown, "2:Ana:100 3:Player:50 ", true, 2},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.faults);
    TearDown();
    server.reset();
    Start(c.faults);
    if (HasFatalFailure()) return;
    Modules::fbName = "Player";
    rivals->CallStart();
    boards->PostScore();
    boards->PostScoreWorld();
    ASSERT_TRUE(Until([&] { return Settled(); })) << "a board or the rivals still waiting";
    EXPECT_EQ(boards->statusPost, c.stored);
    EXPECT_EQ(rivals->statusPost, c.stored);
    EXPECT_EQ(boards->country.state, c.country);
    EXPECT_EQ(Rows(boards->country), c.countryRows);
    EXPECT_EQ(Modules::fbNameEnemy.size(), c.rivals);
    EXPECT_EQ(Modules::fbHighScore.size(), Modules::fbNameEnemy.size());
    EXPECT_EQ(Modules::fbAvatarEnemy.size(), Modules::fbNameEnemy.size());
    if (c.stored) {
      EXPECT_NE(boards->multiplayer.state, State::failed) << "the race list is not touched by these faults";
    }
  }
}

}  // namespace
