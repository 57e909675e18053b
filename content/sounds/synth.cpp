/*
 * Computes filter coefficients, mixes mono buffers and gives a rendered effect its final clean-up
 * and level.
 */
#include "content/sounds/synth.h"

#include <algorithm>
#include <array>

namespace content::synth {
void Biquad::Set(Type type, float hz, float q) {
  // The upper limit, 21600 Hz, stays under half the sample rate, so sin(w) and, for a positive q,
  // alpha stay positive.
  hz = std::clamp(hz, 10.0f, kRate * 0.45f);
  const float w = kTwoPi * hz / kRate;
  const float cw = std::cos(w), sw = std::sin(w);
  const float alpha = sw / (2.0f * q);
  const float a0 = 1.0f + alpha;
  float b0 = 0, b1 = 0, b2 = 0;
  switch (type) {
    case Type::LowPass:
      b0 = (1.0f - cw) * 0.5f;
      b1 = 1.0f - cw;
      b2 = b0;
      break;
    case Type::HighPass:
      b0 = (1.0f + cw) * 0.5f;
      b1 = -(1.0f + cw);
      b2 = b0;
      break;
    case Type::BandPass:  // constant 0 dB peak gain
      b0 = alpha;
      b1 = 0;
      b2 = -alpha;
      break;
  }
  // Dividing by a0 here spares Process that work; z1_ and z2_ are left alone, so a sweep continues
  // without a reset.
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2.0f * cw / a0;
  a2_ = (1.0f - alpha) / a0;
}

void AddInto(Mono& dst, const Mono& src, size_t at, float gain) {
  // Adding 50 frames at 80 to a 100-frame buffer grows it to 130, the new ones silent before
  // mixing.
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

float Peak(const Mono& m) {
  float p = 0;
  for (float s : m) p = std::max(p, std::fabs(s));
  return p;
}

// Normalising comes last because the filter and both fades can change the peak.
void Finish(Mono& m, float peak) {
  OnePoleHighPass dc;
  dc.SetCutoff(15.0f);
  for (float& s : m) s = dc.Process(s);
  // Noise bursts start at full level; half a millisecond in keeps the crack without the click.
  const size_t in = std::min(m.size(), Frames(0.0005f));
  for (size_t i = 0; i < in; ++i) m[i] *= static_cast<float>(i) / static_cast<float>(in);
  const size_t fade = std::min(m.size(), Frames(0.004f));
  for (size_t i = 0; i < fade; ++i) {
    m[m.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
  const float p = Peak(m);
  // A silent or empty buffer has peak 0 and skips the division.
  if (p > 0) {
    const float g = peak / p;
    for (float& s : m) s *= g;
  }
}

}  // namespace content::synth
