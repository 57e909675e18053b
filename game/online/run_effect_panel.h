// RunEffectPanel: a full-screen panel that plays its opening when it appears and goes away by
// itself, or plays its closing when asked (the loading screen's hand-over to the main scene, the
// online race's transitions). Owns nothing but its own object's lifetime when it opens itself.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

class RunEffectPanel : public engine::ComponentT<RunEffectPanel> {
 public:
  const char* TypeName() const override { return "RunEffectPanel"; }
  void Start() override {
    if (!startOpen) return;
    if (auto* animator = GetObject().GetComponentPtr<engine::Animator>()) animator->SetTrigger("TriOpen");
    engine::Destroy(GetObject().Self(), timeRun);
  }
  void CallClose() {
    if (auto* animator = GetObject().GetComponentPtr<engine::Animator>()) animator->SetTrigger("TriClose");
  }

  bool startOpen = true;
  float timeRun = 1.1f;
};
