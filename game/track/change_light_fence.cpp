// A traffic light's cycle (change_light_fence.h).
#include "game/track/change_light_fence.h"

#include "engine/core/object.h"
#include "game/core/look_random.h"

void ChangeLightFence::RegisterMethods(engine::MethodTable<ChangeLightFence>& t) {
  t.Add("ChangeLight", &ChangeLightFence::ChangeLight);
}

void ChangeLightFence::Start() {
  if (!myRenderer) myRenderer = GetObject().GetComponent<engine::MeshRenderer>();
  lightRedNow = true;
  lightYellowNow = false;
  Show(lightRed);
  ScheduleNext();
}

void ChangeLightFence::ChangeLight() {
  if (lightRedNow) {
    lightRedNow = false;
    Show(lightGreen);
  } else if (lightYellow && !lightYellowNow) {
    lightYellowNow = true;
    Show(lightYellow);
  } else {
    lightRedNow = true;
    lightYellowNow = false;
    Show(lightRed);
  }
  ScheduleNext();
}

void ChangeLightFence::Show(const engine::MaterialRef& material) {
  engine::MeshRenderer* lamp = myRenderer.Get();
  if (lamp && material) lamp->SetMaterial(0, material);
}

void ChangeLightFence::ScheduleNext() { Invoke("ChangeLight", look_random::Range(timeChange.x, timeChange.y)); }
