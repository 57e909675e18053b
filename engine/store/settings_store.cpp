// The settings store on SQLite: the connection, its prepared statements, the in-memory mirror
// every read is served from, and the recovery paths (a damaged file moved aside, a store that
// lives in memory, writes the disk refused).
// Keys and values only ever reach SQL as bound parameters.
#include "engine/store/settings_store.h"

#include <sqlite3.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <utility>
#include <variant>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "settings.sqlite3";

// Row kinds in the table; the numbers are on disk, so they never change.
constexpr int kKindText = 0;
constexpr int kKindInt = 1;

// Integers are kept as 64-bit so a row written by something else with a wider value still loads;
// GetInt then treats it as "not a 32-bit integer" rather than truncating it.
using Value = std::variant<std::string, int64_t>;

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct SqlError {
  int code = SQLITE_OK;
  std::string message;
};

bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

SqlError ErrorOf(sqlite3* db, int code) {
  return {code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

Statement Prepare(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Statement(raw);
}

// Runs a fixed statement to the end; the first column of its first row (if any) lands in
// `firstRow` because the pragmas answer that way.
SqlError RunFixed(sqlite3* db, const char* sql, std::string* firstRow = nullptr) {
  int rc = SQLITE_OK;
  Statement statement = Prepare(db, sql, rc);
  if (rc != SQLITE_OK) return ErrorOf(db, rc);
  bool first = true;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (first && firstRow != nullptr) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
      *firstRow = text != nullptr ? text : "";
    }
    first = false;
  }
  if (rc != SQLITE_DONE) return ErrorOf(db, rc);
  return {};
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames the database and its -wal/-shm companions to one new name, keeping SQLite's naming so
// the moved set can still be opened together to rescue values by hand. The -wal must move with
// the database: left behind, SQLite would replay the damaged frames into the fresh file.
// Returns the moved database's path, or "" (with `error` set) when it could not be moved.
std::string MoveAside(const fs::path& file, std::string& error) {
  static constexpr const char* kCompanions[] = {"", "-wal", "-shm"};
  const std::string base = file.string() + ".corrupt-" + Timestamp();
  std::string target = base;
  std::error_code ec;
  for (int attempt = 2;; ++attempt) {
    bool taken = false;
    for (const char* suffix : kCompanions) taken = taken || fs::exists(target + suffix, ec);
    if (!taken) break;
    target = base + "-" + std::to_string(attempt);
  }
  bool movedAny = false;
  for (const char* suffix : kCompanions) {
    const fs::path from = file.string() + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, target + suffix, ec);
    if (ec) {
      error = "cannot move " + from.string() + ": " + ec.message();
      return "";
    }
    movedAny = true;
  }
  if (!movedAny) {
    error = "no file to move";
    return "";
  }
  return target;
}

}  // namespace

struct SettingsStore::Impl {
  sqlite3* db = nullptr;
  std::string movedAsidePath;
  std::map<std::string, Value, std::less<>> mirror;
  // Keys changed since the last successful commit. When the database refuses a statement (or
  // rolls the whole transaction back on a disk error) these are written again from the mirror,
  // so a passing fault loses nothing from the session.
  std::set<std::string, std::less<>> uncommitted;
  bool replayNeeded = false;
  // Set by the first failure that means progress is not reaching the disk (the open, a write or
  // a commit); it outlives Close and Open, so the player hears it once per process however many
  // saves fail after it.
  bool cannotSaveReported = false;
  Statement upsert, erase, begin, commit, rollback;

  ~Impl() { Detach(); }

  // The one line a player (or a test) reads when saving stops working. Later failures only show
  // at debug level, where they help find which write broke.
  void CannotSave(const std::string& reason) {
    if (!cannotSaveReported) {
      cannotSaveReported = true;
      Log("STORE", "progress cannot be saved (" + reason + "); the game goes on without saving",
          LogLevel::Warn);
    } else if (GetLogLevel() == LogLevel::Debug) {
      Log("STORE", "still not saving: " + reason, LogLevel::Debug);
    }
  }

