#include "engine/ui/internal/text_layout.h"
