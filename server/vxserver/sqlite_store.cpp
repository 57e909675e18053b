// SQLite storage. Every statement is fixed text with bound parameters; request data never
// becomes SQL. Writes run on the writer thread inside its group transaction (write_queue.h), so a
// crash leaves a group whole or absent; each connection keeps its statements prepared.
#include "vxserver/sqlite_store.h"

#include <sqlite3.h>

#include <pthread.h>

#include <condition_variable>
#include <thread>
#include <unordered_map>
#include <utility>

namespace vxserver {

// One connection and its prepared statements, keyed by the address of their static text.
class SqliteStore::Conn {
 public:
  explicit Conn(const std::string& path) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw StoreError("cannot open " + path + ": " + msg);
    }
    sqlite3_busy_timeout(db_, 5000);
  }
  ~Conn() {
    for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
  }
  Conn(const Conn&) = delete;
  Conn& operator=(const Conn&) = delete;

  sqlite3* db() const { return db_; }
  sqlite3_stmt* Prepare(const char* sql) {
    auto it = cache_.find(sql);
    if (it != cache_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
      throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    cache_.emplace(sql, stmt);
    return stmt;
  }

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<const char*, sqlite3_stmt*> cache_;
};

namespace {

using Conn = SqliteStore::Conn;

// A cached statement for one use: bound, stepped, and reset when it goes out of scope.
class Stmt {
 public:
  Stmt(Conn& c, const char* sql) : db_(c.db()), stmt_(c.Prepare(sql)) {}
  ~Stmt() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  Stmt& Bind(int i, const std::string& text) {
    if (sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK) Fail();
    return *this;
  }
  Stmt& Bind(int i, int64_t value) {
    if (sqlite3_bind_int64(stmt_, i, value) != SQLITE_OK) Fail();
    return *this;
  }
  // True while a row is available.
  bool Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail();
    return false;
  }
  // Ready to run again with new bindings.
  void Reset() { sqlite3_reset(stmt_); }
  int64_t Int(int col) { return sqlite3_column_int64(stmt_, col); }
  std::string Text(int col) {
    const unsigned char* p = sqlite3_column_text(stmt_, col);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(stmt_, col)))
             : std::string();
  }

 private:
  [[noreturn]] void Fail() { throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_)); }
  sqlite3* db_;
  sqlite3_stmt* stmt_;
};

void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw StoreError("sqlite: " + msg);
  }
}

// Rolls back unless committed (the migrations, which run before the writer starts).
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db) { Exec(db, "BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    Exec(db_, "COMMIT");
    done_ = true;
  }

 private:
  sqlite3* db_;
  bool done_ = false;
};

// Migration n brings the schema from version n - 1 to n.
const char* const kMigrations[] = {
    R"sql(
CREATE TABLE players (
  tbl TEXT NOT NULL, id_user TEXT NOT NULL, name TEXT NOT NULL, avatar TEXT NOT NULL,
  country TEXT NOT NULL, best INTEGER NOT NULL, best_at INTEGER NOT NULL,
  wins INTEGER NOT NULL DEFAULT 0, losses INTEGER NOT NULL DEFAULT 0, fails INTEGER NOT NULL DEFAULT 0,
  last_race_at INTEGER NOT NULL DEFAULT 0, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL,
  last_upload_at INTEGER NOT NULL, flags INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (tbl, id_user));
CREATE INDEX players_world ON players (tbl, best DESC, best_at, id_user);
CREATE INDEX players_country ON players (tbl, country, best DESC, best_at, id_user);
CREATE INDEX players_race ON players (tbl, wins DESC, losses, last_race_at, id_user)
  WHERE wins + losses > 0;
CREATE TABLE upload_batches (
  tbl TEXT NOT NULL, id_user TEXT NOT NULL, batch TEXT NOT NULL, applied_at INTEGER NOT NULL,
  PRIMARY KEY (tbl, id_user, batch));
CREATE TABLE daily_records (
  tbl TEXT NOT NULL, server_day TEXT NOT NULL, record TEXT NOT NULL, PRIMARY KEY (tbl, server_day));
CREATE TABLE upload_log (
  id INTEGER PRIMARY KEY, time INTEGER NOT NULL, address TEXT NOT NULL, id_user TEXT NOT NULL,
  fields TEXT NOT NULL, decision TEXT NOT NULL);
CREATE TABLE matches (
  id INTEGER PRIMARY KEY, time INTEGER NOT NULL, room TEXT NOT NULL, detail TEXT NOT NULL);
)sql",
    // The second version is PostgreSQL's statistics on the hidden flag; SQLite's planner already
    // reads the country index in order, so its schema is unchanged.
    "",
};

