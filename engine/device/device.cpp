// Device services for the headless backend: the data folder, the identifier kept in it, the
// language from the environment, the screen size from the flags, and the local clock.
// Calendar arithmetic is plain civil-day counting, never the C library's time zone rules, so a
// date computed in a test is the same on every machine.
#include "engine/device/device.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNullId = "Null";
constexpr int64_t kSecondsPerDay = 86400;

struct DeviceState {
  std::string dataDir;
  std::string deviceId = kNullId;
  SystemLanguage language = SystemLanguage::Unknown;
  int screenWidth = 480, screenHeight = 800;
  std::optional<DateTime> startLocal;
  std::function<double()> unscaledSeconds;
  std::optional<DateTime> pinned;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

// Days since 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's civil algorithms).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2;
  const int64_t era = FloorDiv(year, 400);
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// Seconds since 1970-01-01 00:00 of the same wall clock; fields may be out of range.
int64_t CivilSeconds(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second) {
  const int64_t monthIndex = month - 1;
  year += FloorDiv(monthIndex, 12);
  month = FloorMod(monthIndex, 12) + 1;
  const int64_t days = DaysFromCivil(year, month, 1) + (day - 1);
  return days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

int64_t CivilSeconds(const DateTime& t) { return CivilSeconds(t.year, t.month, t.day, t.hour, t.minute, t.second); }

DateTime FromCivilSeconds(int64_t total) {
  const int64_t days = FloorDiv(total, kSecondsPerDay);
  const int64_t secondOfDay = total - days * kSecondsPerDay;
  const int64_t shifted = days + 719468;
  const int64_t era = FloorDiv(shifted, 146097);
  const int64_t dayOfEra = shifted - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthShifted = (5 * dayOfYear + 2) / 153;
  const int64_t day = dayOfYear - (153 * monthShifted + 2) / 5 + 1;
  const int64_t month = monthShifted < 10 ? monthShifted + 3 : monthShifted - 9;
  const int64_t year = yearOfEra + era * 400 + (month <= 2);
  DateTime out;
  out.year = static_cast<int>(year);
  out.month = static_cast<int>(month);
  out.day = static_cast<int>(day);
  out.hour = static_cast<int>(secondOfDay / 3600);
  out.minute = static_cast<int>(secondOfDay / 60 % 60);
  out.second = static_cast<int>(secondOfDay % 60);
  out.weekday = static_cast<int>(FloorMod(days + 4, 7));  // 1970-01-01 was a Thursday
  return out;
}

DateTime RealLocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return MakeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

std::string DefaultDataDir() {
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return (fs::path(xdg) / "vexadrome").string();
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') {
    return (fs::path(home) / ".local" / "share" / "vexadrome").string();
  }
  return "vexadrome-data";
}

SystemLanguage LanguageFromEnvironment() {
  // POSIX precedence for message language: the first variable that is set decides, even when it
  // names nothing we know ("C" means no preference, not "ask the next one").
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return LanguageFromLocale(value);
  }
  return SystemLanguage::Unknown;
}

bool LooksLikeId(const std::string& text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// From the operating system's entropy, never the game's generator: making an id must not shift
// the game's draws, which are replayed by seed.
std::string MakeId() {
  uint8_t bytes[16];
  try {
    std::random_device device;
    for (size_t i = 0; i < sizeof bytes; i += 4) {
      const uint32_t word = device();
      for (size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<uint8_t>(word >> (8 * j));
    }
  } catch (const std::exception&) {
    // No entropy source: an id that is merely unlikely to repeat beats no id at all.
    std::mt19937_64 fallback(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                             (static_cast<uint64_t>(getpid()) << 32));
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(fallback());
  }
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(36);
  for (size_t i = 0; i < sizeof bytes; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += kHex[bytes[i] >> 4];
    id += kHex[bytes[i] & 0x0f];
  }
  return id;
}

std::string ReadOrMakeId(const fs::path& dir) {
  const fs::path file = dir / "device-id";
  std::error_code ec;
  const bool existed = fs::exists(file, ec);
  if (existed) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (LooksLikeId(line)) return line;
  }
  const std::string id = MakeId();
  // Written beside and renamed over, so a kill mid-write never leaves half an id to be read back.
  const fs::path temporary = dir / "device-id.tmp";
  std::ofstream out(temporary, std::ios::trunc);
  out << id << '\n';
  out.close();
  if (out) fs::rename(temporary, file, ec);
  if (!out || ec) {
    fs::remove(temporary, ec);
    Log("DEVICE", "cannot keep the device id in " + file.string() + "; it is \"Null\"", LogLevel::Warn);
    return kNullId;
  }
  if (existed) Log("DEVICE", file.string() + " held no valid id; made a new one", LogLevel::Warn);
  return id;
}

}  // namespace

