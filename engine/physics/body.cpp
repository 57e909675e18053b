// Bodies join and leave the physics world with their enabled state; velocity and sleep.
#include "engine/physics/body.h"

#include "engine/physics/internal/physics_world.h"

namespace engine {

void Body::SetVelocity(const Vector3& v) {
  state_.velocity = v;
  if (v != Vector3(0, 0, 0)) state_.sleeping = false;
}

void Body::AddVelocityChange(const Vector3& dv) {
  if (isKinematic) return;
  state_.velocity += dv;
  state_.sleeping = false;
}

void Body::Sleep() {
  state_.sleeping = true;
  state_.velocity = {0, 0, 0};
}

void Body::OnEnable() { physics_internal::PhysicsWorld::Get().AddBody(*this); }
void Body::OnDisable() { physics_internal::PhysicsWorld::Get().RemoveBody(*this); }

}  // namespace engine
