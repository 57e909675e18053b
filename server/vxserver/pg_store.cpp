// PostgreSQL storage. Every statement is fixed text sent with PQexecParams and its values as
// parameters; request data never becomes SQL. The raw request body is kept as bytea, since it
// may hold bytes a text column refuses (NUL, broken UTF-8). This process writes on one
// connection, in groups (write_queue.h); writers of other servers meet it in the database:
// upserts by ON CONFLICT, a batch by the row count of its ON CONFLICT DO NOTHING.
#include "vxserver/pg_store.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <utility>

namespace vxserver {

namespace {

// One result, cleared when it goes out of scope.
class Result {
 public:
  explicit Result(PGresult* r) : r_(r) {}
  ~Result() { PQclear(r_); }
  Result(Result&& other) noexcept : r_(std::exchange(other.r_, nullptr)) {}
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  PGresult* raw() const { return r_; }
  int Rows() const { return PQntuples(r_); }
  int64_t Int(int row, int col) const { return std::strtoll(PQgetvalue(r_, row, col), nullptr, 10); }
  std::string Text(int row, int col) const {
    return std::string(PQgetvalue(r_, row, col), static_cast<size_t>(PQgetlength(r_, row, col)));
  }
  int64_t Changed() const { return std::strtoll(PQcmdTuples(r_), nullptr, 10); }

 private:
  PGresult* r_;
};

std::string ErrorLine(const char* text) {
  std::string msg = text && *text ? text : "unknown error";
  while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
  for (char& c : msg) {
    if (c == '\n') c = ' ';
  }
  return "postgresql: " + msg;
}

// A parameter: text, or bytes sent in binary form.
struct Param {
  Param(const std::string& text) : value(text) {}  // NOLINT(google-explicit-constructor)
  Param(int64_t n) : value(std::to_string(n)) {}   // NOLINT(google-explicit-constructor)
  static Param Bytes(const std::string& bytes) {
    Param p(bytes);
    p.binary = true;
    return p;
  }
  std::string value;
  bool binary = false;
};

Result Run(PGconn* conn, const char* sql, std::initializer_list<Param> params = {}) {
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
  for (const Param& p : params) {
    values.push_back(p.value.c_str());
    lengths.push_back(static_cast<int>(p.value.size()));
    formats.push_back(p.binary ? 1 : 0);
  }
  Result r(PQexecParams(conn, sql, static_cast<int>(values.size()), nullptr, values.data(), lengths.data(),
                        formats.data(), 0));
  ExecStatusType status = PQresultStatus(r.raw());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw StoreError(ErrorLine(PQerrorMessage(conn)));
  return r;
}

// Fixed text of several statements (the migrations); no parameters, so PQexec may run them all.
void Script(PGconn* conn, const char* sql) {
  Result r(PQexec(conn, sql));
  if (PQresultStatus(r.raw()) != PGRES_COMMAND_OK && PQresultStatus(r.raw()) != PGRES_TUPLES_OK) {
    throw StoreError(ErrorLine(PQerrorMessage(conn)));
  }
}

// Rolls back unless committed, so an exception never leaves a transaction open on a pooled
// connection (the migrations, which run before the writer starts).
class Transaction {
 public:
  explicit Transaction(PGconn* conn) : conn_(conn) { Run(conn, "BEGIN"); }
  ~Transaction() {
    if (!done_) PQclear(PQexec(conn_, "ROLLBACK"));
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    Run(conn_, "COMMIT");
    done_ = true;
  }

