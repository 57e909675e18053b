// The game's process: set-up of the engine's services from the flags, the first scene, the
// frame loop and the orderly exit (destroy queue, store flush, dump).
#pragma once

#include "app/cli_options.h"

namespace app {

// Returns the process exit code.
int RunGame(const CliOptions& options);

// The headless game in two halves, for benchmarks that run the frames themselves
// (engine::Frame::Run(engine::kHeadlessFrameSeconds) each): the start-up RunGame makes headless,
// false when it failed (already said), and the orderly exit, which returns the exit code.
bool StartHeadlessGame(const CliOptions& options);
int FinishHeadlessGame(const CliOptions& options);

}  // namespace app
