// Geometry of axis-aligned boxes, round shapes and ramps.
#include "engine/physics/internal/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_internal {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Below this the line of closest points has no direction (cores overlap).
constexpr float kNoDirection = 1e-6f;

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxOf(const Vector3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// The core a shape presents to another: a ramp offers its box cut at the highest slope point
// over the other's z range, which is what lifts a body walking up it.
Bounds CoreAgainst(const Shape& s, const Shape& other) {
  if (s.form != Form::Ramp) return s.core;
  Bounds o = other.Outer();
  Bounds e = s.core;
  e.max.y = s.core.min.y + s.RampHighestOver(o.min.z, o.max.z);
  return e;
}
float RadiusOf(const Shape& s) { return s.form == Form::Round ? s.radius : 0.0f; }

bool BoxesOverlap(const Bounds& a, const Bounds& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y && a.min.z < b.max.z &&
         b.min.z < a.max.z;
}

// Closest points of two boxes, axis by axis; where the intervals overlap both take the middle
// of the overlap, so the line between them has a meaning on the other axes.
void ClosestPoints(const Bounds& a, const Bounds& b, Vector3& pa, Vector3& pb) {
  for (int i = 0; i < 3; ++i) {
    if (a.max[i] < b.min[i]) {
      pa[i] = a.max[i];
      pb[i] = b.min[i];
    } else if (b.max[i] < a.min[i]) {
      pa[i] = a.min[i];
      pb[i] = b.max[i];
    } else {
      float mid = (std::max(a.min[i], b.min[i]) + std::min(a.max[i], b.max[i])) * 0.5f;
      pa[i] = mid;
      pb[i] = mid;
    }
  }
}

// The six moves that take box a out of box b, smallest first by the tie order.
// `freeAxes` (1 free, 0 frozen per axis) leaves out the directions a body may not move along.
Vector3 SmallestAxisMove(const Bounds& a, const Bounds& b, float& amount, const Vector3& freeAxes = {1, 1, 1}) {
  const float moves[6] = {b.max.y - a.min.y, a.max.y - b.min.y, a.max.x - b.min.x,
                          b.max.x - a.min.x, a.max.z - b.min.z, b.max.z - a.min.z};
  static const Vector3 kDirs[6] = {{0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}};
  int best = -1;
  for (int i = 0; i < 6; ++i) {
    if (glm::dot(kDirs[i], freeAxes) == 0) continue;
    if (best < 0 || moves[i] < moves[best]) best = i;  // strict: an equal later move loses the tie
  }
  if (best < 0) {
    amount = 0;
    return {0, 0, 0};
  }
  amount = moves[best];
  return kDirs[best];
}

Bounds Intersection(const Bounds& a, const Bounds& b) { return {glm::max(a.min, b.min), glm::min(a.max, b.max)}; }

struct Plane {
  Vector3 n;  // unit, outwards
  float d;    // inside: dot(n, p) <= d
};

// The box faces and, for a ramp, the slope plane. Returns the count.
int PlanesOf(const Shape& s, Plane (&out)[7]) {
  const Bounds& b = s.core;
  out[0] = {{1, 0, 0}, b.max.x};
  out[1] = {{-1, 0, 0}, -b.min.x};
  out[2] = {{0, 1, 0}, b.max.y};
  out[3] = {{0, -1, 0}, -b.min.y};
  out[4] = {{0, 0, 1}, b.max.z};
  out[5] = {{0, 0, -1}, -b.min.z};
  if (s.form != Form::Ramp || s.slopeLength <= 0) return 6;
  const float height = b.max.y - b.min.y;
  const float k = height / s.slopeLength;
  Vector3 n;
  float d;
  if (s.risesPositive) {  // y - y0 <= k (z - zLow)
    n = {0, 1, -k};
    d = b.min.y - k * b.min.z;
  } else {  // y - y0 <= k (zHigh - z)
    n = {0, 1, k};
    d = b.min.y + k * b.max.z;
  }
  const float len = glm::length(n);
  out[6] = {n / len, d / len};
  return 7;
}

// Ray against the convex set of planes; nullopt for a miss or a strictly contained origin.
std::optional<RayHit> ClipRay(const Plane* planes, int count, const Vector3& o, const Vector3& dir, float maxDistance) {
  float tEnter = -kInf, tExit = kInf;
  Vector3 nEnter{0, 0, 0};
  bool strictlyInside = true;
  for (int i = 0; i < count; ++i) {
    const float dist = planes[i].d - glm::dot(planes[i].n, o);  // >= 0 inside
    if (dist <= 0) strictlyInside = false;
    const float denom = glm::dot(planes[i].n, dir);
    if (denom == 0) {
      if (dist < 0) return std::nullopt;  // parallel and outside this face
      continue;
    }
    const float t = dist / denom;
    if (denom > 0) {
      tExit = std::min(tExit, t);
    } else if (t > tEnter) {
      tEnter = t;
      nEnter = planes[i].n;
    }
  }
  if (strictlyInside) return std::nullopt;
  // An origin on the surface that does not go in through a face at or after it misses.
  if (tEnter < 0 || tEnter > tExit || tEnter > maxDistance) return std::nullopt;
  return RayHit{tEnter, nEnter};
}

// First entry into a sphere, or nullopt; a start on the surface going outwards misses.
std::optional<float> RaySphere(const Vector3& o, const Vector3& dir, const Vector3& c, float r) {
  const Vector3 m = o - c;
  const float b = glm::dot(m, dir);
  const float cc = glm::dot(m, m) - r * r;
  if (cc > 0 && b > 0) return std::nullopt;
  const float disc = b * b - cc;
  if (disc < 0) return std::nullopt;
  const float t = -b - std::sqrt(disc);
  if (t < 0) return std::nullopt;
  return t;
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
  const Vector3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  if (len2 == 0) return a;
  const float u = Clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * u;
}

// Ray against an axis-aligned capsule (core from a to b, a point for a sphere).
std::optional<RayHit> RayCapsule(const Vector3& o, const Vector3& dir, const Vector3& a, const Vector3& b, float r,
                                 float maxDistance) {
  float best = kInf;
  const Vector3 ab = b - a;
  const float len = glm::length(ab);
  if (len > 0) {
    // The side: the cylinder around the axis, within the segment.
    const Vector3 axis = ab / len;
    const Vector3 m = o - a;
    const Vector3 mPerp = m - axis * glm::dot(m, axis);
    const Vector3 dPerp = dir - axis * glm::dot(dir, axis);
    const float qa = glm::dot(dPerp, dPerp);
    const float qb = glm::dot(mPerp, dPerp);
    const float qc = glm::dot(mPerp, mPerp) - r * r;
    if (qa > 0 && !(qc > 0 && qb > 0)) {
      const float disc = qb * qb - qa * qc;
      if (disc >= 0) {
        const float t = (-qb - std::sqrt(disc)) / qa;
        const float along = glm::dot(m + dir * t, axis);
        if (t >= 0 && along >= 0 && along <= len) best = t;
      }
    }
  }
  if (auto t = RaySphere(o, dir, a, r)) best = std::min(best, *t);
  if (len > 0) {
    if (auto t = RaySphere(o, dir, b, r)) best = std::min(best, *t);
  }
  if (best == kInf || best > maxDistance) return std::nullopt;
  const Vector3 p = o + dir * best;
  Vector3 n = p - ClosestOnSegment(p, a, b);
  const float nl = glm::length(n);
  return RayHit{best, nl > 0 ? n / nl : -dir};
}

float DistanceToBox(const Bounds& b, const Vector3& p) { return glm::length(p - glm::clamp(p, b.min, b.max)); }

}  // namespace

