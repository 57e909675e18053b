#include "game/core/page_main_game.h"
