// The UI's per-frame work: touch routing (down/move/up in screen pixels, one finger at a time),
// hit testing and the CPU draw list of every canvas (quads in screen pixels, batched by texture).
// Owns the touch state (which finger, which target) and the reused draw-list buffers, so a
// running frame builds its list without allocating. Does not own the canvases or the GL objects
// (internal/ui_gl.h draws the list).
// Lifetime: process-wide state, main thread only; Reset() clears it between tests.
#pragma once

#include <cstdint>
#include <string>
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

// One element that takes touches, as a script or a dump sees it (Ui::ShownInteractables).
struct ShownElement {
  Object* object = nullptr;  // valid until the next change to the scene
  // The label: the first active Text in the element's own subtree (itself first, then its
  // children depth first), not looking inside nested elements, which have labels of their own;
  // rich-text colour tags removed, so it reads as drawn. "" when it has none.
  std::string text;
  UiRect screen;         // bounding box of its rectangle in screen px (origin lower left, y up)
  bool enabled = false;  // PointerTarget::AcceptsTouches, and no UiGroup above letting touches through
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
  // Every shown element that takes touches (an active object, under an enabled canvas, with an
  // enabled PointerTarget: button, toggle, slider, touch area, scroll list), topmost first: the
  // order a touch looks for its target. What a touch at a point reaches is still HitTest's to
  // say: a picture drawn over an element (a dialog's blocker) is not an element, yet it stops the
  // touch. Reuses `out`'s room; allocates for labels, so call it for a dump or a script line, not
  // every frame.
  static void ShownInteractables(std::vector<ShownElement>& out);
  // The target that owns the current touch (null when none is down or nothing took it).
  static PointerTarget* TouchOwner();

  // Every canvas in draw order, into reused buffers.
  static const UiDrawList& BuildDrawList();

  static void Reset();
};

}  // namespace engine
