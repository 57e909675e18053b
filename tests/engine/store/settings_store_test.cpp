// Tests of the settings store: values and types across sessions, what survives a clean quit and a
// kill, damaged and unopenable databases, and writes the disk refuses.
// Each test works in its own temporary folder and leaves the process-wide store alone unless it
// is the thing under test.
#include "engine/store/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "store_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using storetest::FileSizeLimit;
using storetest::LogCapture;
using storetest::TempDir;
using storetest::WritesFail;

// Runs the store against real SQLite files in temporary folders and checks values both in the
// session that wrote them and after the file is opened again. Damage is made behind the store's
// back, with raw file writes or a separate sqlite3 connection. Flush hands writes over and
// WaitForWrites reports what became of them, so tests that depend on the disk's answer use the
// second. Refused writes come from a file-size limit that lasts for one scope, and captured log
// lines show what the player would be told.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compares without printing the bytes: a failure would otherwise dump kilobytes of garbage.
::testing::AssertionResult SameBytes(const fs::path& file, const std::string& expected) {
  const std::string actual = ReadBytes(file);
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << file << " holds " << actual.size() << " bytes, not the expected "
                                       << expected.size();
}

// Truncates first, so no tail of an earlier, longer file is left behind the new bytes.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Numbered text lines, the last one cut so that the result has exactly the size asked for. The
// text does not begin with SQLite's header, so the file cannot be taken for a database.
std::string Garbage(size_t size) {
  std::string bytes;
  for (size_t i = 0; bytes.size() < size; ++i) {
    bytes += "not a database, line " + std::to_string(i) + "\n";
  }
  bytes.resize(size);
  return bytes;
}

// No case stores this number, so getting it back from GetInt means that the store found no int32
// under the key.
constexpr int32_t kFallback = -987654;

// ---------------------------------------------------------------------------------------------
// Values and types

struct Write {
  // Decides which fields count: text for Text, number for Int, neither for Delete.
  enum Kind { Text, Int, Delete } kind;
  std::string key;
  std::string text;
  int32_t number;
};
Write Text(std::string key, std::string value) { return {Write::Text, std::move(key), std::move(value), 0}; }
Write Int(std::string key, int32_t value) { return {Write::Int, std::move(key), "", value}; }
Write Delete(std::string key) { return {Write::Delete, std::move(key), "", 0}; }

// The writes run in order and then only `key` is looked at. An integer and an absent key both read
// as empty text, so `present` is what tells them from a stored empty string; no `number` means
// that GetInt must return its fallback.
struct ValueCase {
  const char* fault;  // what goes wrong if this case fails
  std::vector<Write> writes;
  std::string key;
  bool present;
  std::string text;
  std::optional<int32_t> number;
};

void ExpectValue(const SettingsStore& store, const ValueCase& c, const char* when) {
  SCOPED_TRACE(when);
  EXPECT_EQ(store.HasKey(c.key), c.present);
  EXPECT_EQ(store.GetText(c.key), c.text);
  EXPECT_EQ(store.GetInt(c.key, kFallback), c.number.value_or(kFallback));
}

TEST(SettingsStoreValues, ReadBackAtOnceAndAfterReopen) {
  const std::string nastyKey = "it's'; DROP TABLE settings; --";
  const std::string withNul("a\0b", 3);
  const ValueCase cases[] = {
      {"text lost", {Text("name", "Mira")}, "name", true, "Mira", std::nullopt},
      {"GetInt read text as a number", {Text("n", "42")}, "n", true, "42", std::nullopt},
      {"int lost", {Int("coins", -42)}, "coins", true, "", -42},
      {"low end of int32 clipped", {Int("k", INT32_MIN)}, "k", true, "", INT32_MIN},
      {"high end of int32 clipped", {Int("k", INT32_MAX)}, "k", true, "", INT32_MAX},
      {"empty text read as absent", {Text("k", "")}, "k", true, "", std::nullopt},
      {"int did not replace text", {Text("k", "x"), Int("k", 7)}, "k", true, "", 7},
      {"text did not replace int", {Int("k", 7), Text("k", "x")}, "k", true, "x", std::nullopt},
      {"delete left the key", {Int("k", 7), Delete("k")}, "k", false, "", std::nullopt},
      {"set after delete lost", {Int("k", 7), Delete("k"), Text("k", "y")}, "k", true, "y", std::nullopt},
      {"deleting an absent key broke the store", {Delete("k")}, "k", false, "", std::nullopt},
      {"delete touched another key", {Text("a", "1"), Text("b", "2"), Delete("b")}, "a", true, "1", std::nullopt},
      {"key or value reached SQL as text",
       {Text(nastyKey, "\"); DELETE FROM settings; --")},
       nastyKey,
       true,
       "\"); DELETE FROM settings; --",
       std::nullopt},
      {"UTF-8 or an embedded NUL was cut", {Text("ключ", withNul)}, "ключ", true, withNul, std::nullopt},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.fault);
    TempDir dir;
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir.str()));
    for (const Write& w : c.writes) {
      switch (w.kind) {
        case Write::Text: EXPECT_TRUE(store.SetText(w.key, w.text)); break;
        case Write::Int: EXPECT_TRUE(store.SetInt(w.key, w.number)); break;
        case Write::Delete: EXPECT_TRUE(store.DeleteKey(w.key)); break;
      }
    }
    ExpectValue(store, c, "in the session");
    store.Close();
    ASSERT_TRUE(store.Open(dir.str()));
    ExpectValue(store, c, "after reopening");
  }
}

