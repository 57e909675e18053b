#include "game/core/modules.h"
