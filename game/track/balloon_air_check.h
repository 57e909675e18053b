// The balloon's rule for a piece layout: a balloon needs open air above it. Taking one stops the
// track and the hero rises straight up from where it stands to the balloon's height (100 m, far
// above anything a piece builds), so whatever stands or hangs over that spot goes through the
// hero. Owns nothing; a pure function over a layout that parsed without structural faults.
#pragma once

#include <vector>

#include "game/track/piece_layout.h"

// One error per balloon (shown or as an alternative) whose lane is not clear, on its own row and
// the rows just before and after it, of trains and barriers (the roof it stands on excepted),
// and which a tunnel or a camera gate crosses over those rows.
std::vector<LayoutError> CheckBalloonAir(const PieceLayout& layout);