TEST(SettingsStoreValues, WideIntegerOnDiskIsNotAnInt32) {
  TempDir dir;
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir.str()));
    store.SetInt("wide", 1);
  }
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(dir.db().c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, "UPDATE settings SET int_value = 1099511627776", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);

  SettingsStore store;
  ASSERT_TRUE(store.Open(dir.str()));
  EXPECT_TRUE(store.HasKey("wide"));
  EXPECT_EQ(store.GetInt("wide", kFallback), kFallback);
}

TEST(SettingsStoreValues, MemoryStoreReadsBackAndCloseEmptiesIt) {
  SettingsStore store;
  store.OpenInMemory();
  EXPECT_FALSE(store.IsPersistent());
  // A store that was asked to live in memory reports success, unlike one that fell back to memory
  // after a failed open.
  EXPECT_TRUE(store.SetInt("k", 5));
  EXPECT_EQ(store.GetInt("k", kFallback), 5);
  EXPECT_TRUE(store.Flush());
  store.Close();
  EXPECT_FALSE(store.HasKey("k"));
  EXPECT_FALSE(store.IsPersistent());
}

TEST(SettingsStoreValues, ProcessWideStoreStartsInMemory) {
  SettingsStore& store = Settings();
  EXPECT_EQ(&store, &Settings());
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(store.SetText("probe", "x"));
  EXPECT_EQ(store.GetText("probe"), "x");
  // This store outlives the test, so the probe key is cleared away for whatever runs later in the
  // process.
  store.Close();
}

// ---------------------------------------------------------------------------------------------
// Durability

TEST(SettingsStoreDurability, EndingTheSessionCommitsUnflushedWrites) {
  struct Ending {
    const char* fault;
    std::function<void(std::unique_ptr<SettingsStore>&, const TempDir& other)> end;
  };
  const Ending endings[] = {
      {"Close dropped the open transaction", [](std::unique_ptr<SettingsStore>& s, const TempDir&) { s->Close(); }},
      {"Open on another folder dropped the open transaction",
       [](std::unique_ptr<SettingsStore>& s, const TempDir& other) { s->Open(other.str()); }},
      {"the destructor dropped the open transaction",
       [](std::unique_ptr<SettingsStore>& s, const TempDir&) { s.reset(); }},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.fault);
    TempDir dir, other;
    auto store = std::make_unique<SettingsStore>();
    ASSERT_TRUE(store->Open(dir.str()));
    store->SetText("flushed", "a");
    ASSERT_TRUE(store->Flush());
    store->SetInt("unflushed", 9);
    ending.end(store, other);

    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(dir.str()));
    EXPECT_EQ(reopened.GetText("flushed"), "a");
    EXPECT_EQ(reopened.GetInt("unflushed", kFallback), 9);
  }
}

TEST(SettingsStoreDurability, KilledProcessKeepsFlushedWritesOnly) {
  TempDir dir;
  // fork carries only the calling thread into the child, so the store and its writer thread are
  // started on the child's side.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // No test macros here: the child must die by the signal, exactly as a killed game would.
    SettingsStore store;
    // Each step has its own exit code, which the parent prints if the child did not die by the
    // signal. _exit skips the exit handlers inherited from the test program.
    if (!store.Open(dir.str())) _exit(2);
    store.SetText("flushed", "kept");
    store.SetInt("count", 3);
    if (!store.Flush()) _exit(3);
    // Flush only hands the writes over; without this wait the kill could come before they are on
    // disk.
    if (!store.WaitForWrites()) _exit(5);
    store.SetText("unflushed", "lost");
    // Overwrites a flushed key, so the parent can tell the last committed value, 3, from the
    // newest one, 4.
    store.SetInt("count", 4);
    std::raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  SettingsStore store;
  ASSERT_TRUE(store.Open(dir.str()));
  EXPECT_EQ(store.GetText("flushed"), "kept");
  EXPECT_EQ(store.GetInt("count", kFallback), 3);
  EXPECT_FALSE(store.HasKey("unflushed"));
}

