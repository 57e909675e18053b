// The desktop's location service: the position file in the data folder, read at Start.
#include "engine/device/location.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/device/device.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct LocationState {
  LocationStatus status = LocationStatus::Stopped;
  double runningAt = 0;  // unscaled time the initialising ends
  GeoPoint last;
  GeoPoint pending;
};

LocationState& S() {
  static LocationState state;
  return state;
}

fs::path FilePath() { return fs::path(Device::DataDir()) / Location::kFileName; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view NextWord(std::string_view& text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  size_t j = i;
  while (j < text.size() && !IsBlank(text[j])) ++j;
  std::string_view word = text.substr(i, j - i);
  text.remove_prefix(j);
  return word;
}

std::optional<double> Degrees(std::string_view word, double limit) {
  if (word.empty()) return std::nullopt;
  double value = 0;
  // from_chars reads the C locale's form whatever setlocale said; the fixed form takes no
  // exponent, a leftover character fails the whole word, and "inf" and "nan" fail the range.
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  if (!std::isfinite(value) || std::fabs(value) > limit) return std::nullopt;
  return value;
}

// The file's text, or none when it cannot be read or is too big to be a position.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const auto size = fs::file_size(path, ec);
  if (ec || size > Location::kMaxFileBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  if (!in) return std::nullopt;
  return text;
}

}  // namespace

std::optional<GeoPoint> Location::ParsePoint(std::string_view text) {
  const std::optional<double> lat = Degrees(NextWord(text), 90);
  const std::optional<double> lon = Degrees(NextWord(text), 180);
  if (!lat || !lon || !NextWord(text).empty()) return std::nullopt;
  return GeoPoint{*lat, *lon};
}

bool Location::IsEnabledByUser() {
  std::error_code ec;
  return !Device::DataDir().empty() && fs::exists(FilePath(), ec);
}

void Location::Start() {
  LocationState& s = S();
  if (s.status == LocationStatus::Running || s.status == LocationStatus::Initialising) return;
  const std::optional<std::string> text = IsEnabledByUser() ? ReadFile(FilePath()) : std::nullopt;
  const std::optional<GeoPoint> point = text ? ParsePoint(*text) : std::nullopt;
  if (!point) {
    s.status = LocationStatus::Failed;
    Log("DEVICE",
        std::string("no position: ") + kFileName +
            " in the data folder must hold \"LAT LON\" in degrees (latitude -90 to 90, longitude -180 to 180)",
        LogLevel::Warn);
    return;
  }
  s.pending = *point;
  s.status = LocationStatus::Initialising;
  s.runningAt = Time::UnscaledTimeSinceStart() + kStartSeconds;
}

LocationStatus Location::Status() {
  LocationState& s = S();
  // A tenth of a millisecond of slack: a sum of float frame times lands a hair short of the mark.
  if (s.status == LocationStatus::Initialising && Time::UnscaledTimeSinceStart() + 1e-4 >= s.runningAt) {
    s.status = LocationStatus::Running;
    s.last = s.pending;
  }
  return s.status;
}

GeoPoint Location::Last() {
  Status();
  return S().last;
}

void Location::Stop() {
  Status();
  S().status = LocationStatus::Stopped;
}

void Location::Reset() { S() = LocationState{}; }

}  // namespace engine