void Device::Init(const DeviceOptions& options) {
  DeviceState& state = State();
  state.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  std::error_code ec;
  fs::create_directories(state.dataDir, ec);
  if (ec) {
    Log("DEVICE", "cannot create the data folder " + state.dataDir + ": " + ec.message(), LogLevel::Warn);
  }
  state.deviceId = ReadOrMakeId(state.dataDir);
  state.language = options.language.value_or(LanguageFromEnvironment());
  state.screenWidth = options.screenWidth;
  state.screenHeight = options.screenHeight;
  state.startLocal = RealLocalNow();
}

const std::string& Device::DeviceId() { return State().deviceId; }
SystemLanguage Device::GetSystemLanguage() { return State().language; }
const std::string& Device::DataDir() { return State().dataDir; }
int Device::ScreenWidth() { return State().screenWidth; }
int Device::ScreenHeight() { return State().screenHeight; }

void Device::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log("DEVICE", "ignored a screen size of " + std::to_string(width) + " x " + std::to_string(height), LogLevel::Warn);
    return;
  }
  State().screenWidth = width;
  State().screenHeight = height;
}

DateTime Device::Now() {
  DeviceState& state = State();
  if (state.pinned) return *state.pinned;
  if (!state.startLocal) state.startLocal = RealLocalNow();
  double elapsed = state.unscaledSeconds ? state.unscaledSeconds() : 0.0;
  // The clock runs forwards only; a broken one (NaN, negative) reads as the start time.
  if (!(elapsed > 0.0)) elapsed = 0.0;
  elapsed = std::min(elapsed, 1e12);
  return FromCivilSeconds(CivilSeconds(*state.startLocal) + static_cast<int64_t>(std::floor(elapsed)));
}

void Device::SetUnscaledClock(std::function<double()> unscaledSeconds) {
  State().unscaledSeconds = std::move(unscaledSeconds);
}

void Device::PinNowForTest(std::optional<DateTime> pinned) { State().pinned = pinned; }

namespace {
std::function<void(const std::string&)>& Browser() {
  static std::function<void(const std::string&)> open;
  return open;
}
}  // namespace

void Device::OpenUrl(const std::string& url) {
  Log("DEVICE", "open URL " + url);
  if (Browser()) Browser()(url);
}

void Device::SetBrowser(std::function<void(const std::string&)> open) { Browser() = std::move(open); }

void Device::SetSleepTimeoutSystem() {}

DateTime MakeDateTime(int year, int month, int day, int hour, int minute, int second) {
  return FromCivilSeconds(CivilSeconds(year, month, day, hour, minute, second));
}

int64_t SecondsBetween(const DateTime& a, const DateTime& b) { return CivilSeconds(b) - CivilSeconds(a); }

DateTime ParseTimeOfDay(const std::string& text) {
  std::string_view rest(text);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
  const size_t colon = rest.find(':');
  const auto digits = [](std::string_view field, size_t minSize, int& out) {
    if (field.size() < minSize || field.size() > 2) return false;
    out = 0;
    for (char c : field) {
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    return true;
  };
  int hour = 0, minute = 0;
  DateTime out;
  if (colon == std::string_view::npos || !digits(rest.substr(0, colon), 1, hour) ||
      !digits(rest.substr(colon + 1), 2, minute) || hour > 23 || minute > 59) {
    return out;
  }
  out.hour = hour;
  out.minute = minute;
  return out;
}

}  // namespace engine
