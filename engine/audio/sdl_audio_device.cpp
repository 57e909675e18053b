// The SDL2 output: SDL's audio thread calls back for each device buffer and only copies out of
// the ring that the main thread's mix fills, so neither side ever waits on the other.
// Compiled to nothing until the build defines VX_HAVE_SDL2 and links SDL2.
#if defined(VX_HAVE_SDL2)

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace engine {
namespace {

class SdlAudioDevice final : public RingAudioDevice {
 public:
  ~SdlAudioDevice() override {
    if (id_ != 0) SDL_CloseAudioDevice(id_);  // waits for a callback in progress to return
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  const char* Name() const override { return "sdl"; }

  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log("AUDIO", std::string("no audio device (") + SDL_GetError() + "); the game goes on silently", LogLevel::Warn);
      return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // ~11 ms a callback, well inside the 60 ms lead
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts for hardware of another rate or format, so the mix is
    // always 48 kHz stereo float.
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id_ == 0) {
      Log("AUDIO", std::string("cannot open the audio device (") + SDL_GetError() + "); the game goes on silently",
          LogLevel::Warn);
      return false;
    }
    SDL_PauseAudioDevice(id_, 0);
    return true;
  }

 private:
  static void SDLCALL Callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    self->Pull(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / (2 * sizeof(float)));
  }

  SDL_AudioDeviceID id_ = 0;
  bool subsystem_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice() {
  auto device = std::make_unique<SdlAudioDevice>();
  if (!device->Open()) return std::make_unique<NullAudioDevice>();
  return device;
}

}  // namespace engine

#endif  // VX_HAVE_SDL2
