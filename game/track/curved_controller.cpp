// The curved world's wander (curved_controller.h).
#include "game/track/curved_controller.h"

#include "engine/core/object.h"
#include "game/core/look_random.h"
#include "game/core/modules.h"

namespace {

// One value's step: a fresh rate when it is not moving, else a move that stops at a bound.
// A value landing exactly on a bound keeps moving; the step that would carry it past stops it.
void Wander(float& value, float min, float max, const engine::Vector2& rateRange, bool& running, float& rate) {
  if (!running) {
    rate = look_random::Range(rateRange.x, rateRange.y) * Modules::speedGame;
    running = true;
    return;
  }
  value += rate;
  if (value > max) {
    value = max;
    running = false;
  } else if (value < min) {
    value = min;
    running = false;
  }
}

}  // namespace

void CurvedController::Start() {
  if (Modules::curvedWorld == 0) {
    GetObject().SetActive(false);
    return;
  }
  curvedWorld = GetObject().GetComponent<engine::CurvedWorld>();
}

void CurvedController::FixedUpdate() {
  engine::CurvedWorld* bend = curvedWorld.Get();
  if (!bend || Modules::statusGame != StatusGame::play) return;
  Wander(bend->bendX, minXBend, maxXBend, speedXBend, mesRunXBend, valueXBend);
  Wander(bend->bendY, minYBend, maxYBend, speedYBend, mesRunYBend, valueYBend);
  Wander(bend->biasX, minXBias, maxXBias, speedXBias, mesRunXBias, valueXBias);
  Wander(bend->biasY, minYBias, maxYBias, speedYBias, mesRunYBias, valueYBias);
}
