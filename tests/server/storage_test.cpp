// What the upload does to the stored players, seen through the lists: order and ties, the best
// that only rises, tallies applied once per batch, soft-accepted doubtful values, hidden players,
// and a daily text that survives a restart. Every case runs once per storage backend.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "backend_fixture.h"
#include "server_harness.h"

namespace {

using vxtest::Backend;
using vxtest::ServerHarness;
using vxtest::UploadBody;

class Storage : public vxtest::BackendTest {};

std::string Up(const std::string& id, const std::string& name, const std::string& score, const std::string& rest) {
  return "table=useVexadrome&idUser=" + id + "&name=" + name + "&avatar=Null&score=" + score + "&" + rest;
}

TEST_P(Storage, ListsAreOrderedWithTiesByEarlierBestThenId) {
  ServerHarness h({}, Fresh());
  // clang-format off
  const char* uploads[] = {"b|Bo|500|country=VN", "a|Al|500|country=VN", "c|Cy|900|country=JP",
                           "d|Di|500|country=VN", "e|Ed|100|country=Null"};
  // clang-format on
  for (const char* u : uploads) {
    std::string s = u;
    size_t p1 = s.find('|'), p2 = s.find('|', p1 + 1), p3 = s.find('|', p2 + 1);
    h.Advance(1000);
    ASSERT_EQ(h.Post("/PostScoreVX.php", Up(s.substr(0, p1), s.substr(p1 + 1, p2 - p1 - 1),
                                            s.substr(p2 + 1, p3 - p2 - 1), s.substr(p3 + 1)))
                  .body,
              "Done");
  }
  EXPECT_EQ(h.Post("/GetScoreVX.php", "table=useVexadrome&limit=30").body,
            "Cy;Null;900\nBo;Null;500\nAl;Null;500\nDi;Null;500\nEd;Null;100\n");
  EXPECT_EQ(h.Post("/GetScoreCountryVX.php", "table=useVexadrome&limit=2&country=vn").body,
            "Bo;Null;500\nAl;Null;500\n");
  // The same best reached at the same moment falls back to the id.
  ServerHarness same({}, Fresh());
  ASSERT_EQ(same.Post("/PostScoreVX.php", Up("z", "Zed", "300", "country=VN")).body, "Done");
  ASSERT_EQ(same.Post("/PostScoreVX.php", Up("y", "Yo", "300", "country=VN")).body, "Done");
  EXPECT_EQ(same.Post("/GetScoreVX.php", "table=useVexadrome").body, "Yo;Null;300\nZed;Null;300\n");
}

TEST_P(Storage, TheBestOnlyRisesAndItsTimeMovesOnlyWhenItDoes) {
  ServerHarness h({}, Fresh());
  ASSERT_EQ(h.Post("/PostScoreVX.php", Up("a", "Al", "800", "country=VN")).body, "Done");
  h.Advance(1000);
  ASSERT_EQ(h.Post("/PostScoreVX.php", Up("b", "Bo", "800", "country=VN")).body, "Done");
  h.Advance(1000);
  // A reinstall sends the default best 100 and a new name: the name changes, the best stays.
  ASSERT_EQ(h.Post("/PostScoreVX.php", Up("a", "Ali", "100", "country=JP")).body, "Done");
  h.Advance(1000);
  ASSERT_EQ(h.Post("/PostScoreVX.php", Up("a", "Ali", "800", "country=JP")).body, "Done");
  EXPECT_EQ(h.Post("/GetScoreVX.php", "table=useVexadrome").body, "Ali;Null;800\nBo;Null;800\n");
  EXPECT_EQ(h.Post("/GetScoreCountryVX.php", "table=useVexadrome&country=VN").body, "Bo;Null;800\n");
}

TEST_P(Storage, ABatchAddsItsTalliesOnceAndAPlainUploadEveryTime) {
  ServerHarness h({}, Fresh());
  const std::string batch = "batch=0123456789ABCDEF0123456789abcdef";
  ASSERT_EQ(h.Post("/PostScoreVX.php", Up("a", "Al", "500", "win=0&lose=0&fail=0")).body, "Done");
  h.Advance(60 * 1000);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(h.Post("/PostScoreVX.php", Up("a", "Al", "500", "win=2&lose=1&fail=1&" + batch)).body, "Done");
  }
  // The same batch in lower case is the same batch.
  ASSERT_EQ(h.Post("/PostScoreVX.php",
                   Up("a", "Al", "500", "win=2&lose=1&fail=1&batch=0123456789abcdef0123456789abcdef"))
                .body,
            "Done");
  EXPECT_EQ(h.store().Player("useVexadrome", "a")->wins, 2);
  EXPECT_EQ(h.store().Player("useVexadrome", "a")->losses, 1);
  h.Advance(60 * 1000);
  ASSERT_EQ(h.Post("/PostScoreVX.php", Up("a", "Al", "500", "win=1&lose=0&fail=0")).body, "Done");
  ASSERT_EQ(h.Post("/PostScoreVX.php", Up("a", "Al", "500", "win=1&lose=0&fail=0")).body, "Done");
  EXPECT_EQ(h.store().Player("useVexadrome", "a")->wins, 4);
  EXPECT_EQ(h.Post("/GetDataMultiplayerVX.php", "table=useVexadrome").body, "Al;Null;4\n");
}

