// What one server instance is started with; the flags of vexadrome-server fill it, tests build
// it directly.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vxserver {

enum class LogLevel { kError, kWarn, kInfo, kDebug };

struct ServerConfig {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0: any free port
  std::string dbPath = "server.sqlite3";
  std::string pgUri;         // non-empty: PostgreSQL at this libpq URI instead of dbPath
  std::string scheduleFile;  // empty: the built-in rotation only
  std::string storeUrl;      // empty: the store link shows a page instead of redirecting
  std::string faultsFile;    // non-empty: the test server's faults file, watched while it runs
  LogLevel logLevel = LogLevel::kInfo;
  std::optional<int> today;        // days since 1970-01-01; unset: the UTC date
  bool limits = true;              // rate limits
  bool checks = true;              // score and tally plausibility
  std::function<int64_t()> clock;  // ms since the epoch; unset: the system clock
  int workers = 0;                 // 0: one per core, at least 8
};

}  // namespace vxserver
