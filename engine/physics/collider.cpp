// Colliders join and leave the physics world with their enabled state.
#include "engine/physics/collider.h"

#include "engine/core/object.h"
#include "engine/physics/body.h"
#include "engine/physics/internal/physics_world.h"

namespace engine {

void Collider::OnEnable() { physics_internal::PhysicsWorld::Get().AddCollider(*this); }
void Collider::OnDisable() { physics_internal::PhysicsWorld::Get().RemoveCollider(*this); }

Bounds Collider::Bounds() const { return physics_internal::PhysicsWorld::BoundsOf(*this); }

Handle<Body> Collider::AttachedBody() const {
  // The walk starts at the collider's own object, so a Body beside the collider wins over one on a
  // parent.
  for (const Object* o = &GetObject(); o; o = o->ParentPtr()) {
    for (Component* c : o->ComponentsView()) {
      auto* body = dynamic_cast<Body*>(c);
      // A dead or disabled Body does not end the walk: with it switched off, the collider goes to
      // the next enabled Body above.
      if (body && body->IsAlive() && body->IsActiveAndEnabled()) return HandleOf(body);
    }
  }
  return {};
}

}  // namespace engine