TEST_P(Storage, ConcurrentUploadsOfOneBatchCountItOnce) {
  vxserver::ServerConfig config;
  config.checks = false;
  ServerHarness h(config, Fresh());
  const std::string batched = "win=3&lose=1&fail=0&batch=fedcba9876543210fedcba9876543210";
  std::vector<std::thread> owners;
  std::atomic<int> done{0};
  for (int t = 0; t < 8; ++t) {
    owners.emplace_back([&, t] {
      httplib::Client c("127.0.0.1", h.server.Port());
      for (int i = 0; i < 2; ++i) {
        auto r = c.Post("/PostScoreVX.php", Up("a", "Al", std::to_string(500 + t), batched),
                        "application/x-www-form-urlencoded");
        done += r && r->body == "Done";
        auto list = c.Post("/GetScoreVX.php", "table=useVexadrome", "application/x-www-form-urlencoded");
        done += list && list->body.rfind("Al;Null;", 0) == 0;
      }
    });
  }
  for (std::thread& t : owners) t.join();
  EXPECT_EQ(done, 32);
  vxserver::PlayerRow p = *h.store().Player("useVexadrome", "a");
  EXPECT_EQ(p.wins, 3);
  EXPECT_EQ(p.losses, 1);
  EXPECT_EQ(p.best, 507);
}

TEST_P(Storage, BatchesAreForgottenAfterThirtyDaysAndTheLogAfterSeven) {
  ServerHarness h({}, Fresh());
  const std::string batch = "win=1&lose=0&fail=0&batch=0123456789abcdef0123456789abcdef";
  ASSERT_EQ(h.Post("/PostScoreVX.php", Up("a", "Al", "500", batch)).body, "Done");
  int64_t day = 24LL * 3600 * 1000;
  h.Advance(29 * day);
  ASSERT_EQ(h.Post("/PostScoreVX.php", Up("a", "Al", "500", batch)).body, "Done");
  EXPECT_EQ(h.store().Player("useVexadrome", "a")->wins, 1);
  EXPECT_EQ(h.store().UploadLogCount(), 1);  // the first upload's row, 29 days old, is gone
  h.Advance(2 * day);
  ASSERT_EQ(h.Post("/PostScoreVX.php", Up("a", "Al", "500", batch)).body, "Done");
  EXPECT_EQ(h.store().Player("useVexadrome", "a")->wins, 2);
  EXPECT_EQ(h.store().UploadLogCount(), 2);  // the day-29 row is kept
}

