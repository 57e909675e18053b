// Flag parsing: "--flag value" and "--flag=value" both work.
#include "app/cli_options.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace app {
namespace {

// The whole text must be one decimal number: p == end refuses "12a", and an empty text fails in
// from_chars. A number below min is still written to `out` before the result turns false, so
// callers use `out` only after a true. With min 0, "--frames -1" is refused, and the -1 default
// keeps meaning that no count was given.
bool ParseInt(const std::string& text, int64_t& out, int64_t min) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && out >= min;
}

// Reads base 10 only: "0x10" stops at the x and is refused, and a number past 64 bits fails with
// an out-of-range code instead of wrapping.
bool ParseUint(const std::string& text, uint64_t& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && !text.empty() && text[0] != '-';
}

bool ParseSeconds(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  // from_chars also accepts "inf" and "nan", so the finite check has to stand beside the range
  // check. Zero passes here; --dump-every adds its own test for more than zero.
  return ec == std::errc() && p == end && std::isfinite(out) && out >= 0;
}

// Splits at the first x, so "800x600x2" leaves "600x2" for the height and ParseInt refuses it. w
// and h are written only once both halves are good, so a bad value leaves the default size whole.
bool ParseGeometry(const std::string& text, int& w, int& h) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int64_t a = 0, b = 0;
  if (!ParseInt(text.substr(0, x), a, 1) || !ParseInt(text.substr(x + 1), b, 1)) return false;
  // The cap also keeps the narrowing from int64_t to int below within range.
  if (a > 16384 || b > 16384) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// "SECONDS:FILE.png"
bool ParseScreenshot(const std::string& text, std::vector<ScreenshotFlag>& out) {
  // The first colon ends the seconds, so the file name may hold more of them: "2.5:a:b.png" is 2.5
  // s and "a:b.png".
  size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  ScreenshotFlag shot;
  if (!ParseSeconds(text.substr(0, colon), shot.seconds)) return false;
  shot.file = text.substr(colon + 1);
  const std::string ext = ".png";
  // Refuses a bare ".png" and keeps the subtraction on the next line from wrapping below zero.
  if (shot.file.size() <= ext.size()) return false;
  std::string tail = shot.file.substr(shot.file.size() - ext.size());
  // The ending matches in either case. tolower is undefined for negative values, which a plain
  // char can hold for non-ASCII bytes, hence the cast to unsigned char.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (tail != ext) return false;
  out.push_back(std::move(shot));
  return true;
}

// "http://host[:port][/path]" or "https://..."; a trailing "/" goes, since the game's paths
// start with one.
bool ParseServerUrl(const std::string& text, std::string& out) {
  size_t scheme = text.rfind("http://", 0) == 0 ? 7 : text.rfind("https://", 0) == 0 ? 8 : 0;
  if (scheme == 0 || text.size() == scheme) return false;
  for (char c : text) {
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f || c == '?' || c == '#') return false;
  }
  const char first = text[scheme];
  if (first == '/' || first == ':') return false;
  out = text;
  while (out.size() > scheme + 1 && out.back() == '/') out.pop_back();
  return true;
}

// "HOST:PORT" with a port of 1-65535.
bool ParseHostPort(const std::string& text, std::string& host, int& port) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  int64_t p = 0;
  if (!ParseInt(text.substr(colon + 1), p, 1) || p > 65535) return false;
  host = text.substr(0, colon);
  port = static_cast<int>(p);
  return true;
}

// The whole --input file, parsed; a reason in `error` when it cannot be read or a line is wrong.
bool ReadInputScript(const std::string& path, std::vector<engine::InputEvent>& out, std::string& error) {
  if (path.empty()) {
    error = "--input needs a file (see --help)";
    return false;
  }
  // With an error code is_directory does not throw; a path that does not exist gives false here
  // and is reported by the open below. Folders are caught first because some systems let a stream
  // open one and fail only at the read.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "--input: \"" + path + "\" is a folder, not a file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "--input: cannot read \"" + path + "\" (" + std::strerror(errno) + ")";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  engine::InputScriptParse parsed = engine::ParseInputScript(text.str(), path);
  if (!parsed.error.empty()) {
    error = parsed.error;
    return false;
  }
  // Reached only after a clean parse, so a failed script leaves the caller's events as they were.
  out = std::move(parsed.events);
  return true;
}

}  // namespace

