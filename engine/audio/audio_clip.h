// AudioClip: one sound as 32-bit float PCM at the mixer's rate (48 kHz), mono or stereo
// interleaved, with a name ("EatCoin" marks the coin sound for the game).
// Owns its samples; does not play itself (AudioSource and the mixer do) and never resamples:
// every clip is made at 48 kHz by code, so pitch is the only rate change.
// Lifetime: shared (AudioClipRef); a voice holds its own reference while it plays, so a clip
// dropped by the game mid-sound finishes cleanly.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset_refs.h"

namespace engine {

class AudioClip {
 public:
  static constexpr int kSampleRate = 48000;

  // channels is 1 or 2; samples holds frames × channels values, interleaved when stereo.
  AudioClip(std::string name, int channels, std::vector<float> samples);
  static AudioClipRef Create(std::string name, int channels, std::vector<float> samples);

  const std::string& Name() const { return name_; }
  // Seconds at pitch 1.
  float Length() const { return static_cast<float>(frames_) / kSampleRate; }
  size_t Frames() const { return frames_; }
  int Channels() const { return channels_; }
  const float* Data() const { return samples_.data(); }
  const std::vector<float>& Samples() const { return samples_; }

 private:
  std::string name_;
  int channels_;
  size_t frames_;
  std::vector<float> samples_;
};

}  // namespace engine
