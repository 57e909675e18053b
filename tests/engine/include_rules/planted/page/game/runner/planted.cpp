#include "game/core/modules.h"
#include "game/core/message_pause_game.h"
