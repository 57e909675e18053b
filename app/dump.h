// The --dump JSON: the global game record, the playing hero and the engine clocks.
//   {"modules": {...every value field...}, "hero": null | {...}, "engine": {timeScale, frameCount, time},
//    "ui": {"pages": [...], "dialogs": [...], "shown": [{"name", "text", "rect": [x, y, w, h], "enabled"}]}}
// "pages" and "dialogs" name the shown roots of game/core/ui_roots.h; "shown" is every element
// that takes touches, topmost first, its rectangle in reference px (480 x 800, origin top left).
#pragma once

#include <string>

namespace app {

std::string DumpJson();
// Writes DumpJson() to `path`; false (and one "APP:" line) when the file cannot be written.
bool WriteDump(const std::string& path);
// "out.json" at 5 s -> "out.5.0.json"; a name without an extension gets the time appended.
std::string PeriodicDumpName(const std::string& path, double seconds);

}  // namespace app
