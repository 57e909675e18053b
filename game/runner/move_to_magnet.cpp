// A pulled coin's flight to its magnet, its count and its return to the track piece.
#include "game/runner/move_to_magnet.h"

#include <algorithm>
#include <string>

#include "engine/physics/collider.h"
#include "engine/ui/text.h"
#include "game/core/copy_pool.h"
#include "game/core/modules.h"
#include "game/runner/high_items_controller.h"
#include "game/runner/item_information.h"

namespace {

// Flies a coin to its magnet, counts it on arrival and puts it back in its old place, hidden. The
// component's enabled flag is the pull's state: Begin sets it, IsPulled reads it and DestroyMe
// clears it. Arrivals and broken-off pulls both end in DestroyMe, but only an arrival adds to
// coinPlayer. The component stays on the coin for the next pull.
void SetColliderEnabled(engine::Object& coin, bool on) {
  if (auto* collider = coin.GetComponentPtr<engine::Collider>()) collider->SetEnabled(on);
}

}  // namespace

MoveToMagnet* MoveToMagnet::Pull(engine::Object& coin, engine::Handle<engine::Object> magnet, float speedMove,
                                 float radiusEnd) {
  MoveToMagnet* move = coin.GetComponentPtr<MoveToMagnet>();
  // A second call in flight keeps the first magnet and speed; running Begin again would overwrite
  // the saved parent with the detached coin's empty one.
  if (move && move->Enabled()) return move;  // already on its way
  const bool fresh = move == nullptr;
  if (fresh) {
    // Disabled first, so its step starts only once it knows where it goes.
    move = coin.AddComponent<MoveToMagnet>();
    move->SetEnabled(false);
  }
  move->myMagnet = magnet;
  move->speedMove = speedMove;
  move->radiusEnd = radiusEnd;
  move->Begin();
  return move;
}

void MoveToMagnet::Prepare(engine::Object& coin) {
  if (coin.GetComponentPtr<MoveToMagnet>()) return;
  coin.AddComponent<MoveToMagnet>()->SetEnabled(false);
}

bool MoveToMagnet::IsPulled(const engine::Object& coin) {
  const MoveToMagnet* move = coin.GetComponentPtr<MoveToMagnet>();
  return move && move->Enabled();
}

void MoveToMagnet::Begin() {
  engine::Object& coin = GetObject();
  // Parent and local pose must be saved before the detach below, as both change meaning once the
  // coin has no parent.
  oldParent = coin.Parent();
  oldLocalPosition_ = coin.LocalPosition();
  oldLocalRotation_ = coin.LocalRotation();
  coin.SetParent({}, true);
  SetColliderEnabled(coin, false);
  SetEnabled(true);
}

void MoveToMagnet::FixedUpdate() {
  engine::Object* magnet = myMagnet.Get();
  if (!magnet || PooledCopy::IsParked(*magnet) || Modules::statusGame == StatusGame::over) {
    DestroyMe();
    return;
  }
  engine::Object& coin = GetObject();
  const engine::Vector3 here = coin.Position();
  const engine::Vector3 target = magnet->Position();
  const engine::Vector3 toward = target - here;
  const float gap = glm::length(toward);
  // speedMove is a distance per physics step, not per second: at 0.1 with a gap of 5 the coin
  // moves 0.1. At 2 with a gap of 0.5 it moves 0.5 and lands on the target.
  if (gap > radiusEnd) {
    coin.LookAt(target);
    // Never past the magnet: a step longer than the catch radius would swing the coin around it.
    coin.SetPosition(here + toward * (std::min(speedMove, gap) / gap));
    return;
  }
  if (HighItemsController* effects = HighItemsController::Find()) effects->PlayEffectEatCoins(here);
  Modules::coinPlayer += 1;
  if (engine::Text* text = Modules::textCoinPlay.Get()) text->SetText(std::to_string(Modules::coinPlayer));
  DestroyMe();
}

void MoveToMagnet::DestroyMe() {
  engine::Object& coin = GetObject();
  // Without this check a second call would put the coin under the already cleared oldParent,
  // taking it off its piece.
  if (!Enabled()) return;  // handed back already
  SetEnabled(false);
  coin.SetParent(oldParent, false);
  coin.SetLocalPosition(oldLocalPosition_);
  coin.SetLocalRotation(oldLocalRotation_);
  oldParent = {};
  myMagnet = {};
  SetColliderEnabled(coin, true);
  if (auto* item = coin.GetComponentPtr<ItemInformation>()) item->ResetItem();
  coin.SetActive(false);
}
