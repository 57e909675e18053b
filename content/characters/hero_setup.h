// Filling a hero component from the character kit: every clip field from the kit's clip set,
// and the parts a copy needs (its clip player, ray point, show point and body collider) from the
// template's CharacterModel. The kit builds the figures and their clips; the hero's behaviour is
// the game's. Owns nothing: it only writes fields on the component it is given.
// Lifetime: called while a scene or template is built, before the hero starts.
#pragma once

#include <vector>

#include "content/characters/character_kit.h"
#include "game/runner/hero_controller.h"

namespace content {

// Every clip field the clip set names, by the field's own name; a field the set does not hold
// is left as it was (empty, so that clip is skipped). Returns how many fields were filled.
int ApplyHeroClips(HeroController& hero, const ClipSet& clips);

// The identity and parts of the figure the model describes, then its clips.
void ApplyHeroModel(HeroController& hero, const CharacterModel& model);

// The playable heroes in shop order: the kit's figures, each carrying a HeroController filled
// from its model, its clips and the movement tuning. Made once (again after a world reset).
const std::vector<engine::Handle<engine::Object>>& HeroUseTemplates();
// The hoverboards in shop order, each carrying its SkisController.
std::vector<engine::Handle<engine::Object>> SkisUseTemplates();

}  // namespace content
