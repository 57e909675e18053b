// Score uploads through the real web server on loopback, SQLite with synchronous=FULL, 100,000
// stored players: N client threads, each on one keep-alive connection (cpp-httplib), post uploads
// of the game's shape (idUser spread over the players, a name, "Null" or an allow-listed avatar,
// a country, a score, tallies with a batch on one upload in three) for a fixed time. Figures:
// uploads a second, the 50th and 99th percentile of a request's wall time in ms, and the mean
// writes per commit. `/group:1` commits every upload alone (the writer before it grouped); the
// server keeps its rate limits off (every client shares one address) and its plausibility checks
// on. `sync_ms` is the disk's fdatasync time just before the figure and `cpu_cores` the cores the
// process (server and clients) kept busy. VX_BENCH_SECONDS sets the time of each figure (default 3).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <httplib.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <latch>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"
#include "vxserver/http_server.h"
#include "vxserver/sqlite_store.h"
#include "vxserver/store.h"
#include "vxserver/write_queue.h"

namespace {

constexpr int kPlayers = 100000;
const char* const kCountries[] = {"VN", "US", "JP", "BR", "DE", "FR", "IN", "ID", "HK", "Null"};

double Seconds() {
  const char* s = std::getenv("VX_BENCH_SECONDS");
  double v = s ? std::atof(s) : 0;
  return v > 0 ? v : 3.0;
}

std::string Id(int i) {
  char id[16];
  std::snprintf(id, sizeof id, "p%06d", i);
  return id;
}

// The disk's part of every commit: the median time of a 4 KiB write and its fdatasync in `dir`.
// On a shared machine it moves by ten times from one minute to the next, and every figure with it.
double SyncMs(const std::filesystem::path& dir) {
  std::string file = (dir / "sync-probe").string();
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return 0;
  char page[4096] = {};
  std::vector<double> times;
  for (int i = 0; i < 21; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    if (pwrite(fd, page, sizeof page, 0) < 0 || fdatasync(fd) != 0) break;
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  close(fd);
  unlink(file.c_str());
  if (times.empty()) return 0;
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A database of kPlayers players, written once straight through SQLite in one transaction;
// each figure starts from a copy.
const std::filesystem::path& SeedDatabase() {
  static vxtest::TempDir dir("vx-bench-server");
  static std::filesystem::path path = [] {
    std::filesystem::path p = dir.path() / "seed.sqlite3";
    { vxserver::SqliteStore schema(p.string()); }
    sqlite3* db = nullptr;
    sqlite3_open(p.string().c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO players (tbl, id_user, name, avatar, country, best, best_at, wins, losses, "
                       "fails, last_race_at, created_at, updated_at, last_upload_at) VALUES "
                       "('useVexadrome', ?1, ?2, 'Null', ?3, ?4, 1, ?5, ?6, 0, 1, 1, 1, 1)",
                       -1, &s, nullptr);
    for (int i = 0; i < kPlayers; ++i) {
      std::string id = Id(i), name = "Runner " + std::to_string(i % 997);
      sqlite3_bind_text(s, 1, id.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(s, 2, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(s, 3, kCountries[i % 10], -1, SQLITE_STATIC);
      sqlite3_bind_int64(s, 4, 100 + (i * 7919) % 50000);
      sqlite3_bind_int64(s, 5, i % 13);
      sqlite3_bind_int64(s, 6, i % 11);
      sqlite3_step(s);
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return p;
  }();
  return path;
}

void BM_Uploads(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  const size_t group = static_cast<size_t>(state.range(1));
  vxtest::TempDir dir("vx-bench-server-run");
  std::filesystem::path db = dir.path() / "server.sqlite3";
  std::filesystem::copy_file(SeedDatabase(), db);
  vxserver::ServerConfig config;
  config.host = "127.0.0.1";
  config.port = 0;
  config.dbPath = db.string();
  config.limits = false;
  // cpp-httplib keeps a worker on a keep-alive connection for its whole life.
  config.workers = std::max(8, clients);
  vxserver::HttpServer server;
  std::vector<std::string> errors;
  if (!server.Start(config, errors)) {
    state.SkipWithError(errors.empty() ? "the server did not start" : errors[0].c_str());
    return;
  }
  server.Store().Writes().SetMaxGroup(group);
  const double seconds = Seconds();
  std::vector<std::vector<float>> latencies(static_cast<size_t>(clients));
  std::atomic<int64_t> failed{0};
  int64_t groups0 = 0, writes0 = 0;
  double elapsed = 0, cpu = 0;
  const double syncMs = SyncMs(dir.path());
  for (auto _ : state) {
    groups0 = server.Store().Writes().Groups();
    writes0 = server.Store().Writes().Writes();
    std::chrono::steady_clock::time_point start, deadline;
    std::latch ready(clients), go(1);
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t) {
      threads.emplace_back([&, t] {
        httplib::Client c("127.0.0.1", server.Port());
        c.set_keep_alive(true);
        c.set_tcp_nodelay(true);
        // Connected before the clock starts: the library listens with a backlog of 5, so a burst
        // of new connections waits for TCP's 1 s retry, which is not what this measures.
        while (!c.Get("/healthz")) {
        }
        ready.count_down();
        go.wait();
        std::mt19937 rng(static_cast<unsigned>(t + 1));
        std::vector<float>& mine = latencies[static_cast<size_t>(t)];
        mine.reserve(200000);
        char batch[33];
        for (int n = 0; std::chrono::steady_clock::now() < deadline; ++n) {
          int player = static_cast<int>(rng() % kPlayers);
          std::string body = "table=useVexadrome&idUser=" + Id(player) + "&name=Runner+" +
                             std::to_string(player % 997) + "&avatar=" +
                             (player % 2 ? std::string("Null")
                                         : "https%3A%2F%2Fgraph.facebook.com%2F" + std::to_string(player) +
                                               "%2Fpicture%3Fg%26width%3D128%26height%3D128") +
                             "&score=" + std::to_string(100 + (player * 7919) % 50000 + n % 500) +
                             "&country=" + kCountries[player % 10];
          if (n % 3 == 0) {
            std::snprintf(batch, sizeof batch, "%08x%08x%08x%08x", static_cast<unsigned>(rng()),
                          static_cast<unsigned>(rng()), static_cast<unsigned>(rng()), static_cast<unsigned>(rng()));
            body += std::string("&win=1&lose=0&fail=0&batch=") + batch;
          } else {
            body += "&win=0&lose=0&fail=0";
          }
          auto sent = std::chrono::steady_clock::now();
          auto r = c.Post("/PostScoreVX.php", body, "application/x-www-form-urlencoded");
          auto got = std::chrono::steady_clock::now();
          if (!r || r->body != "Done") ++failed;
          mine.push_back(std::chrono::duration<float, std::milli>(got - sent).count());
        }
      });
    }
    ready.wait();
    cpu = CpuSeconds();
    start = std::chrono::steady_clock::now();
    deadline =
        start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    go.count_down();
    for (std::thread& t : threads) t.join();
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu = CpuSeconds() - cpu;
  }
  std::vector<float> all;
  for (const auto& v : latencies) all.insert(all.end(), v.begin(), v.end());
  std::sort(all.begin(), all.end());
  auto pct = [&](double p) {
    return all.empty() ? 0.0 : static_cast<double>(all[std::min(all.size() - 1, static_cast<size_t>(p * all.size()))]);
  };
  int64_t groups = server.Store().Writes().Groups() - groups0;
  int64_t writes = server.Store().Writes().Writes() - writes0;
  state.counters["uploads_per_s"] = static_cast<double>(all.size()) / elapsed;
  state.counters["p50_ms"] = pct(0.50);
  state.counters["p99_ms"] = pct(0.99);
  state.counters["writes_per_commit"] = groups > 0 ? static_cast<double>(writes) / static_cast<double>(groups) : 0;
  state.counters["failed"] = static_cast<double>(failed.load());
  state.counters["sync_ms"] = syncMs;
  // Server and clients together: the share of the machine the load took.
  state.counters["cpu_cores"] = cpu / elapsed;
  server.Stop();
  server.Wait();
}

// clients, then the most writes a commit holds.
BENCHMARK(BM_Uploads)
    ->ArgNames({"clients", "group"})
    ->Args({8, 1})
    ->Args({8, 256})
    ->Args({32, 1})
    ->Args({32, 256})
    ->Args({64, 1})
    ->Args({64, 256})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
