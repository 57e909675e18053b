// Mixer: the 32 voices and the sum of them into interleaved stereo float frames.
// Owns the voices (each holds its clip while it sounds) and a few short fade-out tails; it does
// not know sources, devices or the frame: AudioSource names a voice by VoiceId, and Audio (audio.h)
// decides how many frames to mix and where they go.
// A voice is freed when its once clip's last sample has been mixed, when stopped, or when stolen;
// its id then reads not playing (the slot's serial moves on).
// Lifetime: one inside Audio for the process; tests may make their own. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace engine {

struct VoiceId {
  int slot = -1;
  uint32_t serial = 0;
  bool IsNull() const { return slot < 0; }
};

class Mixer {
 public:
  static constexpr int kVoices = 32;
  // A stopped, stolen or restarted voice fades out over this many frames rather than cutting off
  // with a click; the same length is the volume ramp (5 ms at 48 kHz).
  static constexpr int kRampFrames = 240;
  static constexpr int kTails = 32;

  static constexpr float kMinPitch = 0.1f, kMaxPitch = 3.0f;
  static float ClampPitch(float pitch);
  static float ClampVolume(float volume);

  // Takes a free voice, or steals the earliest-started non-looping one; with every voice looping
  // the sound is dropped (one AUDIO: line) and the id is null. A clip without frames gives null.
  VoiceId Start(const AudioClipRef& clip, float volume, float pitch, bool loop);
  // Fades the voice out and frees it at once; a stale id does nothing.
  void Stop(VoiceId id);
  bool IsPlaying(VoiceId id) const;
  // Read at the next mix (volume ramps there).
  void SetVolume(VoiceId id, float volume);
  void SetPitch(VoiceId id, float pitch);
  void SetLoop(VoiceId id, bool loop);

  void SetMasterVolume(float volume) { master_ = ClampVolume(volume); }
  float MasterVolume() const { return master_; }

  // Writes `frames` stereo frames (2 × frames floats) into out: every voice summed, clipped to ±1.
  void Mix(float* out, size_t frames);

  int PlayingVoices() const;
  // Frees every voice and tail at once (tests, shutdown).
  void StopAll();

 private:
  struct Voice {
    AudioClipRef clip;
    const float* data = nullptr;
    size_t frames = 0;
    int channels = 1;
    uint64_t position = 0;  // in frames, fixed point 32.32: exact, and cheap to step and split
    uint64_t step = 0;      // pitch in the same fixed point
    float pitch = 1;
    float volume = 1;      // the source's volume; the mix multiplies it by the master volume
    float gain = 0;        // gain applied to the last mixed frame
    float rampTarget = 0;  // gain the ramp is heading to
    float rampStep = 0;
    int rampLeft = 0;
    bool loop = false;
    bool active = false;
    uint32_t serial = 1;
    uint64_t startOrder = 0;
  };

  // Mixes one voice into out; true when a once clip has mixed its last sample.
  static bool MixVoice(Voice& v, float* out, size_t frames);
  template <int Channels>
  static size_t MixRun(Voice& v, float* out, size_t frames);
  void Retarget(Voice& v, float target);
  void MoveToTail(Voice& v);
  void Free(Voice& v);
  Voice* Resolve(VoiceId id);
  const Voice* Resolve(VoiceId id) const;

  std::array<Voice, kVoices> voices_{};
  std::array<Voice, kTails> tails_{};
  float master_ = 1;
  uint64_t nextStartOrder_ = 1;
};

}  // namespace engine
