// World shapes and the geometry between them: overlap, gap, push-out, contact point, ray and
// point tests. Internal to engine/physics. Pure functions on values: owns nothing, keeps nothing
// between calls.
//
// Every shape is axis-aligned and one of three forms:
//  - a box;
//  - a round shape: an axis-aligned core box grown by a radius. A sphere's core is a point, a
//    capsule's a segment; a round static swept along z gets its core stretched along z, so one
//    form covers the swept shapes too;
//  - a ramp: a box whose top is cut by a slope along z. Its solid is the box below the plane
//    through the low edge and the edge a slope length further, so a ramp swept along z (slope,
//    then the full height) is the same form with a longer box.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/bounds.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"

namespace engine::physics_internal {

// Shapes closer than this touch; contact points use bounds grown by it.
inline constexpr float kTouchGap = 0.01f;

enum class Form : uint8_t { Box, Round, Ramp };

struct Shape {
  Form form = Form::Box;
  Bounds core;            // box: the box; round: the core; ramp: the whole box
  float radius = 0;       // round only
  float slopeLength = 0;  // ramp only: how far along z the top takes to rise to the full height
  bool risesPositive = true;

  Bounds Outer() const { return form == Form::Round ? core.Grown(radius) : core; }
  void Translate(const Vector3& d) { core = core.Translated(d); }
  // Ramp top above its base at z, and the highest top over [z0, z1] (clamped to the ramp).
  float RampHeightAt(float z) const;
  float RampHighestOver(float z0, float z1) const;
};

// The shape around `worldCenter` (the world point of the collider's centre), sized by |lossy scale|.
Shape MakeShape(const Collider& collider, ColliderKind kind, const Vector3& worldCenter, const Vector3& lossyScale);

// Strictly overlapping (a positive depth), and the distance between the shapes (0 when they
// overlap). A ramp counts with its slope; measured vertically above it.
bool Overlap(const Shape& a, const Shape& b);
float Gap(const Shape& a, const Shape& b);
// The displacement that takes `mover` out of `other`: the smallest of the six axis moves (ties:
// +y, -y, -x, +x, -z, +z) or, with a round shape, along the line of closest points. A mover
// frozen on some axes (`freeAxes`: 1 free, 0 frozen) is only ever pushed along the others, by
// the smallest axis move among them.
Vector3 Separation(const Shape& mover, const Shape& other, const Vector3& freeAxes = {1, 1, 1});
// The world point and the normal (from b towards a) of a touching pair.
ContactPoint ContactBetween(const Shape& a, const Shape& b);

struct RayHit {
  float distance = 0;
  Vector3 normal{0, 0, 0};
};
bool StrictlyContains(const Shape& s, const Vector3& p);
// `direction` unit. The first entry at a distance in [0, maxDistance]; a ray that starts on the
// surface hits at 0 only when it goes inside.
std::optional<RayHit> CastRay(const Shape& s, const Vector3& origin, const Vector3& direction, float maxDistance);
float DistanceToPoint(const Shape& s, const Vector3& p);

}  // namespace engine::physics_internal
