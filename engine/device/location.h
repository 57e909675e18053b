// The device's position, as a phone's location service gives it: enabled or not by the player,
// started, a while initialising, then running with a last known position (or failed), stopped.
// The desktop has no receiver: the player (or a test) puts "LAT LON" in degrees into
// `location.txt` in the data folder. Without that file location access counts as not enabled;
// with it, the service initialises for kStartSeconds of unscaled time and then runs with those
// values, or, when the file is not two numbers in range, fails at once with one "DEVICE:" line.
// Owns the service's state and the last position. The coordinates never go to the log.
// Lifetime: process-wide, main thread only; Reset() puts it back to stopped.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

struct GeoPoint {
  double latitude = 0, longitude = 0;
  bool operator==(const GeoPoint&) const = default;
};

enum class LocationStatus { Stopped, Initialising, Failed, Running };

class Location {
 public:
  static constexpr const char* kFileName = "location.txt";
  static constexpr double kStartSeconds = 1.0;
  // A position is a line of a few dozen characters; a bigger file is not one.
  static constexpr size_t kMaxFileBytes = 256;

  // The player allows the game to use the position (desktop: the file is there).
  static bool IsEnabledByUser();
  // Starts (or restarts) the service; a running one keeps its position.
  static void Start();
  static LocationStatus Status();
  // The last known position; (0, 0) until the service has run once.
  static GeoPoint Last();
  static void Stop();
  static void Reset();

  // "LAT LON" in degrees, a point as the decimal separator whatever the process's locale,
  // separated by blanks, blanks and line ends around them allowed; latitude in [-90, 90],
  // longitude in [-180, 180]. Anything else (a comma, a third number, "nan", 1e999) is none.
  static std::optional<GeoPoint> ParsePoint(std::string_view text);
};

}  // namespace engine
