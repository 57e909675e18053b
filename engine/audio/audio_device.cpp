#include "engine/audio/audio_device.h"

#include <algorithm>

namespace engine {

RingAudioDevice::RingAudioDevice() : ring_(kCapacityFrames) {}

void RingAudioDevice::Write(const float* interleaved, size_t frames) {
  if (needsLead_.exchange(false, std::memory_order_acq_rel)) {
    // Only as much silence as this write leaves short of the lead: real frames beat padding.
    const size_t level = ring_.Buffered();
    if (level + frames < kLeadFrames) ring_.WriteSilence(kLeadFrames - level - frames);
  }
  const size_t level = ring_.Buffered();
  const size_t room = level >= 2 * kLeadFrames ? 0 : 2 * kLeadFrames - level;
  const size_t take = std::min(frames, room);
  // Keep the newest frames: dropping the oldest of this write keeps the sound closest to now.
  ring_.Write(interleaved + 2 * (frames - take), take);
}

void RingAudioDevice::Pull(float* interleaved, size_t frames) {
  const size_t got = ring_.Read(interleaved, frames);
  if (got < frames) {
    underruns_.fetch_add(1, std::memory_order_relaxed);
    needsLead_.store(true, std::memory_order_release);
  }
}

}  // namespace engine
