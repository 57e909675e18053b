#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/audio/internal/wav_writer.h"
#include "engine/core/frame.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct AudioState {
  Mixer mixer;
  std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
  std::vector<float> buffer = std::vector<float>(Audio::kMaxChunkFrames * Audio::kChannels, 0.0f);
  double carry = 0;  // frames owed to the next mix, below one
  uint64_t framesMixed = 0;
  std::optional<WavCapture> capture;
  std::function<void(const float*, size_t)> tap;
};

// Never destroyed: sources stop their voices from OnDisable/OnDestroy, which can run while the
// process's statics are being torn down.
AudioState& S() {
  static AudioState* state = new AudioState;
  return *state;
}

}  // namespace

void Audio::Install() {
  Frame::Hooks().audio = [] { Audio::Mix(Time::UnscaledDeltaTime()); };
}

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
  S().device = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

AudioDevice& Audio::Device() { return *S().device; }

void Audio::SetMasterVolume(float volume) { S().mixer.SetMasterVolume(volume); }
float Audio::MasterVolume() { return S().mixer.MasterVolume(); }

void Audio::Mix(float seconds) {
  AudioState& s = S();
  // Written this way round so that NaN is turned away along with zero and negative times.
  if (!(seconds > 0)) return;
  const double exact = s.carry + static_cast<double>(seconds) * kSampleRate;
  // A hair of slack, so 1/60 s given as a float still makes 800 frames rather than 799.
  const double whole = std::floor(exact + 1e-6);
  // At 480.48 frames a call, the first call mixes 480 and carries 0.48; the third reaches 481.44
  // and mixes 481. The slack can lift whole just above exact, hence the limit at zero.
  s.carry = std::max(0.0, exact - whole);
  MixFrames(static_cast<size_t>(whole));
}

void Audio::MixFrames(size_t frames) {
  AudioState& s = S();
  while (frames > 0) {
    const size_t n = std::min(frames, kMaxChunkFrames);
    s.mixer.Mix(s.buffer.data(), n);
    s.device->Write(s.buffer.data(), n);
    if (s.capture) s.capture->Append(s.buffer.data(), n);
    if (s.tap) s.tap(s.buffer.data(), n);
    s.framesMixed += n;
    frames -= n;
  }
}

uint64_t Audio::FramesMixed() { return S().framesMixed; }

void Audio::SetTap(std::function<void(const float*, size_t)> tap) { S().tap = std::move(tap); }

void Audio::SetCaptureFile(std::string path) {
  if (path.empty()) {
    S().capture.reset();
  } else {
    S().capture.emplace(std::move(path));
  }
}

bool Audio::Shutdown() {
  AudioState& s = S();
  bool ok = true;
  if (s.capture) {
    // Must come before the reset, which lets go of the capture.
    ok = s.capture->Write();
    s.capture.reset();
  }
  s.device = std::make_unique<NullAudioDevice>();
  return ok;
}

Mixer& Audio::GetMixer() { return S().mixer; }

void Audio::Reset() {
  AudioState& s = S();
  s.mixer.StopAll();
  s.mixer.SetMasterVolume(1);
  s.device = std::make_unique<NullAudioDevice>();
  s.carry = 0;
  s.framesMixed = 0;
  s.capture.reset();
  s.tap = nullptr;
}

}  // namespace engine