 private:
  PGconn* conn_;
  bool done_ = false;
};

// Migration n brings the schema from version n - 1 to n. Keys compare bytewise (COLLATE "C"), as
// in SQLite, whatever the database's locale, so ties fall back to the id in the same order.
const char* const kMigrations[] = {
    R"sql(
CREATE TABLE players (
  tbl TEXT COLLATE "C" NOT NULL, id_user TEXT COLLATE "C" NOT NULL, name TEXT NOT NULL, avatar TEXT NOT NULL,
  country TEXT COLLATE "C" NOT NULL, best BIGINT NOT NULL, best_at BIGINT NOT NULL,
  wins BIGINT NOT NULL DEFAULT 0, losses BIGINT NOT NULL DEFAULT 0, fails BIGINT NOT NULL DEFAULT 0,
  last_race_at BIGINT NOT NULL DEFAULT 0, created_at BIGINT NOT NULL, updated_at BIGINT NOT NULL,
  last_upload_at BIGINT NOT NULL, flags BIGINT NOT NULL DEFAULT 0,
  PRIMARY KEY (tbl, id_user));
CREATE INDEX players_world ON players (tbl, best DESC, best_at, id_user);
CREATE INDEX players_country ON players (tbl, country, best DESC, best_at, id_user);
CREATE INDEX players_race ON players (tbl, wins DESC, losses, last_race_at, id_user)
  WHERE wins + losses > 0;
CREATE TABLE upload_batches (
  tbl TEXT COLLATE "C" NOT NULL, id_user TEXT COLLATE "C" NOT NULL, batch TEXT COLLATE "C" NOT NULL,
  applied_at BIGINT NOT NULL, PRIMARY KEY (tbl, id_user, batch));
CREATE INDEX upload_batches_applied ON upload_batches (applied_at);
CREATE TABLE daily_records (
  tbl TEXT COLLATE "C" NOT NULL, server_day TEXT COLLATE "C" NOT NULL, record TEXT NOT NULL,
  PRIMARY KEY (tbl, server_day));
CREATE TABLE upload_log (
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, time BIGINT NOT NULL, address TEXT NOT NULL,
  id_user TEXT NOT NULL, fields BYTEA NOT NULL, decision TEXT NOT NULL);
CREATE INDEX upload_log_time ON upload_log (time);
CREATE TABLE matches (
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, time BIGINT NOT NULL, room TEXT NOT NULL,
  detail TEXT NOT NULL);
)sql",
    // The lists leave hidden players out with (flags & 2) = 0, whose share the planner cannot
    // guess (it assumes 0.5 %): it then sorts a whole country instead of reading 30 rows of its
    // index, 4 ms instead of 0.1 ms. Statistics on the expression tell it nearly all pass.
    R"sql(
CREATE STATISTICS players_hidden ON ((flags & 2)) FROM players;
ANALYZE players;
)sql",
};

// Held by the migrating transaction, so servers starting together migrate one after another.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7316001)";

const char* const kDailySelect = "SELECT record FROM daily_records WHERE tbl = $1 AND server_day = $2";

const char* const kLogInsert =
    "INSERT INTO upload_log (time, address, id_user, fields, decision) "
    "VALUES ($1::bigint, $2, $3, $4::bytea, $5)";

}  // namespace

// A pooled connection for the length of one call; a broken one is dropped instead of returned.
class PgStore::Lease {
 public:
  explicit Lease(PgStore& store) : store_(store), conn_(store.Acquire()) {}
  ~Lease() {
    if (PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) == PQTRANS_IDLE) {
      store_.Release(conn_);
    } else {
      PQfinish(conn_);
    }
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  PGconn* get() const { return conn_; }

 private:
  PgStore& store_;
  PGconn* conn_;
};

