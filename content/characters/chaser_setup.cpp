// The chaser template: the kit's field names are the component's own, so one table ties each
// name to its member.
#include "content/characters/chaser_setup.h"

#include <string_view>

namespace content {
namespace {

struct ClipField {
  std::string_view name;
  EnemyController::ClipRef EnemyController::*field;
};

// clang-format off
#define VX_ONE(f) ClipField{#f, &EnemyController::f}
// clang-format on
constexpr ClipField kFields[] = {
    VX_ONE(aniRun), VX_ONE(aniJump), VX_ONE(aniFall), VX_ONE(aniStan), VX_ONE(aniAttack), VX_ONE(aniIdleStart),
};
#undef VX_ONE

}  // namespace

int ApplyChaserClips(EnemyController& chaser, const ClipSet& clips) {
  int filled = 0;
  for (const ClipField& f : kFields) {
    if (engine::ClipRef clip = clips.First(f.name)) {
      chaser.*f.field = std::move(clip);
      ++filled;
    }
  }
  return filled;
}

void ApplyChaserModel(EnemyController& chaser, const CharacterModel& model) {
  chaser.aniEnemy = model.aniHero;
  if (model.clips) ApplyChaserClips(chaser, *model.clips);
  ApplyChaserTuning(chaser);
}

void ApplyChaserTuning(EnemyController& chaser) {
  chaser.pointZNear = chaser_tuning::kPointZNear;
  chaser.pointZFar = chaser_tuning::kPointZFar;
  chaser.pointX = chaser_tuning::kPointX;
}

engine::Handle<engine::Object> ChaserUseTemplate() {
  const ChaserTemplate& kit = BuildChaserTemplate();
  engine::Object* prefab = kit.prefab.Get();
  if (!prefab) return {};
  // The kit's template is rebuilt after a world reset; a fresh one has no chaser yet.
  auto* chaser = prefab->GetComponentPtr<EnemyController>();
  if (!chaser) {
    chaser = prefab->AddComponent<EnemyController>();
    if (const auto* model = prefab->GetComponentPtr<CharacterModel>()) {
      ApplyChaserModel(*chaser, *model);
    } else {
      // No model to find the player by: the first one on the root is the figure's.
      chaser->aniEnemy = prefab->GetComponent<engine::ClipPlayer>();
      if (kit.clips) ApplyChaserClips(*chaser, *kit.clips);
      ApplyChaserTuning(*chaser);
    }
  }
  return kit.prefab;
}

}  // namespace content
