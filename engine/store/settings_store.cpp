// The settings store on SQLite: the connection and its prepared statements, the writer thread
// that owns them once the store is open, the in-memory mirror every read is served from, and the
// recovery paths (a damaged file moved aside, a store that lives in memory, commits the disk
// refused).
// Two threads meet here and share only the writer's hand-over state, under its mutex: the calling
// thread (the frame loop) owns the mirror and its dirty list; the writer owns the connection and
// the values waiting to be committed. Open runs before the writer starts and Close after it has
// been joined, so the connection is never used by two threads at once.
// Keys and values only ever reach SQL as bound parameters.
#include "engine/store/settings_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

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

SqlError ErrorOf(sqlite3* db, int code) { return {code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)}; }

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

// Room for keys marked between two Flushes before the dirty list and the hand-over buffers grow;
// the game's largest batch (a run's end) marks a few dozen. Past it they grow once and keep it.
constexpr size_t kBatchRoom = 128;

// The first failure that means progress is not reaching the disk (the open, a write or a commit)
// is the one line a player (or a test) reads; later ones only show at debug level, where they
// help find which write broke. `reported` outlives Close and Open, so a store says it once however
// many saves fail after it. Called from the calling thread (Open) and from the writer, never at
// the same time, but the flag is atomic all the same.
void CannotSave(std::atomic<bool>& reported, const std::string& reason) {
  if (!reported.exchange(true)) {
    Log("STORE", "progress cannot be saved (" + reason + "); the game goes on without saving", LogLevel::Warn);
  } else if (GetLogLevel() == LogLevel::Debug) {
    Log("STORE", "still not saving: " + reason, LogLevel::Debug);
  }
}

constexpr size_t kNoSlot = SIZE_MAX;

// A key as the mirror holds it.
struct Entry {
  Value value;
  // A deleted key keeps its node (and its value's room), so setting it again allocates nothing
  // and the dirty list's iterators stay valid until Close.
  bool present = true;
  bool dirty = false;  // changed since the last Flush, and listed in the dirty list
  // The key's hand-over slot with the writer (kNoSlot until it is first flushed).
  size_t slot = kNoSlot;
};
using Mirror = std::map<std::string, Entry, std::less<>>;

// One key's state as handed to the writer: a value, or its deletion.
struct Change {
  std::string key;
  // Listed: a hand-over slot in the writer's queue, or a waiting value in the commit's key order.
  bool queued = false;
  bool erased = false;
  bool isText = false;
  std::string text;
  int64_t number = 0;

  // Copies into the string's existing room, and keeps at least the room of the source: the
  // source may have held a longer value than the one handed on (several writes before a Flush,
  // several hand-overs merged), and a later value of that length must fit here as well.
  void TakeValue(const Entry& entry) {
    erased = !entry.present;
    const auto* value = std::get_if<std::string>(&entry.value);
    isText = value != nullptr;
    if (isText) {
      TakeText(*value);
    } else {
      number = std::get<int64_t>(entry.value);
    }
  }
  void TakeValue(const Change& other) {
    erased = other.erased;
    isText = other.isText;
    if (isText) {
      TakeText(other.text);
    } else {
      number = other.number;
    }
  }

 private:
  void TakeText(const std::string& source) {
    if (text.capacity() < source.capacity()) text.reserve(source.capacity());
    text.assign(source);
  }
};

// An open database and the statements the store runs on it.
struct Connection {
  sqlite3* db = nullptr;
  Statement upsert, erase, begin, commit, rollback;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Close(); }

  void Close() {
    upsert.reset();
    erase.reset();
    begin.reset();
    commit.reset();
    rollback.reset();
    if (db != nullptr) sqlite3_close(db);
    db = nullptr;
  }

  // Steps a statement that returns no rows and makes it reusable; the message is taken before
  // the reset so it names the step that failed.
  SqlError StepOnce(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    SqlError error;
    if (rc != SQLITE_DONE) error = ErrorOf(db, rc);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return error;
  }

  // Writes one key's value, or its absence, into the open transaction.
  SqlError Apply(const Change& change) {
    const std::string& key = change.key;
    if (change.erased) {
      sqlite3_bind_text(erase.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      return StepOnce(erase.get());
    }
    sqlite3_stmt* statement = upsert.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (change.isText) {
      sqlite3_bind_int(statement, 2, kKindText);
      sqlite3_bind_text(statement, 3, change.text.data(), static_cast<int>(change.text.size()), SQLITE_STATIC);
      sqlite3_bind_null(statement, 4);
    } else {
      sqlite3_bind_int(statement, 2, kKindInt);
      sqlite3_bind_null(statement, 3);
      sqlite3_bind_int64(statement, 4, change.number);
    }
    return StepOnce(statement);
  }
};

