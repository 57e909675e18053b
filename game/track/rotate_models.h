// Spinning decorations: objects turning about their own z axis at a steady rate, on the
// physics step. RotateQuads always turns (fans, pinwheels); RotateZModels turns only while
// `startStatus` is set, and StopRotate puts it back to the angles it was built at (windmill
// sails that can be stopped).
// Each owns its rate and state; lives on the object it turns.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

class RotateQuads : public engine::ComponentT<RotateQuads> {
 public:
  const char* TypeName() const override { return "RotateQuads"; }
  void FixedUpdate() override;

  float speedRotate = 100;  // degrees per second
};

class RotateZModels : public engine::ComponentT<RotateZModels> {
 public:
  const char* TypeName() const override { return "RotateZModels"; }
  static void RegisterMethods(engine::MethodTable<RotateZModels>& t);
  void FixedUpdate() override;
  void StartRotate();
  // Stops and puts the object back to originAngle.
  void StopRotate();

  float speedRotate = 100;  // degrees per second
  bool startStatus = true;
  engine::Vector3 originAngle{0, 0, 0};  // local Euler angles to return to
};
