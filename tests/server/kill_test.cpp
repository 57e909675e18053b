// The real server SIGKILLed 20 times in the middle of an upload load, restarted each time on the
// same database. After every kill the file passes SQLite's integrity check, every upload that was
// answered "Done" is there (its batch recorded, the best at least its score), and nothing is half
// written: each player's wins, batch rows and log rows agree, and no batch appears that was not
// sent. SQLite only: it is the backend whose file the server itself must keep whole; a
// PostgreSQL server keeps its own.
// The server keeps its rate limits: each loader moves to a new loopback address (127.T.x.y) before
// its address reaches 200 uploads a minute, and each life is short enough for 400 players to stay
// under 20 uploads a minute each. A kill falls at a varied moment: after a random number of
// answered uploads and a random time, with uploads of every loader in flight.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/server_process.h"
#include "support/temp_dir.h"

namespace {

constexpr int kLoaders = 8;
constexpr int kIdsPerLoader = 50;
constexpr int kKills = 20;
constexpr int kPerAddress = 150;  // below the server's 200 uploads a minute from one address

// What the load tool knows of one id: the batches answered "Done", those whose answer was lost
// (stored or not, the server died first), and the best of the answered scores.
struct Sent {
  std::set<std::string> done;
  std::set<std::string> unknown;
  int64_t bestDone = 0;
};

// Loaders post uploads while a life of the server lasts and stop when told; the test thread
// starts and kills the server between lives.
class Load {
 public:
  Load() {
    for (int t = 0; t < kLoaders; ++t) loaders_.emplace_back([this, t] { Run(t); });
  }
  ~Load() {
    {
      std::lock_guard lock(lock_);
      quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : loaders_) t.join();
  }
  Load(const Load&) = delete;
  Load& operator=(const Load&) = delete;

  void Start(int port) {
    std::lock_guard lock(lock_);
    port_ = port;
    doneThisLife_ = 0;
    running_ = true;
    ++life_;
    wake_.notify_all();
  }
  // Returns once every loader has come back from its request and waits.
  void Stop() {
    std::unique_lock lock(lock_);
    running_ = false;
    idleCv_.wait(lock, [this] { return idle_ == kLoaders; });
  }
  int DoneThisLife() const { return doneThisLife_.load(); }
  // Only while stopped.
  const std::map<std::string, Sent>& sent() const { return sent_; }
  int64_t Total(bool answered) const {
    int64_t n = 0;
    for (const auto& [id, s] : sent_) n += static_cast<int64_t>(answered ? s.done.size() : s.unknown.size());
    return n;
  }

 private:
  // A keep-alive client whose connections come from 127.(t+1).(n/256).(n%256).
  static std::unique_ptr<httplib::Client> Connect(int port, int t, int n) {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", port);
    c->set_keep_alive(true);
    c->set_tcp_nodelay(true);
    c->set_connection_timeout(2, 0);
    c->set_read_timeout(10, 0);
    uint32_t from = (127u << 24) | (static_cast<uint32_t>(t + 1) << 16) | static_cast<uint32_t>(n % 65536);
    c->set_socket_options([from](int sock) {
      sockaddr_in local{};
      local.sin_family = AF_INET;
      local.sin_addr.s_addr = htonl(from);
      bind(sock, reinterpret_cast<sockaddr*>(&local), sizeof local);
    });
    return c;
  }

