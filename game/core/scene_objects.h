// Steps on a scene object the game holds by handle and the scene may not have (a test scene, a
// page or effect content/ has not built): each one skips a missing object instead of failing.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/object.h"

inline void SetActiveIfAny(engine::Handle<engine::Object> object, bool active) {
  if (engine::Object* o = object.Get()) o->SetActive(active);
}

// True when the object is there and switched on itself (its parents aside).
inline bool IsShown(engine::Handle<engine::Object> object) {
  const engine::Object* o = object.Get();
  return o && o->ActiveSelf();
}

// Switches an effect on and restarts its particles: the object's own system, or else those of
// its direct children.
void PlayEffect(engine::Handle<engine::Object> effect);
