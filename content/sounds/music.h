// The two music loops, written for the step sequencer: the menu and run loop (128 bpm, A minor,
// eight bars) and the brighter, faster bonus-road loop (140 bpm, D major, four bars). Each comes
// back as one whole loop of interleaved stereo at 48 kHz whose end joins its start.
// Owns nothing; sound_set.cpp names the clips.
// Lifetime: each call renders a fresh loop for the caller; nothing is kept between calls.
#pragma once

#include <vector>

namespace content::sounds {

std::vector<float> MusicRun();
std::vector<float> MusicBonusRoad();

}  // namespace content::sounds
