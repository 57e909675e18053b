// Planted: the game reaching into the engine's internals.
#include "engine/core/world.h"
#include "engine/core/internal/world_frame.h"