TEST(SettingsStoreDurability, DatabaseIsInWalModeAndTheWalFileStays) {
  TempDir dir;
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir.str()));
  store.SetText("k", "v");
  ASSERT_TRUE(store.Flush());
  ASSERT_TRUE(store.WaitForWrites());

  sqlite3* raw = nullptr;
  // Read-only, so that looking from outside cannot change the journal mode it reports.
  ASSERT_EQ(sqlite3_open_v2(dir.db().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  // The text belongs to the statement and is gone after sqlite3_finalize, so it is compared first.
  // The statement in turn must be finalized before sqlite3_close, which refuses to close while one
  // is open.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
  sqlite3_finalize(statement);
  sqlite3_close(raw);

  store.Close();
  // By default SQLite deletes the -wal when the last connection closes; this store has to leave it
  // in place.
  EXPECT_TRUE(fs::exists(dir.path() / "settings.sqlite3-wal"));
}

// ---------------------------------------------------------------------------------------------
// Damaged and unopenable databases

// A real store with enough rows to span pages, checkpointed so every byte lives in the main file,
// then everything after the header page overwritten: the header still says "SQLite".
void MakeDatabaseWithScrambledPages(const TempDir& dir) {
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir.str()));
    for (int i = 0; i < 300; ++i) store.SetText("key" + std::to_string(i), std::string(40, 'v'));
  }
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(dir.db().c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  std::string bytes = ReadBytes(dir.db());
  ASSERT_GT(bytes.size(), 8192u);
  for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
  WriteBytes(dir.db(), bytes);
  std::error_code ec;
  fs::remove(dir.path() / "settings.sqlite3-wal", ec);
  fs::remove(dir.path() / "settings.sqlite3-shm", ec);
}

TEST(SettingsStoreDamage, DamagedFileIsMovedAsideAndAFreshStoreOpens) {
  struct Damage {
    const char* name;
    std::function<void(const TempDir&)> make;
    bool withWal;
  };
  const Damage damages[] = {
      {"garbage bytes", [](const TempDir& d) { WriteBytes(d.db(), Garbage(8192)); }, false},
      {"garbage bytes beside a -wal",
       [](const TempDir& d) {
         WriteBytes(d.db(), Garbage(8192));
         WriteBytes(d.path() / "settings.sqlite3-wal", Garbage(3000));
       },
       true},
      {"SQLite header over scrambled pages", MakeDatabaseWithScrambledPages, false},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    TempDir dir;
    damage.make(dir);
    if (::testing::Test::HasFatalFailure()) return;
    const std::string original = ReadBytes(dir.db());
    const std::string originalWal = ReadBytes(dir.path() / "settings.sqlite3-wal");

    SettingsStore store;
    {
      LogCapture log;
      EXPECT_TRUE(store.Open(dir.str()));
      const std::vector<std::string> lines = log.StoreLines();
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find(store.MovedAsidePath()), std::string::npos) << lines[0];
    }
    EXPECT_TRUE(store.IsPersistent());
    const std::string moved = store.MovedAsidePath();
    EXPECT_EQ(fs::path(moved).parent_path(), dir.path());
    EXPECT_EQ(fs::path(moved).filename().string().rfind("settings.sqlite3.corrupt-", 0), 0u) << moved;
    EXPECT_TRUE(SameBytes(moved, original)) << "the damaged file was not kept as it was";
    if (damage.withWal) {
      EXPECT_TRUE(SameBytes(moved + "-wal", originalWal)) << "its -wal was not kept";
    }
    EXPECT_FALSE(store.HasKey("key0"));

    store.SetText("after", "fresh");
    store.Close();
    LogCapture log;
    ASSERT_TRUE(store.Open(dir.str()));
    EXPECT_EQ(store.GetText("after"), "fresh");
    EXPECT_EQ(store.MovedAsidePath(), "");
    EXPECT_TRUE(log.StoreLines().empty());
  }
}

