// The run's power-up timer panels: the two templates Modules::SetPanelShowItem copies into the
// column under containMesItems, one for the left column (even slots) and one for the right
// (odd slots). Each is a translucent pill holding the power-up's icon on its left and the time
// left as a bar that empties from the right, with a small count ("Number", the hoverboards
// left) on the icon's corner.
// The game looks up, on a copy: the root's Animator (triggers "TriOpen" and "TriClose"), its
// UiBody (the drop into a slot) and the direct children "Icon" (Image), "RunTime" (the filled
// Image of the bar) and "Number" (Text). The root is a point: the panel draws beside it, so the
// game's slot positions (x -490 / 250, y = row x 60 from the column's anchor on the right edge)
// put both columns on screen, the right one against the edge and the left one next to it.
// Owns nothing: the templates live under the engine's template root until the world is reset
// (the next call then builds them again); the clips and controller live for the process.
#pragma once

#include "engine/core/handle.h"

namespace engine {
class Object;
}

namespace content {

struct TimerPanels {
  engine::Handle<engine::Object> panelShowEatItemsLeft;
  engine::Handle<engine::Object> panelShowEatItemsRight;
};

// The pill's size and the gap between the columns, reference px.
inline constexpr float kTimerPanelWidth = 156;
inline constexpr float kTimerPanelHeight = 50;
inline constexpr float kTimerPanelGap = 8;
// Margin between the right column and the screen's right edge.
inline constexpr float kTimerPanelMargin = 14;

// Both templates, built on the first call after a world reset; `language` picks the count's
// font (out of range reads as the first).
const TimerPanels& BuildTimerPanels(int language = 0);

}  // namespace content
