// Steps on scene objects the scene may lack (scene_objects.h).
#include "game/core/scene_objects.h"

#include "engine/render/particle_system.h"

void PlayEffect(engine::Handle<engine::Object> effect) {
  engine::Object* o = effect.Get();
  if (!o) return;
  if (!o->ActiveSelf()) o->SetActive(true);
  if (auto* particles = o->GetComponentPtr<engine::ParticleSystem>()) {
    particles->Play(true);
    return;
  }
  for (engine::Object* child : o->ChildrenView()) {
    if (auto* particles = child->GetComponentPtr<engine::ParticleSystem>()) particles->Play(true);
  }
}
