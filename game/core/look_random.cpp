// The looks-only random stream (look_random.h).
#include "game/core/look_random.h"

namespace look_random {
namespace {
constexpr uint64_t kSeed = 0, kStream = 77;
}

engine::Pcg32& Stream() {
  static engine::Pcg32 stream(kSeed, kStream);
  return stream;
}

float Range(float min, float max) {
  const float u = static_cast<float>(Stream().Next() >> 8) / 16777215.0f;
  return min + (max - min) * u;
}

void Reset() { Stream().Seed(kSeed, kStream); }

}  // namespace look_random
