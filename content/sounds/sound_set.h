// The game's sound set: every clip the game plays, synthesized by our code at start-up (under a
// third of a second for the lot on one desktop core) and the same on every build. This header is the one list of
// them: each field, its clip name and what it is for; sound_set.cpp builds them.
// Owns nothing once built: the clips are shared, kept by the game's record and by the voices
// that play them. Which record field takes which clip is noted beside each field.
// Lifetime: built once at start-up; the SoundSet value may be dropped once its clips are handed out.
#pragma once

#include <array>
#include <cstddef>

#include "engine/audio/audio_clip.h"

namespace content {

struct SoundSet {
  // Music: stereo loops whose last frame runs into their first.
  engine::AudioClipRef music;       // "MusicRun": menu and run, 128 bpm, 8 bars (audioBackgrond)
  engine::AudioClipRef musicBonus;  // "MusicBonusRoad": the bonus road, 140 bpm, 4 bars (audioRoadBonus)

  // Interface.
  engine::AudioClipRef button;       // "Button": a soft click (audioButton)
  engine::AudioClipRef tapToPlay;    // "TapToPlay": bright two-note confirm (audioTapPlay)
  engine::AudioClipRef showMessage;  // "ShowMessage": pop and chime as a dialog opens (audioShowMessage)
  engine::AudioClipRef openBox;      // "OpenBox": lid pop, chord swell, glitter (audioOpenBox)
  engine::AudioClipRef bonusText;    // "BonusText": short brass fanfare for the bonus banner (audioBonusText)

  // The hero's moves.
  engine::AudioClipRef swipeMove;  // "SwipeMove": lane-change whoosh (audioSwipeMove)
  engine::AudioClipRef swipeUp;    // "SwipeUp": rising whoosh and bloop, the jump (audioSwipeUp)
  engine::AudioClipRef swipeDown;  // "SwipeDown": falling whoosh and thump, the roll (audioSwipeDown)
  engine::AudioClipRef surprise;   // "Surprise": cartoon "whoop!" as a run starts (audioSurprise)

  // Pickups and power-ups.
  engine::AudioClipRef coin;          // "EatCoin": two-note coin chime; the name marks it as the coin sound
  engine::AudioClipRef eatBonusBox;   // "EatBonusBox": sparkling arpeggio (audioEatBonusBox)
  engine::AudioClipRef hoverboardUp;  // "HoverboardUp": rising arpeggio, the board powers up (audioUpSkis)
  engine::AudioClipRef jetpack;       // "Jetpack": ignition and roar, 2.5 s (audioRocket)
  engine::AudioClipRef hoverbike;     // "Hoverbike": electric engine revving, 1.8 s (audioCable)
  engine::AudioClipRef trampoline;    // "Trampoline": springy boing (audioTrapoline)
  engine::AudioClipRef revive;        // "Revive": magical swell as the hero comes back (audioParReborn)

  // Knocks and crashes.
  engine::AudioClipRef stumble;      // "Stumble": thud and grunt, the hero survives (audioCollider)
  engine::AudioClipRef fatalCrash;   // "FatalCrash": boom, metal and debris, the run ends (audioColliderDie)
  engine::AudioClipRef boardCrash;   // "BoardCrash": the hoverboard shorts out in a crash (audioParColSkis)
  engine::AudioClipRef brokenGlass;  // "BrokenGlass": crack and shards, the cracked screen (audioBrokenGlass)

  // The chaser's siren.
  engine::AudioClipRef sirenStart;  // "SirenStart": winds up into two wails (audioPoStart)
  engine::AudioClipRef sirenNear;   // "SirenNear": fast, bright yelp close behind (audioPoNear)
  engine::AudioClipRef sirenFar;    // "SirenFar": slow, dark wail fading away (audioPoFar)

  // The track.
  engine::AudioClipRef trainHorn;  // "TrainHorn": a moving train's two-tone horn (its obstacle's audioHorn)
};

struct SoundSlot {
  const char* name;
  engine::AudioClipRef SoundSet::*field;
  bool loops;  // music, played looping: its end must join its start
};

// Every clip of the set, in the order above.
// clang-format off
inline constexpr std::array<SoundSlot, 26> kSoundSlots{{
    {"MusicRun", &SoundSet::music, true},
    {"MusicBonusRoad", &SoundSet::musicBonus, true},
    {"Button", &SoundSet::button, false},
    {"TapToPlay", &SoundSet::tapToPlay, false},
    {"ShowMessage", &SoundSet::showMessage, false},
    {"OpenBox", &SoundSet::openBox, false},
    {"BonusText", &SoundSet::bonusText, false},
    {"SwipeMove", &SoundSet::swipeMove, false},
    {"SwipeUp", &SoundSet::swipeUp, false},
    {"SwipeDown", &SoundSet::swipeDown, false},
    {"Surprise", &SoundSet::surprise, false},
    {"EatCoin", &SoundSet::coin, false},
    {"EatBonusBox", &SoundSet::eatBonusBox, false},
    {"HoverboardUp", &SoundSet::hoverboardUp, false},
    {"Jetpack", &SoundSet::jetpack, false},
    {"Hoverbike", &SoundSet::hoverbike, false},
    {"Trampoline", &SoundSet::trampoline, false},
    {"Revive", &SoundSet::revive, false},
    {"Stumble", &SoundSet::stumble, false},
    {"FatalCrash", &SoundSet::fatalCrash, false},
    {"BoardCrash", &SoundSet::boardCrash, false},
    {"BrokenGlass", &SoundSet::brokenGlass, false},
    {"SirenStart", &SoundSet::sirenStart, false},
    {"SirenNear", &SoundSet::sirenNear, false},
    {"SirenFar", &SoundSet::sirenFar, false},
    {"TrainHorn", &SoundSet::trainHorn, false},
}};
// clang-format on

// Synthesizes the whole set. Deterministic: its own noise streams, never the game's generator.
SoundSet BuildSoundSet();
// Synthesizes one slot of kSoundSlots into `set`, so a loading screen can spread the work.
void BuildSoundSlot(SoundSet& set, size_t slot);

}  // namespace content
