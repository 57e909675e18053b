// The main scene "MainGame": the world the runs happen in (sky, fog, light, the curved world,
// the backdrop city), the main camera with the track generator, and what the main page will own.
#pragma once

namespace content {

void BuildMainScene();

// For tools that skip the loading screen (tests, benchmarks): builds the whole track-piece pool
// at once, registers it, and builds the main scene, whose menu track is laid at its first frame.
// With `running`, obstacles and coins show as in a run (no tutorial) and the track moves once
// the first frame has laid it.
void BuildMainSceneWithReadyPool(bool running);

}  // namespace content
