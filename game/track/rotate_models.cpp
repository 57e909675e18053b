// Spinning decorations (rotate_models.h).
#include "game/track/rotate_models.h"

#include "engine/core/object.h"
#include "engine/core/time.h"

namespace {

void TurnAboutOwnZ(engine::Object& o, float degreesPerSecond) {
  const float angle = glm::radians(degreesPerSecond * engine::Time::FixedDeltaTime());
  o.SetLocalRotation(o.LocalRotation() * glm::angleAxis(angle, engine::Vector3(0, 0, 1)));
}

}  // namespace

void RotateQuads::FixedUpdate() { TurnAboutOwnZ(GetObject(), speedRotate); }

void RotateZModels::RegisterMethods(engine::MethodTable<RotateZModels>& t) {
  t.Add("StartRotate", &RotateZModels::StartRotate);
  t.Add("StopRotate", &RotateZModels::StopRotate);
}

void RotateZModels::FixedUpdate() {
  if (startStatus) TurnAboutOwnZ(GetObject(), speedRotate);
}

void RotateZModels::StartRotate() { startStatus = true; }

void RotateZModels::StopRotate() {
  startStatus = false;
  GetObject().SetLocalEulerAngles(originAngle);
}