constexpr const char* kLogInsert =
    "INSERT INTO upload_log (time, address, id_user, fields, decision) VALUES (?1, ?2, ?3, ?4, ?5)";

constexpr const char* kDailySelect = "SELECT record FROM daily_records WHERE tbl = ?1 AND server_day = ?2";

}  // namespace

// A read connection from the pool for one call; opened when none is free.
class SqliteStore::ReadLease {
 public:
  explicit ReadLease(SqliteStore& store) : store_(store) {
    {
      std::lock_guard lock(store.readLock_);
      if (!store.idleReaders_.empty()) {
        conn_ = std::move(store.idleReaders_.back());
        store.idleReaders_.pop_back();
      }
    }
    if (!conn_) {
      conn_ = std::make_unique<Conn>(store.path_);
      Exec(conn_->db(), "PRAGMA synchronous=FULL");
    }
  }
  ~ReadLease() {
    // A statement left mid-way would hold a read snapshot: every Stmt resets on its way out.
    std::lock_guard lock(store_.readLock_);
    store_.idleReaders_.push_back(std::move(conn_));
  }
  ReadLease(const ReadLease&) = delete;
  ReadLease& operator=(const ReadLease&) = delete;
  Conn& operator*() const { return *conn_; }

 private:
  SqliteStore& store_;
  std::unique_ptr<Conn> conn_;
};

// Copies the log into the file on a thread and connection of its own, so that the copy and its
// fsync do not sit inside the writer's commits (SQLite's automatic checkpoint would run there
// every 1,000 pages and stall every caller of that group). A checkpoint never changes what is
// stored: a crash mid-way replays the log at the next open.
// The log starts over from its beginning only at a write that finds it all copied, which a
// copy running beside a busy writer never achieves; so once the log passes kRestartPages the
// writer copies the little left itself before its next group (Writer::Begin).
class SqliteStore::Checkpointer {
 public:
  static constexpr int kPages = 1000;          // new pages that start a copy (SQLite's own figure)
  static constexpr int kRestartPages = 16000;  // a 64 MiB log

