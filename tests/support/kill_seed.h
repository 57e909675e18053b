// The seed of a kill test's random moments: fresh each run, or VX_KILL_SEED=N to replay a failed
// one. KillSeedTrace is the line a test puts in its SCOPED_TRACE, so a failure says how to replay.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace vxtest {

inline uint32_t KillSeed() {
  if (const char* fixed = std::getenv("VX_KILL_SEED")) return static_cast<uint32_t>(std::strtoul(fixed, nullptr, 10));
  return std::random_device{}();
}

inline std::string KillSeedTrace(uint32_t seed) {
  return "kill seed " + std::to_string(seed) + " (VX_KILL_SEED=" + std::to_string(seed) + " replays it)";
}

}  // namespace vxtest
