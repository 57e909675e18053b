// The embedded SQLite backend: WAL, synchronous=FULL. One write connection, used only by the
// store's writer thread, which commits in groups; read connections in a pool, one per reader at a
// time, so lists run in parallel with each other and with the writer. The schema is created and
// migrated on open.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vxserver/store.h"
#include "vxserver/write_queue.h"

namespace vxserver {

class SqliteStore final : public Store {
 public:
  // Throws StoreError (one line) when the file cannot be opened or migrated.
  explicit SqliteStore(const std::string& path);
  // Commits what is queued before the connections close.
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
  WriteQueue& Writes() override { return *writes_; }

  class Conn;

 private:
  class Writer;
  class ReadLease;
  class Checkpointer;

  void Migrate();

  std::string path_;
  std::unique_ptr<Conn> write_;
  std::unique_ptr<Checkpointer> checkpointer_;
  std::unique_ptr<Writer> writer_;
  std::mutex readLock_;
  std::vector<std::unique_ptr<Conn>> idleReaders_;
  std::unique_ptr<WriteQueue> writes_;
};

}  // namespace vxserver