TEST(SettingsStoreDamage, SecondDamagedFileDoesNotOverwriteTheFirst) {
  TempDir dir;
  SettingsStore store;
  // The first text is a prefix of the second, so the two files differ by length; SameBytes
  // compares both in full.
  const std::string first = Garbage(5000), second = Garbage(7000);
  WriteBytes(dir.db(), first);
  ASSERT_TRUE(store.Open(dir.str()));
  // Kept as a copy, since the next Open replaces the store's own answer.
  const std::string firstMoved = store.MovedAsidePath();
  store.Close();
  WriteBytes(dir.db(), second);
  ASSERT_TRUE(store.Open(dir.str()));
  const std::string secondMoved = store.MovedAsidePath();

  EXPECT_NE(firstMoved, secondMoved);
  EXPECT_TRUE(SameBytes(firstMoved, first));
  EXPECT_TRUE(SameBytes(secondMoved, second));
}

TEST(SettingsStoreDamage, UnopenableDatabaseFallsBackToMemory) {
  struct Blocker {
    const char* name;
    std::function<std::string(const TempDir&)> dataDir;  // makes the obstacle, returns the folder
  };
  const Blocker blockers[] = {
      {"data folder below a regular file",
       [](const TempDir& d) {
         // A folder cannot be created below a regular file, not even by root, whom a permission
         // bit would not stop.
         WriteBytes(d.path() / "file", "x");
         return (d.path() / "file" / "data").string();
       }},
      {"database path is a folder",
       [](const TempDir& d) {
         fs::create_directories(d.db());
         return d.str();
       }},
  };
  for (const Blocker& blocker : blockers) {
    SCOPED_TRACE(blocker.name);
    TempDir dir;
    const std::string dataDir = blocker.dataDir(dir);
    SettingsStore store;
    LogCapture log;
    EXPECT_FALSE(store.Open(dataDir));
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(log.StoreLines().size(), 1u);
    EXPECT_EQ(store.MovedAsidePath(), "") << "nothing damaged, so nothing may be moved";
    // The result tells whether the value will be saved, not whether it was taken: the next line
    // reads it back.
    EXPECT_FALSE(store.SetText("k", "v")) << "a store that fell back to memory is not saving";
    EXPECT_EQ(store.GetText("k"), "v");
  }
}

// ---------------------------------------------------------------------------------------------
// Writes the disk refuses

TEST(SettingsStoreFailedWrite, RefusedWriteIsReportedKeptInMemoryAndSavedLater) {
  TempDir dir;
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir.str()));
  store.SetText("before", "1");
  ASSERT_TRUE(store.Flush());
  // Gets "before" onto the disk while writes still work, so its survival does not depend on the
  // later retry.
  ASSERT_TRUE(store.WaitForWrites());

  const std::string big(64 * 1024, 'z');  // more than any page SQLite might already hold
  // Declared outside the limit's scope, so the results can be judged after the limit is lifted.
  bool wrote = true, flushed = true;
  size_t storeLines = 0;
  {
    FileSizeLimit limit;
    // Tries a real write, because a limit can be set and still not stop writes; the test would
    // then prove nothing.
    if (!limit.active() || !WritesFail(dir.path() / "probe")) {
      GTEST_SKIP() << "a file-size limit does not stop writes here";
    }
    LogCapture log;
    wrote = store.SetText("during", big);
    const bool handedOver = store.Flush();
    // WaitForWrites stands first so that && cannot skip it: the refusal has to have happened
    // before the log lines are counted.
    flushed = store.WaitForWrites() && handedOver;
    storeLines = log.StoreLines().size();
  }
  // Either SetText or the flush may be the one to report the refusal; it is enough that one does.
  EXPECT_FALSE(wrote && flushed) << "the refused write was reported as saved";
  EXPECT_EQ(storeLines, 1u) << "a refused write and its refused commit are one fault to the player";
  EXPECT_EQ(store.GetText("during"), big) << "the session lost the value";

  // Flush answers with the last known result, still the refusal, while the wait after it sees the
  // retry succeed. SetText is not called again: the store itself has kept the value.
  EXPECT_FALSE(store.Flush()) << "the refused commit is still the last word from the disk";
  EXPECT_TRUE(store.WaitForWrites()) << "once the disk takes writes again the value is saved";
  store.Close();
  ASSERT_TRUE(store.Open(dir.str()));
  EXPECT_EQ(store.GetText("before"), "1");
  EXPECT_EQ(store.GetText("during"), big);
}

// ---------------------------------------------------------------------------------------------
// "progress cannot be saved": once per store, at the first failure of any kind

size_t CannotSaveLines(const LogCapture& log) {
  size_t n = 0;
  for (const std::string& line : log.StoreLines()) {
    if (line.find("progress cannot be saved") != std::string::npos) ++n;
  }
  return n;
}

