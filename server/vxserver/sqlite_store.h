// The embedded SQLite backend: WAL, synchronous=FULL, one write connection and one read
// connection, each used under its own lock. The schema is created and migrated on open.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vxserver/store.h"

struct sqlite3;

namespace vxserver {

class SqliteStore final : public Store {
 public:
  // Throws StoreError (one line) when the file cannot be opened or migrated.
  explicit SqliteStore(const std::string& path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::optional<PlayerRow> Player(const std::string& table, const std::string& idUser) override;
  bool ApplyUpload(const Upload& u, int64_t best, int64_t flags) override;
  void LogRefused(const Upload& u, const std::string& decision) override;
  std::vector<ListRow> List(ListKind kind, const std::string& table, const std::string& country, int limit) override;
  std::string DailyText(const std::string& table, const std::string& day, const std::string& text) override;
  int64_t Prune(int64_t now, int64_t chunk) override;
  int64_t PlayerCount() override;
  int64_t UploadLogCount() override;
  void SetHidden(const std::string& table, const std::string& idUser, bool hidden) override;
  void PutPlayers(const std::string& table, const std::vector<PlayerRow>& rows, int64_t now) override;
  std::vector<PlayerRecord> AllPlayers() override;

 private:
  void Migrate();
  sqlite3* write_ = nullptr;
  sqlite3* read_ = nullptr;
  std::mutex writeLock_;
  std::mutex readLock_;
};

}  // namespace vxserver