TEST_P(Storage, DoubtfulValuesAreSoftAcceptedAndFlagged) {
  ServerHarness h({}, Fresh());
  ASSERT_EQ(h.Post("/PostScoreVX.php", Up("a", "Al", "1000", "win=0&lose=0&fail=0")).body, "Done");
  h.Advance(10 * 1000);
  // 10 s allow 100 * 10 + 1000 = 2000 points more; 5000 more is kept back.
  ASSERT_EQ(h.Post("/PostScoreVX.php", Up("a", "Al", "6000", "win=0&lose=0&fail=0")).body, "Done");
  vxserver::PlayerRow p = *h.store().Player("useVexadrome", "a");
  EXPECT_EQ(p.best, 1000);
  EXPECT_TRUE(p.flags & vxserver::kFlagSuspicious);
  h.Advance(10 * 1000);
  ASSERT_EQ(h.Post("/PostScoreVX.php", Up("a", "Al", "3000", "win=0&lose=0&fail=0")).body, "Done");
  EXPECT_EQ(h.store().Player("useVexadrome", "a")->best, 3000);
  // 10 s allow 1 + 10 / 5 = 3 races; fails never exceed losses.
  h.Advance(10 * 1000);
  ASSERT_EQ(h.Post("/PostScoreVX.php", Up("a", "Al", "3000", "win=9999&lose=2&fail=3")).body, "Done");
  p = *h.store().Player("useVexadrome", "a");
  EXPECT_EQ(p.wins, 3);
  EXPECT_EQ(p.losses, 2);
  EXPECT_EQ(p.fails, 2);
}

TEST_P(Storage, AHiddenPlayerLeavesEveryList) {
  ServerHarness h({}, Fresh());
  ASSERT_EQ(h.Post("/PostScoreVX.php", Up("a", "Al", "900", "country=VN&win=1&lose=0&fail=0")).body, "Done");
  ASSERT_EQ(h.Post("/PostScoreVX.php", Up("b", "Bo", "500", "country=VN&win=1&lose=0&fail=0")).body, "Done");
  h.store().SetHidden("useVexadrome", "a", true);
  EXPECT_EQ(h.Post("/GetScoreVX.php", "table=useVexadrome").body, "Bo;Null;500\n");
  EXPECT_EQ(h.Post("/GetScoreCountryVX.php", "table=useVexadrome&country=VN").body, "Bo;Null;500\n");
  EXPECT_EQ(h.Post("/GetDataMultiplayerVX.php", "table=useVexadrome").body, "Bo;Null;1\n");
}

TEST_P(Storage, TheDayTextAndThePlayersSurviveARestart) {
  vxtest::TempDir dir("vxrestart");
  std::string db = Fresh();
  std::string mission;
  {
    ServerHarness first({}, db);
    ASSERT_TRUE(first.started);
    ASSERT_EQ(first.Post("/PostScoreVX.php", UploadBody("a", "700")).body, "Done");
    mission = first.Post("/GetMissions.php", "table=MissionsQuab").body;
  }
  // A second server on the same database with another schedule still serves the stored text.
  std::string schedule = (dir.path() / "days.txt").string();
  FILE* f = std::fopen(schedule.c_str(), "w");
  std::fputs("2023-11-14 mission 4;99;1;9\n", f);
  std::fclose(f);
  vxserver::ServerConfig config;
  config.scheduleFile = schedule;
  ServerHarness second(config, db);
  ASSERT_TRUE(second.started);
  EXPECT_EQ(second.Post("/GetMissions.php", "table=MissionsQuab").body, mission);
  EXPECT_EQ(second.Post("/GetScoreVX.php", "table=useVexadrome").body, "Ana;Null;700\n");
}

TEST_P(Storage, AnOlderSchemaIsMigratedOnce) {
  std::string db = Fresh();
  ASSERT_EQ(Open(db)->PlayerCount(), 0);
  // Back to the first version, as a database made before the hidden-flag statistics.
  if (!Sqlite()) Exec(db, "DROP STATISTICS players_hidden");
  Exec(db, "UPDATE schema_version SET version = 1");
  EXPECT_EQ(Open(db)->PlayerCount(), 0);
  // A second opening runs nothing again (creating the statistics twice would fail).
  EXPECT_EQ(Open(db)->PlayerCount(), 0);
  if (!Sqlite()) Exec(db, "DROP STATISTICS players_hidden");  // the migration made them again
}

TEST_P(Storage, ANewerSchemaIsRefused) {
  std::string db = Fresh();
  Open(db);
  // Reopening migrates nothing and keeps working.
  EXPECT_EQ(Open(db)->PlayerCount(), 0);
  Exec(db, "UPDATE schema_version SET version = 99");
  EXPECT_THROW(Open(db), vxserver::StoreError);
  ServerHarness h({}, db);
  EXPECT_FALSE(h.started);
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_NE(h.errors[0].find("newer"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, Storage, ::testing::Values(Backend::kSqlite, Backend::kPostgres),
                         vxtest::BackendName);

}  // namespace
