// The player's country end to end, through the real binaries: a position in location.txt goes
// to vexadrome-server's geocoding stand-in, whose answer is saved under "CodeCountry" over the
// language's guess and is the country the best is uploaded under and the rivals come from; an
// answer that names no country (broken, without the country's short name, no results, refused,
// a server error) leaves the guess, with one line, and the game plays on.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/store/settings_store.h"
#include "game/core/save_load_data.h"
#include "support/run_game.h"
#include "support/saved_progress.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// A value as the game reads it back: both copies, the enciphered one under the folder's key.
std::string SavedAsTheGameReads(const fs::path& data, const std::string& key) {
  std::ifstream idFile(data / "device-id");
  std::string id;
  std::getline(idFile, id);
  engine::SettingsStore& store = engine::Settings();
  store.Open(data.string());
  const std::string previousKey = SaveLoadData::khoaBiMat;
  SaveLoadData::khoaBiMat = id.substr(0, 5);
  const std::string value = SaveLoadData::LoadData(key, true);
  SaveLoadData::khoaBiMat = previousKey;
  store.Close();
  return value;
}

class CountryEndToEnd : public ::testing::Test {
 protected:
  // A vexadrome-server that answers every position with `geocode` and holds three rivals.
  void StartServer(const std::string& geocode) {
    server.reset();
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    std::ofstream(dir.path() / "rivals.tsv") << "p1\tAiko\tNull\tJP\t9000\t0\t0\t0\n"
                                                "p2\tLan\tNull\tVN\t9500\t0\t0\t0\n"
                                                "p3\tJoe\tNull\tUS\t8000\t0\t0\t0\n";
    const fs::path faults = dir.path() / "test.faults";
    std::ofstream(faults) << "load rivals.tsv\n" << geocode << "\n";
    server =
        std::make_unique<vxtest::ServerProcess>(std::vector<std::string>{"--http", "127.0.0.1:0", "--db",
                                                                         "sqlite:" + (dir.path() / "s.db").string(),
                                                                         "--allow-faults", "--faults", faults.string()},
                                                (dir.path() / "server.err").string());
    const int port = server->ListeningPort();
    ASSERT_GT(port, 0) << server->Stderr();
    url = "http://127.0.0.1:" + std::to_string(port);
  }

  // An English device past the tutorial with a best of 100, placed in Hanoi.
  fs::path Player() {
    const fs::path data = dir.path() / "player";
    fs::create_directories(data);
    vxtest::GameRun r = vxtest::RunGame("--headless --frames 2 --lang en --data-dir " + data.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(vxtest::SaveAsTheGameWould(data, {{"SaveGameGuide", "NO"}, {"SaveScore", "100"}}));
    std::ofstream(data / "location.txt") << "21.0285 105.8542\n";
    return data;
  }

  // The loading screen and a few seconds of the menu, whose return uploads the best and loads
  // the rivals.
  json Menu(const fs::path& data, vxtest::GameRun& run) {
    const fs::path out = data / "out.json";
    run = vxtest::RunGame("--headless --seconds 8 --lang en --server " + url + " --data-dir " + data.string() +
                          " --dump " + out.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(out);
    return json::parse(in);
  }

  vxtest::TempDir dir{"vxcountry"};
  std::unique_ptr<vxtest::ServerProcess> server;
  std::string url;
};

TEST_F(CountryEndToEnd, TheServersAnswerForThePositionIsSavedAndGivesTheRivals) {
  // The stand-in answers Japan wherever the position is, so the answer cannot be the device's
  // own table (which puts Hanoi in Vietnam) nor the language's guess ("US").
  StartServer("geocode country JP");
  const fs::path data = Player();
  vxtest::GameRun run;
  const json dump = Menu(data, run);
  EXPECT_EQ(SavedAsTheGameReads(data, "CodeCountry"), "JP");
  EXPECT_NE(run.output.find("GAME: country from the position: JP"), std::string::npos) << run.output;
  for (const char* part : {"21.0", "105.8"})
    EXPECT_EQ(run.output.find(part), std::string::npos) << "the position is never logged\n" << run.output;
  // The rivals are Japan's players at or above the best, the player's own upload among them.
  EXPECT_EQ(dump["modules"]["fbNameEnemy"].get<std::vector<std::string>>(),
            (std::vector<std::string>{"Aiko", "No name"}));
  httplib::Client client("127.0.0.1", std::stoi(url.substr(url.rfind(':') + 1)));
  auto list = client.Post("/GetScoreCountryVX.php", "table=useVexadrome&limit=30&country=JP",
                          "application/x-www-form-urlencoded");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->body, "Aiko;Null;9000\nNo name;Null;100\n") << "the best went up under Japan";
  server->Signal(SIGTERM);
  EXPECT_EQ(server->Wait(), 0);
}

TEST_F(CountryEndToEnd, AnAnswerWithTheCountryFifthIsReadToTheCountry) {
  StartServer("geocode country-fifth");
  const fs::path data = Player();
  vxtest::GameRun run;
  const json dump = Menu(data, run);
  EXPECT_EQ(SavedAsTheGameReads(data, "CodeCountry"), "VN") << run.output;
  EXPECT_EQ(dump["modules"]["fbNameEnemy"].get<std::vector<std::string>>(),
            (std::vector<std::string>{"Lan", "No name"}));
}

TEST_F(CountryEndToEnd, AnAnswerWithoutACountryLeavesTheLanguagesGuessWithOneLine) {
  const struct {
    const char* fault;
    const char* line;
  } cases[] = {
      {"geocode malformed", "XML: the geocoding reply is not well-formed"},
      // The component before it is a city's: its short name is not taken for the country's.
      {"geocode no-short-name", "GAME: country: the country component has no short name"},
      {"geocode zero-results", "GAME: country: the reply has status ZERO_RESULTS"},
      {"geocode denied", "GAME: country: the reply has status REQUEST_DENIED"},
      {"geocode status 500", "HTTP: GET 127.0.0.1:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    StartServer(c.fault);
    const fs::path data = Player();
    vxtest::GameRun run;
    const json dump = Menu(data, run);
    EXPECT_EQ(SavedAsTheGameReads(data, "CodeCountry"), "US");
    std::vector<std::string> said;
    for (const char* prefix : {"XML: the geocoding", "GAME: country", "HTTP: GET"}) {
      for (size_t at = run.output.find(prefix); at != std::string::npos; at = run.output.find(prefix, at + 1))
        said.push_back(run.output.substr(at, run.output.find('\n', at) - at));
    }
    ASSERT_EQ(said.size(), 1u) << run.output;
    EXPECT_EQ(said[0].rfind(c.line, 0), 0u) << said[0];
    EXPECT_EQ(dump["modules"]["fbNameEnemy"].get<std::vector<std::string>>(),
              (std::vector<std::string>{"Joe", "No name"}));
    EXPECT_EQ(dump["modules"]["statusGame"], "menu");
  }
}

}  // namespace
