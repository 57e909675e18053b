// Body: makes its object a dynamic body that owns the colliders on it and below (down to the
// next Body). Owns the body's authored settings and its velocity; does not own colliders,
// contacts or its position (the object's transform is the position: the step reads it and
// writes it back). Bodies never rotate: angular velocity and rotation freezing are stored only.
// Lifetime: present in physics while enabled on an object active in hierarchy; a copy starts at
// rest and awake.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace engine {

// Constraints: a frozen position axis is neither integrated nor pushed (its velocity reads 0
// after a step).
enum BodyConstraint : uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 0,
  kFreezePositionY = 1u << 1,
  kFreezePositionZ = 1u << 2,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotationX = 1u << 3,
  kFreezeRotationY = 1u << 4,
  kFreezeRotationZ = 1u << 5,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Body : public ComponentT<Body> {
 public:
  float mass = 1.0f;  // stored; pushes and velocity changes ignore it
  bool useGravity = true;
  bool isKinematic = false;  // moved only by its transform: never integrated or pushed
  bool interpolate = false;  // stored
  uint32_t constraints = kFreezeNone;

  const char* TypeName() const override { return "Body"; }

  const Vector3& Velocity() const { return state_.velocity; }
  // A non-zero velocity wakes the body.
  void SetVelocity(const Vector3& v);
  const Vector3& AngularVelocity() const { return state_.angularVelocity; }
  void SetAngularVelocity(const Vector3& w) { state_.angularVelocity = w; }
  // v += dv at once (mass ignored) and wake; nothing on a kinematic body.
  void AddVelocityChange(const Vector3& dv);

  // Asleep: velocity zero, neither integrated nor pushed; contacts and triggers still detected.
  void Sleep();
  void WakeUp() { state_.sleeping = false; }
  bool IsSleeping() const { return state_.sleeping; }

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class physics_internal::PhysicsWorld;
  // Run-time state: a copy starts at rest, awake and unregistered.
  struct State {
    Vector3 velocity{0, 0, 0};
    Vector3 angularVelocity{0, 0, 0};
    bool sleeping = false;
    State() = default;
    State(const State&) {}
    State& operator=(const State&) { return *this; }
  };
  State state_;
  physics_internal::Link link_;
};

}  // namespace engine
