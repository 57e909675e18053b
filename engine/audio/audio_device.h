// Output devices: where each frame's mix goes. The mixer hands every device exactly the frames
// of the frame's unscaled time; a device never blocks the frame loop and never changes what was
// mixed, so voice state is the same with a device, with none or with a failed one.
// - NullAudioDevice: no device (headless, or opening failed); the mix is discarded.
// - RingAudioDevice: keeps about 60 ms queued in a lock-free ring for a device callback that only
//   copies (underrun: silence, then the lead is built up again).
// - OpenSdlAudioDevice(): the SDL2 output, compiled only with VX_HAVE_SDL2.
// A device owns its ring and its connection to the system, never the mix or the voices.
// Lifetime: one device at a time, owned by Audio (audio.h) until replaced or Shutdown().
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/audio/internal/audio_ring.h"

namespace engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual const char* Name() const = 0;
  // Main thread, once or more a frame: interleaved stereo float frames at 48 kHz.
  virtual void Write(const float* interleaved, size_t frames) = 0;
};

class NullAudioDevice final : public AudioDevice {
 public:
  const char* Name() const override { return "null"; }
  void Write(const float*, size_t) override {}
};

class RingAudioDevice : public AudioDevice {
 public:
  static constexpr size_t kLeadFrames = 2880;      // 60 ms at 48 kHz
  static constexpr size_t kCapacityFrames = 8192;  // room for the lead, a long frame and drift

  RingAudioDevice();
  const char* Name() const override { return "ring"; }
  // Before the first mix and after an underrun, silence is queued so that this write ends at
  // the lead. A level
  // grown past twice the lead (the device clock slower than ours) drops the surplus of this write.
  void Write(const float* interleaved, size_t frames) override;
  // The device callback: copies `frames` frames, silence for what is missing. Never blocks.
  void Pull(float* interleaved, size_t frames);

  size_t Buffered() const { return ring_.Buffered(); }
  uint64_t Underruns() const { return underruns_.load(std::memory_order_relaxed); }

 private:
  AudioRing ring_;
  std::atomic<bool> needsLead_{true};
  std::atomic<uint64_t> underruns_{0};
};

#if defined(VX_HAVE_SDL2)
// Opens the default SDL output at 48 kHz stereo float, fed from a RingAudioDevice. On failure,
// one AUDIO: line and a NullAudioDevice: the game goes on silently.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice();
#endif

}  // namespace engine
