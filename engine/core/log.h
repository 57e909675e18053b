// Engine log: one line per message, each with a module prefix ("STORE: ...", "CORE: ...").
// Owns the process-wide level filter and an optional sink for tests; does not own files.
// Lifetime: the whole process. Any thread may log: the settings store's writer does. Lines from
// different threads never interleave, and the sink is called by one thread at a time.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error, Off };

void SetLogLevel(LogLevel level);
LogLevel GetLogLevel();
// "debug", "info", "warn", "error", "off"; false leaves `out` alone.
bool ParseLogLevel(std::string_view text, LogLevel& out);

// Writes "MODULE: text" to stderr when `level` passes the filter (and always to the sink).
void Log(std::string_view module, std::string_view text, LogLevel level = LogLevel::Info);

// Tests capture lines here; pass an empty function to restore stderr only. The sink runs under
// the log's lock, so it must not log itself; once SetLogSink returns, the old sink is never
// called again, whichever thread was logging.
using LogSink = std::function<void(LogLevel level, std::string_view line)>;
void SetLogSink(LogSink sink);

}  // namespace engine