float Shape::RampHeightAt(float z) const {
  const float height = core.max.y - core.min.y;
  if (slopeLength <= 0) return height;
  const float u = risesPositive ? (z - core.min.z) / slopeLength : (core.max.z - z) / slopeLength;
  return height * Clamp01(u);
}

float Shape::RampHighestOver(float z0, float z1) const {
  // The top only rises towards one end, so the highest point is at the range's end on that side.
  return risesPositive ? RampHeightAt(Clamp(z1, core.min.z, core.max.z))
                       : RampHeightAt(Clamp(z0, core.min.z, core.max.z));
}

Shape MakeShape(const Collider& collider, ColliderKind kind, const Vector3& worldCenter, const Vector3& lossyScale) {
  const Vector3 scale = Abs(lossyScale);
  const Vector3& c = worldCenter;
  Shape s;
  switch (kind) {
    case ColliderKind::Box: {
      const Vector3 half = Abs(static_cast<const BoxCollider&>(collider).size) * scale * 0.5f;
      s.form = Form::Box;
      s.core = {c - half, c + half};
      break;
    }
    case ColliderKind::Ramp: {
      const auto& ramp = static_cast<const RampCollider&>(collider);
      const Vector3 half = Abs(ramp.size) * scale * 0.5f;
      s.form = Form::Ramp;
      s.core = {c - half, c + half};
      s.slopeLength = 2.0f * half.z;
      s.risesPositive = ramp.rises == RampRise::PositiveZ;
      break;
    }
    case ColliderKind::Sphere: {
      s.form = Form::Round;
      s.radius = std::fabs(static_cast<const SphereCollider&>(collider).radius) * MaxOf(scale);
      s.core = {c, c};
      break;
    }
    case ColliderKind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(collider);
      s.form = Form::Round;
      float along;
      if (cap.vertical) {
        s.radius = std::fabs(cap.radius) * std::max(scale.x, scale.z);
        along = std::fabs(cap.height) * scale.y;
      } else {
        s.radius = std::fabs(cap.radius) * std::max(scale.x, scale.y);
        along = std::fabs(cap.height) * scale.z;
      }
      const float half = std::max(0.0f, along * 0.5f - s.radius);
      const Vector3 axis = cap.vertical ? Vector3(0, half, 0) : Vector3(0, 0, half);
      s.core = {c - axis, c + axis};
      break;
    }
  }
  return s;
}

