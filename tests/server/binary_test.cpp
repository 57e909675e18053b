// The vexadrome-server program: its flags and exit codes, its start line, a fixed server day,
// and a SIGTERM that lets a running server finish and exit 0, on either backend.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <string>
#include <vector>

#include "pg_cluster.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace {

using vxtest::ReadFile;
using vxtest::ServerProcess;

struct FlagCase {
  std::vector<std::string> args;
  int code;
  const char* stderrHas;
};

TEST(ServerBinary, BadFlagsAreOneLineAndExitTwo) {
  vxtest::TempDir dir("vxflags");
  std::string bad = (dir.path() / "bad.txt").string();
  std::ofstream(bad) << "2025-06-01 mission 9;1;0;100\n\n2025-06-02 challenge vex;1;1,3\n";
  std::string badFaults = (dir.path() / "bad.faults").string();
  std::ofstream(badFaults) << "upload hang\nupload sulk\n";
  // clang-format off
  const FlagCase cases[] = {
      {{"--bogus"}, 2, "unknown flag"},
      {{"--http"}, 2, "needs a value"},
      {{"--http", "127.0.0.1"}, 2, "HOST:PORT"},
      {{"--http", "127.0.0.1:70000"}, 2, "HOST:PORT"},
      {{"--db", "mysql://x"}, 2, "--db"},
      {{"--log-level", "loud"}, 2, "--log-level"},
      {{"--today", "2025-06-01"}, 2, "--allow-faults"},
      {{"--faults", "f.txt"}, 2, "--allow-faults"},
      {{"--faults", badFaults, "--today", "2025-06-01"}, 2, "--allow-faults"},
      {{"--allow-faults", "--faults"}, 2, "needs a value"},
      {{"--http", "127.0.0.1:0", "--db", "sqlite:" + (dir.path() / "s.db").string(), "--allow-faults", "--faults",
        badFaults}, 1, ":2: unknown directive \"sulk\"\n"},
      {{"--allow-faults", "--today", "2025-02-30"}, 2, "--today"},
      {{"--help"}, 0, ""},
      {{"--http", "127.0.0.1:0", "--db", "sqlite:" + (dir.path() / "s.db").string(), "--schedule", bad}, 1,
       ":1: item kind out of range\n"},
      {{"--http", "127.0.0.1:0", "--db", "sqlite:" + (dir.path() / "no" / "such" / "s.db").string()}, 1, "STORE:"},
      {{"--http", "127.0.0.1:0", "--db", "postgresql://127.0.0.1:1/nothing"}, 1, "STORE:"},
  };
  // clang-format on
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.args[0]);
    std::string err = (dir.path() / "err.txt").string();
    ServerProcess p(c.args, err);
    EXPECT_EQ(p.Wait(), c.code);
    std::string text = ReadFile(err);
    EXPECT_NE(text.find(c.stderrHas), std::string::npos) << text;
    if (c.code == 2) {
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
  }
  // The schedule's errors are all reported, each as FILE:LINE.
  std::string err = (dir.path() / "err.txt").string();
  ServerProcess p({"--http", "127.0.0.1:0", "--db", "sqlite:" + (dir.path() / "s.db").string(), "--schedule", bad},
                  err);
  EXPECT_EQ(p.Wait(), 1);
  std::string text = ReadFile(err);
  EXPECT_NE(text.find(bad + ":1: "), std::string::npos) << text;
  EXPECT_NE(text.find(bad + ":3: "), std::string::npos) << text;
}

TEST(ServerBinary, ServesAFaultsFileAndStopsOnSigtermWhileARequestHangs) {
  vxtest::TempDir dir("vxrunfaults");
  std::string faults = (dir.path() / "run.faults").string();
  std::ofstream(faults) << "players 5\nupload hang\nworld body NULL\n";
  std::string err = (dir.path() / "err.txt").string();
  ServerProcess p({"--http", "127.0.0.1:0", "--db", "sqlite:" + (dir.path() / "s.db").string(), "--allow-faults",
                   "--faults", faults},
                  err);
  const int port = p.ListeningPort();
  ASSERT_GT(port, 0) << ReadFile(err);
  httplib::Client client("127.0.0.1", port);
  auto world = client.Post("/GetScoreVX.php", "table=useVexadrome", "application/x-www-form-urlencoded");
  ASSERT_TRUE(world);
  EXPECT_EQ(world->body, "NULL");
  auto country = client.Post("/GetScoreCountryVX.php", "table=useVexadrome&country=US&limit=1",
                             "application/x-www-form-urlencoded");
  ASSERT_TRUE(country);
  EXPECT_EQ(std::count(country->body.begin(), country->body.end(), '\n'), 1) << country->body;
  bool answered = true;
  std::thread held([&] {
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(std::chrono::seconds(60));
    answered = static_cast<bool>(c.Post("/PostScoreVX.php", "table=useVexadrome&idUser=a&name=A&score=100",
                                        "application/x-www-form-urlencoded"));
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  client.stop();
  auto stop = std::chrono::steady_clock::now();
  p.Signal(SIGTERM);
  EXPECT_EQ(p.Wait(), 0);
  held.join();
  EXPECT_FALSE(answered);
  // Loose: a hung request must not hold the stop for anything like its client's minute.
  EXPECT_LT(std::chrono::steady_clock::now() - stop, std::chrono::seconds(20));
}

TEST(ServerBinary, ServesUntilSigtermThenExitsZero) {
  vxtest::TempDir dir("vxrun");
  for (const std::string& db : {"sqlite:" + (dir.path() / "s.db").string(), vxtest::FreshPgDatabase()}) {
    SCOPED_TRACE(db);
    std::string err = (dir.path() / "err.txt").string();
    ServerProcess p({"--http", "127.0.0.1:0", "--db", db, "--allow-faults", "--today", "2025-06-01"}, err);
    const int port = p.ListeningPort();
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    auto r = client.Post("/PostScoreVX.php", "table=useVexadrome&idUser=a&name=A&score=100",
                         "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "Done");
    auto mission = client.Post("/GetMissions.php", "table=MissionsQuab", "application/x-www-form-urlencoded");
    ASSERT_TRUE(mission);
    EXPECT_EQ(mission->body.substr(0, 13), "M;2025-06-01;");
    p.Signal(SIGTERM);
    EXPECT_EQ(p.Wait(), 0);
  }
}

}  // namespace
