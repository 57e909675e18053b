// The game's process: set-up of the engine's services from the flags, the first scene, the
// frame loop and the orderly exit (destroy queue, store flush, dump).
#pragma once

#include "app/cli_options.h"

namespace app {

// Returns the process exit code.
int RunGame(const CliOptions& options);

}  // namespace app
