// The UI's per-frame work: touch routing (down/move/up in screen pixels, one finger at a time),
// hit testing and the CPU draw list of every canvas (quads in screen pixels, batched by texture).
// Owns the touch state (which finger, which target) and the reused draw-list buffers, so a
// running frame builds its list without allocating. Does not own the canvases or the GL objects
// (internal/ui_gl.h draws the list).
// Lifetime: process-wide state, main thread only; Reset() clears it between tests.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

class Object;
class Texture;
class PointerTarget;

enum class PointerPhase { Down, Move, Up };

struct UiBatch {
  const Texture* texture = nullptr;  // null: the glyph atlas (plain colours use its white texel)
  uint32_t first = 0, count = 0;     // vertices, 3 per triangle
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<UiBatch> batches;
  void Clear() {
    vertices.clear();
    batches.clear();
  }
};

class Ui {
 public:
  // A touch from the input code in phase 2: screen pixels, origin lower left, y up. Other
  // fingers are ignored while one is down.
  static void Pointer(PointerPhase phase, float x, float y, int finger = 0);
  // A mouse wheel turned over the screen point (screen pixels, origin lower left): the scroll
  // list under it, or the nearest one above what is under it, moves its content by `notches`
  // (positive: the wheel turned away from the user, the content moves down to show what is
  // above). False when no scroll list is there.
  static bool Wheel(float x, float y, float notches);
  // OnPointerHeld for the touch's owner; once a frame in phase 2, after the frame's touches.
  static void Tick();
  // Sets the frame's UI slots: Tick in phase 2, UiBody in the fixed steps, the back key through
  // the canvases. Uninstall clears those three and nothing else.
  static void InstallFrameHook();
  static void UninstallFrameHook();
  // One back press, topmost first: components under canvases in reverse draw order, then
  // World::DeliverBackKey for the rest. True when one took it.
  static bool DeliverBackKey();

  // The topmost element that takes touches at this screen point, or null.
  static Object* HitTest(const Vector2& screen);
  // The target that owns the current touch (null when none is down or nothing took it).
  static PointerTarget* TouchOwner();

  // Every canvas in draw order, into reused buffers.
  static const UiDrawList& BuildDrawList();

  static void Reset();
};

}  // namespace engine
