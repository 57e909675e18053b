// The --dump JSON: the global game record, the playing hero and the engine clocks.
//   {"modules": {...every value field...}, "hero": null | {...}, "engine": {timeScale, frameCount, time}}
#pragma once

#include <string>

namespace app {

std::string DumpJson();
// Writes DumpJson() to `path`; false (and one "APP:" line) when the file cannot be written.
bool WriteDump(const std::string& path);
// "out.json" at 5 s -> "out.5.0.json"; a name without an extension gets the time appended.
std::string PeriodicDumpName(const std::string& path, double seconds);

}  // namespace app