// Opening, checking and loading: on the calling thread, before any writer exists.
class Attacher {
 public:
  Attacher(Connection& connection, Mirror& mirror) : c_(connection), mirror_(mirror) {}

  // On failure the connection is closed and the mirror emptied again.
  SqlError Attach(const fs::path& file) {
    SqlError error = CheckBeforeOpening(file);
    if (error.code != SQLITE_OK) return error;
    int rc = sqlite3_open_v2(file.c_str(), &c_.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      error = ErrorOf(c_.db, rc);
      c_.Close();
      return error;
    }
    // Until the file has proved sound, closing must not write: a checkpoint at close would copy
    // -wal frames into a damaged file we are about to move aside, and SQLite would then remove
    // the -wal. Persistent WAL keeps the -wal at every close, sound file or not, so nothing this
    // process runs ever deletes it.
    sqlite3_db_config(c_.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int persist = 1;
    sqlite3_file_control(c_.db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    error = Configure();
    if (error.code == SQLITE_OK) error = Load();
    if (error.code != SQLITE_OK) {
      c_.Close();
      mirror_.clear();
      return error;
    }
    // A sound file is checkpointed at close again, so the main file holds everything after a
    // clean quit.
    sqlite3_db_config(c_.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
  }

 private:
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
    sqlite3* db = c_.db;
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
      Log("STORE", "the file system refused WAL; the journal stays \"" + mode + "\"", LogLevel::Warn);
    }
    error = RunFixed(db, "PRAGMA synchronous=FULL");
    if (error.code != SQLITE_OK) return error;
    error = RunFixed(db,
                     "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, kind INTEGER NOT "
                     "NULL, text_value TEXT, int_value INTEGER)");
    if (error.code != SQLITE_OK) return error;

    const std::pair<Statement*, const char*> statements[] = {
        {&c_.upsert,
         "INSERT OR REPLACE INTO settings(key, kind, text_value, int_value) VALUES(?1, ?2, ?3, "
         "?4)"},
        {&c_.erase, "DELETE FROM settings WHERE key = ?1"},
        {&c_.begin, "BEGIN"},
        {&c_.commit, "COMMIT"},
        {&c_.rollback, "ROLLBACK"},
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
    Statement select = Prepare(c_.db, "SELECT key, kind, text_value, int_value FROM settings", rc);
    if (rc != SQLITE_OK) return ErrorOf(c_.db, rc);
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      sqlite3_stmt* row = select.get();
      const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
      std::string key(keyText != nullptr ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
      const int kind = sqlite3_column_int(row, 1);
      if (kind == kKindText) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        mirror_[std::move(key)].value =
            std::string(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 2)));
      } else if (kind == kKindInt && sqlite3_column_type(row, 3) == SQLITE_INTEGER) {
        mirror_[std::move(key)].value = static_cast<int64_t>(sqlite3_column_int64(row, 3));
      }
      // Other rows are not ours to interpret; they stay on disk until a write replaces them.
    }
    if (rc != SQLITE_DONE) return ErrorOf(c_.db, rc);
    return {};
  }

  Connection& c_;
  Mirror& mirror_;
};

