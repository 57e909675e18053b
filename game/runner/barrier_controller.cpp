// Starting an obstacle when its piece is laid, and the shared rule for alternatives.
#include "game/runner/barrier_controller.h"

#include <cmath>

#include "engine/core/random.h"
#include "game/core/modules.h"
#include "game/runner/item_information.h"

bool MayStartOnTrack(float z) {
  switch (Modules::statusGame) {
    case StatusGame::play: return true;
    case StatusGame::menu:
    case StatusGame::start:
    case StatusGame::flyScene: return z > Modules::rangeTakeOff;
    case StatusGame::bonusEffect: return Modules::useBonus || z > Modules::rangeTakeOff;
    default: return false;
  }
}

void StartAlternative(engine::Handle<engine::Object> other) {
  engine::Object* o = other.Get();
  if (!o) return;
  // Activation comes first because CallStart may hide the object again. An obstacle used as an
  // alternative applies its own rules and chance, and may pass on to its own alternative.
  o->SetActive(true);
  if (auto* barrier = o->GetComponentPtr<BarrierController>()) {
    barrier->CallStart();
  } else if (auto* item = o->GetComponentPtr<ItemInformation>()) {
    item->CallStart();
  } else {
    for (engine::Object* child : o->ChildrenView()) {
      child->SetActive(true);
      if (auto* childItem = child->GetComponentPtr<ItemInformation>()) childItem->CallStart();
    }
  }
}

void BarrierController::CallStart() {
  engine::Object& self = GetObject();
  if (Modules::InTutorial()) {
    self.SetActive(false);
    return;
  }
  // Position is the middle of the obstacle: at z 50 with length 20, the near end tested is 40.
  if (!MayStartOnTrack(self.Position().z - lengthBarrier * 0.5f)) {
    self.SetActive(false);
    return;
  }
  // During these flights obstacles up to 3 long are dropped, without showing an alternative.
  if ((Modules::useRocket || Modules::useCable) && lengthBarrier <= 3.0f) {
    self.SetActive(false);
    return;
  }
  // With percentShow 30, a roll of 29 stands the obstacle and a roll of 30 brings the alternative.
  if (engine::RandomRange(0, 100) < percentShow) {
    if (engine::Object* lights = listLights.Get()) lights->SetActive(false);
    statusPlay = false;
    startNow = true;
    return;
  }
  StartAlternative(objectOther);
  self.SetActive(false);
}

void BarrierController::FixedUpdate() {
  if (!startNow || Modules::statusGame != StatusGame::play) return;
  engine::Object& self = GetObject();
  engine::Vector3 at = self.Position();
  // Taken before the move, so the move and hide tests use the old position, while the horn test
  // reads the moved one.
  const float nearEnd = at.z - lengthBarrier * 0.5f;
  if (nearEnd <= Modules::rangeRunObj && speedMove != 0.0f) {
    at.z += speedMove * Modules::speedGame;
    self.SetPosition(at);
  }
  // Equals the far end passing the hide range: with length 20, rangeHireBack 10 and no extra, it
  // hides at near end -30, far end -10.
  if (nearEnd <= -lengthBarrier - Modules::rangeHireBack - farMoreHide) {
    self.SetActive(false);
    return;
  }
  if (statusPlay || at.z > distancePlay) return;
  // Set before the checks below, so a hero out of reach or a failed roll also uses up the one
  // chance.
  statusPlay = true;
  const engine::Object* hero = Modules::mainCharacter.Get();
  if (!hero) return;
  const engine::Vector3 heroAt = hero->Position();
  if (std::fabs(heroAt.y - at.y) >= 7.0f || std::fabs(heroAt.x - at.x) >= 5.0f) return;
  if (engine::RandomRange(0, 100) >= percentPlay) return;
  if (audioHorn) Modules::PlayAudioClipFree(audioHorn, false);
  if (engine::Object* lights = listLights.Get()) lights->SetActive(true);
}
