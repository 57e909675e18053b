#include "game/core/modules.h"
#include "game/core/copy_pool.h"
#include "engine/core/world.h"
