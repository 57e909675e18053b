// PCG32 XSH-RR, after the reference pcg32_srandom_r / pcg32_random_r.
#include "engine/core/random.h"

namespace engine {

// Draws 32-bit numbers from a 64-bit state that each step multiplies and adds an odd increment to,
// then turns raw draws into bounded ones. Seed steps once before and once after adding the seed,
// so the first output already depends on it. The Random functions share one generator, so an extra
// draw shifts every later result.
void Pcg32::Seed(uint64_t seed, uint64_t stream) {
  state_ = 0;
  inc_ = (stream << 1u) | 1u;
  Next();
  state_ += seed;
  Next();
}

uint32_t Pcg32::Next() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  // The mask keeps the shift at 0 when rot is 0; shifting by 32 would be undefined.
  return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
}

uint32_t Pcg32::Below(uint32_t bound) {
  if (bound == 0) return 0;
  // Reject the low values that would make some results more likely than others.
  uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    uint32_t r = Next();
    // For bound 10 the threshold is 6, leaving 4294967290 values, an exact multiple of 10.
    if (r >= threshold) return r % bound;
  }
}

Pcg32& GameRandom() {
  static Pcg32 generator(0);
  return generator;
}

void RandomSeed(uint64_t seed) { GameRandom().Seed(seed); }

int RandomRange(int min, int max) {
  if (max <= min) return min;
  // Widened first, since max - min can overflow int.
  auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  return static_cast<int>(static_cast<int64_t>(min) + GameRandom().Below(span));
}

float RandomRange(float min, float max) {
  float u = static_cast<float>(GameRandom().Next() >> 8) / 16777215.0f;
  return min + (max - min) * u;
}

}  // namespace engine