// The thread that owns the connection of an open store. The calling thread hands it batches; it
// folds each into the values still waiting (one per key, the last value winning, listed by key)
// and commits them all in one transaction. A refused commit leaves them waiting for the next
// hand-over, so a batch is never split: it reaches the disk whole, alone or with later ones.
// The writer sleeps on a condition variable while nothing is handed over.
//
// Every key has one hand-over slot and one waiting value for the writer's life, so the room a
// key's value once needed stays with that key on both sides: a steady-state save allocates on
// neither thread. Only a key new to the session (or a batch of more keys than kBatchRoom) does.
class Writer {
 public:
  // The calling thread's hold on the hand-over slots, inside HandOver (under the lock).
  class Handing {
   public:
    // The key's slot, made at its first hand-over; `slot` is the key's own record of it.
    Change& Slot(size_t& slot, std::string_view key) {
      if (slot == kNoSlot) {
        slot = w_.handed_.size();
        w_.handed_.emplace_back().key.assign(key);
      }
      return w_.handed_[slot];
    }
    void Queue(size_t slot) {
      Change& change = w_.handed_[slot];
      if (change.queued) return;  // flushed again before the writer took it: updated in place
      change.queued = true;
      w_.queued_.push_back(slot);
    }

   private:
    friend class Writer;
    explicit Handing(Writer& w) : w_(w) {}
    Writer& w_;
  };

  Writer(std::unique_ptr<Connection> connection, std::atomic<bool>& cannotSaveReported)
      : connection_(std::move(connection)), cannotSaveReported_(cannotSaveReported) {
    queued_.reserve(kBatchRoom);
    order_.reserve(kBatchRoom);
    thread_ = std::thread([this] { Run(); });
  }
  // Commits what was handed over, joins, then closes the connection (a checkpoint, at Close).
  ~Writer() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // False while the last commit stands refused.
  bool Saving() const { return saving_.load(std::memory_order_acquire); }

  // Calling thread. `fill(Handing&)` puts the batch's values in their slots; it may put none (a
  // retry of what is waiting). The lock is held for copies into slots that keep their room, and
  // the writer holds it only to copy queued slots out, so this never waits for the disk.
  // Everything queued is taken at once, so a value updated in its slot before the writer took it
  // still commits with the batch it came in and all the hand-overs before it.
  template <class Fill>
  void HandOver(Fill fill) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      Handing handing(*this);
      fill(handing);
      ++handedOver_;
    }
    wake_.notify_one();
  }

  // Calling thread: the key's slot made ahead, with room for a value of `room` characters.
  void PrepareSlot(size_t& slot, std::string_view key, size_t room) {
    const std::lock_guard<std::mutex> lock(mutex_);
    Handing handing(*this);
    handing.Slot(slot, key).text.reserve(room);
  }

  bool Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    const uint64_t target = handedOver_;
    settledChanged_.wait(lock, [&] { return settled_ >= target; });
    return settledOk_;
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || taken_ != handedOver_; });
      // Stopping drains first: what was handed over before Close is committed.
      if (taken_ == handedOver_) return;
      for (const size_t slot : queued_) {
        Change& handed = handed_[slot];
        handed.queued = false;
        Waiting(slot, handed.key).TakeValue(handed);
      }
      queued_.clear();
      const uint64_t upTo = handedOver_;
      taken_ = upTo;
      lock.unlock();
      const bool ok = CommitWaiting();
      lock.lock();
      settled_ = upTo;
      settledOk_ = ok;
      saving_.store(ok, std::memory_order_release);
      settledChanged_.notify_all();
    }
  }

  // The waiting value of the key in `slot`, listed in key order if it was not waiting yet.
  Change& Waiting(size_t slot, const std::string& key) {
    if (slot >= waiting_.size()) waiting_.resize(slot + 1);
    Change& value = waiting_[slot];
    if (value.queued) return value;  // already waiting: the newer value replaces it
    if (value.key.empty()) value.key.assign(key);
    value.queued = true;
    const auto byKey = [this](size_t s, const std::string& k) { return waiting_[s].key < k; };
    order_.insert(std::lower_bound(order_.begin(), order_.end(), key, byKey), slot);
    return value;
  }

  bool CommitWaiting() {
    if (order_.empty()) return true;
    Connection& c = *connection_;
    SqlError error;
    std::string reason;
    if (sqlite3_get_autocommit(c.db) != 0) {
      error = c.StepOnce(c.begin.get());
      if (error.code != SQLITE_OK) reason = "the transaction could not start: " + error.message;
    }
    for (const size_t slot : order_) {
      if (error.code != SQLITE_OK) break;
      const Change& change = waiting_[slot];
      error = c.Apply(change);
      if (error.code != SQLITE_OK) reason = "\"" + change.key + "\" was refused: " + error.message;
    }
    const bool debug = GetLogLevel() == LogLevel::Debug;
    // At debug level each commit is announced before it starts and listed with its values once
    // it has reached the disk: the kill tests aim at the first line and trust only the second.
    if (debug && error.code == SQLITE_OK) {
      std::string keys;
      for (const size_t slot : order_) keys += ' ' + waiting_[slot].key;
      Log("STORE", "committing" + keys, LogLevel::Debug);
    }
    if (error.code == SQLITE_OK) {
      error = c.StepOnce(c.commit.get());
      if (error.code != SQLITE_OK) reason = "the commit failed: " + error.message;
    }
    if (error.code == SQLITE_OK) {
      if (debug) Log("STORE", "committed" + DescribeWaiting(), LogLevel::Debug);
      for (const size_t slot : order_) waiting_[slot].queued = false;
      order_.clear();
      return true;
    }
    // End the transaction (if SQLite has not already) so the next attempt starts a clean one
    // and writes everything since the last good commit.
    if (sqlite3_get_autocommit(c.db) == 0) c.StepOnce(c.rollback.get());
    CannotSave(cannotSaveReported_, reason);
    return false;
  }

  // " key=value" for each waiting key, " key=(deleted)" for a removed one.
  std::string DescribeWaiting() const {
    std::string text;
    for (const size_t slot : order_) {
      const Change& change = waiting_[slot];
      text += ' ';
      text += change.key;
      if (change.erased) {
        text += "=(deleted)";
      } else if (change.isText) {
        text += '=';
        text += change.text;
      } else {
        text += '=' + std::to_string(change.number);
      }
    }
    return text;
  }

  // Writer thread only (and Open/Close, which run while no writer thread exists).
  std::unique_ptr<Connection> connection_;
  std::vector<Change> waiting_;  // by slot: what is not yet on disk (`queued`: it is waiting)
  std::vector<size_t> order_;    // the waiting slots, by key
  std::atomic<bool>& cannotSaveReported_;

  std::mutex mutex_;
  std::condition_variable wake_;            // a hand-over, or stopping
  std::condition_variable settledChanged_;  // a commit ended
  // Guarded by mutex_.
  std::deque<Change> handed_;   // by slot; a deque, so a new key's slot moves no other
  std::vector<size_t> queued_;  // slots handed over and not yet taken, in hand-over order
  uint64_t handedOver_ = 0;     // hand-overs made
  uint64_t taken_ = 0;          // hand-overs the writer has taken
  uint64_t settled_ = 0;        // hand-overs committed or refused
  bool settledOk_ = true;
  bool stopping_ = false;

  std::atomic<bool> saving_{true};
  std::thread thread_;  // last: it starts once everything above is built
};

}  // namespace

