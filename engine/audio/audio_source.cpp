/*
 * Keeps a source's settings here and leaves the sounding to the mixer, reached through voice_.
 * Volume, pitch and loop are stored before being passed on, so values set while silent still serve
 * the next Play().
 */
#include "engine/audio/audio_source.h"

#include <utility>

#include "engine/audio/audio.h"
#include "engine/core/object.h"

namespace engine {

// voice_ stays null: with a shared id, stopping the copy would silence the original.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentT<AudioSource>(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_) {}

void AudioSource::SetClip(AudioClipRef clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = Mixer::ClampVolume(volume);
  Audio::GetMixer().SetVolume(voice_, volume_);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = Mixer::ClampPitch(pitch);
  Audio::GetMixer().SetPitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  Audio::GetMixer().SetLoop(voice_, loop_);
}

void AudioSource::Play() {
  // Runs before the checks, so a refused Play() still ends the old sound.
  Stop();
  if (!clip_ || !Enabled() || !IsAlive() || !GetObject().ActiveInHierarchy()) return;
  voice_ = Audio::GetMixer().Start(clip_, volume_, pitch_, loop_);
}

void AudioSource::Stop() {
  if (voice_.IsNull()) return;
  Audio::GetMixer().Stop(voice_);
  voice_ = {};
}

bool AudioSource::IsPlaying() const { return Audio::GetMixer().IsPlaying(voice_); }

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
