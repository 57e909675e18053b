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
  std::string line;
  line.reserve(module.size() + text.size() + 2);
  line.append(module).append(": ").append(text);
  if (gSink) gSink(level, line);
  if (level >= gLevel && gLevel != LogLevel::Off) {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

void SetLogSink(LogSink sink) { gSink = std::move(sink); }

}  // namespace engine
