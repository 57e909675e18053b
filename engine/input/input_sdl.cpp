// SDL key events into Input::QueueKey and Frame::QueueBackPress.
#include "engine/input/input_sdl.h"

#include <SDL.h>

#include "engine/core/frame.h"
#include "engine/input/input.h"
#include "engine/platform/sdl/sdl_loop.h"

namespace engine {

void HandleSdlKeyEvent(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN || e.key.repeat != 0) return;
  switch (e.key.keysym.sym) {
    case SDLK_LEFT:
    case SDLK_a: Input::QueueKey(Key::Left); break;
    case SDLK_RIGHT:
    case SDLK_d: Input::QueueKey(Key::Right); break;
    case SDLK_UP:
    case SDLK_w: Input::QueueKey(Key::Up); break;
    case SDLK_DOWN:
    case SDLK_s: Input::QueueKey(Key::Down); break;
    case SDLK_SPACE: Input::QueueKey(Key::Space); break;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: Frame::QueueBackPress(); break;
    default: break;
  }
}

void InstallSdlKeyInput(SdlLoop& loop) {
  loop.AddEventListener([](const SDL_Event& e) { HandleSdlKeyEvent(e); });
}

}  // namespace engine
