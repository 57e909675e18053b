// What the settings store's tests share: a temporary data folder, a log capture, a file-size
// limit that makes the disk refuse writes, a gate that parks the store's writer inside a commit,
// and a second connection that reads what is on disk.
// Owns nothing beyond one test: every helper undoes itself when it goes out of scope.
// Not thread-safe unless it says so: the capture and the gate take lines from the writer thread.
#pragma once

#include <sqlite3.h>
#include <sys/resource.h>

#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace engine::storetest {

namespace fs = std::filesystem;

class TempDir : public vxtest::TempDir {
 public:
  TempDir() : vxtest::TempDir("vx-store") {}
  fs::path db() const { return path() / "settings.sqlite3"; }
};

// The store's writer logs from its own thread, so lines arrive there while a test reads them.
class LogCapture {
 public:
  LogCapture() {
    SetLogSink([this](LogLevel, std::string_view line) {
      const std::lock_guard<std::mutex> lock(mutex_);
      lines_.emplace_back(line);
    });
  }
  ~LogCapture() { SetLogSink({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<std::string> StoreLines() const { return LinesStartingWith("STORE: "); }
  std::vector<std::string> LinesStartingWith(std::string_view prefix) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const std::string& line : lines_) {
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Runs a block at debug level, where the store announces and lists its commits.
class DebugLevel {
 public:
  DebugLevel() : saved_(GetLogLevel()) { SetLogLevel(LogLevel::Debug); }
  ~DebugLevel() { SetLogLevel(saved_); }
  DebugLevel(const DebugLevel&) = delete;
  DebugLevel& operator=(const DebugLevel&) = delete;

 private:
  LogLevel saved_;
};

// Parks the store's writer inside its next commit, its transaction open and COMMIT not yet run:
// at debug level the writer announces each commit just before COMMIT, and the log's sink runs on
// the writer's thread, so a sink that waits there holds the writer. While it is parked the test's
// own thread must not log (the sink runs under the log's lock).
// Also keeps every "STORE: committed" line, in order.
class WriterGate {
 public:
  WriterGate() {
    SetLogSink([this](LogLevel, std::string_view line) { Take(line); });
  }
  ~WriterGate() {
    Open();
    SetLogSink({});
  }
  WriterGate(const WriterGate&) = delete;
  WriterGate& operator=(const WriterGate&) = delete;

  // The next commit to start parks, until Open.
  void Close() {
    const std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
  }
  void WaitUntilParked() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return parked_; });
  }
  void Open() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      closed_ = false;
    }
    changed_.notify_all();
  }
  // Each commit's list, without the "STORE: committed" in front: " a=1 b=2".
  std::vector<std::string> Committed() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return committed_;
  }

 private:
  void Take(std::string_view line) {
    std::unique_lock<std::mutex> lock(mutex_);
    constexpr std::string_view kCommitted = "STORE: committed";
    if (line.rfind(kCommitted, 0) == 0) {
      committed_.emplace_back(line.substr(kCommitted.size()));
    }
    if (line.rfind("STORE: committing", 0) != 0 || !closed_) return;
    parked_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !closed_; });
    parked_ = false;
  }

  DebugLevel debug_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool closed_ = false;
  bool parked_ = false;
  std::vector<std::string> committed_;
};

// What a second connection finds in the file, as the next session would load it: each key's
// text, or its integer in decimal. Empty when the file cannot be read.
inline std::map<std::string, std::string> ReadDisk(const fs::path& db) {
  std::map<std::string, std::string> rows;
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(raw);
    return rows;
  }
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(raw, "SELECT key, kind, text_value, int_value FROM settings", -1, &select, nullptr) ==
      SQLITE_OK) {
    while (sqlite3_step(select) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
      rows[key != nullptr ? key : ""] = sqlite3_column_int(select, 1) == 0
                                            ? (text != nullptr ? text : "")
                                            : std::to_string(sqlite3_column_int64(select, 3));
    }
  }
  sqlite3_finalize(select);
  sqlite3_close(raw);
  return rows;
}

// A file-size limit of one byte makes every write to a regular file fail, for root as well,
// which a read-only mode would not. SIGXFSZ is ignored so the write reports EFBIG instead.
// The limit is the process's, so it holds for the store's writer thread too.
class FileSizeLimit {
 public:
  FileSizeLimit() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved_;
    tight.rlim_cur = 1;
    active_ = setrlimit(RLIMIT_FSIZE, &tight) == 0;
  }
  ~FileSizeLimit() { Lift(); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool active() const { return active_; }
  void Lift() {
    if (!active_) return;
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
    active_ = false;
  }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = SIG_DFL;
  bool active_ = false;
};

inline bool WritesFail(const fs::path& probe) {
  std::ofstream out(probe, std::ios::binary);
  out << std::string(4096, 'x');
  out.flush();
  return !out;
}

}  // namespace engine::storetest
