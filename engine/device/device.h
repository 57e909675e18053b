// Device services: the device identifier, the system language, the screen size, the data folder,
// local date and time, opening a web page and quitting.
// Owns the identifier file ("device-id" in the data folder) and the clock the game reads dates
// from. Does not own the settings store (engine/store) or the frame loop.
// Lifetime: process-wide; Device::Init runs once before frame 1 (tests may call it again).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/device/system_language.h"

namespace engine {

// Local calendar time. month 1-12, weekday 0 = Sunday.
struct DateTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0, weekday = 6;
  bool operator==(const DateTime&) const = default;
};

struct DeviceOptions {
  std::string dataDir;                        // "" = the user's data folder for the game
  std::optional<SystemLanguage> language;     // --lang; else the environment's locale
  int screenWidth = 480, screenHeight = 800;  // headless: --geometry
};

class Device {
 public:
  // Creates the data folder if needed and reads or makes the identifier.
  static void Init(const DeviceOptions& options);

  // UUID v4 (lower-case hex and "-"), made once and kept in DATA/device-id; "Null" when it
  // cannot be kept.
  static const std::string& DeviceId();
  static SystemLanguage GetSystemLanguage();
  static const std::string& DataDir();
  static int ScreenWidth();
  static int ScreenHeight();
  static void SetScreenSize(int width, int height);

  // Local time: the real local time when the process started plus the engine's unscaled time,
  // so a headless run advances with simulated time. Tests may pin it.
  static DateTime Now();
  static void SetUnscaledClock(std::function<double()> unscaledSeconds);
  static void PinNowForTest(std::optional<DateTime> pinned);

  // Logs "DEVICE: open URL ..." always; then hands the address to the browser, when a backend
  // that has one (the SDL window on a display) has set it.
  static void OpenUrl(const std::string& url);
  // What opens a page in the system browser, or empty for none (headless, offscreen).
  static void SetBrowser(std::function<void(const std::string&)> open);
  // Screen sleep follows the system setting (nothing to do headless).
  static void SetSleepTimeoutSystem();
};

// Normalises the fields (e.g. 31 April -> 1 May) and fills the weekday.
DateTime MakeDateTime(int year, int month, int day, int hour, int minute, int second);
// b - a in whole seconds, both read as local times.
int64_t SecondsBetween(const DateTime& a, const DateTime& b);
// "HH:MM" -> that hour and minute, every other field as in DateTime{} (the caller puts it on
// a date); unparsable -> 00:00.
DateTime ParseTimeOfDay(const std::string& text);

}  // namespace engine