struct SettingsStore::Impl {
  Mirror mirror;
  // The entries marked dirty, in the order they were first changed since the last Flush.
  std::vector<Mirror::iterator> dirty;
  std::unique_ptr<Writer> writer;  // present while the store is on disk
  std::string movedAsidePath;
  bool openFailed = false;  // in memory because the open failed, not on purpose
  std::atomic<bool> cannotSaveReported{false};

  Impl() { dirty.reserve(kBatchRoom); }

  bool Saving() const { return writer != nullptr ? writer->Saving() : !openFailed; }

  void MarkDirty(Mirror::iterator it) {
    if (writer == nullptr || it->second.dirty) return;
    it->second.dirty = true;
    dirty.push_back(it);
  }

  bool HandOver() {
    if (writer == nullptr) return Saving();
    const bool saving = writer->Saving();
    if (dirty.empty() && saving) return true;
    writer->HandOver([this](Writer::Handing& handing) {
      for (const Mirror::iterator& it : dirty) {
        Entry& entry = it->second;
        handing.Slot(entry.slot, it->first).TakeValue(entry);
        handing.Queue(entry.slot);
        entry.dirty = false;
      }
    });
    dirty.clear();
    return saving;
  }

  // Joins the writer (which commits what it was handed) and forgets the session's values.
  void Detach() {
    HandOver();
    writer.reset();
    mirror.clear();
    dirty.clear();
    openFailed = false;
  }

