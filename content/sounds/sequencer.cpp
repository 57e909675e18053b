#include "content/sounds/sequencer.h"

#include <algorithm>
#include <cmath>

namespace content::sounds {

StepSequencer::StepSequencer(float bpm, int bars)
    : steps_(bars * kStepsPerBar),
      framesPerStep_(static_cast<double>(synth::kRate) * 60.0 / (static_cast<double>(bpm) * 4.0)),
      stepSeconds_(60.0f / (bpm * 4.0f)) {
  frames_ = static_cast<size_t>(std::llround(framesPerStep_ * steps_));
  for (StereoBus& b : buses_) {
    b.left.assign(frames_, 0.0f);
    b.right.assign(frames_, 0.0f);
  }
}

size_t StepSequencer::StepFrame(double step) const {
  const auto f = static_cast<long long>(std::llround(step * framesPerStep_));
  const auto n = static_cast<long long>(frames_);
  return static_cast<size_t>(((f % n) + n) % n);
}

void StepSequencer::Add(Bus bus, double step, const synth::Mono& note, float gain, float pan) {
  StereoBus& b = buses_[bus];
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
  const float gl = gain * std::cos(angle) * 1.41421356f;
  const float gr = gain * std::sin(angle) * 1.41421356f;
  size_t at = StepFrame(step);
  for (float s : note) {
    b.left[at] += s * gl;
    b.right[at] += s * gr;
    if (++at == frames_) at = 0;
  }
}

void StepSequencer::Echo(Bus bus, double delaySteps, float feedback, float wet) {
  StereoBus& b = buses_[bus];
  const auto d = static_cast<size_t>(std::llround(delaySteps * framesPerStep_)) % frames_;
  if (d == 0) return;
  // The echo of a loop that has always been playing: twice around, the first pass only filling
  // the delay line with what the end of the loop would have left in it.
  std::vector<float> el(frames_, 0.0f), er(frames_, 0.0f);
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t n = 0; n < frames_; ++n) {
      const size_t from = n >= d ? n - d : n + frames_ - d;
      const float send = 0.5f * (b.left[from] + b.right[from]);
      el[n] = send + feedback * er[from];
      er[n] = feedback * el[from];
    }
  }
  for (size_t n = 0; n < frames_; ++n) {
    b.left[n] += wet * el[n];
    b.right[n] += wet * er[n];
  }
}

void StepSequencer::Duck(Bus bus, const std::vector<int>& kickSteps, float depth, float recoverSeconds) {
  StereoBus& b = buses_[bus];
  std::vector<size_t> kicks;
  for (int s : kickSteps) kicks.push_back(StepFrame(s));
  std::sort(kicks.begin(), kicks.end());
  if (kicks.empty()) return;
  // The dip recovers as exp(-t / recover): a running product, restarted at each kick.
  const float fall = std::exp(-1.0f / (recoverSeconds * synth::kRate));
  size_t next = 0;
  size_t last = kicks.back();  // before the first kick, the last one of the loop still counts
  size_t since = frames_ - last;
  float dip = std::pow(fall, static_cast<float>(since));
  for (size_t n = 0; n < frames_; ++n) {
    if (next < kicks.size() && kicks[next] == n) {
      while (next < kicks.size() && kicks[next] == n) ++next;
      since = 0;
      dip = 1.0f;
    }
    // A 3 ms slope into the dip, so the duck itself never clicks.
    const float in = since < 144 ? static_cast<float>(since) / 144.0f : 1.0f;
    const float g = 1.0f - depth * in * dip;
    b.left[n] *= g;
    b.right[n] *= g;
    ++since;
    dip *= fall;
  }
}

std::vector<float> StepSequencer::Mixdown(float peak, float drive) {
  std::vector<float> l(frames_, 0.0f), r(frames_, 0.0f);
  for (const StereoBus& b : buses_) {
    for (size_t n = 0; n < frames_; ++n) {
      l[n] += b.left[n];
      r[n] += b.right[n];
    }
  }
  // Removing the mean keeps the loop free of DC without a filter whose state would not wrap.
  float pre = 0;
  for (std::vector<float>* ch : {&l, &r}) {
    double sum = 0;
    for (float s : *ch) sum += s;
    const auto mean = static_cast<float>(sum / static_cast<double>(frames_));
    for (float& s : *ch) {
      s -= mean;
      pre = std::max(pre, std::fabs(s));
    }
  }
  pre = pre > 0 ? drive / pre : 1.0f;
  for (size_t n = 0; n < frames_; ++n) {
    l[n] = synth::Saturate(l[n] * pre);
    r[n] = synth::Saturate(r[n] * pre);
  }
  float p = 0;
  for (size_t n = 0; n < frames_; ++n) p = std::max({p, std::fabs(l[n]), std::fabs(r[n])});
  const float g = p > 0 ? peak / p : 1.0f;
  std::vector<float> out(frames_ * 2);
  for (size_t n = 0; n < frames_; ++n) {
    out[2 * n] = l[n] * g;
    out[2 * n + 1] = r[n] * g;
  }
  return out;
}

}  // namespace content::sounds
