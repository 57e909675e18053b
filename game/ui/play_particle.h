// PlayParticle: on a pickup effect whose children are particle systems; plays the effect's sound
// (coins with the pitch streak) and starts every child system.
#pragma once

#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "game/core/modules.h"

class PlayParticle : public engine::ComponentT<PlayParticle> {
 public:
  const char* TypeName() const override { return "PlayParticle"; }

  void Play(bool isCoins) {
    Modules::PlayAudioClipFree(audioPlay, isCoins);
    for (engine::Object* child : GetObject().ChildrenView()) {
      if (auto* ps = child->GetComponentPtr<engine::ParticleSystem>()) ps->Play();
    }
  }
  // True while the first child's particle system plays.
  bool IsPlay() const {
    const auto& children = GetObject().ChildrenView();
    if (children.empty()) return false;
    auto* ps = children.front()->GetComponentPtr<engine::ParticleSystem>();
    return ps && ps->IsPlaying();
  }

  engine::AudioClipRef audioPlay;
};
