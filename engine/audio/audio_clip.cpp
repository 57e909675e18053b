/*
 * Checks and stores the samples, then fixes the frame count that playback and length rest on.
 */
#include "engine/audio/audio_clip.h"

#include <cassert>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), samples_(std::move(samples)) {
  assert((channels_ == 1 || channels_ == 2) && "AudioClip: make clips mono or stereo");
  // With asserts compiled out, any other count falls back to mono, so the division for frames_
  // never sees zero.
  if (channels_ != 2) channels_ = 1;
  assert(samples_.size() % static_cast<size_t>(channels_) == 0 &&
         "AudioClip: a stereo clip needs an even number of samples (left, right, ...)");
  frames_ = samples_.size() / static_cast<size_t>(channels_);
}

AudioClipRef AudioClip::Create(std::string name, int channels, std::vector<float> samples) {
  return std::make_shared<AudioClip>(std::move(name), channels, std::move(samples));
}

}  // namespace engine
