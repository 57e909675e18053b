// Local reminders: one-time and repeating notifications by id (the same id replaces), cancelled
// by id. The desktop keeps the schedule in notifications.json in the data folder, so a reminder
// set at one start is still due at the next; when one falls due while the game runs it is shown
// as one "NOTIFY: title: text" line (the desktop has no notification tray the engine uses).
// Due times are local wall-clock seconds (Device::Now, which a headless run advances with its
// simulated time). A file that does not read as a schedule is replaced by an empty one, with one
// line. The file is written on a thread of its own, never by the frame.
// Lifetime: process-wide, main thread only; Open() at start-up, Reset() for tests.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct NotificationLook {
  std::string title, text;
  int accent[4] = {255, 255, 255, 255};  // RGBA 0-255
  bool sound = true, vibration = true, lights = true;
  std::string largeIcon = "app_icon", smallIcon = "notify_icon_small";
  bool inexact = true;
};

struct ScheduledNotification {
  int id = 0;
  int64_t due = 0;       // local seconds since 2000-01-01 00:00
  int64_t interval = 0;  // 0: once
  NotificationLook look;
};

class NotificationService {
 public:
  static NotificationService& Get();
  // Forgets the schedule and the folder (tests); the file stays.
  static void Reset();

  // Reads DATA/notifications.json (start-up, before frame 1).
  void Open(const std::string& dataDir);
  // Waits for the last write (the process's end).
  void Close();

  void Cancel(int id);
  void Send(int id, int64_t delaySeconds, const NotificationLook& look);
  void SendRepeating(int id, int64_t firstDelaySeconds, int64_t intervalSeconds, const NotificationLook& look);

  const std::vector<ScheduledNotification>& Pending() const { return pending_; }
  // How many fell due while running (each logged once).
  int ShownCount() const { return shown_; }
  // Phase 2: what is due is shown; a repeating one moves on by its interval; changes are saved.
  void Tick();

  // Local seconds since 2000-01-01 00:00 of Device::Now().
  static int64_t NowSeconds();

  ~NotificationService();

 private:
  void Put(ScheduledNotification n);
  void Save();

  std::string path_;
  std::vector<ScheduledNotification> pending_;
  bool dirty_ = false;
  int shown_ = 0;
  std::thread writer_;
  std::atomic<bool> writing_{false};
};

}  // namespace engine
