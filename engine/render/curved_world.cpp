// The list of curved-world components.
#include "engine/render/curved_world.h"

namespace engine {
namespace {
// Keeps the enabled bend components in a registry and hands out the first living one in creation
// order, or null when there is none.
detail::Registry<CurvedWorld>& Reg() {
  static detail::Registry<CurvedWorld> r;
  return r;
}
}  // namespace

void CurvedWorld::OnEnable() { Reg().Add(this, registered_); }
void CurvedWorld::OnDisable() { Reg().Remove(registered_); }

const CurvedWorld* CurvedWorld::Current() {
  const auto& list = Reg().InOrder();
  for (const CurvedWorld* c : list) {
    if (c->IsAlive()) return c;
  }
  return nullptr;
}

}  // namespace engine