bool Overlap(const Shape& a, const Shape& b) {
  const Bounds ca = CoreAgainst(a, b), cb = CoreAgainst(b, a);
  const float r = RadiusOf(a) + RadiusOf(b);
  if (r == 0) return BoxesOverlap(ca, cb);
  Vector3 pa, pb;
  ClosestPoints(ca, cb, pa, pb);
  return glm::length(pa - pb) < r;
}

float Gap(const Shape& a, const Shape& b) {
  const Bounds ca = CoreAgainst(a, b), cb = CoreAgainst(b, a);
  Vector3 pa, pb;
  ClosestPoints(ca, cb, pa, pb);
  return std::max(0.0f, glm::length(pa - pb) - RadiusOf(a) - RadiusOf(b));
}

Vector3 Separation(const Shape& mover, const Shape& other, const Vector3& freeAxes) {
  const Bounds ca = CoreAgainst(mover, other), cb = CoreAgainst(other, mover);
  const float ra = RadiusOf(mover), rb = RadiusOf(other);
  if (ra + rb > 0) {
    Vector3 pa, pb;
    ClosestPoints(ca, cb, pa, pb);
    const Vector3 line = pa - pb;
    const float d = glm::length(line);
    // A push with a part along a frozen axis would be cut short by the constraint, and the body
    // would stay inside for good (a runner frozen in z, sunk into the ground at the end of a
    // piece, fell through it): such a body leaves like a box, along the axes it can move on.
    const bool along = d > kNoDirection && glm::length((line / d) * freeAxes) > 0.999f;
    if (along) return line / d * (ra + rb - d);
    // The cores overlap (no line of closest points) or the line is blocked: leave like boxes.
  }
  float amount;
  const Vector3 dir = SmallestAxisMove(ca.Grown(ra), cb.Grown(rb), amount, freeAxes);
  return dir * amount;
}

