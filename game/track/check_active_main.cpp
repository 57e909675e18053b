// Following the main scene's world object with the pool's activity.
#include "game/track/check_active_main.h"

#include "engine/core/object.h"
#include "game/core/modules.h"

void CheckActiveMain::OnEnable() {
  if (engine::Object* pool = Modules::poolTerrains.Get()) pool->SetActive(true);
}

void CheckActiveMain::OnDisable() {
  if (engine::Object* pool = Modules::poolTerrains.Get()) pool->SetActive(false);
}
