// SQLite storage. Every statement is fixed text with bound parameters; request data never
// becomes SQL. An upload is one IMMEDIATE transaction so a crash leaves it whole or absent.
#include "vxserver/sqlite_store.h"

#include <sqlite3.h>

#include <utility>

namespace vxserver {

namespace {

class Stmt {
 public:
  Stmt(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail();
  }
  ~Stmt() { sqlite3_finalize(stmt_); }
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
  sqlite3_stmt* stmt_ = nullptr;
};

void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw StoreError("sqlite: " + msg);
  }
}

// Rolls back unless committed, so an exception never leaves a transaction open.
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

sqlite3* Open(const std::string& path) {
  sqlite3* db = nullptr;
  int rc =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw StoreError("cannot open " + path + ": " + msg);
  }
  sqlite3_busy_timeout(db, 5000);
  return db;
}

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
};

}  // namespace

SqliteStore::SqliteStore(const std::string& path) {
  try {
    write_ = Open(path);
    Exec(write_, "PRAGMA journal_mode=WAL");
    Exec(write_, "PRAGMA synchronous=FULL");
    Migrate();
    read_ = Open(path);
    Exec(read_, "PRAGMA synchronous=FULL");
  } catch (...) {
    sqlite3_close(read_);
    sqlite3_close(write_);
    throw;
  }
}

SqliteStore::~SqliteStore() {
  sqlite3_close(read_);
  sqlite3_close(write_);
}

