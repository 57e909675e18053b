// The storage the endpoints use. One interface so another backend can run the same tests. Every
// write goes through the store's writer thread (write_queue.h) and returns once committed; reads
// run on the calling thread, in parallel. A storage failure is reported as StoreError.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vxserver {

class WriteQueue;

struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Both backends migrate to this version; a database with a newer one is refused.
inline constexpr int kSchemaVersion = 2;

inline constexpr int64_t kFlagSuspicious = 1;
inline constexpr int64_t kFlagHidden = 2;

struct Upload {
  std::string table;
  std::string idUser;
  std::string name;
  std::string avatar;
  std::string country;
  int64_t score = 0;
  int64_t win = 0;
  int64_t lose = 0;
  int64_t fail = 0;
  std::string batch;  // empty: no batch
  std::string address;
  std::string rawFields;
  int64_t now = 0;  // ms since the epoch
};

struct PlayerRow {
  std::string idUser, name, avatar, country;
  int64_t best = 0, bestAt = 0, wins = 0, losses = 0, fails = 0, lastRaceAt = 0;
  int64_t lastUploadAt = 0, flags = 0;
};

struct ListRow {
  std::string name, avatar;
  int64_t figure = 0;
};

// A whole stored player row, for the test server's dump.
struct PlayerRecord {
  std::string table;
  PlayerRow row;
  int64_t createdAt = 0, updatedAt = 0;
};

enum class ListKind { kWorld, kCountry, kRace };

class Store {
 public:
  virtual ~Store() = default;
  virtual std::optional<PlayerRow> Player(const std::string& table, const std::string& idUser) = 0;
  // Writes the upload as decided by the caller (tallies already checked); the stored best
  // only rises. Returns false when the batch had been applied before (its tallies then added nothing).
  virtual bool ApplyUpload(const Upload& u, int64_t best, int64_t flags) = 0;
  virtual void LogRefused(const Upload& u, const std::string& decision) = 0;
  virtual std::vector<ListRow> List(ListKind kind, const std::string& table, const std::string& country, int limit) = 0;
  // The day's text of `table`, stored by the first caller of the day; later callers get it.
  virtual std::string DailyText(const std::string& table, const std::string& day, const std::string& text) = 0;
  // Drops applied batches older than 30 days and log rows older than 7, at most `chunk` rows of
  // each; returns how many rows went.
  virtual int64_t Prune(int64_t now, int64_t chunk) = 0;
  virtual int64_t PlayerCount() = 0;
  virtual int64_t UploadLogCount() = 0;
  // For operators and tests: sets or clears the hidden flag.
  virtual void SetHidden(const std::string& table, const std::string& idUser, bool hidden) = 0;
  // For the test server: writes whole rows (best_at, tallies, last_race_at, last_upload_at and
  // flags as given) in one transaction, replacing players of the same ids; created_at and
  // updated_at become `now`.
  virtual void PutPlayers(const std::string& table, const std::vector<PlayerRow>& rows, int64_t now) = 0;
  // For the test server: every player of every table, by table and id.
  virtual std::vector<PlayerRecord> AllPlayers() = 0;
  // The writer every write above goes through; tests and measurements reach its queue here.
  virtual WriteQueue& Writes() = 0;
};

}  // namespace vxserver
