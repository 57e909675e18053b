// CameraController: the run camera on the main camera object. In the menu and during the intro
// the camera's own animator moves it; once that animator has reached "CameraMenuRun" the camera
// switches the animator off and follows the hero (or, for a moment, a gate's point) with a fixed
// offset and angle, smoothed over time. The bonus road pins it to a fixed view for a while,
// then has it look further down while the road is run.
// Owns only its own values; `objectFollow` names an object the scene owns (usually
// Modules::mainCharacter), and the intro animator belongs to content/. It does not place the
// chaser, and it does not decide when a run starts (the main page does, with "TriPlay").
// Lifetime: a component of the main camera, built with the main scene and never copied; every
// return to the menu goes through CallStart().
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class CameraController : public engine::ComponentT<CameraController> {
 public:
  // The animator state at which the intro is over and following begins.
  static constexpr const char* kRunStateName = "CameraMenuRun";
  // How often the camera asks its animator whether the intro is over.
  static constexpr float kCheckAnimationSeconds = 0.1f;

  const char* TypeName() const override { return "CameraController"; }
  void VisitHandles(engine::HandleVisitor& v) override { v(objectFollow); }
  static void RegisterMethods(engine::MethodTable<CameraController>& t);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Game reset: back to the intro. The run pose is put back and the hand-over waits for the
  // animator to reach the run state again.
  void CallStart();
  // Smoothing time back to the value the camera was built with.
  void ResetTimeFollow() { timeFollow = originTimeFollow; }
  // Offset back to the run offset (end of the balloon flight).
  void ResetDeltaPoint() { deltaPoint = originDeltaPoint; }
  // Raises or shifts the offset in use (the balloon lifts the camera with the hero).
  void UpdateDeltaPoint(const engine::Vector3& addMore) { deltaPoint += addMore; }
  // Follows another object (a gate's point, then the hero again).
  void SetObjectFollow(engine::Handle<engine::Object> newObject) { objectFollow = newObject; }
  // Holds the camera at a fixed world view for `timeStay` seconds, then lets it glide back with
  // `newTimeFollow` as its smoothing time.
  void SetPointAngle(const engine::Vector3& newPoint, const engine::Vector3& newAngle, float timeStay,
                     float newTimeFollow);
  // The camera to its run pose (local to its rig, as the intro clip places it).
  void ResetPointAngle();
  // While the hero runs a bonus road the camera looks further down (bonusRoadPitch), so the
  // loose tiles the hero leaves are still in view as they drop away at his heels; off: the run
  // angle again.
  void SetBonusRoadView(bool on) { deltaAngle.x = originAngle.x + (on ? bonusRoadPitch : 0.0f); }

  // Timed calls by name.
  void CheckDoneAnimation();
  void StartAllowFollow() { allowFollow = true; }

  // Whether the hero is hidden for the bonus-road entry (the hero's `hideMeshBonus`). The hero
  // component installs this so the camera need not know the hero's type; unset, the hero counts
  // as shown.
  static inline bool (*hideMeshBonusOf)(const engine::Object& hero) = nullptr;

  float timeFollow = 0.25f;
  float originTimeFollow = 0.25f;
  engine::Vector3 originDeltaPoint{0, 0, 0};
  engine::Vector3 originPoint{0, 0, 0};  // run position, set by the scene
  engine::Vector3 originAngle{0, 0, 0};  // run Euler angles, set by the scene
  engine::Vector3 deltaPoint{0, 0, 0};
  engine::Vector3 deltaAngle{0, 0, 0};
  bool mesStartFollow = false;
  engine::Vector3 velocityPoint{0, 0, 0};
  engine::Vector3 velocityRotate{0, 0, 0};
  engine::Handle<engine::Object> objectFollow;
  float heightBasic = -1.0f;
  float heightUnder = -20.7f;
  float numConver = 2.5f;
  float heightMaxAllow = 15.0f;
  bool allowFollow = true;
  float bonusRoadPitch = 12.0f;  // degrees, added to the run pitch on a bonus road

 private:
  // The run offset's height with the cover lowering applied for `target`.
  float OffsetHeight(const engine::Object& target) const;
};
