// The `vexadrome` command line: the automation flags the game understands.
// Parsing only; game_app.cpp acts on the result. An unknown or malformed flag is an error the
// caller prints as one line and answers with exit code 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/device/system_language.h"
#include "engine/input/input_script.h"

namespace app {

struct ScreenshotFlag {
  double seconds = 0;  // unscaled
  std::string file;
};

struct CliOptions {
  bool headless = false;
  bool offscreen = false;
  bool fullscreen = false;
  bool help = false;
  bool autoplay = false;  // --autoplay: the bot plays (with --input the script plays too)
  int64_t frames = -1;
  double seconds = -1;
  uint64_t seed = 0;
  bool seedGiven = false;
  std::string dataDir;
  std::string dumpFile;
  double dumpEvery = -1;
  std::optional<engine::SystemLanguage> language;
  engine::LogLevel logLevel = engine::LogLevel::Info;
  // The headless default; a window opens at 540 x 960 unless --geometry says otherwise.
  int width = 480, height = 800;
  bool geometryGiven = false;
  std::vector<ScreenshotFlag> screenshots;
  std::string audioOut;  // --audio-out FILE.wav: what the mixer made, written at exit
  // --input FILE: read and checked while parsing, so a bad script stops the game before it starts.
  std::string inputFile;
  std::vector<engine::InputEvent> inputEvents;
  // --server URL: the game's web server ("http://host[:port]" or "https://...", no trailing "/");
  // empty: the game starts its own on loopback.
  std::string serverUrl;
  // --relay HOST:PORT: the race relay, when it is not the server's host on UDP port 7777.
  std::string relayHost;
  int relayPort = 0;  // 0: not given
};

struct CliResult {
  CliOptions options;
  std::string error;  // "" when the line parsed
};

CliResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
