// The settings store: text and integer values under text keys, kept in SQLite.
// Owns the database connection, the writer thread that alone uses it once the store is open, and
// an in-memory mirror that every read is served from. Does not know what the keys mean; the
// game's save code does.
// Lifetime: one process-wide instance (Settings()), opened by the app before frame 1 and closed
// at exit; destroying an open store (the static at exit) commits, stops and joins its writer.
//
// Saving never waits for the disk on the calling thread, which is the frame loop. A write changes
// the mirror and marks its key; Flush hands the marked keys' values to the writer and returns at
// once; the writer commits what each Flush handed over in one transaction, in order, and may join
// consecutive hand-overs into one (never splitting one). So the writes between two Flushes are
// kept all or none, and a crash loses only what had not reached the disk. In steady state (a key
// the store holds, a value that fits the room of its earlier one) a write and its Flush do not
// touch the heap on the calling thread.
//
// A corrupt database is moved aside (never deleted) and a fresh one is made, with one "STORE:"
// line saying where the old one went. When saving does not work (the database cannot be opened,
// so the store lives in memory; or the disk refuses a commit: a read-only folder, a full disk)
// the store says "progress cannot be saved" once per store, at the first such failure, and stays
// quiet about the later ones. What the disk refused stays with the writer and is written again
// with the next hand-over, so nothing of the session is lost once the fault passes; the game
// goes on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore {
 public:
  SettingsStore();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Opens (or creates) DIR/settings.sqlite3 in WAL mode with synchronous=FULL, checks and loads
  // it on the calling thread, then starts the writer. Returns false when it fell back to memory.
  // Closes (and commits) any store already open.
  bool Open(const std::string& dataDir);
  // A store that keeps nothing on disk (tests, and the fallback).
  void OpenInMemory();
  // Hands over what is unflushed, waits until the writer has committed it, stops the writer and
  // closes the database; the store is then in memory and empty.
  void Close();
  bool IsPersistent() const;
  // Path of the file a corrupt database was moved to at the last Open ("" when none was).
  const std::string& MovedAsidePath() const;

  std::string GetText(std::string_view key) const;               // "" if absent or not text
  int32_t GetInt(std::string_view key, int32_t fallback) const;  // fallback if absent or not int
  bool HasKey(std::string_view key) const;

  // Memory is updated at once, so reads see the value for the rest of the session. None of these
  // can know what the disk will say; each returns whether the store is saving: false when it
  // lives in memory after a failed open, or when the writer's last commit was refused (its
  // values are then waiting for the next Flush). A store in memory on purpose returns true.
  bool SetText(std::string_view key, std::string_view value);
  bool SetInt(std::string_view key, int32_t value);
  bool DeleteKey(std::string_view key);
  // Hands the writes since the last Flush to the writer as one batch, without waiting. After a
  // refused commit it also asks the writer to try again, even with nothing new to hand over.
  bool Flush();

  // Makes a key's bookkeeping ahead of its first write in the session (the game does it as it
  // loads each value at start-up), with room for a value of kPreparedRoom characters, so that
  // write and its Flush allocate nothing even for a key the store has not seen. Reads do not
  // change: an absent key stays absent.
  static constexpr size_t kPreparedRoom = 32;
  void Prepare(std::string_view key);

  // Blocks until everything handed over so far has been committed or refused; true when it is on
  // disk. Writes not yet flushed are not waited for. For tests, tools and the exit, never a
  // frame. A store in memory has nothing to wait for and answers as Flush does.
  bool WaitForWrites();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The process-wide store (in memory until the app opens it on the data folder).
SettingsStore& Settings();

}  // namespace engine
