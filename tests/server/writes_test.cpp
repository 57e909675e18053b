// Writes go through one writer thread that commits in groups: many concurrent uploads all land
// with their batches counted once, the writes of a group apply in the order queued, a failing
// write fails only its own request, a failed commit fails the whole group, reads run while a
// group is open and see every upload already answered, and closing commits what is queued.
// Every case runs once per storage backend; the last one, SQLite's checkpoints, on SQLite alone.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "backend_fixture.h"
#include "server_harness.h"
#include "support/temp_dir.h"
#include "vxserver/sqlite_store.h"
#include "vxserver/write_queue.h"

namespace {

using vxtest::Backend;
using vxtest::ServerHarness;

class Writes : public vxtest::BackendTest {};

// Keeps the writer busy inside a group until Release(), so the writes queued meanwhile make up
// the next group together, in the order Queue() handed them in.
class WriterHold {
 public:
  explicit WriterHold(vxserver::WriteQueue& q) : q_(q) {
    std::shared_future<void> released = released_.get_future().share();
    holder_ = std::thread([this, released] {
      q_.Run([this, released] {
        entered_.set_value();
        released.wait();
      });
    });
    entered_.get_future().wait();
    groupsBefore_ = q_.Groups();
  }
  ~WriterHold() { Release(); }
  WriterHold(const WriterHold&) = delete;
  WriterHold& operator=(const WriterHold&) = delete;

