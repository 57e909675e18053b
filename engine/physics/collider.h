// Colliders: the shapes physics sees, as components. Owns each shape's authored fields (centre,
// size or radius, trigger flag); does not own the world shape, contacts or the broad phase, which
// live in the physics world and are brought up to date from these fields and the object's
// transform at every step and before every query, so writing a field or a transform needs no
// notification.
// Lifetime: a collider is present in physics while it is enabled on an object active in
// hierarchy (it joins in OnEnable, leaves in OnDisable) and leaves at once when destroyed.
//
// World shapes are axis-aligned: size (or radius) times |lossy scale| around the world point of
// `center`; rotation is ignored.
#pragma once

#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class Body;

namespace physics_internal {
class PhysicsWorld;
// The physics world's slot for a component; a copy starts unregistered.
struct Link {
  int32_t index = -1;
  Link() = default;
  Link(const Link&) {}
  Link& operator=(const Link&) { return *this; }
};
}  // namespace physics_internal

enum class ColliderKind : uint8_t { Box, Sphere, Capsule, Ramp };

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vector3 center{0, 0, 0};  // local to the object

  virtual ColliderKind Kind() const = 0;

  // The world box as of now (a ramp's full box), from the current transform.
  engine::Bounds Bounds() const;
  // The body that owns this collider: the nearest Body at or above its object, else null.
  Handle<Body> AttachedBody() const;

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class physics_internal::PhysicsWorld;
  physics_internal::Link link_;
};

class BoxCollider : public ComponentT<BoxCollider, Collider> {
 public:
  Vector3 size{1, 1, 1};
  const char* TypeName() const override { return "BoxCollider"; }
  ColliderKind Kind() const override { return ColliderKind::Box; }
};

class SphereCollider : public ComponentT<SphereCollider, Collider> {
 public:
  float radius = 0.5f;  // times the largest |scale|
  const char* TypeName() const override { return "SphereCollider"; }
  ColliderKind Kind() const override { return ColliderKind::Sphere; }
};

// Vertical by default: radius times max(|sx|, |sz|), height times |sy|, never shorter than two
// radii. `vertical = false` lays it along z, the running direction (radius times max(|sx|, |sy|),
// height times |sz|).
class CapsuleCollider : public ComponentT<CapsuleCollider, Collider> {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  bool vertical = true;
  const char* TypeName() const override { return "CapsuleCollider"; }
  ColliderKind Kind() const override { return ColliderKind::Capsule; }
};

// A box whose top slopes along z: height 0 at the low end, size.y at the high end.
enum class RampRise : uint8_t { PositiveZ, NegativeZ };

class RampCollider : public ComponentT<RampCollider, Collider> {
 public:
  Vector3 size{1, 1, 1};
  RampRise rises = RampRise::PositiveZ;
  const char* TypeName() const override { return "RampCollider"; }
  ColliderKind Kind() const override { return ColliderKind::Ramp; }
};

}  // namespace engine
