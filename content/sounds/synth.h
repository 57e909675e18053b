// Synthesis building blocks for the game's sounds: oscillators (table sine, band-limited saw and
// pulse), noise from the sound set's own Pcg32 streams, ADSR envelopes, one-pole and biquad
// filters, soft saturation, and mono buffers with the finishing steps every effect shares.
// Owns nothing beyond the values in each small object; makes no clips (sound_set.cpp does).
// Everything is deterministic: the same calls give the same samples on every build.
// Lifetime: plain values, made and dropped inside one effect's or one note's rendering.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/random.h"

namespace content::synth {

inline constexpr float kRate = 48000.0f;
inline constexpr float kTwoPi = 6.28318530717958647692f;
inline constexpr float kInvRate = 1.0f / kRate;

using Mono = std::vector<float>;

inline size_t Frames(float seconds) { return static_cast<size_t>(seconds * kRate + 0.5f); }

// Filter sweeps move their coefficients this often: smooth to the ear, cheap to compute.
inline constexpr size_t kControlEvery = 32;

// `seconds` of mono sound, sample(i, t) giving frame i at time t.
template <class F>
Mono Render(float seconds, F&& sample) {
  Mono m(Frames(seconds));
  for (size_t i = 0; i < m.size(); ++i) m[i] = sample(i, static_cast<float>(i) / kRate);
  return m;
}

inline float MidiHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

// sin(2π·phase) by a folded odd polynomial (error below 1e-5): several times faster than
// std::sin, inlined into every oscillator, and just as pure to the ear.
// The fractional part without std::floor, which the baseline x86-64 target turns into a call.
inline float Wrap01(float x) {
  x -= static_cast<float>(static_cast<int32_t>(x));
  return x < 0 ? x + 1.0f : x;
}

inline float Sine(float phase) {
  float x = Wrap01(phase) - 0.5f;  // sin(2π(x + ½)) = −sin(2πx)
  if (x > 0.25f) {
    x = 0.5f - x;
  } else if (x < -0.25f) {
    x = -0.5f - x;
  }
  const float y = kTwoPi * x;
  const float y2 = y * y;
  return -y * (1.0f + y2 * (-1.0f / 6 + y2 * (1.0f / 120 + y2 * (-1.0f / 5040 + y2 * (1.0f / 362880)))));
}

// The polyBLEP residual that rounds a step of the naive wave into a band-limited one.
inline float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// Soft clip: near-linear for small signals, rounding into ±1 ("light saturation").
inline float Saturate(float x) {
  if (x > 3.0f) return 1.0f;
  if (x < -3.0f) return -1.0f;
  return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

// An oscillator keeps its phase, so frequency can move every sample (sweeps, vibrato) without
// clicks. Saw and pulse are band-limited (polyBLEP), so high notes do not fold back as hiss.
class Osc {
 public:
  Osc() = default;
  explicit Osc(float phase) : phase_(phase) {}
  float Sine(float hz) { return Advance(hz, synth::Sine(phase_)); }
  float Saw(float hz) {
    const float dt = hz < 0.5f * kRate ? hz * kInvRate : 0.5f;
    return Advance(hz, 2.0f * phase_ - 1.0f - PolyBlep(phase_, dt));
  }
  float Pulse(float hz, float width = 0.5f) {
    const float dt = hz < 0.5f * kRate ? hz * kInvRate : 0.5f;
    float out = (phase_ < width ? 1.0f : -1.0f) + PolyBlep(phase_, dt);
    const float down = phase_ >= width ? phase_ - width : phase_ - width + 1.0f;
    return Advance(hz, out - PolyBlep(down, dt));
  }
  // A triangle's harmonics fall as 1/n², so the naive wave aliases too little to hear.
  float Triangle(float hz) { return Advance(hz, 4.0f * std::fabs(phase_ - 0.5f) - 1.0f); }

 private:
  float Advance(float hz, float out) {
    // Frequencies are positive and below the rate, so one subtraction keeps the phase in [0, 1).
    phase_ += hz * kInvRate;
    if (phase_ >= 1.0f) phase_ -= 1.0f;
    return out;
  }
  float phase_ = 0;
};

class Noise {
 public:
  explicit Noise(uint64_t stream) : rng_(0x5EED0F5D, stream) {}
  // Uniform white noise in [-1, 1).
  float White() { return static_cast<float>(rng_.Next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
  float Uniform01() { return static_cast<float>(rng_.Next() >> 8) / 16777216.0f; }
  uint32_t Below(uint32_t bound) { return rng_.Below(bound); }

 private:
  engine::Pcg32 rng_;
};

// Attack, decay to sustain while the gate is held, release after it: the level at time t.
struct Adsr {
  float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
  float Level(float t, float gate) const {
    if (t < 0) return 0.0f;
    if (t < gate) return Held(t);
    const float r = t - gate;
    return r >= release ? 0.0f : Held(gate) * (1.0f - r / release);
  }
  float Held(float t) const {
    if (t < attack) return t / attack;
    t -= attack;
    return t < decay ? 1.0f - (1.0f - sustain) * (t / decay) : sustain;
  }
  float Length(float gate) const { return gate + release; }
};

// exp(-t / tau): the percussive envelope most effects use.
inline float Decay(float t, float tau) { return t < 0 ? 0.0f : std::exp(-t / tau); }

class OnePoleLowPass {
 public:
  void SetCutoff(float hz) { a_ = 1.0f - std::exp(-kTwoPi * hz / kRate); }
  float Process(float x) { return z_ += a_ * (x - z_); }

 private:
  float a_ = 1, z_ = 0;
};

class OnePoleHighPass {
 public:
  void SetCutoff(float hz) { lp_.SetCutoff(hz); }
  float Process(float x) { return x - lp_.Process(x); }

 private:
  OnePoleLowPass lp_;
};

// RBJ biquad (transposed direct form II). Set() may be called every few samples for sweeps.
class Biquad {
 public:
  enum class Type { LowPass, HighPass, BandPass };
  void Set(Type type, float hz, float q);
  float Process(float x) {
    const float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// Adds src into dst from frame `at`, scaled; dst grows when needed.
void AddInto(Mono& dst, const Mono& src, size_t at, float gain = 1.0f);
// The shared last steps of an effect: DC removed, a 0.5 ms fade in and a 4 ms fade out (no
// click as it starts or stops), peak normalised to `peak`.
void Finish(Mono& m, float peak);
float Peak(const Mono& m);

}  // namespace content::synth
