// A sample dialog over the demo track: a rounded panel with the language's flag, the settings
// title, a long wrapped note, an apply button and a slider, every text from the localisation
// table in the current language's fonts — what the widgets, the fonts and the icon atlas look
// like together in each language. Only its screenshot test builds it.
// The dialog's objects belong to the scene that builds it.
#pragma once

#include "engine/core/handle.h"

namespace engine {
class Object;
}

namespace content {

// The dialog's canvas, drawn above the scene's other canvases, in language `language` (an index
// of the table; out of range falls back to the first).
engine::Handle<engine::Object> BuildSampleDialog(int language);

// Its reference-pixel panel size, which the tests measure against.
inline constexpr float kSampleDialogWidth = 420;
inline constexpr float kSampleDialogHeight = 560;

}  // namespace content
