// The PostgreSQL backend (libpq): reads from a small pool of connections, so HTTP workers read at
// once; writes through the store's writer thread on a connection of its own, committed in groups.
// Several servers can share one database. The schema is created and migrated on open.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vxserver/store.h"
#include "vxserver/write_queue.h"

struct pg_conn;

namespace vxserver {

class PgStore final : public Store {
 public:
  // `uri` is a libpq connection URI (postgresql://...). Throws StoreError (one line) when the
  // database cannot be reached or migrated.
  explicit PgStore(const std::string& uri);
  // Commits what is queued before the connections close.
  ~PgStore() override;
  PgStore(const PgStore&) = delete;
  PgStore& operator=(const PgStore&) = delete;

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

  class Lease;

 private:
  class Writer;

  pg_conn* Connect();
  pg_conn* Acquire();
  void Release(pg_conn* conn);
  // Closes every pooled connection (the destructor, and a constructor that failed).
  void CloseIdle();
  void Migrate();

  std::string uri_;
  std::mutex poolLock_;
  std::vector<pg_conn*> idle_;
  std::unique_ptr<Writer> writer_;
  std::unique_ptr<WriteQueue> writes_;
};

}  // namespace vxserver
