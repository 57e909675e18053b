// Filling the chaser component from the character kit: his clips from the kit's clip set, his
// clip player from the figure's CharacterModel, and the places he runs at (near, far, his lane).
// The kit builds the police figure and its clips; the chasing is the game's EnemyController.
// Owns only the chaser's tuning values; it writes fields on the component it is given.
// Lifetime: called while the chaser template is built, before any copy of it exists.
#pragma once

#include "content/characters/character_kit.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/runner/enemy_controller.h"

namespace content {

namespace chaser_tuning {
// Close behind: between the hero (z = 0) and the run camera (z = -11), low enough in the view
// that the camera still sees the hero's feet over his cap.
inline constexpr float kPointZNear = -3.5f;
// Dropped back: behind the run camera, so he is out of shot before he is hidden, and still in
// front of the end of the track, which is recycled 15 m behind the hero.
inline constexpr float kPointZFar = -14.0f;
// In the hero's lane: he repeats the hero's lane changes exactly.
inline constexpr float kPointX = 0.0f;
}  // namespace chaser_tuning

// Every clip field the set names (aniRun ... aniIdleStart); a field the set does not hold is left
// as it was. Returns how many fields were filled.
int ApplyChaserClips(EnemyController& chaser, const ClipSet& clips);

// The near and far points and his lane.
void ApplyChaserTuning(EnemyController& chaser);

// His clip player and clips from the model, then the tuning.
void ApplyChaserModel(EnemyController& chaser, const CharacterModel& model);

// The kit's police figure carrying a filled EnemyController: the main page's `enemyLeft`. Made
// once (again after a world reset); copies of it are the run's chasers.
engine::Handle<engine::Object> ChaserUseTemplate();

}  // namespace content
