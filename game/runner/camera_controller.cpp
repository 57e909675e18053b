// The run camera: hand-over from the intro animator, the smoothed follow, the pinned views.
#include "game/runner/camera_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/core/modules.h"

void CameraController::RegisterMethods(engine::MethodTable<CameraController>& t) {
  t.Add("CheckDoneAnimation", &CameraController::CheckDoneAnimation);
  t.Add("StartAllowFollow", &CameraController::StartAllowFollow);
  t.Add("CallStart", &CameraController::CallStart);
  t.Add("ResetTimeFollow", &CameraController::ResetTimeFollow);
  t.Add("ResetDeltaPoint", &CameraController::ResetDeltaPoint);
  t.Add("ResetPointAngle", &CameraController::ResetPointAngle);
}

void CameraController::Awake() {
  // Whatever the scene tuned is what every "back to normal" returns to.
  originTimeFollow = timeFollow;
  allowFollow = true;
}

void CameraController::OnEnable() {
  CancelInvoke();
  Invoke("CheckDoneAnimation", kCheckAnimationSeconds);
}

void CameraController::OnDisable() { CancelInvoke(); }

void CameraController::CallStart() {
  CancelInvoke();
  deltaPoint = {0, 0, 0};
  deltaAngle = {0, 0, 0};
  allowFollow = true;
  // Back to the intro: following waits for the animator again, and the spring starts at rest, so
  // the previous run's last motion cannot fling the camera when the next one takes over.
  mesStartFollow = false;
  velocityPoint = {0, 0, 0};
  velocityRotate = {0, 0, 0};
  ResetPointAngle();
  timeFollow = originTimeFollow;
  Invoke("CheckDoneAnimation", kCheckAnimationSeconds);
}

void CameraController::ResetPointAngle() {
  engine::Object& self = GetObject();
  self.SetLocalPosition(originPoint);
  self.SetLocalEulerAngles(originAngle);
}

void CameraController::SetPointAngle(const engine::Vector3& newPoint, const engine::Vector3& newAngle, float timeStay,
                                     float newTimeFollow) {
  timeFollow = newTimeFollow;
  allowFollow = false;
  engine::Object& self = GetObject();
  self.SetPosition(newPoint);
  self.SetEulerAngles(newAngle);
  // A second pin replaces the first: the earlier release must not cut the new view short.
  CancelInvoke("StartAllowFollow");
  Invoke("StartAllowFollow", timeStay);
}

void CameraController::CheckDoneAnimation() {
  engine::Animator* animator = GetObject().GetComponentPtr<engine::Animator>();
  if (animator && !animator->IsInState(kRunStateName)) {
    Invoke("CheckDoneAnimation", kCheckAnimationSeconds);
    return;
  }
  if (!animator) {
    // No intro to wait for: waiting would leave the camera in the menu pose for the whole run.
    engine::Log("RUNNER", "CameraController on \"" + GetObject().Name() + "\": no animator; following at once",
                engine::LogLevel::Warn);
  }
  objectFollow = Modules::mainCharacter;
  if (animator) animator->SetEnabled(false);
  originDeltaPoint = originPoint;
  deltaPoint = originPoint;
  deltaAngle = originAngle;
  mesStartFollow = true;
}

float CameraController::OffsetHeight(const engine::Object& target) const {
  // Flights, the balloon and the bonus road keep the full offset; so does a gate's point and a
  // hero out in the open (the hoverbike may only be used with open sky above).
  if (Modules::useJumper || Modules::useRocket || Modules::useCable) return deltaPoint.y;
  if (Modules::statusGame == StatusGame::flyScene || Modules::allowUseHoverbike) return deltaPoint.y;
  if (objectFollow != Modules::mainCharacter) return deltaPoint.y;
  if (hideMeshBonusOf && hideMeshBonusOf(target)) return deltaPoint.y;
  // Under cover the camera climbs less than the hero, so a roof above the track never fills the
  // view; the reference drops to the lower ground when the hero is down there.
  const float heroY = target.Position().y;
  const float base = heroY < heightBasic ? heightUnder : heightBasic;
  if (heroY < base + heightMaxAllow) return deltaPoint.y - (heroY - base) / numConver;
  return deltaPoint.y;
}

void CameraController::Update() {
  // Paused, in the menu or in the intro the animator (or nothing) owns the camera.
  if (engine::Time::GameTimeStopped()) return;
  switch (Modules::statusGame) {
    case StatusGame::menu:
    case StatusGame::start:
    case StatusGame::pause: return;
    default: break;
  }
  if (!mesStartFollow || !allowFollow) return;
  // A hero replaced at a game reset leaves the camera standing until the next hand-over.
  const engine::Object* target = objectFollow.Get();
  if (!target) return;

  const float dt = engine::Time::DeltaTime();
  const engine::Vector3 offset{deltaPoint.x, OffsetHeight(*target), deltaPoint.z};
  engine::Object& self = GetObject();
  self.SetPosition(engine::SmoothDamp(self.Position(), target->Position() + offset, velocityPoint, timeFollow, dt));
  // Per axis along the shortest arc: the angles read back in [0, 360), so a turn from 359 to 1
  // degree is two degrees, not a spin the long way round.
  self.SetEulerAngles(
      engine::SmoothDampAngle(self.EulerAngles(), target->EulerAngles() + deltaAngle, velocityRotate, timeFollow, dt));
}