// A game's worth of saving on a store that cannot save: writes, deletes and flushes.
void SaveLikeAGame(SettingsStore& store, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    // The letter changes with the round, so each save brings a new value.
    store.SetText("SaveCoin", std::string(2000, static_cast<char>('a' + i % 26)));
    store.SetInt("SaveTotalUseGame", i);
    store.DeleteKey("SaveCoin");
    // Never deleted, so it ends as the last round's index: 20 rounds leave "19".
    store.SetText("SaveScore", std::to_string(i));
    store.Flush();
  }
}

TEST(SettingsStoreCannotSave, SaysSoOnceWhicheverFailsFirst) {
  struct Case {
    const char* fault;
    bool openFails;  // else the open works and the disk then refuses writes
  };
  for (const Case c :
       {Case{"an unopenable database then writes", true}, Case{"writes and commits the disk refuses", false}}) {
    SCOPED_TRACE(c.fault);
    TempDir dir;
    SettingsStore store;
    LogCapture log;
    if (c.openFails) {
      fs::create_directories(dir.db());  // the database's path is a folder
      EXPECT_FALSE(store.Open(dir.str()));
      EXPECT_EQ(CannotSaveLines(log), 1u) << "the failed open is the first failure";
      SaveLikeAGame(store, 20);
    } else {
      ASSERT_TRUE(store.Open(dir.str()));
      EXPECT_EQ(CannotSaveLines(log), 0u);
      FileSizeLimit limit;
      if (!limit.active() || !WritesFail(dir.path() / "probe")) {
        GTEST_SKIP() << "a file-size limit does not stop writes here";
      }
      SaveLikeAGame(store, 20);
      EXPECT_FALSE(store.WaitForWrites());
    }
    EXPECT_EQ(CannotSaveLines(log), 1u);
    EXPECT_EQ(log.StoreLines().size(), 1u) << "later failures must stay quiet too";
    EXPECT_EQ(store.GetText("SaveScore"), "19") << "the session keeps its values";
  }
}

TEST(SettingsStoreCannotSave, OnceForTheWholeProcessNotOncePerFault) {
  TempDir dir;
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir.str()));
  // Lives through the whole test, so one count covers two spells of refused writes, the recovery
  // between them and a failed open.
  LogCapture log;
  {
    FileSizeLimit limit;
    if (!limit.active() || !WritesFail(dir.path() / "probe")) {
      GTEST_SKIP() << "a file-size limit does not stop writes here";
    }
    SaveLikeAGame(store, 3);
    EXPECT_FALSE(store.WaitForWrites());
  }
  EXPECT_EQ(CannotSaveLines(log), 1u);
  // The disk takes writes again for a while: everything kept is saved, and no line says so.
  store.Flush();
  EXPECT_TRUE(store.WaitForWrites());
  SaveLikeAGame(store, 3);
  // True again: the last known result is now a success, unlike the Flush right after a refusal.
  EXPECT_TRUE(store.Flush());
  EXPECT_TRUE(store.WaitForWrites());
  {
    // No probe here: the first block has already skipped the test if the limit has no effect.
    FileSizeLimit limit;
    SaveLikeAGame(store, 3);
    EXPECT_FALSE(store.WaitForWrites());
  }
  // Reopening (as a test harness or a profile switch would) does not reset the rule either.
  store.Close();
  TempDir blocked;
  // A folder in the database's place makes the open fail, a different kind of fault from a refused
  // write.
  fs::create_directories(blocked.db());
  EXPECT_FALSE(store.Open(blocked.str()));
  EXPECT_EQ(CannotSaveLines(log), 1u) << "the player was told already";

  SettingsStore reopened;
  ASSERT_TRUE(reopened.Open(dir.str()));
  EXPECT_EQ(reopened.GetText("SaveScore"), "2") << "what the disk refused was saved when it took writes again";
}

TEST(SettingsStoreCannotSave, AHealthyStoreNeverSaysIt) {
  TempDir dir;
  SettingsStore store;
  LogCapture log;
  ASSERT_TRUE(store.Open(dir.str()));
  SaveLikeAGame(store, 10);
  // Nothing waits for the writes first, so Close has to finish them: ten rounds leave "9" in the
  // file.
  store.Close();
  ASSERT_TRUE(store.Open(dir.str()));
  EXPECT_EQ(store.GetText("SaveScore"), "9");
  EXPECT_EQ(CannotSaveLines(log), 0u);
}

}  // namespace
}  // namespace engine
