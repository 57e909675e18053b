// AudioSource: a component that plays one clip at a time on one of the mixer's voices, with its
// own volume [0, 1], pitch [0.1, 3] and loop flag. Every sound is 2D: where the object stands
// does not matter, only that it is active.
// Owns its settings and the id of its voice; the voice itself (and the clip reference that keeps
// the sound alive) belongs to the mixer. A copy takes the settings, never the voice.
// Settings reach a playing voice from the next mix (volume through a 5 ms ramp). A source that is
// disabled, deactivated or destroyed stops, and Play() on one does nothing.
// Lifetime: its object's; held by Handle<AudioSource>. Main thread only.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/internal/mixer.h"
#include "engine/core/asset_refs.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public ComponentT<AudioSource> {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);
  const char* TypeName() const override { return "AudioSource"; }

  const AudioClipRef& Clip() const { return clip_; }
  // A different clip stops a playing source; the new one sounds from the next Play().
  void SetClip(AudioClipRef clip);
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);

  // From the beginning, restarting a playing source. Nothing without a clip, or when the source
  // is disabled or its object inactive; nothing but one AUDIO: line when every voice is looping.
  void Play();
  void Stop();
  // True from Play() until the mix in which a once clip's last sample is mixed, or until stopped,
  // stolen by a newer sound, disabled or deactivated.
  bool IsPlaying() const;

  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioClipRef clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  VoiceId voice_;
};

}  // namespace engine