// The writer thread's own connection, opened at its first group and again after it broke.
class PgStore::Writer final : public WriteConnection {
 public:
  explicit Writer(PgStore& store) : store_(store) {}
  ~Writer() override {
    if (conn_) PQfinish(conn_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void Begin() override {
    if (conn_ && (PQstatus(conn_) != CONNECTION_OK || PQtransactionStatus(conn_) != PQTRANS_IDLE)) {
      PQfinish(conn_);
      conn_ = nullptr;
    }
    if (!conn_) conn_ = store_.Connect();
    Run(conn_, "BEGIN");
  }
  void Exec(const char* sql) override { Run(conn_, sql); }
  PGconn* get() const { return conn_; }

 private:
  PgStore& store_;
  PGconn* conn_ = nullptr;
};

PgStore::PgStore(const std::string& uri) : uri_(uri) {
  try {
    Migrate();
    writer_ = std::make_unique<Writer>(*this);
    writes_ = std::make_unique<WriteQueue>(*writer_);
  } catch (...) {
    // A refused schema or a failed migration ends the constructor, so the destructor never
    // runs: the connection the migration returned to the pool is closed here.
    CloseIdle();
    throw;
  }
}

PgStore::~PgStore() {
  if (writes_) writes_->Close();
  CloseIdle();
}

void PgStore::CloseIdle() {
  std::lock_guard lock(poolLock_);
  for (PGconn* c : idle_) PQfinish(c);
  idle_.clear();
}

PGconn* PgStore::Acquire() {
  {
    std::lock_guard lock(poolLock_);
    if (!idle_.empty()) {
      PGconn* c = idle_.back();
      idle_.pop_back();
      return c;
    }
  }
  return Connect();
}

PGconn* PgStore::Connect() {
  PGconn* c = PQconnectdb(uri_.c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    std::string msg = ErrorLine(PQerrorMessage(c));
    PQfinish(c);
    throw StoreError(msg);
  }
  // Notices (e.g. "relation already exists, skipping") are not the server's log.
  PQsetNoticeProcessor(
      c, [](void*, const char*) {}, nullptr);
  return c;
}

void PgStore::Release(PGconn* conn) {
  std::lock_guard lock(poolLock_);
  idle_.push_back(conn);
}

void PgStore::Migrate() {
  Lease lease(*this);
  PGconn* c = lease.get();
  constexpr int64_t known = static_cast<int64_t>(std::size(kMigrations));
  static_assert(known == kSchemaVersion);
  for (;;) {
    Transaction t(c);
    Run(c, kMigrationLock);
    Run(c, "CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
    Result r = Run(c, "SELECT version FROM schema_version");
    int64_t version = r.Rows() > 0 ? r.Int(0, 0) : 0;
    if (version > known) {
      throw StoreError("database schema version " + std::to_string(version) + " is newer than this server's " +
                       std::to_string(known));
    }
    if (version == known) {
      t.Commit();
      return;
    }
    Script(c, kMigrations[version]);
    Run(c, "DELETE FROM schema_version");
    Run(c, "INSERT INTO schema_version (version) VALUES ($1::bigint)", {version + 1});
    t.Commit();
  }
}

std::optional<PlayerRow> PgStore::Player(const std::string& table, const std::string& idUser) {
  Lease lease(*this);
  Result r = Run(lease.get(),
                 "SELECT id_user, name, avatar, country, best, best_at, wins, losses, fails, last_race_at, "
                 "last_upload_at, flags FROM players WHERE tbl = $1 AND id_user = $2",
                 {table, idUser});
  if (r.Rows() == 0) return std::nullopt;
  PlayerRow p{r.Text(0, 0), r.Text(0, 1), r.Text(0, 2), r.Text(0, 3), r.Int(0, 4),  r.Int(0, 5),
              r.Int(0, 6),  r.Int(0, 7),  r.Int(0, 8),  r.Int(0, 9),  r.Int(0, 10), r.Int(0, 11)};
  return p;
}

bool PgStore::ApplyUpload(const Upload& u, int64_t best, int64_t flags) {
  bool fresh = true;
  writes_->Run([&] {
    PGconn* c = writer_->get();
    if (!u.batch.empty()) {
      // A second server's owner of the same batch waits here for the first one's commit, then
      // inserts nothing; within this process the writer applies them in order.
      Result b = Run(c,
                     "INSERT INTO upload_batches (tbl, id_user, batch, applied_at) VALUES ($1, $2, $3, $4::bigint) "
                     "ON CONFLICT DO NOTHING",
                     {u.table, u.idUser, u.batch, u.now});
      fresh = b.Changed() == 1;
    }
    int64_t win = fresh ? u.win : 0;
    int64_t lose = fresh ? u.lose : 0;
    int64_t fail = fresh ? u.fail : 0;
    int64_t raced = (win + lose > 0) ? 1 : 0;
    Run(c, R"sql(
INSERT INTO players (tbl, id_user, name, avatar, country, best, best_at, wins, losses, fails,
                     last_race_at, created_at, updated_at, last_upload_at, flags)
VALUES ($1, $2, $3, $4, $5, $6::bigint, $7::bigint, $8::bigint, $9::bigint, $10::bigint,
        CASE WHEN $11::int = 1 THEN $7::bigint ELSE 0 END, $7::bigint, $7::bigint, $7::bigint, $12::bigint)
ON CONFLICT (tbl, id_user) DO UPDATE SET
  name = excluded.name, avatar = excluded.avatar, country = excluded.country,
  best = GREATEST(players.best, $6::bigint),
  best_at = CASE WHEN $6::bigint > players.best THEN $7::bigint ELSE players.best_at END,
  wins = players.wins + $8::bigint, losses = players.losses + $9::bigint, fails = players.fails + $10::bigint,
  last_race_at = CASE WHEN $11::int = 1 THEN $7::bigint ELSE players.last_race_at END,
  updated_at = $7::bigint, last_upload_at = $7::bigint, flags = players.flags | $12::bigint)sql",
        {u.table, u.idUser, u.name, u.avatar, u.country, best, u.now, win, lose, fail, raced, flags});
    Run(c, kLogInsert,
        {u.now, u.address, u.idUser, Param::Bytes(u.rawFields),
         std::string(flags & kFlagSuspicious ? "adjusted" : "accepted")});
  });
  return fresh;
}

void PgStore::LogRefused(const Upload& u, const std::string& decision) {
  writes_->Run([&] {
    Run(writer_->get(), kLogInsert, {u.now, u.address, u.idUser, Param::Bytes(u.rawFields), decision});
  });
}

std::vector<ListRow> PgStore::List(ListKind kind, const std::string& table, const std::string& country, int limit) {
  Lease lease(*this);
  std::vector<ListRow> rows;
  auto take = [&rows](const Result& r) {
    for (int i = 0; i < r.Rows(); ++i) rows.push_back({r.Text(i, 0), r.Text(i, 1), r.Int(i, 2)});
  };
  switch (kind) {
    case ListKind::kWorld:
      take(Run(lease.get(),
               "SELECT name, avatar, best FROM players WHERE tbl = $1 AND (flags & 2) = 0 "
               "ORDER BY best DESC, best_at, id_user LIMIT $2::bigint",
               {table, static_cast<int64_t>(limit)}));
      break;
    case ListKind::kCountry:
      take(Run(lease.get(),
               "SELECT name, avatar, best FROM players WHERE tbl = $1 AND country = $3 AND (flags & 2) = 0 "
               "ORDER BY best DESC, best_at, id_user LIMIT $2::bigint",
               {table, static_cast<int64_t>(limit), country}));
      break;
    case ListKind::kRace:
      take(Run(lease.get(),
               "SELECT name, avatar, wins FROM players WHERE tbl = $1 AND wins + losses > 0 AND (flags & 2) = 0 "
               "ORDER BY wins DESC, losses, last_race_at, id_user LIMIT $2::bigint",
               {table, static_cast<int64_t>(limit)}));
      break;
  }
  return rows;
}

std::string PgStore::DailyText(const std::string& table, const std::string& day, const std::string& text) {
  // Once stored, a day's text never changes: only the day's first request needs the writer.
  {
    Lease lease(*this);
    Result r = Run(lease.get(), kDailySelect, {table, day});
    if (r.Rows() > 0) return r.Text(0, 0);
  }
  std::string stored = text;
  writes_->Run([&] {
    PGconn* c = writer_->get();
    Run(c, "INSERT INTO daily_records (tbl, server_day, record) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING",
        {table, day, text});
    Result r = Run(c, kDailySelect, {table, day});
    if (r.Rows() > 0) stored = r.Text(0, 0);
  });
  return stored;
}

int64_t PgStore::Prune(int64_t now, int64_t chunk) {
  constexpr int64_t kDay = 24 * 3600 * 1000;
  int64_t gone = 0;
  writes_->Run([&] {
    PGconn* c = writer_->get();
    gone = Run(c,
               "DELETE FROM upload_batches WHERE ctid = ANY(ARRAY("
               "SELECT ctid FROM upload_batches WHERE applied_at < $1::bigint LIMIT $2::bigint))",
               {now - 30 * kDay, chunk})
               .Changed();
    gone += Run(c,
                "DELETE FROM upload_log WHERE id IN "
                "(SELECT id FROM upload_log WHERE time < $1::bigint LIMIT $2::bigint)",
                {now - 7 * kDay, chunk})
                .Changed();
  });
  return gone;
}

int64_t PgStore::PlayerCount() {
  Lease lease(*this);
  Result r = Run(lease.get(), "SELECT COUNT(*) FROM players");
  return r.Rows() > 0 ? r.Int(0, 0) : 0;
}

int64_t PgStore::UploadLogCount() {
  Lease lease(*this);
  Result r = Run(lease.get(), "SELECT COUNT(*) FROM upload_log");
  return r.Rows() > 0 ? r.Int(0, 0) : 0;
}

void PgStore::SetHidden(const std::string& table, const std::string& idUser, bool hidden) {
  writes_->Run([&] {
    Run(writer_->get(),
        hidden ? "UPDATE players SET flags = flags | 2 WHERE tbl = $1 AND id_user = $2"
               : "UPDATE players SET flags = flags & ~2::bigint WHERE tbl = $1 AND id_user = $2",
        {table, idUser});
  });
}

namespace {

// One value of a COPY text row: backslash, tab, LF and CR escaped.
void CopyField(std::string& out, const std::string& value) {
  for (char ch : value) {
    switch (ch) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += ch;
    }
  }
}

void CopyData(PGconn* c, std::string& chunk) {
  if (PQputCopyData(c, chunk.data(), static_cast<int>(chunk.size())) != 1) {
    throw StoreError(ErrorLine(PQerrorMessage(c)));
  }
  chunk.clear();
}

}  // namespace

// The rows go by COPY into a temporary table and from there into players in one statement, so
// 100,000 seeded players take one round of the protocol instead of 100,000.
void PgStore::PutPlayers(const std::string& table, const std::vector<PlayerRow>& rows, int64_t now) {
  // The test server's seeding, at start before any request: a pooled connection of its own, not
  // the writer's, since the COPY stream holds its connection until the end.
  Lease lease(*this);
  PGconn* c = lease.get();
  Transaction t(c);
  Run(c, "CREATE TEMP TABLE seed_players (LIKE players) ON COMMIT DROP");
  {
    Result start(PQexec(c,
                        "COPY seed_players (tbl, id_user, name, avatar, country, best, best_at, wins, losses, fails, "
                        "last_race_at, created_at, updated_at, last_upload_at, flags) FROM STDIN"));
    if (PQresultStatus(start.raw()) != PGRES_COPY_IN) throw StoreError(ErrorLine(PQerrorMessage(c)));
  }
  std::string chunk;
  for (const PlayerRow& p : rows) {
    for (const std::string* text : {&table, &p.idUser, &p.name, &p.avatar, &p.country}) {
      CopyField(chunk, *text);
      chunk += '\t';
    }
    for (int64_t n : {p.best, p.bestAt, p.wins, p.losses, p.fails, p.lastRaceAt, now, now, p.lastUploadAt}) {
      chunk += std::to_string(n);
      chunk += '\t';
    }
    chunk += std::to_string(p.flags);
    chunk += '\n';
    if (chunk.size() > (1 << 20)) CopyData(c, chunk);
  }
  if (!chunk.empty()) CopyData(c, chunk);
  if (PQputCopyEnd(c, nullptr) != 1) throw StoreError(ErrorLine(PQerrorMessage(c)));
  bool ok = true;
  std::string error;
  while (PGresult* r = PQgetResult(c)) {
    if (PQresultStatus(r) != PGRES_COMMAND_OK && ok) {
      ok = false;
      error = ErrorLine(PQresultErrorMessage(r));
    }
    PQclear(r);
  }
  if (!ok) throw StoreError(error);
  Run(c, R"sql(
INSERT INTO players SELECT * FROM seed_players
ON CONFLICT (tbl, id_user) DO UPDATE SET
  name = excluded.name, avatar = excluded.avatar, country = excluded.country, best = excluded.best,
  best_at = excluded.best_at, wins = excluded.wins, losses = excluded.losses, fails = excluded.fails,
  last_race_at = excluded.last_race_at, created_at = excluded.created_at, updated_at = excluded.updated_at,
  last_upload_at = excluded.last_upload_at, flags = excluded.flags)sql");
  t.Commit();
  // The planner's statistics would otherwise still describe the table before the load, and it
  // would sort a whole country instead of reading its index.
  Run(c, "ANALYZE players");
}

std::vector<PlayerRecord> PgStore::AllPlayers() {
  Lease lease(*this);
  Result r = Run(lease.get(),
                 "SELECT tbl, id_user, name, avatar, country, best, best_at, wins, losses, fails, last_race_at, "
                 "last_upload_at, flags, created_at, updated_at FROM players ORDER BY tbl, id_user");
  std::vector<PlayerRecord> out;
  out.reserve(static_cast<size_t>(r.Rows()));
  for (int i = 0; i < r.Rows(); ++i) {
    PlayerRecord p;
    p.table = r.Text(i, 0);
    p.row = {r.Text(i, 1), r.Text(i, 2), r.Text(i, 3), r.Text(i, 4), r.Int(i, 5),  r.Int(i, 6),
             r.Int(i, 7),  r.Int(i, 8),  r.Int(i, 9),  r.Int(i, 10), r.Int(i, 11), r.Int(i, 12)};
    p.createdAt = r.Int(i, 13);
    p.updatedAt = r.Int(i, 14);
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace vxserver
