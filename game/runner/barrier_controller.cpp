// Starting an obstacle when its piece is laid, and the shared rule for alternatives.
#include "game/runner/barrier_controller.h"

#include "engine/core/random.h"
#include "game/core/modules.h"
#include "game/runner/item_information.h"

bool MayStartOnTrack(float z) {
  switch (Modules::statusGame) {
    case StatusGame::play:
      return true;
    case StatusGame::menu:
    case StatusGame::start:
    case StatusGame::flyScene:
      return z > Modules::rangeTakeOff;
    case StatusGame::bonusEffect:
      return Modules::useBonus || z > Modules::rangeTakeOff;
    default:
      return false;
  }
}

void StartAlternative(engine::Handle<engine::Object> other) {
  engine::Object* o = other.Get();
  if (!o) return;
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
  if (Modules::gameGuide == "YES") {
    self.SetActive(false);
    return;
  }
  if (!MayStartOnTrack(self.Position().z - lengthBarrier * 0.5f)) {
    self.SetActive(false);
    return;
  }
  if ((Modules::useRocket || Modules::useCable) && lengthBarrier <= 3.0f) {
    self.SetActive(false);
    return;
  }
  if (engine::RandomRange(0, 100) < percentShow) {
    if (engine::Object* lights = listLights.Get()) lights->SetActive(false);
    statusPlay = false;
    startNow = true;
    return;
  }
  StartAlternative(objectOther);
  self.SetActive(false);
}
