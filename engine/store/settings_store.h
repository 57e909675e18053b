// The settings store: text and integer values under text keys, kept in SQLite.
// Owns the database connection and an in-memory mirror that every read is served from.
// Does not know what the keys mean; the game's save code does.
// Lifetime: one process-wide instance (Settings()), opened by the app before frame 1.
//
// Writes since the last Flush form one open transaction; Flush commits it, so a crash loses only
// unflushed writes. A corrupt database is moved aside (never deleted) and a fresh one is made,
// with one "STORE:" line saying where the old one went. When saving does not work (the database
// cannot be opened, so the store lives in memory; or a write or a commit is refused: a read-only
// folder, a full disk) the store says "progress cannot be saved" once per store, at the first
// such failure, and stays quiet about the later ones. A failed write returns false, the value
// stays in memory and is written again with the next write, and the game goes on.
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

  // Opens (or creates) DIR/settings.sqlite3 in WAL mode with synchronous=FULL. Returns false when
  // it fell back to memory. Closes (and commits) any store already open.
  bool Open(const std::string& dataDir);
  // A store that keeps nothing on disk (tests, and the fallback).
  void OpenInMemory();
  // Commits and closes; the store is then in memory and empty.
  void Close();
  bool IsPersistent() const;
  // Path of the file a corrupt database was moved to at the last Open ("" when none was).
  const std::string& MovedAsidePath() const;

  std::string GetText(std::string_view key) const;              // "" if absent or not text
  int32_t GetInt(std::string_view key, int32_t fallback) const;  // fallback if absent or not int
  bool HasKey(std::string_view key) const;

  // Each returns false when the database refused the write; memory is updated regardless, so
  // reads see the value for the rest of the session.
  bool SetText(std::string_view key, std::string_view value);
  bool SetInt(std::string_view key, int32_t value);
  bool DeleteKey(std::string_view key);
  bool Flush();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The process-wide store (in memory until the app opens it on the data folder).
SettingsStore& Settings();

}  // namespace engine
