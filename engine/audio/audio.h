// Audio: the process's sound output. Owns the mixer (32 voices), the output device, the reused
// mix buffer, the fraction of a frame carried between frames and the optional WAV capture.
// Offers every mix to one tap (the recording). Does not own clips (shared) or sources (components on their objects).
// Each frame, phase 10 mixes exactly the frames of that frame's unscaled time (48 kHz; the
// fraction carried), whatever the time scale: pause never stops the music. Mixing allocates
// nothing and never waits; with no device the mix is made and discarded, so voices advance
// the same with or without sound.
// Lifetime: the whole process; Install() once at start-up, Shutdown() at exit; tests Reset().
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/audio/internal/mixer.h"

namespace engine {

class Audio {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;
  static constexpr int kVoices = Mixer::kVoices;
  // Largest mix made in one go; longer frames are mixed in pieces of this size.
  static constexpr size_t kMaxChunkFrames = 4800;

  // Puts the mix into the frame's phase 10. Calling it again changes nothing.
  static void Install();
  // Replaces the output device; null means the null device.
  static void SetDevice(std::unique_ptr<AudioDevice> device);
  static AudioDevice& Device();

  // Scales every voice, ramped like a source's volume. Clamped to [0, 1].
  static void SetMasterVolume(float volume);
  static float MasterVolume();

  // Mixes `seconds` of sound (the frame passes its unscaled dt) into the device.
  static void Mix(float seconds);
  // Mixes exactly this many frames (Mix after the fraction is taken out).
  static void MixFrames(size_t frames);
  // Frames mixed since the start (or the last Reset).
  static uint64_t FramesMixed();

  // Keeps every mixed frame from now on and writes it as a 16-bit stereo 48 kHz WAV at Shutdown.
  static void SetCaptureFile(std::string path);
  // Sees every mixed piece as it is made (interleaved stereo, 48 kHz): the recording's sound.
  // Called inside the mix; it must copy and return at once. Null removes it.
  static void SetTap(std::function<void(const float* samples, size_t frames)> tap);
  // Writes the capture (if any; false if it failed) and closes the device (back to null).
  static bool Shutdown();

  static Mixer& GetMixer();
  // Tests: every voice stopped, null device, master 1, nothing carried or captured.
  static void Reset();
};

}  // namespace engine