  explicit Checkpointer(const std::string& path) : conn_(path) {
    // A connection that has read nothing yet does not know the file is in WAL mode, and its
    // checkpoints would do nothing.
    Exec(conn_.db(), "PRAGMA journal_mode=WAL");
    thread_ = std::thread([this] {
      pthread_setname_np(pthread_self(), "vx-checkpoint");
      Loop();
    });
  }
  ~Checkpointer() {
    {
      std::lock_guard lock(lock_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // SQLite's hook after each commit, on the writer thread, with the pages the log holds.
  static int OnCommit(void* self, sqlite3*, const char*, int pages) {
    auto* c = static_cast<Checkpointer*>(self);
    c->logPages_ = pages;
    if (pages < c->startedAt_) c->startedAt_ = 0;  // the log started over
    if (pages - c->startedAt_ >= kPages) {
      c->startedAt_ = pages;
      {
        std::lock_guard lock(c->lock_);
        c->due_ = true;
      }
      c->wake_.notify_one();
    }
    return SQLITE_OK;
  }
  // On the writer thread, between groups.
  bool LogIsLong() const { return logPages_ >= kRestartPages; }

 private:
  void Loop() {
    std::unique_lock lock(lock_);
    for (;;) {
      wake_.wait(lock, [this] { return due_ || stop_; });
      if (stop_) return;
      due_ = false;
      lock.unlock();
      // PASSIVE: never waits for the writer or a reader; what it cannot copy now waits for the next.
      sqlite3_wal_checkpoint_v2(conn_.db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      lock.lock();
    }
  }

  Conn conn_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool due_ = false;
  bool stop_ = false;
  // The writer thread's alone (the hook and LogIsLong run there).
  int logPages_ = 0;
  int startedAt_ = 0;
  std::thread thread_;
};

// The write connection as the writer thread drives it. BEGIN IMMEDIATE takes the write lock at
// the start of a group, so another process writing the file makes the group wait (busy_timeout)
// rather than fail half-way.
class SqliteStore::Writer final : public WriteConnection {
 public:
  Writer(Conn& conn, const Checkpointer& checkpointer) : conn_(conn), checkpointer_(checkpointer) {}
  void Begin() override {
    // Copies what the checkpoint thread has not yet, so that this group's commit can start the
    // log over (a no-op, SQLITE_BUSY, while that thread is copying).
    if (checkpointer_.LogIsLong()) {
      sqlite3_wal_checkpoint_v2(conn_.db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    vxserver::Exec(conn_.db(), "BEGIN IMMEDIATE");
  }
  void Exec(const char* sql) override { vxserver::Exec(conn_.db(), sql); }

 private:
  Conn& conn_;
  const Checkpointer& checkpointer_;
};

SqliteStore::SqliteStore(const std::string& path) : path_(path) {
  write_ = std::make_unique<Conn>(path);
  Exec(write_->db(), "PRAGMA journal_mode=WAL");
  Exec(write_->db(), "PRAGMA synchronous=FULL");
  // None of our tables has one yet; an operator's or a later migration's is then checked at
  // commit, where a violation fails the group instead of storing it.
  Exec(write_->db(), "PRAGMA foreign_keys=ON");
  Exec(write_->db(), "PRAGMA cache_size=-65536");
  // A log that grew under a burst is cut back to 64 MiB when it starts over.
  Exec(write_->db(), "PRAGMA journal_size_limit=67108864");
  Migrate();
  // One read connection now, so a file that cannot be read fails the start, not the first list.
  { ReadLease first(*this); }
  checkpointer_ = std::make_unique<Checkpointer>(path);
  // Replaces SQLite's automatic checkpoint, which would run inside the writer's commits.
  sqlite3_wal_hook(write_->db(), &Checkpointer::OnCommit, checkpointer_.get());
  writer_ = std::make_unique<Writer>(*write_, *checkpointer_);
  writes_ = std::make_unique<WriteQueue>(*writer_);
}

SqliteStore::~SqliteStore() {
  if (writes_) writes_->Close();
  // No commit calls the hook any more; the last connection to close checkpoints what is left.
  if (write_) sqlite3_wal_hook(write_->db(), nullptr, nullptr);
  checkpointer_.reset();
}

void SqliteStore::Migrate() {
  sqlite3* db = write_->db();
  Exec(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  int64_t version = 0;
  {
    Stmt s(*write_, "SELECT version FROM schema_version");
    if (s.Step()) version = s.Int(0);
  }
  constexpr int64_t known = static_cast<int64_t>(std::size(kMigrations));
  static_assert(known == kSchemaVersion);
  if (version > known) {
    throw StoreError("database schema version " + std::to_string(version) + " is newer than this server's " +
                     std::to_string(known));
  }
  for (int64_t v = version + 1; v <= known; ++v) {
    Transaction t(db);
    Exec(db, kMigrations[v - 1]);
    Exec(db, "DELETE FROM schema_version");
    Stmt(*write_, "INSERT INTO schema_version (version) VALUES (?1)").Bind(1, v).Step();
    t.Commit();
  }
}

std::optional<PlayerRow> SqliteStore::Player(const std::string& table, const std::string& idUser) {
  ReadLease c(*this);
  Stmt s(*c,
         "SELECT id_user, name, avatar, country, best, best_at, wins, losses, fails, last_race_at, "
         "last_upload_at, flags FROM players WHERE tbl = ?1 AND id_user = ?2");
  s.Bind(1, table).Bind(2, idUser);
  if (!s.Step()) return std::nullopt;
  PlayerRow p{s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Int(4),  s.Int(5),
              s.Int(6),  s.Int(7),  s.Int(8),  s.Int(9),  s.Int(10), s.Int(11)};
  return p;
}

bool SqliteStore::ApplyUpload(const Upload& u, int64_t best, int64_t flags) {
  bool fresh = true;
  writes_->Run([&] {
    Conn& w = *write_;
    if (!u.batch.empty()) {
      Stmt b(w, "INSERT OR IGNORE INTO upload_batches (tbl, id_user, batch, applied_at) VALUES (?1, ?2, ?3, ?4)");
      b.Bind(1, u.table).Bind(2, u.idUser).Bind(3, u.batch).Bind(4, u.now).Step();
      fresh = sqlite3_changes(w.db()) == 1;
    }
    int64_t win = fresh ? u.win : 0;
    int64_t lose = fresh ? u.lose : 0;
    int64_t fail = fresh ? u.fail : 0;
    int64_t raced = (win + lose > 0) ? 1 : 0;
    Stmt s(w, R"sql(
INSERT INTO players (tbl, id_user, name, avatar, country, best, best_at, wins, losses, fails,
                     last_race_at, created_at, updated_at, last_upload_at, flags)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, CASE WHEN ?11 THEN ?7 ELSE 0 END, ?7, ?7, ?7, ?12)
ON CONFLICT (tbl, id_user) DO UPDATE SET
  name = excluded.name, avatar = excluded.avatar, country = excluded.country,
  best = MAX(best, ?6), best_at = CASE WHEN ?6 > best THEN ?7 ELSE best_at END,
  wins = wins + ?8, losses = losses + ?9, fails = fails + ?10,
  last_race_at = CASE WHEN ?11 THEN ?7 ELSE last_race_at END,
  updated_at = ?7, last_upload_at = ?7, flags = flags | ?12)sql");
    s.Bind(1, u.table).Bind(2, u.idUser).Bind(3, u.name).Bind(4, u.avatar).Bind(5, u.country);
    s.Bind(6, best).Bind(7, u.now).Bind(8, win).Bind(9, lose).Bind(10, fail).Bind(11, raced);
    s.Bind(12, flags);
    s.Step();
    Stmt log(w, kLogInsert);
    log.Bind(1, u.now).Bind(2, u.address).Bind(3, u.idUser).Bind(4, u.rawFields);
    log.Bind(5, std::string(flags & kFlagSuspicious ? "adjusted" : "accepted")).Step();
  });
  return fresh;
}

void SqliteStore::LogRefused(const Upload& u, const std::string& decision) {
  writes_->Run([&] {
    Stmt log(*write_, kLogInsert);
    log.Bind(1, u.now).Bind(2, u.address).Bind(3, u.idUser).Bind(4, u.rawFields).Bind(5, decision).Step();
  });
}

std::vector<ListRow> SqliteStore::List(ListKind kind, const std::string& table, const std::string& country, int limit) {
  const char* sql = nullptr;
  switch (kind) {
    case ListKind::kWorld:
      sql =
          "SELECT name, avatar, best FROM players WHERE tbl = ?1 AND (flags & 2) = 0 "
          "ORDER BY best DESC, best_at, id_user LIMIT ?2";
      break;
    case ListKind::kCountry:
      sql =
          "SELECT name, avatar, best FROM players WHERE tbl = ?1 AND country = ?3 AND (flags & 2) = 0 "
          "ORDER BY best DESC, best_at, id_user LIMIT ?2";
      break;
    case ListKind::kRace:
      sql =
          "SELECT name, avatar, wins FROM players WHERE tbl = ?1 AND wins + losses > 0 AND (flags & 2) = 0 "
          "ORDER BY wins DESC, losses, last_race_at, id_user LIMIT ?2";
      break;
  }
  ReadLease c(*this);
  Stmt s(*c, sql);
  s.Bind(1, table).Bind(2, static_cast<int64_t>(limit));
  if (kind == ListKind::kCountry) s.Bind(3, country);
  std::vector<ListRow> rows;
  while (s.Step()) rows.push_back({s.Text(0), s.Text(1), s.Int(2)});
  return rows;
}

std::string SqliteStore::DailyText(const std::string& table, const std::string& day, const std::string& text) {
  // Once stored, a day's text never changes: only the day's first request needs the writer.
  {
    ReadLease c(*this);
    Stmt s(*c, kDailySelect);
    s.Bind(1, table).Bind(2, day);
    if (s.Step()) return s.Text(0);
  }
  std::string stored = text;
  writes_->Run([&] {
    Stmt(*write_, "INSERT OR IGNORE INTO daily_records (tbl, server_day, record) VALUES (?1, ?2, ?3)")
        .Bind(1, table)
        .Bind(2, day)
        .Bind(3, text)
        .Step();
    Stmt s(*write_, kDailySelect);
    s.Bind(1, table).Bind(2, day);
    if (s.Step()) stored = s.Text(0);
  });
  return stored;
}

int64_t SqliteStore::Prune(int64_t now, int64_t chunk) {
  constexpr int64_t kDay = 24 * 3600 * 1000;
  int64_t gone = 0;
  writes_->Run([&] {
    Stmt(*write_,
         "DELETE FROM upload_batches WHERE rowid IN "
         "(SELECT rowid FROM upload_batches WHERE applied_at < ?1 LIMIT ?2)")
        .Bind(1, now - 30 * kDay)
        .Bind(2, chunk)
        .Step();
    gone = sqlite3_changes(write_->db());
    Stmt(*write_, "DELETE FROM upload_log WHERE id IN (SELECT id FROM upload_log WHERE time < ?1 LIMIT ?2)")
        .Bind(1, now - 7 * kDay)
        .Bind(2, chunk)
        .Step();
    gone += sqlite3_changes(write_->db());
  });
  return gone;
}

int64_t SqliteStore::PlayerCount() {
  ReadLease c(*this);
  Stmt s(*c, "SELECT COUNT(*) FROM players");
  return s.Step() ? s.Int(0) : 0;
}

int64_t SqliteStore::UploadLogCount() {
  ReadLease c(*this);
  Stmt s(*c, "SELECT COUNT(*) FROM upload_log");
  return s.Step() ? s.Int(0) : 0;
}

void SqliteStore::SetHidden(const std::string& table, const std::string& idUser, bool hidden) {
  writes_->Run([&] {
    Stmt s(*write_, hidden ? "UPDATE players SET flags = flags | 2 WHERE tbl = ?1 AND id_user = ?2"
                           : "UPDATE players SET flags = flags & ~2 WHERE tbl = ?1 AND id_user = ?2");
    s.Bind(1, table).Bind(2, idUser).Step();
  });
}

void SqliteStore::PutPlayers(const std::string& table, const std::vector<PlayerRow>& rows, int64_t now) {
  // One write of the writer's, however many rows: the whole set lands in one commit or not at all.
  writes_->Run([&] {
    Stmt s(*write_, R"sql(
INSERT OR REPLACE INTO players (tbl, id_user, name, avatar, country, best, best_at, wins, losses, fails,
                                last_race_at, created_at, updated_at, last_upload_at, flags)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?12, ?13, ?14))sql");
    for (const PlayerRow& p : rows) {
      s.Bind(1, table).Bind(2, p.idUser).Bind(3, p.name).Bind(4, p.avatar).Bind(5, p.country).Bind(6, p.best);
      s.Bind(7, p.bestAt).Bind(8, p.wins).Bind(9, p.losses).Bind(10, p.fails).Bind(11, p.lastRaceAt);
      s.Bind(12, now).Bind(13, p.lastUploadAt).Bind(14, p.flags);
      s.Step();
      s.Reset();
    }
  });
}

std::vector<PlayerRecord> SqliteStore::AllPlayers() {
  ReadLease c(*this);
  Stmt s(*c,
         "SELECT tbl, id_user, name, avatar, country, best, best_at, wins, losses, fails, last_race_at, "
         "last_upload_at, flags, created_at, updated_at FROM players ORDER BY tbl, id_user");
  std::vector<PlayerRecord> out;
  while (s.Step()) {
    PlayerRecord r;
    r.table = s.Text(0);
    r.row = {s.Text(1), s.Text(2), s.Text(3), s.Text(4), s.Int(5),  s.Int(6),
             s.Int(7),  s.Int(8),  s.Int(9),  s.Int(10), s.Int(11), s.Int(12)};
    r.createdAt = s.Int(13);
    r.updatedAt = s.Int(14);
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace vxserver
