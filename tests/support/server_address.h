// Dumps of two runs differ in one place by design: the game's own web server listens on a port
// the system picks, and both of the game's hosts name it. Comparisons of whole dumps leave the
// two hosts out through here.
#pragma once

#include <nlohmann/json.hpp>

namespace vxtest {

// `dump` is a whole dump or its "modules" object.
inline nlohmann::json WithoutServerAddress(nlohmann::json dump) {
  nlohmann::json& modules = dump.contains("modules") ? dump["modules"] : dump;
  modules.erase("scoreServerHost");
  modules.erase("linkServerHost");
  return dump;
}

}  // namespace vxtest