  void Detach() {
    upsert.reset();
    erase.reset();
    begin.reset();
    commit.reset();
    rollback.reset();
    if (db != nullptr) sqlite3_close(db);
    db = nullptr;
    mirror.clear();
    uncommitted.clear();
    replayNeeded = false;
  }

  SqlError Attach(const fs::path& file) {
    SqlError error = CheckBeforeOpening(file);
    if (error.code != SQLITE_OK) return error;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
      error = ErrorOf(db, rc);
      Detach();
      return error;
    }
    // Until the file has proved sound, closing must not write: a checkpoint at close would copy
    // -wal frames into a damaged file we are about to move aside, and SQLite would then remove
    // the -wal. Persistent WAL keeps the -wal at every close, sound file or not, so nothing this
    // process runs ever deletes it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int persist = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    error = Configure();
    if (error.code == SQLITE_OK) error = Load();
    if (error.code != SQLITE_OK) {
      Detach();
      return error;
    }
    // A sound file is checkpointed at close again, so the main file holds everything after a
    // clean quit.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
  }

  // Damage SQLite would not report but "repair" on its own, destroying what is there: it deletes
  // a -wal that sits beside an empty database file, and reads a file without its header through
  // the -wal's copy of page 1, then checkpoints the -wal over the unknown bytes.
  static SqlError CheckBeforeOpening(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return {};  // absent (SQLite makes it) or not a file (SQLite reports it)
    if (size == 0) {
      const auto walSize = fs::file_size(file.string() + "-wal", ec);
      if (!ec && walSize > 0) return {SQLITE_CORRUPT, "an empty database beside a -wal"};
      return {};
    }
    static constexpr char kHeader[] = "SQLite format 3";  // with its NUL: 16 bytes
    char header[sizeof kHeader] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) return {};  // unreadable is not damaged: SQLite reports it, nothing moves
    in.read(header, sizeof header);
    if (!in || std::memcmp(header, kHeader, sizeof kHeader) != 0) {
      return {SQLITE_NOTADB, "file is not a database"};
    }
    return {};
  }

  SqlError Configure() {
    sqlite3_extended_result_codes(db, 1);
    // Another instance of the game on the same folder may hold the write lock for a moment.
    sqlite3_busy_timeout(db, 200);
    // Checked first: on a damaged file it is the step that reports it, before the journal
    // pragma writes to the header.
    std::string check;
    SqlError error = RunFixed(db, "PRAGMA quick_check", &check);
    if (error.code != SQLITE_OK) return error;
    if (check != "ok") return {SQLITE_CORRUPT, "quick_check: " + check};
    std::string mode;
    error = RunFixed(db, "PRAGMA journal_mode=WAL", &mode);
    if (error.code != SQLITE_OK) return error;
    if (mode != "wal") {
      Log("STORE", "the file system refused WAL; the journal stays \"" + mode + "\"",
          LogLevel::Warn);
    }
    error = RunFixed(db, "PRAGMA synchronous=FULL");
    if (error.code != SQLITE_OK) return error;
    error = RunFixed(db,
                     "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, kind INTEGER NOT "
                     "NULL, text_value TEXT, int_value INTEGER)");
    if (error.code != SQLITE_OK) return error;

    const std::pair<Statement*, const char*> statements[] = {
        {&upsert,
         "INSERT OR REPLACE INTO settings(key, kind, text_value, int_value) VALUES(?1, ?2, ?3, "
         "?4)"},
        {&erase, "DELETE FROM settings WHERE key = ?1"},
        {&begin, "BEGIN"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
    };
    for (const auto& [target, sql] : statements) {
      int rc = SQLITE_OK;
      *target = Prepare(db, sql, rc);
      if (rc != SQLITE_OK) return ErrorOf(db, rc);
    }
    return {};
  }

  SqlError Load() {
    int rc = SQLITE_OK;
    Statement select = Prepare(db, "SELECT key, kind, text_value, int_value FROM settings", rc);
    if (rc != SQLITE_OK) return ErrorOf(db, rc);
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      sqlite3_stmt* row = select.get();
      const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
      std::string key(keyText != nullptr ? keyText : "",
                      static_cast<size_t>(sqlite3_column_bytes(row, 0)));
      const int kind = sqlite3_column_int(row, 1);
      if (kind == kKindText) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        mirror[std::move(key)] = std::string(text != nullptr ? text : "",
                                             static_cast<size_t>(sqlite3_column_bytes(row, 2)));
      } else if (kind == kKindInt && sqlite3_column_type(row, 3) == SQLITE_INTEGER) {
        mirror[std::move(key)] = static_cast<int64_t>(sqlite3_column_int64(row, 3));
      }
      // Other rows are not ours to interpret; they stay on disk until a write replaces them.
    }
    if (rc != SQLITE_DONE) return ErrorOf(db, rc);
    return {};
  }

  // Steps a statement that returns no rows and makes it reusable; the message is taken before the
  // reset so it names the step that failed.
  SqlError StepOnce(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    SqlError error;
    if (rc != SQLITE_DONE) error = ErrorOf(db, rc);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return error;
  }

  // Writes the mirror's state of `key` (its value, or its absence) into the open transaction.
  SqlError Apply(std::string_view key) {
    const auto found = mirror.find(key);
    if (found == mirror.end()) {
      sqlite3_bind_text(erase.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      return StepOnce(erase.get());
    }
    sqlite3_stmt* statement = upsert.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* text = std::get_if<std::string>(&found->second)) {
      sqlite3_bind_int(statement, 2, kKindText);
      sqlite3_bind_text(statement, 3, text->data(), static_cast<int>(text->size()),
                        SQLITE_STATIC);
      sqlite3_bind_null(statement, 4);
    } else {
      sqlite3_bind_int(statement, 2, kKindInt);
      sqlite3_bind_null(statement, 3);
      sqlite3_bind_int64(statement, 4, std::get<int64_t>(found->second));
    }
    return StepOnce(statement);
  }

  // Starts the transaction this flush period's writes share, then rewrites whatever an earlier
  // failure left out of it.
  SqlError BeginAndReplay() {
    if (sqlite3_get_autocommit(db) != 0) {
      SqlError error = StepOnce(begin.get());
      if (error.code != SQLITE_OK) return error;
    }
    if (replayNeeded) {
      for (const std::string& key : uncommitted) {
        SqlError error = Apply(key);
        if (error.code != SQLITE_OK) return error;
      }
      replayNeeded = false;
    }
    return {};
  }

  bool Save(std::string_view key) {
    if (db == nullptr) return true;
    if (uncommitted.find(key) == uncommitted.end()) uncommitted.emplace(key);
    const bool replaying = replayNeeded;
    SqlError error = BeginAndReplay();
    if (error.code == SQLITE_OK && !replaying) error = Apply(key);
    if (error.code == SQLITE_OK) return true;
    replayNeeded = true;
    CannotSave("\"" + std::string(key) + "\" was refused: " + error.message);
    return false;
  }

  bool Commit() {
    if (db == nullptr) return true;
    if (sqlite3_get_autocommit(db) != 0 && !replayNeeded) return true;
    SqlError error = BeginAndReplay();
    const bool debug = GetLogLevel() == LogLevel::Debug;
    // At debug level each commit is announced before it starts and listed with its values once
    // it has reached the disk: the kill tests aim at the first line and trust only the second.
    if (debug && error.code == SQLITE_OK) {
      std::string keys;
      for (const std::string& key : uncommitted) keys += ' ' + key;
      Log("STORE", "committing" + keys, LogLevel::Debug);
    }
    if (error.code == SQLITE_OK) error = StepOnce(commit.get());
    if (error.code == SQLITE_OK) {
      if (debug) Log("STORE", "committed" + DescribeUncommitted(), LogLevel::Debug);
      uncommitted.clear();
      return true;
    }
    // End the transaction (if SQLite has not already) so the next write starts a clean one and
    // replays everything since the last good commit.
    if (sqlite3_get_autocommit(db) == 0) StepOnce(rollback.get());
    replayNeeded = true;
    CannotSave("the commit failed: " + error.message);
    return false;
  }

  // " key=value" for each key of the open transaction, " key=(deleted)" for a removed one.
  std::string DescribeUncommitted() const {
    std::string text;
    for (const std::string& key : uncommitted) {
      text += ' ';
      text += key;
      const auto found = mirror.find(key);
      if (found == mirror.end()) {
        text += "=(deleted)";
      } else if (const auto* value = std::get_if<std::string>(&found->second)) {
        text += '=';
        text += *value;
      } else {
        text += '=' + std::to_string(std::get<int64_t>(found->second));
      }
    }
    return text;
  }
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}

