// The coin magnet's search: which coins a worn magnet, sneaker or board takes.
#include "game/runner/magnet_controller.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "game/core/modules.h"
#include "game/runner/item_information.h"
#include "game/runner/move_to_magnet.h"

namespace {

// A coin the magnet may take: a revealed coin (its model, the first child, shows) not yet pulled.
bool PullableCoin(const engine::Object& o) {
  const ItemInformation* item = o.GetComponentPtr<ItemInformation>();
  if (!item || item->typeItem != TypeItems::coin) return false;
  if (MoveToMagnet::IsPulled(o)) return false;
  const auto& children = o.ChildrenView();
  return !children.empty() && children.front()->ActiveSelf();
}

}  // namespace

bool MagnetController::WorksNow() const {
  switch (typeMagnet) {
    case TypeMagnet::magnet: return true;
    case TypeMagnet::sneaker: return !Modules::useMagnet;
    case TypeMagnet::hoverboard: return !Modules::useMagnet && !Modules::usePower;
  }
  return false;
}

void MagnetController::FixedUpdate() {
  const float now = static_cast<float>(engine::Time::TimeSinceStart());
  if (now - oldTime < 0.1f) return;
  oldTime = now;
  if (!WorksNow()) return;

  const engine::Vector3 centre = GetObject().Position();
  engine::Physics::OverlapSphere(centre, radiusMagnet, hits_.list);
  engine::Object* hero = Modules::mainCharacter.Get();
  const engine::Vector3 heroAt = hero ? hero->Position() : engine::Vector3(0, 0, 0);
  for (const engine::Handle<engine::Collider>& hit : hits_.list) {
    engine::Collider* collider = hit.Get();
    if (!collider) continue;
    engine::Object& coin = collider->GetObject();
    if (!PullableCoin(coin)) continue;
    if (typeMagnet == TypeMagnet::magnet) {
      SetupCoins(coin.Self(), OwnerHandle());
      continue;
    }
    // Sneakers and boards catch the coins of the lane under a jump, once the hero is over them.
    if (!hero) continue;
    const engine::Vector3 at = coin.Position();
    if (std::fabs(heroAt.x - at.x) <= 0.5f && at.y < heroAt.y && at.z < heroAt.z) {
      SetupCoins(coin.Self(), Modules::mainCharacter);
    }
  }
}

void MagnetController::SetupCoins(engine::Handle<engine::Object> coinSet, engine::Handle<engine::Object> objectFollow) {
  engine::Object* coin = coinSet.Get();
  if (!coin) return;
  MoveToMagnet::Pull(*coin, objectFollow, speedMove, radiusEnd);
}
