// The game and its web server end to end, through the real binaries: without --server the game
// runs its own server on loopback with its database in the data folder; one that cannot start
// is one line and the game plays on; a server that answers an upload with anything but "Done"
// leaves the rivals empty; and two games on two folders pointed at one
// vexadrome-server each upload their best and find both in the country list, in order.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/saved_progress.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class WebServerEndToEnd : public ::testing::Test {
 protected:
  // A player who has finished the tutorial with this best score, in a folder of their own; with
  // a country, one whose country was found before (else the device language gives it).
  fs::path Player(const std::string& name, int best, const std::string& extra = "", const std::string& country = "") {
    const fs::path data = dir.path() / name;
    fs::create_directories(data);
    vxtest::GameRun r = vxtest::RunGame("--headless --frames 2 --data-dir " + data.string() + " " + extra);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::pair<std::string, std::string>> saved = {{"SaveGameGuide", "NO"},
                                                              {"SaveScore", std::to_string(best)}};
    if (!country.empty()) saved.emplace_back("CodeCountry", country);
    EXPECT_TRUE(vxtest::SaveAsTheGameWould(data, saved));
    return data;
  }

  // The loading screen, then a few seconds in the menu: the return to it uploads the best and
  // loads the rivals.
  json Menu(const fs::path& data, const std::string& extra, vxtest::GameRun* run = nullptr) {
    const fs::path out = data / "out.json";
    vxtest::GameRun r =
        vxtest::RunGame("--headless --seconds 6 --data-dir " + data.string() + " --dump " + out.string() + " " + extra);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    if (run) *run = r;
    std::ifstream in(out);
    return json::parse(in);
  }

  static std::vector<std::string> Names(const json& dump) {
    return dump["modules"]["fbNameEnemy"].get<std::vector<std::string>>();
  }
  static std::vector<float> Scores(const json& dump) {
    return dump["modules"]["fbHighScore"].get<std::vector<float>>();
  }

  vxtest::TempDir dir{"vxweb"};
};

TEST_F(WebServerEndToEnd, WithoutServerTheGameRunsItsOwnInTheDataFolder) {
  const fs::path data = Player("solo", 4200);
  const json first = Menu(data, "--lang en");
  const std::string host = first["modules"]["scoreServerHost"];
  EXPECT_EQ(host.rfind("http://127.0.0.1:", 0), 0u) << host;
  EXPECT_EQ(first["modules"]["linkServerHost"], host);
  EXPECT_TRUE(fs::exists(data / "server.sqlite3"));
  // Alone on its own server the player is their own nearest rival.
  EXPECT_EQ(Names(first), (std::vector<std::string>{"No name"}));
  EXPECT_EQ(Scores(first), (std::vector<float>{4200}));
  // The next launch finds the same database, and the same one row for this device.
  const json second = Menu(data, "--lang en");
  EXPECT_EQ(Scores(second), (std::vector<float>{4200}));
}

TEST_F(WebServerEndToEnd, AServerThatCannotStartIsOneLineAndTheGamePlaysOn) {
  const fs::path data = Player("blocked", 300);
  // A folder where the database should go.
  for (const char* file : {"server.sqlite3", "server.sqlite3-wal", "server.sqlite3-shm"}) fs::remove(data / file);
  fs::create_directories(data / "server.sqlite3");
  vxtest::GameRun run;
  const json dump = Menu(data, "--lang en", &run);
  size_t lines = 0;
  for (size_t at = run.output.find("own server cannot start"); at != std::string::npos;
       at = run.output.find("own server cannot start", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << run.output;
  EXPECT_EQ(run.output.find("HTTP: POST"), std::string::npos) << "nothing is sent without a server\n" << run.output;
  EXPECT_EQ(dump["modules"]["scoreServerHost"], "");
  EXPECT_TRUE(Names(dump).empty());
  EXPECT_EQ(dump["modules"]["statusGame"], "menu");
}

TEST_F(WebServerEndToEnd, TwoGamesOnOneServerSeeBothScoresInTheCountryList) {
  const std::string err = (dir.path() / "server.err").string();
  vxtest::ServerProcess server({"--http", "127.0.0.1:0", "--db", "sqlite:" + (dir.path() / "s.db").string()}, err);
  const int port = server.ListeningPort();
  ASSERT_GT(port, 0) << server.Stderr();
  const std::string url = "http://127.0.0.1:" + std::to_string(port);

  // Anna plays in English in Vietnam, where Boris's Vietnamese device places him.
  const fs::path anna = Player("anna", 5000, "--server " + url, "VN");
  const fs::path boris = Player("boris", 3000, "--lang vi --server " + url);
  const json annaFirst = Menu(anna, "--lang en --server " + url);
  EXPECT_EQ(annaFirst["modules"]["scoreServerHost"], url);
  EXPECT_FALSE(fs::exists(anna / "server.sqlite3")) << "--server starts no server of the game's own";
  EXPECT_EQ(Scores(annaFirst), (std::vector<float>{5000}));

  const json borisFirst = Menu(boris, "--lang vi --server " + url);
  const std::string borisName = borisFirst["modules"]["fbName"];
  ASSERT_NE(borisName, "No name");
  // Boris's rivals are everyone at or above his best, best first.
  EXPECT_EQ(Names(borisFirst), (std::vector<std::string>{"No name", borisName}));
  EXPECT_EQ(Scores(borisFirst), (std::vector<float>{5000, 3000}));

  // The list both games read, byte for byte.
  httplib::Client client("127.0.0.1", port);
  auto list = client.Post("/GetScoreCountryVX.php", "table=useVexadrome&limit=30&country=VN",
                          "application/x-www-form-urlencoded");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->body, "No name;Null;5000\n" + borisName + ";Null;3000\n");

  // Anna, back again, sees the list with both and keeps only what is not below her.
  const json annaAgain = Menu(anna, "--lang en --server " + url);
  EXPECT_EQ(Names(annaAgain), (std::vector<std::string>{"No name"}));
  server.Signal(SIGTERM);
  EXPECT_EQ(server.Wait(), 0);
}

TEST_F(WebServerEndToEnd, AnUploadTheServerDoesNotAnswerDoneLeavesNoRivals) {
  // "Done " with a blank is no "Done"; a hung upload is waited for a while, then the game plays on.
  for (const char* fault : {"upload body done-blank", "upload hang"}) {
    SCOPED_TRACE(fault);
    const fs::path faults = dir.path() / "test.faults";
    std::ofstream(faults) << fault << "\n";
    const std::string err = (dir.path() / "faulty.err").string();
    vxtest::ServerProcess server({"--http", "127.0.0.1:0", "--db", "sqlite:" + (dir.path() / "f.db").string(),
                                  "--allow-faults", "--faults", faults.string()},
                                 err);
    const int port = server.ListeningPort();
    ASSERT_GT(port, 0) << server.Stderr();
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    const fs::path data = Player(std::string("faulty-") + fault[7], 700, "--server " + url);
    const json dump = Menu(data, "--lang en --server " + url);
    EXPECT_TRUE(Names(dump).empty());
    EXPECT_EQ(dump["modules"]["statusGame"], "menu");
  }
}

}  // namespace