SettingsStore::~SettingsStore() { Close(); }

bool SettingsStore::Open(const std::string& dataDir) {
  Close();
  impl_->movedAsidePath.clear();
  const fs::path file = fs::path(dataDir) / kFileName;
  std::error_code ec;
  if (!dataDir.empty()) fs::create_directories(dataDir, ec);

  SqlError error = impl_->Attach(file);
  if (error.code == SQLITE_OK) return true;
  if (IsDamage(error.code)) {
    std::string moveError;
    const std::string moved = MoveAside(file, moveError);
    if (moved.empty()) {
      error.message += "; " + moveError;
    } else {
      impl_->movedAsidePath = moved;
      Log("STORE", file.string() + " is damaged (" + error.message + "); moved to " + moved +
                       " and started afresh");
      error = impl_->Attach(file);
      if (error.code == SQLITE_OK) return true;
    }
  }
  impl_->CannotSave("cannot open " + file.string() + ": " + error.message +
                    "; settings live in memory for this session");
  return false;
}

void SettingsStore::OpenInMemory() {
  Close();
  impl_->movedAsidePath.clear();
}

void SettingsStore::Close() {
  impl_->Commit();
  impl_->Detach();
}

bool SettingsStore::IsPersistent() const { return impl_->db != nullptr; }

