// CallNotifications: the delay from the weekday table and the reminder's look.
#include "game/services/call_notifications.h"

#include <string>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/device/notification_service.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

namespace {
constexpr int kReminderId = 1;
}

int CallNotifications::CountToDate(int d) const {
  if (d >= 8) d -= 7;
  const int size = static_cast<int>(dayOfWeek.size());
  int passed = 0;
  for (int i = d - 1; i >= 0 && i < size && !dayOfWeek[static_cast<size_t>(i)].alowRemind; ++i) ++passed;
  if (passed > 0) return passed;
  if (d - 1 <= 0) return 0;
  for (int i = 0; i <= d - 2 && i < size; ++i) {
    if (dayOfWeek[static_cast<size_t>(i)].alowRemind) return i;
  }
  return d - 1;
}

int CallNotifications::SecondOnDate(int index) const {
  const engine::DateTime now = engine::Device::Now();
  int at = 0;  // an empty table reminds at midnight
  if (!dayOfWeek.empty()) {
    // Few allowed days can put the index past the week's end: it wraps into the next week.
    const int size = static_cast<int>(dayOfWeek.size());
    const int wrapped = ((index % size) + size) % size;
    const engine::DateTime t = engine::ParseTimeOfDay(dayOfWeek[static_cast<size_t>(wrapped)].time);
    at = t.hour * 3600 + t.minute * 60 + t.second;
  }
  return at - (now.hour * 3600 + now.minute * 60 + now.second);
}

int64_t CallNotifications::ComputeDelay() const {
  const int weekday = engine::Device::Now().weekday;  // 0 Sunday
  const int n = CountToDate(minDate + weekday) + minDate;
  return static_cast<int64_t>(n) * 86400 + SecondOnDate(n - 1);
}

void CallNotifications::Start() {
  engine::NotificationService& service = engine::NotificationService::Get();
  service.Cancel(kReminderId);
  const int weekday = engine::Device::Now().weekday;
  const int n = CountToDate(minDate + weekday) + minDate;
  timeDelay = static_cast<int64_t>(n) * 86400 + SecondOnDate(n - 1);
  engine::Log("GAME",
              "=====\nRimind after: " + std::to_string(n) + " days count down: " + std::to_string(timeDelay) +
                  " secs\n======",
              engine::LogLevel::Debug);
  engine::NotificationLook look;
  look.title = lang::Entry(AllLanguages::notifiTitle);
  look.text = lang::Entry(AllLanguages::notifiContent);
  look.accent[0] = 255, look.accent[1] = 68, look.accent[2] = 68, look.accent[3] = 255;
  if (loopRemind) {
    service.SendRepeating(kReminderId, timeDelay, timeDelay, look);
  } else {
    service.Send(kReminderId, timeDelay, look);
  }
}
