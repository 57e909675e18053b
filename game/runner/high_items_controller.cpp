// The air trail and the pooled pickup effects (being written).
#include "game/runner/high_items_controller.h"

#include "game/core/modules.h"

void HighItemsController::VisitHandles(engine::HandleVisitor& v) {
  v(listCoins);
  v(listItems);
  v(listParCoins);
  v(listParEatCoins);
  v(listParEatItems);
}

HighItemsController* HighItemsController::Find() {
  engine::Object* pool = Modules::poolOthers.Get();
  return pool ? pool->GetComponentPtr<HighItemsController>() : nullptr;
}

void HighItemsController::FixedUpdate() {}
void HighItemsController::ResetAllItems() {}
void HighItemsController::PlayEffectCoin(ObjectRef) {}
void HighItemsController::PlayEffectEatCoins(const engine::Vector3&) {}
void HighItemsController::PlayEffectEatItems(const engine::Vector3&) {}
