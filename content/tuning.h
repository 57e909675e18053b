// The tuned values of the game's scenes, in one place: what a designer turns to change the feel
// (track speed and its ramp, recycling, the cameras' poses, the loading screen's colours). The
// components' own defaults stay as the game's code gives them; the scenes set these instead.
#pragma once

#include "engine/core/math.h"

namespace content::tuning {

// ---- Track generator ----------------------------------------------------------------------
// World metres per second per unit of game speed: the start speed (0.78) runs at about 14 m/s,
// the top speed (1.5) at 27 m/s.
inline constexpr float kTrackMetresPerSpeed = 18.0f;
// Speed raises: +0.01 every 3 s takes the start speed to the top in 72 raises, about 3.6 minutes.
inline constexpr float kSpeedStep = 0.01f;
inline constexpr float kSpeedStepSeconds = 3.0f;
// Score points per metre run.
inline constexpr float kPointsPerMetre = 1.0f;
// A piece is recycled once its far end is this far behind the hero (the chaser and the camera
// must never see the end of the track).
inline constexpr float kRecycleBehind = 15.0f;
// Pieces on show ahead while running, and while a bonus road is flown backwards (plus one).
inline constexpr int kPiecesOnShow = 4;

// ---- Cameras -----------------------------------------------------------------------------
// The menu pose: behind the hero and the police car, between them, looking down the track.
inline constexpr engine::Vector3 kMenuCameraPosition{1.6f, 3.5f, -7.4f};
inline constexpr engine::Vector3 kMenuCameraAngles{11.0f, -1.0f, 0.0f};
// The run pose: behind and above the hero.
inline constexpr engine::Vector3 kRunCameraPosition{0.0f, 7.2f, -11.0f};
inline constexpr engine::Vector3 kRunCameraAngles{13.0f, 0.0f, 0.0f};
inline constexpr float kCameraFieldOfView = 62.0f;
// The police car in the menu: on the right-hand lane just ahead of the hero, nose to the camera.
inline constexpr engine::Vector3 kMenuPoliceCar{4.6f, 0.0f, 7.0f};
// The officer in the menu: beside his car's door, facing the hero and the camera.
inline constexpr engine::Vector3 kMenuChaser{2.6f, 0.0f, 6.0f};

// ---- Loading screen ----------------------------------------------------------------------
// The bar fills from a warm orange to the game's green as the track is built.
inline constexpr engine::Color kLoadingBarStart{1.00f, 0.55f, 0.18f, 1};
inline constexpr engine::Color kLoadingBarEnd{0.30f, 0.86f, 0.36f, 1};
// The screen fades in this fast before the loading starts.
inline constexpr float kLoadingOpenSeconds = 0.2f;

// The main page's timed boxes: seconds between two free videos.
inline constexpr int kFreeHoverboardWaitSeconds = 15;
inline constexpr int kFreeKeysWaitSeconds = 15;

}  // namespace content::tuning
