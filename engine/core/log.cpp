// Log filter and sink. The filter is read without the lock, so a line nobody will see costs one
// atomic load; a line that is printed or collected takes the lock for its whole way out.
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine {
namespace {
std::atomic<LogLevel> gLevel{LogLevel::Info};
// Mirrors whether gSink is set, so the filtered path need not take the lock to find out.
std::atomic<bool> gHasSink{false};
std::mutex gMutex;
LogSink gSink;  // guarded by gMutex
}  // namespace

void SetLogLevel(LogLevel level) {
  const std::lock_guard<std::mutex> lock(gMutex);
  gLevel.store(level, std::memory_order_relaxed);
}
LogLevel GetLogLevel() { return gLevel.load(std::memory_order_relaxed); }

bool ParseLogLevel(std::string_view text, LogLevel& out) {
  // clang-format off
  static constexpr std::pair<std::string_view, LogLevel> kNames[] = {
      {"debug", LogLevel::Debug}, {"info", LogLevel::Info}, {"warn", LogLevel::Warn},
      {"error", LogLevel::Error}, {"off", LogLevel::Off}};
  // clang-format on
  for (const auto& [name, level] : kNames) {
    if (name == text) {
      out = level;
      return true;
    }
  }
  return false;
}

void Log(std::string_view module, std::string_view text, LogLevel level) {
  auto passes = [level] {
    const LogLevel filter = gLevel.load(std::memory_order_relaxed);
    return level >= filter && filter != LogLevel::Off;
  };
  if (!passes() && !gHasSink.load(std::memory_order_acquire)) return;
  const std::lock_guard<std::mutex> lock(gMutex);
  const bool printed = passes();
  if (!gSink) {
    // Nobody collects lines: a printed one needs no joined copy, so a Debug line in a running
    // frame does not touch the heap.
    if (printed) {
      std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(module.size()), module.data(),
                   static_cast<int>(text.size()), text.data());
    }
    return;
  }
  std::string line;
  line.reserve(module.size() + text.size() + 2);
  line.append(module).append(": ").append(text);
  gSink(level, line);
  if (printed) std::fprintf(stderr, "%s\n", line.c_str());
}

void SetLogSink(LogSink sink) {
  LogSink old;
  {
    const std::lock_guard<std::mutex> lock(gMutex);
    old.swap(gSink);
    gSink = std::move(sink);
    gHasSink.store(static_cast<bool>(gSink), std::memory_order_release);
  }
  // The old sink's captures are destroyed outside the lock, in case they log on the way out.
}

}  // namespace engine
