// Log filter and sink.
#include "engine/core/log.h"

#include <cstdio>
#include <string>

namespace engine {
namespace {
LogLevel gLevel = LogLevel::Info;
LogSink gSink;
}  // namespace

void SetLogLevel(LogLevel level) { gLevel = level; }
LogLevel GetLogLevel() { return gLevel; }

bool ParseLogLevel(std::string_view text, LogLevel& out) {
  static constexpr std::pair<std::string_view, LogLevel> kNames[] = {
      {"debug", LogLevel::Debug}, {"info", LogLevel::Info}, {"warn", LogLevel::Warn},
      {"error", LogLevel::Error}, {"off", LogLevel::Off}};
  for (const auto& [name, level] : kNames) {
    if (name == text) {
      out = level;
      return true;
    }
  }
  return false;
}

void Log(std::string_view module, std::string_view text, LogLevel level) {
  const bool printed = level >= gLevel && gLevel != LogLevel::Off;
  if (!gSink) {
    // Nobody collects lines: a filtered one costs nothing and a printed one needs no joined copy,
    // so a Debug line in a running frame does not touch the heap.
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

void SetLogSink(LogSink sink) { gSink = std::move(sink); }

}  // namespace engine