ContactPoint ContactBetween(const Shape& a, const Shape& b) {
  const Bounds ca = CoreAgainst(a, b), cb = CoreAgainst(b, a);
  const float ra = RadiusOf(a), rb = RadiusOf(b);
  ContactPoint cp;
  float amount;
  if (ra + rb > 0) {
    Vector3 pa, pb;
    ClosestPoints(ca, cb, pa, pb);
    const Vector3 line = pa - pb;
    const float d = glm::length(line);
    cp.normal = d > kNoDirection ? line / d : SmallestAxisMove(ca.Grown(ra), cb.Grown(rb), amount);
    if (rb == 0) {
      cp.point = pb;  // on b, closest to a's core
    } else if (ra == 0) {
      cp.point = pa;
    } else {
      // Two round shapes: half way between their surfaces along the line.
      cp.point = ((pa - cp.normal * ra) + (pb + cp.normal * rb)) * 0.5f;
    }
    return cp;
  }
  const Bounds mid = Intersection(a.core.Grown(kTouchGap), b.core.Grown(kTouchGap));
  cp.point = mid.Center();
  if (a.form == Form::Ramp) {
    cp.point.y = a.core.min.y + a.RampHeightAt(cp.point.z);
  } else if (b.form == Form::Ramp) {
    cp.point.y = b.core.min.y + b.RampHeightAt(cp.point.z);
  }
  cp.normal = SmallestAxisMove(ca.Grown(kTouchGap), cb.Grown(kTouchGap), amount);
  return cp;
}

bool StrictlyContains(const Shape& s, const Vector3& p) {
  if (s.form == Form::Round) {
    return glm::length(p - glm::clamp(p, s.core.min, s.core.max)) < s.radius;
  }
  Plane planes[7];
  const int n = PlanesOf(s, planes);
  for (int i = 0; i < n; ++i) {
    if (glm::dot(planes[i].n, p) >= planes[i].d) return false;
  }
  return true;
}

std::optional<RayHit> CastRay(const Shape& s, const Vector3& origin, const Vector3& direction, float maxDistance) {
  if (s.form == Form::Round) {
    if (StrictlyContains(s, origin)) return std::nullopt;
    return RayCapsule(origin, direction, s.core.min, s.core.max, s.radius, maxDistance);
  }
  Plane planes[7];
  const int n = PlanesOf(s, planes);
  return ClipRay(planes, n, origin, direction, maxDistance);
}

float DistanceToPoint(const Shape& s, const Vector3& p) {
  if (s.form == Form::Round) return std::max(0.0f, DistanceToBox(s.core, p) - s.radius);
  const Vector3 q = glm::clamp(p, s.core.min, s.core.max);
  if (s.form == Form::Box || s.slopeLength <= 0) return glm::length(p - q);
  Plane planes[7];
  PlanesOf(s, planes);
  const Plane& slope = planes[6];
  if (glm::dot(slope.n, q) <= slope.d) return glm::length(p - q);
  // The nearest point of the box is above the slope, so the nearest point of the ramp lies on
  // the slope face: a rectangle from the low edge up to the high edge.
  const Bounds& b = s.core;
  const float height = b.max.y - b.min.y;
  Vector3 low, up;
  if (s.risesPositive) {
    low = {b.min.x, b.min.y, b.min.z};
    up = {0, height, s.slopeLength};
  } else {
    low = {b.min.x, b.min.y, b.max.z};
    up = {0, height, -s.slopeLength};
  }
  const float upLen = glm::length(up);
  const Vector3 upDir = up / upLen;
  const Vector3 rel = p - low;
  const float u = Clamp(rel.x, 0.0f, b.max.x - b.min.x);
  const float v = Clamp(glm::dot(rel, upDir), 0.0f, upLen);
  const Vector3 onFace = low + Vector3(u, 0, 0) + upDir * v;
  return glm::length(p - onFace);
}

}  // namespace engine::physics_internal