  // Starts `write` on a thread of its own and returns once it waits in the queue.
  void Queue(std::function<void()> write) {
    size_t before = q_.Waiting();
    writers_.emplace_back([write = std::move(write)] {
      try {
        write();
      } catch (const std::exception& e) {
        ADD_FAILURE() << "a queued write threw: " << e.what();
      }
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (q_.Waiting() == before) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the write never reached the queue";
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Lets the writer go on and waits for every queued write to return; the number of groups the
  // writer committed since the hold began (the hold's own included).
  int64_t Release() {
    if (!done_) {
      done_ = true;
      released_.set_value();
      holder_.join();
      for (std::thread& t : writers_) t.join();
    }
    return q_.Groups() - groupsBefore_;
  }

 private:
  vxserver::WriteQueue& q_;
  std::promise<void> entered_;
  std::promise<void> released_;
  bool done_ = false;
  std::thread holder_;
  std::vector<std::thread> writers_;
  int64_t groupsBefore_ = 0;
};

std::string Up(const std::string& id, const std::string& score, const std::string& rest) {
  return "table=useVexadrome&idUser=" + id + "&name=" + id + "&avatar=Null&score=" + score + "&" + rest;
}

vxserver::Upload Direct(const std::string& id, int64_t win, const std::string& batch) {
  vxserver::Upload u;
  u.table = "useVexadrome";
  u.idUser = id;
  u.name = id;
  u.avatar = "Null";
  u.country = "VN";
  u.score = 500;
  u.win = win;
  u.batch = batch;
  u.address = "127.0.0.1";
  u.rawFields = "direct";
  u.now = 1'700'000'000'000;
  return u;
}

// One upload before a case holds the writer: the hour's pruning, which the first upload of an
// hour queues ahead of its own write, is then out of the way.
void WarmUp(ServerHarness& h) { ASSERT_EQ(h.Post("/PostScoreVX.php", Up("w", "100", "win=0")).body, "Done"); }

vxtest::HttpResult PostFrom(const ServerHarness& h, const std::string& path, const std::string& body) {
  httplib::Client c("127.0.0.1", h.server.Port());
  auto r = c.Post(path.c_str(), body, "application/x-www-form-urlencoded");
  vxtest::HttpResult out;
  if (r) {
    out.status = r->status;
    out.body = r->body;
  }
  return out;
}

TEST_P(Writes, ConcurrentUploadsAllLandAndEveryoneReadsTheirOwn) {
  vxserver::ServerConfig config;
  config.checks = false;
  config.limits = false;
  ServerHarness h(config, Fresh());
  ASSERT_TRUE(h.started);
  constexpr int kWriters = 8, kUploads = 40;
  std::atomic<int> bad{0};
  std::atomic<bool> writing{true};
  std::vector<std::thread> threads;
  for (int t = 0; t < kWriters; ++t) {
    threads.emplace_back([&, t] {
      httplib::Client c("127.0.0.1", h.server.Port());
      std::string id = "t" + std::to_string(t);
      std::string country = std::string("country=A") + static_cast<char>('A' + t);
      for (int i = 0; i < kUploads; ++i) {
        char batch[33];
        std::snprintf(batch, sizeof batch, "%016x%016x", t + 1, i + 1);
        std::string body = Up(id, std::to_string(1000 + i), country + "&win=1&lose=1&fail=0&batch=" + batch);
        // Every fourth batch is sent twice, as two owners of one batch do.
        for (int send = 0; send < (i % 4 == 0 ? 2 : 1); ++send) {
          auto r = c.Post("/PostScoreVX.php", body, "application/x-www-form-urlencoded");
          bad += !(r && r->status == 200 && r->body == "Done");
        }
        // The answered upload is in the next list this player asks for.
        auto list =
            c.Post("/GetScoreCountryVX.php", "table=useVexadrome&" + country, "application/x-www-form-urlencoded");
        bad += !(list && list->body == id + ";Null;" + std::to_string(1000 + i) + "\n");
      }
    });
  }
  std::atomic<int> reads{0};
  for (int r = 0; r < 2; ++r) {
    threads.emplace_back([&] {
      httplib::Client c("127.0.0.1", h.server.Port());
      while (writing) {
        auto list = c.Post("/GetScoreVX.php", "table=useVexadrome", "application/x-www-form-urlencoded");
        bad += !(list && list->status == 200 && (list->body == "null" || list->body.back() == '\n'));
        ++reads;
      }
    });
  }
  for (int t = 0; t < kWriters; ++t) threads[static_cast<size_t>(t)].join();
  writing = false;
  for (size_t t = kWriters; t < threads.size(); ++t) threads[t].join();
  EXPECT_EQ(bad, 0);
  EXPECT_GT(reads, 0);
  for (int t = 0; t < kWriters; ++t) {
    vxserver::PlayerRow p = *h.store().Player("useVexadrome", "t" + std::to_string(t));
    EXPECT_EQ(p.best, 1000 + kUploads - 1);
    EXPECT_EQ(p.wins, kUploads);
    EXPECT_EQ(p.losses, kUploads);
  }
  EXPECT_EQ(h.store().PlayerCount(), kWriters);
  EXPECT_EQ(h.store().UploadLogCount(), kWriters * (kUploads + kUploads / 4));
}

TEST_P(Writes, AGroupAppliesInOrderAndAFailingWriteFailsAlone) {
  std::string db = Fresh();
  ServerHarness h({}, db);
  ASSERT_TRUE(h.started);
  WarmUp(h);
  // The log row of "poison" is refused by the database, after its player and batch were written.
  if (Sqlite()) {
    Exec(db,
         "CREATE TRIGGER poison BEFORE INSERT ON upload_log WHEN NEW.id_user = 'poison' "
         "BEGIN SELECT RAISE(ABORT, 'poisoned'); END");
  } else {
    Exec(db,
         "CREATE FUNCTION poison() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN "
         "IF NEW.id_user = 'poison' THEN RAISE EXCEPTION 'poisoned'; END IF; RETURN NEW; END$$; "
         "CREATE TRIGGER poison BEFORE INSERT ON upload_log FOR EACH ROW EXECUTE FUNCTION poison()");
  }
  const std::string x = "0123456789abcdef0123456789abcdef", z = "fedcba9876543210fedcba9876543210";
  const std::string y = "batch=00000000000000000000000000000001";
  vxserver::Store& store = h.store();
  bool first = false, second = true, third = false;
  vxtest::HttpResult poisoned, plain;
  WriterHold hold(store.Writes());
  hold.Queue([&] { first = store.ApplyUpload(Direct("twin", 2, x), 500, 0); });
  hold.Queue([&] { poisoned = PostFrom(h, "/PostScoreVX.php", Up("poison", "700", "win=1&lose=0&fail=0&" + y)); });
  hold.Queue([&] { second = store.ApplyUpload(Direct("twin", 2, x), 500, 0); });
  hold.Queue([&] { plain = PostFrom(h, "/PostScoreVX.php", Up("c", "300", "win=0")); });
  hold.Queue([&] { third = store.ApplyUpload(Direct("twin", 1, z), 500, 0); });
  // The hold's group, then the five together.
  EXPECT_EQ(hold.Release(), 2);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_TRUE(third);
  EXPECT_EQ(poisoned.status, 503);
  EXPECT_EQ(poisoned.body, "Busy");
  EXPECT_EQ(plain.body, "Done");
  EXPECT_EQ(store.Player("useVexadrome", "twin")->wins, 3);
  EXPECT_EQ(store.Player("useVexadrome", "c")->best, 300);
  // Nothing of the failed write stayed: no player, no batch, no log row.
  EXPECT_FALSE(store.Player("useVexadrome", "poison"));
  EXPECT_EQ(store.UploadLogCount(), 5);
  Exec(db, Sqlite() ? "DROP TRIGGER poison" : "DROP TRIGGER poison ON upload_log");
  ASSERT_EQ(h.Post("/PostScoreVX.php", Up("poison", "700", "win=1&lose=0&fail=0&" + y)).body, "Done");
  EXPECT_EQ(store.Player("useVexadrome", "poison")->wins, 1);
}

TEST_P(Writes, AFailedCommitFailsEveryWriteOfItsGroup) {
  std::string db = Fresh();
  ServerHarness h({}, db);
  ASSERT_TRUE(h.started);
  WarmUp(h);
  // The log row of "doomed" breaks a deferred foreign key: every statement succeeds and the
  // commit is refused.
  if (Sqlite()) {
    Exec(db,
         "CREATE TABLE guard_parent (id INTEGER PRIMARY KEY); "
         "CREATE TABLE guard_child (parent INTEGER REFERENCES guard_parent (id) DEFERRABLE INITIALLY DEFERRED); "
         "CREATE TRIGGER guard AFTER INSERT ON upload_log WHEN NEW.id_user = 'doomed' "
         "BEGIN INSERT INTO guard_child VALUES (1); END");
  } else {
    Exec(db,
         "CREATE TABLE guard_parent (id int PRIMARY KEY); "
         "CREATE TABLE guard_child (parent int REFERENCES guard_parent (id) DEFERRABLE INITIALLY DEFERRED); "
         "CREATE FUNCTION guard() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN "
         "IF NEW.id_user = 'doomed' THEN INSERT INTO guard_child VALUES (1); END IF; RETURN NEW; END$$; "
         "CREATE TRIGGER guard AFTER INSERT ON upload_log FOR EACH ROW EXECUTE FUNCTION guard()");
  }
  vxserver::Store& store = h.store();
  vxtest::HttpResult a, doomed;
  bool directFailed = false;
  {
    WriterHold hold(store.Writes());
    hold.Queue([&] { a = PostFrom(h, "/PostScoreVX.php", Up("a", "300", "win=0")); });
    hold.Queue([&] { doomed = PostFrom(h, "/PostScoreVX.php", Up("doomed", "400", "win=0")); });
    hold.Queue([&] {
      try {
        store.ApplyUpload(Direct("b", 1, ""), 500, 0);
      } catch (const vxserver::StoreError&) {
        directFailed = true;
      }
    });
    EXPECT_EQ(hold.Release(), 2);
  }
  EXPECT_EQ(a.status, 503);
  EXPECT_EQ(a.body, "Busy");
  EXPECT_EQ(doomed.status, 503);
  EXPECT_TRUE(directFailed);
  EXPECT_FALSE(store.Player("useVexadrome", "a"));
  EXPECT_FALSE(store.Player("useVexadrome", "b"));
  EXPECT_FALSE(store.Player("useVexadrome", "doomed"));
  EXPECT_EQ(store.UploadLogCount(), 1);
  // The writer goes on with the next group.
  EXPECT_EQ(h.Post("/PostScoreVX.php", Up("a", "300", "win=0")).body, "Done");
  EXPECT_EQ(store.Player("useVexadrome", "a")->best, 300);
}

TEST_P(Writes, ListsAnswerWhileAGroupIsOpenAndSeeEveryAnsweredUpload) {
  ServerHarness h({}, Fresh());
  ASSERT_TRUE(h.started);
  WarmUp(h);
  vxtest::HttpResult late;
  WriterHold hold(h.store().Writes());
  // The writer sits inside an open transaction: reads neither wait for it nor see the queued write.
  EXPECT_EQ(h.Post("/GetScoreVX.php", "table=useVexadrome").body, "w;Null;100\n");
  hold.Queue([&] { late = PostFrom(h, "/PostScoreVX.php", Up("late", "900", "win=0")); });
  EXPECT_EQ(h.Post("/GetScoreVX.php", "table=useVexadrome").body, "w;Null;100\n");
  hold.Release();
  ASSERT_EQ(late.body, "Done");
  EXPECT_EQ(h.Post("/GetScoreVX.php", "table=useVexadrome").body, "late;Null;900\nw;Null;100\n");
}

TEST_P(Writes, ClosingCommitsWhatIsQueuedThenRefusesWrites) {
  std::string db = Fresh();
  std::unique_ptr<vxserver::Store> store = Open(db);
  std::atomic<int> stored{0};
  std::thread closer;
  {
    WriterHold hold(store->Writes());
    for (int i = 0; i < 5; ++i) {
      hold.Queue([&, i] { stored += store->ApplyUpload(Direct("p" + std::to_string(i), 1, ""), 500, 0); });
    }
    closer = std::thread([&] { store->Writes().Close(); });
    while (!store->Writes().Closing()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    hold.Release();
  }
  closer.join();
  EXPECT_EQ(stored, 5);
  EXPECT_THROW(store->SetHidden("useVexadrome", "p0", true), vxserver::StoreError);
  store.reset();
  store = Open(db);
  EXPECT_EQ(store->PlayerCount(), 5);
  EXPECT_EQ(store->Player("useVexadrome", "p4")->wins, 1);
}

// The writer only appends to the log; the checkpoint thread must still copy it into the file,
// or the log grows without end and every read walks it. New players make the file itself grow
// once their pages are copied.
TEST(SqliteWrites, TheLogIsCopiedIntoTheFileWhileTheStoreRuns) {
  vxtest::TempDir dir("vxcheckpoint");
  std::filesystem::path db = dir.path() / "s.sqlite3";
  vxserver::SqliteStore store(db.string());
  const auto before = std::filesystem::file_size(db);
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&, t] {
      for (int i = 0; i < 400; ++i) store.ApplyUpload(Direct("n" + std::to_string(t * 1000 + i), 1, ""), 500, 0);
    });
  }
  for (std::thread& w : writers) w.join();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::filesystem::file_size(db) <= before) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "nothing of the log reached the file";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(store.PlayerCount(), 1600);
}

INSTANTIATE_TEST_SUITE_P(Backends, Writes, ::testing::Values(Backend::kSqlite, Backend::kPostgres),
                         vxtest::BackendName);

}  // namespace
