// The hand-keyed clips of the heroes and the chaser, authored once per body layout so feet meet
// the ground (or the board) whatever the proportions. Internal to content/characters: the kit
// hands the clip sets out through character_kit.h.
// Owns nothing after a call: the clips are shared, immutable assets the caller keeps.
#pragma once

#include "content/characters/character_kit.h"
#include "content/characters/rig.h"

namespace content::clips {

// Every field of HeroClipFields(), keyed on the skeleton of rig.h for `body`.
ClipSetRef HeroClips(const rig::BodyLayout& body);
// Every field of ChaserClipFields().
ClipSetRef ChaserClips(const rig::BodyLayout& body);

// The pose a template shows before anything plays: standing at ease.
rig::Pose StandPose();

}  // namespace content::clips
