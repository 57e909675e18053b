// The game's one random generator: PCG32 (XSH-RR), seeded like the reference pcg32_srandom(seed,
// 54). Whole-number draws exclude the upper bound and are unbiased; real draws include both ends.
// Engine noise (particles, synthesis) must use its own Pcg32 streams, never this one, so that the
// game's draws are the same on every backend.
#pragma once

#include <cstdint>

namespace engine {

class Pcg32 {
 public:
  explicit Pcg32(uint64_t seed = 0, uint64_t stream = 54) { Seed(seed, stream); }
  void Seed(uint64_t seed, uint64_t stream = 54);
  uint32_t Next();
  // Uniform over [0, bound) by rejection; bound 0 gives 0.
  uint32_t Below(uint32_t bound);

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

void RandomSeed(uint64_t seed);
// Uniform over [min, max): RandomRange(0, 100) gives 0..99. max <= min gives min.
int RandomRange(int min, int max);
// min + (max - min) * u with u = (next >> 8) / (2^24 - 1): both ends can come out.
float RandomRange(float min, float max);
// The process generator itself (for tests and state checks).
Pcg32& GameRandom();

}  // namespace engine
