// The stand-in main scene until the track world arrives: a stretch of three-lane city track
// scrolling towards a run camera, with trains, coins, shadows, speed lines, fog, the curved
// world and the sky — what the renderer shows and the render benchmark measures.
// Builds its templates once per process (they outlive scene switches); the scene's objects
// belong to the scene.
#pragma once

namespace content {

void BuildDemoTrackScene();

// Demo layout figures the render tests and benchmark lean on.
inline constexpr float kDemoPieceLength = 40.0f;
inline constexpr int kDemoPieceCount = 6;

}  // namespace content
