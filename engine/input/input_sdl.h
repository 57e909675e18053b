// Desktop keys into the engine's input: arrows and WASD as Left/Right/Up/Down, Space as Space,
// Escape and the Android back key (SDL's AC_BACK) as one back press. Key repeats are ignored:
// holding a key is one press.
// Owns nothing: it adds one listener to the loop, which keeps it for its life.
#pragma once

union SDL_Event;

namespace engine {

class SdlLoop;

void InstallSdlKeyInput(SdlLoop& loop);
// The listener's work, public so tests can feed it made-up events without a window.
void HandleSdlKeyEvent(const SDL_Event& e);

}  // namespace engine
