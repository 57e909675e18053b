// The main camera's intro: the animator controller that holds the menu view, swings the camera
// to the run view when the player taps to play, and rests in "CameraMenuRun", where
// CameraController takes over and follows the hero.
// Builds new assets and keeps none: build once per scene and give the controller to the main
// camera's Animator. Every track works on the camera object's own local transform (path ""), so
// the poses are relative to whatever rig the camera hangs from. It does not follow anything and
// does not start the run; the "StartMainGame" event it fires is for the main page on the same
// object.
#pragma once

#include <string>

#include "content/tuning.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip.h"
#include "engine/core/math.h"

namespace content {

// State and trigger names of the camera's intro. The run state's name is the controller's
// (CameraController::kRunStateName, "CameraMenuRun").
inline constexpr const char* kCameraStateMenu = "CameraMenu";
inline constexpr const char* kCameraStateIntro = "CameraMenuIntro";
inline constexpr const char* kTriggerPlay = "TriPlay";    // the main page's tap to play
inline constexpr const char* kTriggerReset = "TriReset";  // the main page's return to the menu

struct CameraIntro {
  engine::Vector3 menuPosition = tuning::kMenuCameraPosition;
  engine::Vector3 menuAngles = tuning::kMenuCameraAngles;
  engine::Vector3 runPosition = tuning::kRunCameraPosition;
  engine::Vector3 runAngles = tuning::kRunCameraAngles;
  float seconds = 1.0f;  // the swing from the menu view to the run view
  // Fired on the intro's first frame: the main page starts the hero's surprised walk while the
  // camera swings. Empty: no event.
  std::string startEvent = "StartMainGame";
};

// "CameraMenu", looping: holds the menu view, so whatever moved the camera in the menu (a reset
// to the run pose, a rig placed under it) the player sees the menu framing.
engine::ClipRef MakeCameraMenuClip(const CameraIntro& intro = {});
// "CameraMenuIntro", once: eases from the menu view to the run view over `seconds` and ends
// exactly on the run view.
engine::ClipRef MakeCameraIntroClip(const CameraIntro& intro = {});

// States: "CameraMenu" (default), "CameraMenuIntro", "CameraMenuRun" (empty: keeps the run view).
// Menu -> intro on "TriPlay"; intro -> run at its end; "TriReset" from any of the three back to the
// menu. A reset is taken before a play when both wait, so "play again" (reset, then play at once)
// runs reset, menu, intro in that order.
engine::ControllerRef MakeCameraIntroController(const CameraIntro& intro = {});

}  // namespace content
