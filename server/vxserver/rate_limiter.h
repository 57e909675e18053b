// Per-key request counts over one-minute windows (per idUser, per client address). Counted in
// memory, so each server process allows the rate on its own.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vxserver {

class RateLimiter {
 public:
  explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}
  // Counts one request of `key` at `nowMs`; false once the key is over its rate.
  bool Allow(const std::string& key, int64_t nowMs);

 private:
  struct Window {
    int64_t minute = 0;
    int count = 0;
  };
  int perMinute_;
  std::mutex lock_;
  std::unordered_map<std::string, Window> windows_;
  int64_t lastSweep_ = 0;
};

}  // namespace vxserver
