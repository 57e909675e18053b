// Feeds SDL's touches to the UI: finger events, and the desktop's left mouse button as one more
// finger, converted to screen pixels with y up (SDL's downward y becomes H − y).
// Owns nothing: it adds one listener to the loop, which keeps it for its life.
#pragma once

namespace engine {

class SdlLoop;
class SdlWindow;

void InstallSdlPointerInput(SdlLoop& loop, SdlWindow& window);

}  // namespace engine
