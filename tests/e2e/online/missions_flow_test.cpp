// Missions and challenges through the real game and server binaries: a fresh install takes the
// day's mission and challenge at its first menu without a tap (from its own server); a mission
// completed today is refused when the server offers it again the same day and taken the next
// server day; and every broken record shape of the server's fault hooks leaves nothing taken
// and the game in its menu.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/run_game.h"
#include "support/saved_progress.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class MissionsFlow : public ::testing::Test {
 protected:
  // The loading screen, then a few seconds in the menu, whose reset fetches both records.
  json Menu(const fs::path& data, const std::string& extra) {
    fs::create_directories(data);
    const fs::path out = data / "out.json";
    vxtest::GameRun r = vxtest::RunGame("--headless --seconds 6 --lang en --data-dir " + data.string() + " --dump " +
                                        out.string() + " " + extra);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(out);
    json dump = json::parse(in);
    EXPECT_EQ(dump["modules"]["statusGame"], "menu");
    return dump;
  }

  // A vexadrome-server on its own database with this schedule (and faults, when given).
  std::string Serve(const std::string& schedule, const std::string& faults = "") {
    std::ofstream(dir.path() / "schedule.txt") << schedule;
    std::vector<std::string> args = {
        "--http",        "127.0.0.1:0",
        "--db",          "sqlite:" + (dir.path() / ("s" + std::to_string(++servers) + ".db")).string(),
        "--schedule",    (dir.path() / "schedule.txt").string(),
        "--allow-faults"};
    if (!faults.empty()) {
      std::ofstream(dir.path() / "test.faults") << faults;
      args.push_back("--faults");
      args.push_back((dir.path() / "test.faults").string());
    }
    server = std::make_unique<vxtest::ServerProcess>(args, (dir.path() / "server.err").string());
    const int port = server->ListeningPort();
    EXPECT_GT(port, 0) << server->Stderr();
    return "http://127.0.0.1:" + std::to_string(port);
  }

  static std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string(local.tm_mday) + ";" + std::to_string(local.tm_mon + 1) + ";" +
           std::to_string(local.tm_year + 1900);
  }

  vxtest::TempDir dir{"vxmissions"};
  std::unique_ptr<vxtest::ServerProcess> server;
  int servers = 0;
};

TEST_F(MissionsFlow, AFreshInstallTakesTheDaysMissionAndChallengeAtItsFirstMenu) {
  const fs::path data = dir.path() / "fresh";
  const json first = Menu(data, "");
  const std::string mission = first["modules"]["dataMissionsUse"];
  const std::string challenge = first["modules"]["dataChallengeUse"];
  EXPECT_EQ(mission.rfind("M;", 0), 0u) << mission;
  EXPECT_EQ(challenge.rfind("C;", 0), 0u) << challenge;
  EXPECT_FALSE(first["modules"]["autoGetMissions"].get<bool>());
  EXPECT_FALSE(first["modules"]["autoGetChallenge"].get<bool>());
  EXPECT_GE(first["modules"]["totalItemMissions"].get<int>(), 1);
  EXPECT_FALSE(first["modules"]["listTextRequire"].empty());
  // The next launch keeps them from the save store.
  const json second = Menu(data, "");
  EXPECT_EQ(second["modules"]["dataMissionsUse"], mission);
  EXPECT_EQ(second["modules"]["dataChallengeUse"], challenge);
}