void SqliteStore::Migrate() {
  Exec(write_, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  int64_t version = 0;
  {
    Stmt s(write_, "SELECT version FROM schema_version");
    if (s.Step()) version = s.Int(0);
  }
  constexpr int64_t known = static_cast<int64_t>(std::size(kMigrations));
  static_assert(known == kSchemaVersion);
  if (version > known) {
    throw StoreError("database schema version " + std::to_string(version) + " is newer than this server's " +
                     std::to_string(known));
  }
  for (int64_t v = version + 1; v <= known; ++v) {
    Transaction t(write_);
    Exec(write_, kMigrations[v - 1]);
    Exec(write_, "DELETE FROM schema_version");
    Stmt(write_, "INSERT INTO schema_version (version) VALUES (?1)").Bind(1, v).Step();
    t.Commit();
  }
}

std::optional<PlayerRow> SqliteStore::Player(const std::string& table, const std::string& idUser) {
  std::lock_guard lock(readLock_);
  Stmt s(read_,
         "SELECT id_user, name, avatar, country, best, best_at, wins, losses, fails, last_race_at, "
         "last_upload_at, flags FROM players WHERE tbl = ?1 AND id_user = ?2");
  s.Bind(1, table).Bind(2, idUser);
  if (!s.Step()) return std::nullopt;
  PlayerRow p{s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Int(4),  s.Int(5),
              s.Int(6),  s.Int(7),  s.Int(8),  s.Int(9),  s.Int(10), s.Int(11)};
  return p;
}

bool SqliteStore::ApplyUpload(const Upload& u, int64_t best, int64_t flags) {
  std::lock_guard lock(writeLock_);
  Transaction t(write_);
  bool fresh = true;
  if (!u.batch.empty()) {
    Stmt b(write_, "INSERT OR IGNORE INTO upload_batches (tbl, id_user, batch, applied_at) VALUES (?1, ?2, ?3, ?4)");
    b.Bind(1, u.table).Bind(2, u.idUser).Bind(3, u.batch).Bind(4, u.now).Step();
    fresh = sqlite3_changes(write_) == 1;
  }
  int64_t win = fresh ? u.win : 0;
  int64_t lose = fresh ? u.lose : 0;
  int64_t fail = fresh ? u.fail : 0;
  int64_t raced = (win + lose > 0) ? 1 : 0;
  Stmt s(write_, R"sql(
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
  Stmt log(write_, "INSERT INTO upload_log (time, address, id_user, fields, decision) VALUES (?1, ?2, ?3, ?4, ?5)");
  log.Bind(1, u.now).Bind(2, u.address).Bind(3, u.idUser).Bind(4, u.rawFields);
  log.Bind(5, std::string(flags & kFlagSuspicious ? "adjusted" : "accepted")).Step();
  t.Commit();
  return fresh;
}

void SqliteStore::LogRefused(const Upload& u, const std::string& decision) {
  std::lock_guard lock(writeLock_);
  Stmt log(write_, "INSERT INTO upload_log (time, address, id_user, fields, decision) VALUES (?1, ?2, ?3, ?4, ?5)");
  log.Bind(1, u.now).Bind(2, u.address).Bind(3, u.idUser).Bind(4, u.rawFields).Bind(5, decision).Step();
}

std::vector<ListRow> SqliteStore::List(ListKind kind, const std::string& table, const std::string& country, int limit) {
  std::lock_guard lock(readLock_);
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
  Stmt s(read_, sql);
  s.Bind(1, table).Bind(2, static_cast<int64_t>(limit));
  if (kind == ListKind::kCountry) s.Bind(3, country);
  std::vector<ListRow> rows;
  while (s.Step()) rows.push_back({s.Text(0), s.Text(1), s.Int(2)});
  return rows;
}

std::string SqliteStore::DailyText(const std::string& table, const std::string& day, const std::string& text) {
  std::lock_guard lock(writeLock_);
  Transaction t(write_);
  Stmt(write_, "INSERT OR IGNORE INTO daily_records (tbl, server_day, record) VALUES (?1, ?2, ?3)")
      .Bind(1, table)
      .Bind(2, day)
      .Bind(3, text)
      .Step();
  Stmt s(write_, "SELECT record FROM daily_records WHERE tbl = ?1 AND server_day = ?2");
  s.Bind(1, table).Bind(2, day);
  std::string stored = s.Step() ? s.Text(0) : text;
  t.Commit();
  return stored;
}

int64_t SqliteStore::Prune(int64_t now, int64_t chunk) {
  constexpr int64_t kDay = 24 * 3600 * 1000;
  std::lock_guard lock(writeLock_);
  Transaction t(write_);
  Stmt(write_,
       "DELETE FROM upload_batches WHERE rowid IN "
       "(SELECT rowid FROM upload_batches WHERE applied_at < ?1 LIMIT ?2)")
      .Bind(1, now - 30 * kDay)
      .Bind(2, chunk)
      .Step();
  int64_t gone = sqlite3_changes(write_);
  Stmt(write_, "DELETE FROM upload_log WHERE id IN (SELECT id FROM upload_log WHERE time < ?1 LIMIT ?2)")
      .Bind(1, now - 7 * kDay)
      .Bind(2, chunk)
      .Step();
  gone += sqlite3_changes(write_);
  t.Commit();
  return gone;
}

int64_t SqliteStore::PlayerCount() {
  std::lock_guard lock(readLock_);
  Stmt s(read_, "SELECT COUNT(*) FROM players");
  return s.Step() ? s.Int(0) : 0;
}

int64_t SqliteStore::UploadLogCount() {
  std::lock_guard lock(readLock_);
  Stmt s(read_, "SELECT COUNT(*) FROM upload_log");
  return s.Step() ? s.Int(0) : 0;
}

void SqliteStore::SetHidden(const std::string& table, const std::string& idUser, bool hidden) {
  std::lock_guard lock(writeLock_);
  Stmt s(write_, hidden ? "UPDATE players SET flags = flags | 2 WHERE tbl = ?1 AND id_user = ?2"
                        : "UPDATE players SET flags = flags & ~2 WHERE tbl = ?1 AND id_user = ?2");
  s.Bind(1, table).Bind(2, idUser).Step();
}

void SqliteStore::PutPlayers(const std::string& table, const std::vector<PlayerRow>& rows, int64_t now) {
  std::lock_guard lock(writeLock_);
  Transaction t(write_);
  Stmt s(write_, R"sql(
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
  t.Commit();
}

std::vector<PlayerRecord> SqliteStore::AllPlayers() {
  std::lock_guard lock(readLock_);
  Stmt s(read_,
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
