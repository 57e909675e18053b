// The game's one-shot effects, each synthesized by one function into a mono buffer at 48 kHz,
// finished (no DC, faded end) and normalised to its own peak so the set sits at even levels.
// Owns nothing; sound_set.cpp turns the buffers into named clips. Each function draws noise
// from its own Pcg32 stream, so one effect's change never alters another's samples.
// Lifetime: each call makes a fresh buffer for the caller; nothing is kept between calls.
#pragma once

#include "content/sounds/synth.h"

namespace content::sounds {

synth::Mono Coin();
synth::Mono SwipeMove();
synth::Mono SwipeUp();
synth::Mono SwipeDown();
synth::Mono HoverboardUp();
synth::Mono Stumble();
synth::Mono FatalCrash();
synth::Mono Surprise();
synth::Mono ShowMessage();
synth::Mono Jetpack();
synth::Mono Hoverbike();
synth::Mono Trampoline();
synth::Mono BrokenGlass();
synth::Mono Revive();
synth::Mono BoardCrash();
synth::Mono BonusText();
synth::Mono EatBonusBox();
synth::Mono Button();
synth::Mono TapToPlay();
synth::Mono OpenBox();
synth::Mono SirenStart();
synth::Mono SirenNear();
synth::Mono SirenFar();
// A moving train's two-tone horn.
synth::Mono TrainHorn();

}  // namespace content::sounds
