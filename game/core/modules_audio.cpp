// The record's sound functions: effects on the shared pool with the coin pitch streak, and the
// looping music on one object's own player.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "game/core/modules.h"

namespace {
// Coins closer than this share one sound; a gap this long or longer starts a new streak.
constexpr double kCoinSoundGap = 0.1;
constexpr double kCoinStreakGap = 0.5;
}  // namespace

void Modules::PlayAudioClipFree(const engine::AudioClipRef& audio, bool typeCoin) {
  if (!audio || volumeAction < 1) return;
  // Game time: a pause freezes the streak rather than ending it.
  const auto t = static_cast<float>(engine::Time::TimeSinceStart());
  if (typeCoin) {
    if (t - oldTimePlayCoin < kCoinSoundGap) return;
    if (oldTime == 0 || t - oldTime >= kCoinStreakGap) {
      pitchCoin = minPitchCoin;
      oldTime = t;
    } else {
      oldTime = t;
      pitchCoin += numChangePith;
      if (pitchCoin > maxPitchCoin) pitchCoin = maxPitchCoin;
    }
  }
  for (engine::Handle<engine::AudioSource> h : audioSource) {
    engine::AudioSource* player = h.Get();
    if (!player || player->IsPlaying()) continue;
    player->SetClip(audio);
    if (typeCoin) {
      player->SetPitch(pitchCoin);
      oldTimePlayCoin = t;
    } else {
      player->SetPitch(1.0f);
    }
    player->Play();
    return;
  }
  // Every player busy: the sound is dropped, never queued.
}

void Modules::PlayAudioClipLoop(const engine::AudioClipRef& audio, engine::Handle<engine::Object> tran) {
  engine::Object* o = tran.Get();
  if (!o) return;
  engine::AudioSource* player = o->GetComponentPtr<engine::AudioSource>();
  if (!player) player = o->AddComponent<engine::AudioSource>();
  player->SetClip(audio);
  player->SetVolume(static_cast<float>(volumeBackground));
  player->SetLoop(true);
  player->Play();
}