  SqlError Attach(const fs::path& file) {
    auto connection = std::make_unique<Connection>();
    SqlError error = Attacher(*connection, mirror).Attach(file);
    if (error.code == SQLITE_OK) {
      writer = std::make_unique<Writer>(std::move(connection), cannotSaveReported);
    }
    return error;
  }

  // The entry for `key`, made (present, not dirty) when there is none.
  template <class V>
  Mirror::iterator EntryFor(std::string_view key, V&& initial) {
    const auto found = mirror.find(key);
    if (found != mirror.end()) return found;
    return mirror.emplace(std::string(key), Entry{Value(std::forward<V>(initial))}).first;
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
      Log("STORE", file.string() + " is damaged (" + error.message + "); moved to " + moved + " and started afresh");
      error = impl_->Attach(file);
      if (error.code == SQLITE_OK) return true;
    }
  }
  impl_->openFailed = true;
  CannotSave(impl_->cannotSaveReported,
             "cannot open " + file.string() + ": " + error.message + "; settings live in memory for this session");
  return false;
}

void SettingsStore::OpenInMemory() {
  Close();
  impl_->movedAsidePath.clear();
}

void SettingsStore::Close() { impl_->Detach(); }

bool SettingsStore::IsPersistent() const { return impl_->writer != nullptr; }

const std::string& SettingsStore::MovedAsidePath() const { return impl_->movedAsidePath; }

std::string SettingsStore::GetText(std::string_view key) const {
  const auto found = impl_->mirror.find(key);
  if (found == impl_->mirror.end() || !found->second.present) return "";
  const auto* text = std::get_if<std::string>(&found->second.value);
  return text != nullptr ? *text : "";
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t fallback) const {
  const auto found = impl_->mirror.find(key);
  if (found == impl_->mirror.end() || !found->second.present) return fallback;
  const auto* number = std::get_if<int64_t>(&found->second.value);
  if (number == nullptr || *number < INT32_MIN || *number > INT32_MAX) return fallback;
  return static_cast<int32_t>(*number);
}

bool SettingsStore::HasKey(std::string_view key) const {
  const auto found = impl_->mirror.find(key);
  return found != impl_->mirror.end() && found->second.present;
}

bool SettingsStore::SetText(std::string_view key, std::string_view value) {
  const auto it = impl_->EntryFor(key, std::string());
  Entry& entry = it->second;
  entry.present = true;
  // In place: a value that fits the room of the one before it allocates nothing.
  if (auto* text = std::get_if<std::string>(&entry.value)) {
    text->assign(value.data(), value.size());
  } else {
    entry.value.emplace<std::string>(value);
  }
  impl_->MarkDirty(it);
  return impl_->Saving();
}

bool SettingsStore::SetInt(std::string_view key, int32_t value) {
  const auto it = impl_->EntryFor(key, int64_t{0});
  it->second.present = true;
  it->second.value = int64_t{value};
  impl_->MarkDirty(it);
  return impl_->Saving();
}

bool SettingsStore::DeleteKey(std::string_view key) {
  const auto found = impl_->mirror.find(key);
  // Absent from the mirror means absent on disk too: there is nothing to write.
  if (found == impl_->mirror.end() || !found->second.present) return impl_->Saving();
  found->second.present = false;
  impl_->MarkDirty(found);
  return impl_->Saving();
}

bool SettingsStore::Flush() { return impl_->HandOver(); }

void SettingsStore::Prepare(std::string_view key) {
  auto found = impl_->mirror.find(key);
  if (found == impl_->mirror.end()) {
    Entry absent{Value(std::string())};
    absent.present = false;
    found = impl_->mirror.emplace(std::string(key), std::move(absent)).first;
  }
  Entry& entry = found->second;
  if (auto* text = std::get_if<std::string>(&entry.value)) text->reserve(kPreparedRoom);
  if (impl_->writer != nullptr && entry.slot == kNoSlot) {
    impl_->writer->PrepareSlot(entry.slot, found->first, kPreparedRoom);
  }
}

bool SettingsStore::WaitForWrites() { return impl_->writer != nullptr ? impl_->writer->Wait() : impl_->Saving(); }

SettingsStore& Settings() {
  static SettingsStore store;
  return store;
}

}  // namespace engine
