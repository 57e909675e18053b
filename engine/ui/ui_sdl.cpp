// SDL touches and mouse into Ui::Pointer, the mouse wheel into Ui::Wheel.
#include "engine/ui/internal/ui_sdl.h"

#include <SDL.h>

#include "engine/platform/sdl/sdl_loop.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {
// Lies outside the finger ids passed below, whose mask leaves 0 to 0x3FFFFFFF, so the mouse can't
// be mistaken for a finger.
constexpr int kMouseFinger = -1;
}

void InstallSdlPointerInput(SdlLoop& loop, SdlWindow& window) {
  loop.AddEventListener([&window](const SDL_Event& e) {
    int dw = 0, dh = 0;
    window.DrawableSize(dw, dh);
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION: {
        if (e.type == SDL_MOUSEMOTION ? e.motion.which == SDL_TOUCH_MOUSEID : e.button.which == SDL_TOUCH_MOUSEID)
          break;
        if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) break;
        if (e.type == SDL_MOUSEMOTION && !(e.motion.state & SDL_BUTTON_LMASK)) break;
        // Mouse positions are in window units; the UI works in drawable pixels.
        int ww = dw, wh = dh;
        if (SDL_Window* native = window.Native()) SDL_GetWindowSize(native, &ww, &wh);
        const int mx = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
        const int my = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
        const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
        const float x = static_cast<float>(mx) * sx, y = static_cast<float>(dh) - static_cast<float>(my) * sy;
        const PointerPhase phase = e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down
                                   : e.type == SDL_MOUSEBUTTONUP ? PointerPhase::Up
                                                                 : PointerPhase::Move;
        Ui::Pointer(phase, x, y, kMouseFinger);
        break;
      }
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        int ww = dw, wh = dh;
        if (SDL_Window* native = window.Native()) SDL_GetWindowSize(native, &ww, &wh);
        const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Ui::Wheel(static_cast<float>(mx) * sx, static_cast<float>(dh) - static_cast<float>(my) * sy,
                  flip * static_cast<float>(e.wheel.y));
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        const float x = e.tfinger.x * static_cast<float>(dw);
        const float y = static_cast<float>(dh) - e.tfinger.y * static_cast<float>(dh);
        const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                   : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                            : PointerPhase::Move;
        // Finger ids are 64-bit; the UI only compares them, and mouse uses -1.
        Ui::Pointer(phase, x, y, static_cast<int>(e.tfinger.fingerId & 0x3FFFFFFF));
        break;
      }
      default: break;
    }
  });
}

}  // namespace engine
