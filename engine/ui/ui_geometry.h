// Plain geometry shared by layout, drawing and hit testing: a 2D affine map, a rectangle and the
// vertex the UI batches.
// Owns nothing beyond its values; every function is pure.
// Lifetime: values, copied freely.
#pragma once

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine {

// p' = (a·x + c·y + tx, b·x + d·y + ty): UI elements only ever move, turn about z and scale.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vector2 Apply(const Vector2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2 operator*(const Affine2& o) const {
    // clang-format off
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    // clang-format on
  }
  // A collapsed element (scale 0 in a pop clip) has no inverse: false, and nothing is hit.
  bool Invert(Affine2& out) const {
    const float det = a * d - b * c;
    if (det == 0.0f) return false;
    const float inv = 1.0f / det;
    out = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    return true;
  }
  static Affine2 Translate(const Vector2& t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2 Scale(const Vector2& s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine2 Rotate(float degrees) {
    const float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
};

struct UiRect {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  float Width() const { return xMax - xMin; }
  float Height() const { return yMax - yMin; }
  bool Contains(const Vector2& p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  bool operator==(const UiRect&) const = default;
};

// Position in the space the producer states (local reference px for glyph quads handed to
// TextVertexModifier, screen px in the draw list), texture coordinates, colour.
struct UiVertex {
  Vector2 position{0, 0};
  Vector2 uv{0, 0};
  Color32 color{255, 255, 255, 255};
};

}  // namespace engine
