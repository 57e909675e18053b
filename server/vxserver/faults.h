// The faults file of a test server (--faults, with --allow-faults): what each endpoint does wrong,
// the test switches (server day, checks, limits) and the players seeded at start or dumped at
// exit. The file is watched while the server runs, so a running test can switch faults; a
// re-read that fails its checks keeps the faults in force.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "vxserver/stand_ins.h"

namespace vxserver {

enum class Endpoint : uint8_t { kUpload, kWorld, kCountry, kRace, kMission, kChallenge, kGeocode, kLinks };

// What a directive does to a request of its endpoint.
enum class FaultAction : uint8_t { kDelay, kHang, kClose, kStatus, kBody, kList, kRecord, kGeocode, kCountry };

enum class BodyKind : uint8_t { kDoneBlank, kDoneLf, kDoneLower, kEmpty, kNullLower, kNullUpper };
enum class ListShape : uint8_t { kCrlf, kNoFinalLf, kExtraLf, kBlankLine, kTwoFields, kNonInteger };
enum class RecordShape : uint8_t { kTrailingLf, kShort, kLong, kSpace };

struct FaultRule {
  bool all = false;  // every endpoint the action can apply to
  Endpoint endpoint = Endpoint::kUpload;
  FaultAction action = FaultAction::kDelay;
  int value = 0;        // delay ms, status code, or the kind's enum value
  std::string country;  // kCountry
  int64_t times = -1;   // -1: for good
  bool Covers(Endpoint e) const;
};

// One parsed faults file.
struct FaultSet {
  std::vector<FaultRule> rules;
  std::optional<int> today;  // days since 1970-01-01
  bool checksOff = false;
  bool limitsOff = false;
  int64_t players = 0;
  std::string loadFile;  // resolved against the faults file's folder
  std::string dumpFile;

  // Parses `text` (named `file` in errors); every error is one "file:line: text" entry.
  static FaultSet Parse(std::string_view file, std::string_view text, std::vector<std::string>& errors);
};

// What the live faults make of one request; a default plan leaves it untouched.
struct FaultPlan {
  int delayMs = 0;
  enum class End : uint8_t { kAnswer, kHang, kClose, kStatus } end = End::kAnswer;
  int status = 0;
  std::optional<BodyKind> body;
  std::optional<ListShape> list;
  std::optional<RecordShape> record;
  GeocodeShape geocode;
};

class Faults {
 public:
  Faults() = default;
  ~Faults();
  Faults(const Faults&) = delete;
  Faults& operator=(const Faults&) = delete;

  // Reads and checks the file; false with every error as "FILE:LINE: text".
  bool Load(const std::string& path, std::vector<std::string>& errors);
  // Re-reads the file within a second of each change until Stop().
  void Watch();
  // Ends the watcher and every delay and hang in progress.
  void Stop();

  // The plan for the next request of `e`; uses up one of each applied directive's `times`.
  FaultPlan Take(Endpoint e);
  // Sleeps `ms`, or less when the server stops.
  void Sleep(int ms);
  // Returns when the server stops or `gone` (polled every 50 ms) says the client left.
  template <class Gone>
  void Hang(Gone gone) {
    std::unique_lock lock(wakeLock_);
    while (!stopping_ && !gone()) wake_.wait_for(lock, std::chrono::milliseconds(50));
  }

  std::optional<int> Today() const;
  bool ChecksOff() const { return checksOff_.load(std::memory_order_relaxed); }
  bool LimitsOff() const { return limitsOff_.load(std::memory_order_relaxed); }
  // The file as read at start: players to seed, fixture to load.
  const FaultSet& AtStart() const { return atStart_; }
  std::string DumpFile() const;

 private:
  // Re-reads the file if it changed; true when new faults took effect.
  bool Reread();
  struct Live {
    FaultSet set;
    std::unique_ptr<std::atomic<int64_t>[]> left;  // per rule; -1 for good
  };
  void Install(FaultSet set);

  std::string path_;
  std::string text_;  // the text in force
  struct FileStamp {
    int64_t mtimeNs = -1, size = -1, inode = -1;
    bool operator==(const FileStamp&) const = default;
  } stamp_;
  FaultSet atStart_;
  mutable std::mutex liveLock_;
  std::shared_ptr<Live> live_;
  std::atomic<int> today_{-1};
  std::atomic<bool> checksOff_{false}, limitsOff_{false};
  std::atomic<bool> stopping_{false};
  std::mutex wakeLock_;
  std::condition_variable wake_;
  std::thread watcher_;
};

}  // namespace vxserver
