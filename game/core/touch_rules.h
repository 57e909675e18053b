// The touch rules of a run: which hero command a finger gives. A swipe is read from where the
// finger went down and where it is now; a double tap from where the last tap landed and whether
// its window is still open. Pure functions of what the caller hands in — points, thresholds,
// screen scale — with no page, no clock and no scene behind them; PageMainGame feeds them its
// pointer events.
// Points are screen pixels as the UI's pointer events give them (origin lower left, y up);
// thresholds and distances are reference pixels of the 480 × 800 canvas, which the screen scale
// (screen pixels per reference pixel, across and up) turns into screen pixels.
#pragma once

#include "engine/core/math.h"

enum class TouchCommand { none, left, right, up, down, board };

// Screen pixels per reference pixel along one axis; a reference size of 0 or less (not set by
// the scene) counts as `fallbackReference`.
float ReferenceScale(int screenPixels, float referencePixels, float fallbackReference);

struct SwipeRule {
  float thresholdX = 50, thresholdY = 50;  // reference px the finger must go beyond
  float scaleX = 1, scaleY = 1;            // screen px per reference px
};

// The command of a finger that went down at `start` and is now at `now`. The longer leg picks the
// axis, and equal legs count as vertical; the leg must be longer than its threshold (exactly
// the threshold is not yet a swipe). Up the screen is `up` (a jump), down it `down` (a roll).
TouchCommand SwipeCommand(engine::Vector2 start, engine::Vector2 now, const SwipeRule& rule);

// Reference px between the two taps of a double tap, and the seconds the first tap waits for its
// partner. The page keeps the window with a timed call (ResetDoubleTap), so it closes in the
// frame's timed-call phase as it always has.
inline constexpr float kDoubleTapReferencePixels = 10.0f;
inline constexpr float kDoubleTapSeconds = 0.25f;

struct LastTap {
  engine::Vector2 at{0, 0};
  bool open = false;  // false before the first tap, once the window ran out, and after a double tap
};

// `board` when `tap` lands within kDoubleTapReferencePixels × scaleX (inclusive, measured as a
// straight line) of a last tap whose window is open; `none` otherwise.
TouchCommand TapCommand(const LastTap& last, engine::Vector2 tap, float scaleX);
