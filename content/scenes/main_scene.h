// The main scene "MainGame": the world the runs happen in (sky, fog, light, the curved world,
// the backdrop city), the main camera with the track generator, and what the main page will own.
#pragma once

namespace content {

void BuildMainScene();

}  // namespace content
