// DestroyParticle: on a one-shot effect; when created it plays its sound (one of listSound at
// random when there are any; "EatCoin" follows the coin rules) and removes its object once the
// effect has run (timeMore seconds plus its particle system's duration; negative keeps it).
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "game/core/modules.h"

class DestroyParticle : public engine::ComponentT<DestroyParticle> {
 public:
  const char* TypeName() const override { return "DestroyParticle"; }

  void Awake() override {
    if (!listSound.empty()) {
      sound = listSound[static_cast<size_t>(engine::RandomRange(0, static_cast<int>(listSound.size())))];
    }
    const bool coin = sound && sound->Name() == "EatCoin";
    Modules::PlayAudioClipFree(sound, coin);
    if (timeMore >= 0) {
      float life = timeMore;
      if (auto* ps = GetObject().GetComponentPtr<engine::ParticleSystem>()) life += ps->Duration();
      engine::Destroy(GetObject().Self(), life);
    }
  }

  engine::AudioClipRef sound;
  std::vector<engine::AudioClipRef> listSound;
  float timeMore = 0;
};