std::string UsageText() {
  return "usage: vexadrome [flags]\n"
         "  --headless            no window, no sound; frames of 1/60 s as fast as possible\n"
         "  --offscreen           draw as in a window, but offscreen (no display needed)\n"
         "  --fullscreen          the window fills the screen\n"
         "  --frames N            run N frames, then exit\n"
         "  --seconds S           run S seconds (simulated when headless), then exit\n"
         "  --seed N              seed of the game's random generator (default 0 headless)\n"
         "  --data-dir DIR        where the settings store and the device id live\n"
         "  --dump FILE           write the game record as JSON at exit\n"
         "  --dump-every S        with --dump, also every S seconds (out.json -> out.5.0.json)\n"
         "  --lang CODE           the device language: en, vi, ru, ... or EN, VN, SA, ...\n"
         "  --geometry WxH        screen size in pixels (default 540x960, headless 480x800)\n"
         "  --screenshot S:F.png  save the screen as PNG at S seconds (repeatable)\n"
         "  --audio-out FILE.wav  write the game's sound as 16-bit WAV at exit (headless too)\n"
         "  --input FILE          play timed touches, keys and presses from FILE (see the README)\n"
         "  --autoplay            a bot plays run after run and prints a line per run\n"
         "  --server URL          the game's web server (default: its own, on loopback)\n"
         "  --relay HOST:PORT     the race relay (default: the server's host, UDP port 7777)\n"
         "  --log-level L         debug, info, warn, error or off\n"
         "  --help                this text\n";
}

CliResult ParseCommandLine(const std::vector<std::string>& args) {
  CliResult r;
  CliOptions& o = r.options;
  using Handler = std::function<bool(const std::string&)>;
  std::string valueError;  // a handler's own one-line reason, used instead of "bad value"
  // Flags that take a value, and what makes the value good.
  // clang-format off
  const std::map<std::string, Handler> valued = {
      {"--frames", [&](const std::string& v) { return ParseInt(v, o.frames, 0); }},
      {"--seconds", [&](const std::string& v) { return ParseSeconds(v, o.seconds); }},
      {"--seed", [&](const std::string& v) { return o.seedGiven = ParseUint(v, o.seed); }},
      {"--data-dir", [&](const std::string& v) { o.dataDir = v; return !v.empty(); }},
      {"--dump", [&](const std::string& v) { o.dumpFile = v; return !v.empty(); }},
      {"--dump-every", [&](const std::string& v) { return ParseSeconds(v, o.dumpEvery) && o.dumpEvery > 0; }},
      {"--lang", [&](const std::string& v) { return (o.language = engine::LanguageFromFlag(v)).has_value(); }},
      {"--geometry", [&](const std::string& v) { return o.geometryGiven = ParseGeometry(v, o.width, o.height); }},
      {"--screenshot", [&](const std::string& v) { return ParseScreenshot(v, o.screenshots); }},
      {"--audio-out", [&](const std::string& v) { o.audioOut = v; return !v.empty(); }},
      {"--log-level", [&](const std::string& v) { return engine::ParseLogLevel(v, o.logLevel); }},
      {"--server", [&](const std::string& v) { return ParseServerUrl(v, o.serverUrl); }},
      {"--relay", [&](const std::string& v) { return ParseHostPort(v, o.relayHost, o.relayPort); }},
      {"--input", [&](const std::string& v) { o.inputFile = v; return ReadInputScript(v, o.inputEvents, valueError); }},
  };
  // clang-format on
  // Flags that take none.
  // clang-format off
  const std::map<std::string, bool*> switches = {
      {"--headless", &o.headless}, {"--offscreen", &o.offscreen}, {"--fullscreen", &o.fullscreen},
      {"--help", &o.help}, {"-h", &o.help}, {"--autoplay", &o.autoplay}};
  // clang-format on
  for (size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::string value;
    bool inlineValue = false;
    if (size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
      inlineValue = true;
    }
    if (auto sw = switches.find(flag); sw != switches.end()) {
      if (inlineValue) {
        r.error = flag + " takes no value";
        return r;
      }
      *sw->second = true;
      continue;
    }
    auto it = valued.find(flag);
    if (it == valued.end()) {
      r.error = "unknown flag " + args[i] + " (see --help)";
      return r;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        r.error = flag + " needs a value (see --help)";
        return r;
      }
      value = args[++i];
    }
    if (!it->second(value)) {
      r.error = !valueError.empty() ? valueError : "bad value \"" + value + "\" for " + flag + " (see --help)";
      return r;
    }
  }
  if (o.dumpEvery > 0 && o.dumpFile.empty()) r.error = "--dump-every needs --dump FILE";
  if (o.headless && o.offscreen) r.error = "--headless and --offscreen exclude each other (see --help)";
  return r;
}

}  // namespace app