const std::string& SettingsStore::MovedAsidePath() const { return impl_->movedAsidePath; }

std::string SettingsStore::GetText(std::string_view key) const {
  const auto found = impl_->mirror.find(key);
  if (found == impl_->mirror.end()) return "";
  const auto* text = std::get_if<std::string>(&found->second);
  return text != nullptr ? *text : "";
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t fallback) const {
  const auto found = impl_->mirror.find(key);
  if (found == impl_->mirror.end()) return fallback;
  const auto* number = std::get_if<int64_t>(&found->second);
  if (number == nullptr || *number < INT32_MIN || *number > INT32_MAX) return fallback;
  return static_cast<int32_t>(*number);
}

bool SettingsStore::HasKey(std::string_view key) const {
  return impl_->mirror.find(key) != impl_->mirror.end();
}

bool SettingsStore::SetText(std::string_view key, std::string_view value) {
  const auto found = impl_->mirror.find(key);
  if (found == impl_->mirror.end()) {
    impl_->mirror.emplace(std::string(key), std::string(value));
  } else {
    found->second = std::string(value);
  }
  return impl_->Save(key);
}

bool SettingsStore::SetInt(std::string_view key, int32_t value) {
  const auto found = impl_->mirror.find(key);
  if (found == impl_->mirror.end()) {
    impl_->mirror.emplace(std::string(key), int64_t{value});
  } else {
    found->second = int64_t{value};
  }
  return impl_->Save(key);
}

bool SettingsStore::DeleteKey(std::string_view key) {
  const auto found = impl_->mirror.find(key);
  // Absent from the mirror means absent on disk too: there is nothing to write.
  if (found == impl_->mirror.end()) return true;
  impl_->mirror.erase(found);
  return impl_->Save(key);
}

bool SettingsStore::Flush() { return impl_->Commit(); }

SettingsStore& Settings() {
  static SettingsStore store;
  return store;
}

}  // namespace engine
