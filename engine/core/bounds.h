// Bounds: an axis-aligned box — a collider's world box, a mesh's local extent. A plain value:
// owns nothing, lives as long as the copy holding it.
// Boundary points count as inside, so a point lying on a face is contained and two boxes that
// only share a face intersect.
#pragma once

#include "engine/core/math.h"

namespace engine {

struct Bounds {
  Vector3 min{0, 0, 0};
  Vector3 max{0, 0, 0};

  static Bounds FromCenterSize(const Vector3& center, const Vector3& size) {
    return {center - size * 0.5f, center + size * 0.5f};
  }
  Vector3 Center() const { return (min + max) * 0.5f; }
  Vector3 Size() const { return max - min; }
  Vector3 Extents() const { return (max - min) * 0.5f; }

  bool Contains(const Vector3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  bool Intersects(const Bounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
  Bounds Grown(float margin) const { return {min - Vector3(margin), max + Vector3(margin)}; }
  Bounds Translated(const Vector3& d) const { return {min + d, max + d}; }
  bool operator==(const Bounds&) const = default;
};

}  // namespace engine
