// ChangeLightFence: a traffic light (or a railway signal) beside the track. It starts on red
// and changes every 5 to 10 seconds: red to green, green to yellow, yellow to red; a light
// without a yellow goes straight from green back to red. A change swaps the material of the
// lamp's renderer, so the lamp's picture says which light is lit.
// Owns its timing and which light shows; the three materials are shared by every light.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

class ChangeLightFence : public engine::ComponentT<ChangeLightFence> {
 public:
  const char* TypeName() const override { return "ChangeLightFence"; }
  static void RegisterMethods(engine::MethodTable<ChangeLightFence>& t);
  void VisitHandles(engine::HandleVisitor& v) override { v(myRenderer); }
  void Start() override;
  // The next light, and the change after it.
  void ChangeLight();

  engine::MaterialRef lightRed, lightGreen, lightYellow;  // lightYellow may be none
  engine::Vector2 timeChange{5, 10};                      // seconds between changes, drawn anew each time
  bool lightRedNow = true;
  bool lightYellowNow = false;                      // yellow shown since the last red
  engine::Handle<engine::MeshRenderer> myRenderer;  // the lamp; none: the renderer of this object

 private:
  void Show(const engine::MaterialRef& material);
  void ScheduleNext();
};
