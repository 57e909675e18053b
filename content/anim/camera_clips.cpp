// The camera's menu hold and intro swing, and the controller that strings them together.
#include "content/anim/camera_clips.h"

#include <memory>

#include "game/runner/camera_controller.h"

namespace content {
namespace {

// Keys along the swing: enough that the eased curve reads smooth at 60 frames a second.
constexpr int kIntroSegments = 8;

// Slow out of the menu view, slow into the run view, so neither end of the swing jerks.
float EaseInOut(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

engine::ClipRef MakeCameraMenuClip(const CameraIntro& intro) {
  auto clip = std::make_shared<engine::AnimationClip>(kCameraStateMenu, 1.0f, engine::WrapMode::Loop);
  clip->AddTrack("", engine::TrackProperty::LocalPosition).Key(0, intro.menuPosition).Key(1, intro.menuPosition);
  clip->AddTrack("", engine::TrackProperty::LocalEulerAngles).Key(0, intro.menuAngles).Key(1, intro.menuAngles);
  return clip;
}

engine::ClipRef MakeCameraIntroClip(const CameraIntro& intro) {
  const float seconds = intro.seconds > 0 ? intro.seconds : 1.0f;
  auto clip = std::make_shared<engine::AnimationClip>(kCameraStateIntro, seconds, engine::WrapMode::Once);
  engine::Track& position = clip->AddTrack("", engine::TrackProperty::LocalPosition);
  // Euler keys blend per axis: the tuned angles are small signed values, so the swing takes the
  // short way without help.
  engine::Track& angles = clip->AddTrack("", engine::TrackProperty::LocalEulerAngles);
  for (int i = 0; i <= kIntroSegments; ++i) {
    const float t = static_cast<float>(i) / kIntroSegments;
    const float s = EaseInOut(t);
    position.Key(t * seconds, engine::Lerp(intro.menuPosition, intro.runPosition, s));
    angles.Key(t * seconds, engine::Lerp(intro.menuAngles, intro.runAngles, s));
  }
  if (!intro.startEvent.empty()) clip->AddEvent(0, intro.startEvent);
  return clip;
}

engine::ControllerRef MakeCameraIntroController(const CameraIntro& intro) {
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddState(kCameraStateMenu, MakeCameraMenuClip(intro), engine::WrapMode::Loop);
  c->AddState(kCameraStateIntro, MakeCameraIntroClip(intro), engine::WrapMode::Once);
  c->AddState(CameraController::kRunStateName);
  c->SetDefaultState(kCameraStateMenu);
  // In the menu a reset is swallowed here (re-entering the hold changes nothing) before a play is
  // looked at; left pending, it would pull the camera out of the intro it just started.
  c->AddTransition(kCameraStateMenu, kCameraStateMenu, kTriggerReset);
  c->AddTransition(kCameraStateMenu, kCameraStateIntro, kTriggerPlay);
  c->AddTransition(kCameraStateIntro, kCameraStateMenu, kTriggerReset);
  c->AddTransition(kCameraStateIntro, CameraController::kRunStateName, {}, 1.0f);
  c->AddTransition(CameraController::kRunStateName, kCameraStateMenu, kTriggerReset);
  return c;
}

}  // namespace content
