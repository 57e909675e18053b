// Fixed one-minute windows; old windows are swept once a minute so the map stays as large as
// the keys seen in the last minute.
#include "vxserver/rate_limiter.h"

namespace vxserver {

bool RateLimiter::Allow(const std::string& key, int64_t nowMs) {
  int64_t minute = nowMs / 60000;
  std::lock_guard lock(lock_);
  if (minute != lastSweep_) {
    for (auto it = windows_.begin(); it != windows_.end();) {
      it = it->second.minute < minute ? windows_.erase(it) : std::next(it);
    }
    lastSweep_ = minute;
  }
  Window& w = windows_[key];
  if (w.minute != minute) w = {minute, 0};
  if (w.count >= perMinute_) return false;
  ++w.count;
  return true;
}

}  // namespace vxserver