  void Run(int t) {
    std::mt19937 rng(static_cast<unsigned>(1234 + t));
    std::vector<int64_t> score(kIdsPerLoader, 1000);
    int64_t seq = 0;
    int seenLife = 0;
    int address = 0;
    std::unique_lock lock(lock_);
    for (;;) {
      ++idle_;
      idleCv_.notify_all();
      wake_.wait(lock, [&] { return quit_ || (running_ && life_ != seenLife); });
      if (quit_) return;
      --idle_;
      seenLife = life_;
      int port = port_;
      lock.unlock();
      std::unique_ptr<httplib::Client> c;
      int fromThisAddress = kPerAddress;
      for (;;) {
        {
          std::lock_guard check(lock_);
          if (!running_ || quit_) break;
        }
        if (fromThisAddress >= kPerAddress) {
          c = Connect(port, t, ++address);
          fromThisAddress = 0;
        }
        ++fromThisAddress;
        int j = static_cast<int>(rng() % kIdsPerLoader);
        std::string id = "k" + std::to_string(t) + "-" + std::to_string(j);
        char batch[33];
        std::snprintf(batch, sizeof batch, "%08x%08x%016llx", static_cast<unsigned>(t), static_cast<unsigned>(rng()),
                      static_cast<unsigned long long>(++seq));
        int64_t s = score[static_cast<size_t>(j)] += 1 + static_cast<int64_t>(rng() % 10);
        std::string body = "table=useVexadrome&idUser=" + id + "&name=Kim&avatar=Null&score=" + std::to_string(s) +
                           "&country=VN&win=1&lose=0&fail=0&batch=" + batch;
        auto r = c->Post("/PostScoreVX.php", body, "application/x-www-form-urlencoded");
        std::lock_guard record(lock_);
        Sent& mine = sent_[id];
        if (r && r->status == 200 && r->body == "Done") {
          mine.done.insert(batch);
          mine.bestDone = std::max(mine.bestDone, s);
          ++doneThisLife_;
        } else if (!r && r.error() != httplib::Error::Connection) {
          // Sent, and the server died before answering: stored or not.
          mine.unknown.insert(batch);
        } else if (!r) {
          // Never connected: the server is gone; nothing was sent.
          std::this_thread::yield();
        }
        // Any other reply ("Busy" past the address's 200 a minute) stored nothing.
      }
      lock.lock();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_, idleCv_;
  bool running_ = false, quit_ = false;
  int life_ = 0, port_ = 0, idle_ = 0;
  std::atomic<int> doneThisLife_{0};
  std::map<std::string, Sent> sent_;
  std::vector<std::thread> loaders_;
};

// Runs the checks on the database file, with no server running.
void CheckDatabase(const std::string& path, const std::map<std::string, Sent>& sent) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // Every row of `sql` as text columns.
  auto rows = [&](const char* sql) {
    std::vector<std::vector<std::string>> out;
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (s && sqlite3_step(s) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(s); ++i) {
        const unsigned char* v = sqlite3_column_text(s, i);
        row.emplace_back(v ? reinterpret_cast<const char*>(v) : "");
      }
      out.push_back(std::move(row));
    }
    sqlite3_finalize(s);
    return out;
  };
  auto check = rows("PRAGMA integrity_check");
  ASSERT_EQ(check.size(), 1u);
  EXPECT_EQ(check[0][0], "ok");
  std::map<std::string, std::set<std::string>> batches;
  for (auto& r : rows("SELECT id_user, batch FROM upload_batches")) batches[r[0]].insert(r[1]);
  std::map<std::string, int64_t> logs;
  for (auto& r : rows("SELECT id_user, COUNT(*) FROM upload_log GROUP BY id_user")) logs[r[0]] = std::stoll(r[1]);
  std::map<std::string, std::pair<int64_t, int64_t>> players;  // wins, best
  for (auto& r : rows("SELECT id_user, wins, best FROM players")) players[r[0]] = {std::stoll(r[1]), std::stoll(r[2])};
  sqlite3_close(db);
  for (const auto& [id, stored] : batches) EXPECT_TRUE(sent.count(id)) << "a batch of an id never sent: " << id;
  for (const auto& [id, s] : sent) {
    SCOPED_TRACE(id);
    const std::set<std::string>& mine = batches[id];
    // Each stored upload brought its batch row, its +1 win and its log row, or none of them.
    EXPECT_EQ(players[id].first, static_cast<int64_t>(mine.size()));
    EXPECT_EQ(logs[id], static_cast<int64_t>(mine.size()));
    EXPECT_GE(players[id].second, s.bestDone);
    for (const std::string& b : s.done) EXPECT_TRUE(mine.count(b)) << "an answered upload is gone: " << b;
    for (const std::string& b : mine) EXPECT_TRUE(s.done.count(b) || s.unknown.count(b)) << "never sent: " << b;
  }
}

TEST(ServerKill, NoAnsweredUploadIsLostAndNothingIsHalfWrittenAcrossTwentyKills) {
  vxtest::TempDir dir("vxkill");
  const std::string db = (dir.path() / "server.sqlite3").string();
  const std::string err = (dir.path() / "err.txt").string();
  const std::vector<std::string> args = {"--http", "127.0.0.1:0", "--db", "sqlite:" + db, "--log-level", "error"};
  std::mt19937 rng(20270103);
  Load load;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill + 1));
    vxtest::ServerProcess server(args, err);
    int port = vxtest::ListeningPort(err, std::chrono::seconds(30));
    ASSERT_GT(port, 0) << vxtest::ReadFile(err);
    // The store opened: the server answers its health check.
    httplib::Client probe("127.0.0.1", port);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      auto r = probe.Get("/healthz");
      if (r && r->status == 200 && r->body == "ok\n") break;
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << vxtest::ReadFile(err);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    load.Start(port);
    // Killed at a varied moment: once a random number of uploads were answered (sometimes none)
    // and a random time has passed, whichever comes later.
    int answered = kill % 5 == 0 ? 0 : static_cast<int>(rng() % 1500);
    auto earliest = std::chrono::steady_clock::now() + std::chrono::milliseconds(rng() % 1000);
    auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (load.DoneThisLife() < answered || std::chrono::steady_clock::now() < earliest) {
      ASSERT_LT(std::chrono::steady_clock::now(), patience) << "the server stopped answering";
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    server.Signal(SIGKILL);
    EXPECT_EQ(server.Wait(), 128 + SIGKILL);
    load.Stop();
    CheckDatabase(db, load.sent());
    if (HasFailure()) return;
  }
  // The kills did fall on uploads in flight, whose answers never came.
  EXPECT_GT(load.Total(false), 0);
  EXPECT_GT(load.Total(true), 0);
  // And the database still serves a last life that ends cleanly.
  vxtest::ServerProcess last(args, err);
  ASSERT_GT(vxtest::ListeningPort(err, std::chrono::seconds(30)), 0);
  last.Signal(SIGTERM);
  EXPECT_EQ(last.Wait(), 0);
  CheckDatabase(db, load.sent());
}

}  // namespace
