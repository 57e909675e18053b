// The score, list, mission and challenge endpoints: validation, rate limits and storage, with
// every reply byte decided here.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "vxserver/form.h"
#include "vxserver/rate_limiter.h"
#include "vxserver/reply.h"
#include "vxserver/schedule.h"
#include "vxserver/server_config.h"
#include "vxserver/store.h"

namespace vxserver {

class Faults;

class Endpoints {
 public:
  // `faults`, when given, may fix the server day and switch the checks and limits off while the
  // server runs.
  Endpoints(const ServerConfig& config, Store& store, Schedule schedule, const Faults* faults = nullptr);

  Reply Upload(const Form& form, const std::string& body, const std::string& address);
  Reply List(ListKind kind, const Form& form, const std::string& address);
  Reply Daily(bool mission, const Form& form, const std::string& address);
  Reply Health();

  int64_t Now() const;
  int Today() const;

 private:
  bool Limits() const;
  bool Checks() const;
  void LogStore(const std::string& what) const;
  void PruneHourly(int64_t now);

  const ServerConfig& config_;
  Store& store_;
  Schedule schedule_;
  const Faults* faults_;
  RateLimiter uploadsPerId_{20};
  RateLimiter uploadsPerAddress_{200};
  RateLimiter readsPerAddress_{600};
  std::atomic<int64_t> prunedHour_{-1};
};

}  // namespace vxserver