TEST_F(MissionsFlow, TodaysCompletedMissionIsRefusedTheSameDayAndTheNextServerDayOffersOneAgain) {
  const std::string schedule =
      "2030-03-01 mission 0;10;0;500\n2030-03-02 mission 0;10;0;500\n"
      "2030-03-01 challenge VEX;1;1,3\n2030-03-02 challenge VEX;1;1,3\n";
  const fs::path data = dir.path() / "done";
  fs::create_directories(data);
  ASSERT_EQ(vxtest::RunGame("--headless --frames 2 --data-dir " + data.string()).exitCode, 0);
  ASSERT_TRUE(vxtest::SaveAsTheGameWould(data, {{"SaveOldDay", Today()},
                                                {"SaveDataMissionsOld", "M;2030-03-01;0;10;0;500"},
                                                {"SaveDataChallengeOld", "C;2030-03-01;VEX;1;1,3"}}));
  std::string url = Serve(schedule, "today 2030-03-01\n");
  const json sameDay = Menu(data, "--server " + url);
  EXPECT_EQ(sameDay["modules"]["dataMissionsUse"], "");
  EXPECT_EQ(sameDay["modules"]["dataMissionsNew"], "");
  EXPECT_EQ(sameDay["modules"]["dataChallengeUse"], "");
  server.reset();
  url = Serve(schedule, "today 2030-03-02\n");
  const json nextDay = Menu(data, "--server " + url);
  EXPECT_EQ(nextDay["modules"]["dataMissionsUse"], "M;2030-03-02;0;10;0;500");
  EXPECT_EQ(nextDay["modules"]["dataChallengeUse"], "C;2030-03-02;VEX;1;1,3");
}

TEST_F(MissionsFlow, TheBotCompletesADayOfOneItemAndThreeLettersAndIsPaidOnce) {
  // One headphones item for 5 keys, and V-E-X for exactly 2 keys, on a fixed server day.
  const std::string schedule = "2030-03-01 mission 4;1;1;5\n2030-03-01 challenge VEX;1;2,2\n";
  std::string url = Serve(schedule, "today 2030-03-01\n");
  const fs::path data = dir.path() / "bot";
  const json menu = Menu(data, "--server " + url);
  ASSERT_EQ(menu["modules"]["dataMissionsUse"], "M;2030-03-01;4;1;1;5");
  ASSERT_EQ(menu["modules"]["dataChallengeUse"], "C;2030-03-01;VEX;1;2,2");
  const int keys = menu["modules"]["totalKey"];
  const fs::path out = data / "run.json";
  vxtest::GameRun run = vxtest::RunGame("--autoplay --headless --seconds 200 --seed 1 --lang en --server " + url +
                                        " --data-dir " + data.string() + " --dump " + out.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_NE(run.output.find("revives 0"), std::string::npos) << "a revive would spend keys\n" << run.output;
  std::ifstream in(out);
  const json end = json::parse(in);
  EXPECT_EQ(end["modules"]["dataMissionsUse"], "");
  EXPECT_EQ(end["modules"]["dataMissionsOld"], "M;2030-03-01;4;1;1;5");
  EXPECT_EQ(end["modules"]["dataChallengeOld"], "C;2030-03-01;VEX;1;2,2");
  EXPECT_EQ(end["modules"]["listTextColect"], (std::vector<std::string>{"V", "E", "X"}));
  EXPECT_GE(end["modules"]["runItemMissions"].get<int>(), 1);
  // Both paid, and once: keys the bot picks up on the track come on top, a second mission
  // payment would be five more.
  const int paid = end["modules"]["totalKey"].get<int>() - keys;
  EXPECT_GE(paid, 5 + 2);
  EXPECT_LT(paid, 5 + 2 + 5);
  // Back the same day, the server offers the same records: both refused.
  const json again = Menu(data, "--server " + url);
  EXPECT_EQ(again["modules"]["dataMissionsUse"], "");
  EXPECT_EQ(again["modules"]["dataChallengeUse"], "");
  EXPECT_EQ(again["modules"]["totalKey"], end["modules"]["totalKey"]);
}

TEST_F(MissionsFlow, BrokenRecordsFromTheServerLeaveNothingTaken) {
  const char* const faults[] = {
      "all record trailing-lf", "all record short", "all record long", "all record space",
      "all status 500",         "all body null",    "all body empty",
  };
  for (const char* fault : faults) {
    SCOPED_TRACE(fault);
    const std::string url = Serve("", fault + std::string("\n"));
    const json dump = Menu(dir.path() / ("bad" + std::to_string(servers)), "--server " + url);
    EXPECT_EQ(dump["modules"]["dataMissionsUse"], "");
    EXPECT_EQ(dump["modules"]["dataChallengeUse"], "");
    EXPECT_EQ(dump["modules"]["dataMissionsNew"], "");
    EXPECT_TRUE(dump["modules"]["autoGetMissions"].get<bool>());
    server.reset();
  }
}

}  // namespace
