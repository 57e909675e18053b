// Shape generation. Convex shapes are emitted face by face and then turned to face away from
// their centre, so no shape needs its winding worked out by hand.
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace engine::shapes {
namespace {

// The normal follows the right-hand rule, so the corner order decides which way the face looks. A
// triangle without area has no direction and gets straight up instead of a division by zero.
Vector3 FaceNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
  Vector3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  return len > 0 ? n / len : Vector3(0, 1, 0);
}

// Faces of a convex solid around the origin: flipped to point outward.
void AddTriangleOut(Mesh& m, Vector3 a, Vector3 b, Vector3 c, const Color32& color) {
  // The sum a + b + c is three times the centroid, and only its sign against the normal matters,
  // so it is not divided. If they point opposite ways the face looks inward, and swapping two
  // corners turns it round. This holds only while the origin lies inside the solid.
  if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0) std::swap(b, c);
  AddTriangle(m, a, b, c, color);
}
void AddQuadOut(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Color32& color) {
  if (glm::dot(glm::cross(b - a, c - a), a + b + c + d) < 0) {
    // Swapping b and d walks the same loop backwards, a, d, c, b. Swapping b and c instead would
    // cross the quad over itself.
    std::swap(b, d);
  }
  AddQuad(m, a, b, c, d, color);
}

// AddTriangle and AddQuad only fill the arrays; the bounds are computed here, once, when the shape
// is complete.
MeshRef Finish(Mesh&& m) {
  auto out = std::make_shared<Mesh>(std::move(m));
  out->MarkChanged();
  return out;
}

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one. The unit
// square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1.
float SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
  return a * 0.5f;
}

bool PointInTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
  auto side = [](const Vector2& u, const Vector2& v, const Vector2& w) {
    return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
  };
  float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
  bool neg = (d1 < 0 || d2 < 0 || d3 < 0), pos = (d1 > 0 || d2 > 0 || d3 > 0);
  return !(neg && pos);
}

// Ear clipping of a counter-clockwise polygon: triangles as index triples into `p`.
std::vector<int> Triangulate(const std::vector<Vector2>& p) {
  // `ring` holds the corners not yet cut off, as indices into `p`. Each ear removes one, so a
  // simple outline of n corners gives n - 2 triangles: 4 for an L shape of 6.
  std::vector<int> out, ring(p.size());
  for (size_t i = 0; i < p.size(); ++i) ring[i] = static_cast<int>(i);
  size_t guard = 0;
  while (ring.size() > 3 && guard++ < p.size() * p.size()) {
    bool clipped = false;
    for (size_t i = 0; i < ring.size(); ++i) {
      int ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i], ic = ring[(i + 1) % ring.size()];
      const Vector2 &a = p[static_cast<size_t>(ia)], &b = p[static_cast<size_t>(ib)], &c = p[static_cast<size_t>(ic)];
      float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      // Corners on a straight line have a cross product of zero and are skipped here too, since
      // they would give a triangle without area.
      if (cross <= 0) continue;  // reflex corner
      bool empty = true;
      for (int k : ring) {
        if (k == ia || k == ib || k == ic) continue;
        if (PointInTriangle(p[static_cast<size_t>(k)], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      // Only the ear's tip leaves the ring; its two neighbours become adjacent. That can change
      // whether they are ears, so the search starts again from the beginning.
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // a self-touching outline: keep what was found
  }
  if (ring.size() == 3) out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

}  // namespace

// Takes the corners in the order given, without turning the face. The vertices are new each time
// and `base` makes the indices point at them. The bounds are not updated, so code adding to a
// finished mesh must call MarkChanged() afterwards.
void AddTriangle(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Color32& color) {
  const Vector3 n = FaceNormal(a, b, c);
  const uint32_t base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, color, {0, 0}});
  m.vertices.push_back({b, n, color, {1, 0}});
  m.vertices.push_back({c, n, color, {0, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// The corners must go round the edge in order and lie in one plane: the quad is split along a-c,
// and both halves share the normal of a, b, c.
void AddQuad(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color32& color) {
  const Vector3 n = FaceNormal(a, b, c);
  const uint32_t base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, color, {0, 0}});
  m.vertices.push_back({b, n, color, {0, 1}});
  m.vertices.push_back({c, n, color, {1, 1}});
  m.vertices.push_back({d, n, color, {1, 0}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshRef Box(const Vector3& size, const Color& color) {
  const Vector3 h = size * 0.5f;
  const Color32 c = ToColor32(color);
  Mesh m;
  for (int axis = 0; axis < 3; ++axis) {
    // The two other axes in cyclic order: for axis 1 (y), u is 2 (z) and v is 0 (x).
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (float s : {-1.0f, 1.0f}) {
      Vector3 corner[4];
      // The signs walk round the face, (-1,-1), (1,-1), (1,1), (-1,1), as AddQuad needs. This
      // order faces outward on one side of the box and inward on the other, which AddQuadOut
      // corrects.
      const float du[4] = {-1, 1, 1, -1}, dv[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        corner[k][axis] = s * h[axis];
        corner[k][u] = du[k] * h[u];
        corner[k][v] = dv[k] * h[v];
      }
      AddQuadOut(m, corner[0], corner[1], corner[2], corner[3], c);
    }
  }
  return Finish(std::move(m));
}

MeshRef BevelBox(const Vector3& size, float bevel, const Color& color) {
  const Vector3 h = size * 0.5f;
  // Kept just under half the shortest side, so the flat faces never shrink to nothing. A box of 2
  // x 1 x 4 with bevel 0.8 gets 0.5 * 0.999 = 0.4995.
  const float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.999f);
  if (b <= 0) return Box(size, color);
  const Color32 c = ToColor32(color);
  const Vector3 in = h - Vector3(b);
  Mesh m;
  // For the corner of signs s, the point on the face of `axis`.
  auto point = [&](const Vector3& s, int axis) {
    // Each box corner is replaced by three points, one per adjoining face. For a cube of side 2
    // and bevel 0.2, the corner (1, 1, 1) on axis 0 gives (1, 0.8, 0.8). Faces, strips and corner
    // triangles all take their points from here, so they meet without gaps.
    Vector3 p = s * in;
    p[axis] = s[axis] * h[axis];
    return p;
  };
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (float s : {-1.0f, 1.0f}) {
      Vector3 q[4];
      const float du[4] = {-1, 1, 1, -1}, dv[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        Vector3 sign;
        sign[axis] = s;
        sign[u] = du[k];
        sign[v] = dv[k];
        q[k] = point(sign, axis);
      }
      AddQuadOut(m, q[0], q[1], q[2], q[3], c);
    }
  }
  // Edge strips: along `axis`, between the faces of the two other axes.
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    // The two signs pick one of the four edges parallel to `axis`; over three axes that makes 12
    // strips.
    for (float su : {-1.0f, 1.0f}) {
      for (float sv : {-1.0f, 1.0f}) {
        Vector3 lo, hi;
        lo[axis] = -1;
        hi[axis] = 1;
        lo[u] = hi[u] = su;
        lo[v] = hi[v] = sv;
        // Goes along the edge on the u face and back on the v face, so the four points form a loop
        // and not a zigzag.
        AddQuadOut(m, point(lo, u), point(hi, u), point(hi, v), point(lo, v), c);
      }
    }
  }
  for (float sx : {-1.0f, 1.0f}) {
    for (float sy : {-1.0f, 1.0f}) {
      for (float sz : {-1.0f, 1.0f}) {
        Vector3 s(sx, sy, sz);
        // Closes the hole left at each of the eight corners with the three points that belong to
        // it.
        AddTriangleOut(m, point(s, 0), point(s, 1), point(s, 2), c);
      }
    }
  }
  return Finish(std::move(m));
}

MeshRef Cylinder(float radius, float height, int segments, const Color& color) {
  // Fewer than three segments would enclose no volume.
  segments = std::max(segments, 3);
  const Color32 c = ToColor32(color);
  const float y0 = -height * 0.5f, y1 = height * 0.5f;
  Mesh m;
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    // Angles start at +z and turn towards +x. The points have y = 0 and are lifted to the bottom
    // or top where they are used.
    Vector3 p0(std::sin(a0) * radius, 0, std::cos(a0) * radius), p1(std::sin(a1) * radius, 0, std::cos(a1) * radius);
    AddQuadOut(m, p0 + Vector3(0, y0, 0), p1 + Vector3(0, y0, 0), p1 + Vector3(0, y1, 0), p0 + Vector3(0, y1, 0), c);
    // Each segment adds one slice of both caps, as a fan around the axis. The shape is centred on
    // the origin, so the outward test turns the top slice up and the bottom one down.
    AddTriangleOut(m, Vector3(0, y1, 0), p0 + Vector3(0, y1, 0), p1 + Vector3(0, y1, 0), c);
    AddTriangleOut(m, Vector3(0, y0, 0), p0 + Vector3(0, y0, 0), p1 + Vector3(0, y0, 0), c);
  }
  return Finish(std::move(m));
}

MeshRef Cone(float radius, float height, int segments, const Color& color) {
  segments = std::max(segments, 3);
  const Color32 c = ToColor32(color);
  const float y0 = -height * 0.5f;
  const Vector3 apex(0, height * 0.5f, 0);
  Mesh m;
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    Vector3 p0(std::sin(a0) * radius, y0, std::cos(a0) * radius), p1(std::sin(a1) * radius, y0, std::cos(a1) * radius);
    // The apex and base centre are not symmetric about the origin: orient about the axis point
    // at mid-height instead, which lies inside the cone.
    Vector3 mid(0, 0, 0);
    Vector3 a = apex, b = p0, d = p1;
    // The same swap as in AddTriangleOut, made before AddTriangle because the normal is taken from
    // the corner order.
    if (glm::dot(glm::cross(b - a, d - a), (a + b + d) / 3.0f - mid) < 0) std::swap(b, d);
    AddTriangle(m, a, b, d, c);
    Vector3 base(0, y0, 0);
    Vector3 e = p0, f = p1;
    // The base is flat and has to face down, so its slices are tested against -y directly.
    if (glm::dot(glm::cross(e - base, f - base), Vector3(0, -1, 0)) < 0) std::swap(e, f);
    AddTriangle(m, base, e, f, c);
  }
  return Finish(std::move(m));
}

MeshRef Sphere(float radius, int segments, int rings, const Color& color) {
  segments = std::max(segments, 3);
  // With at least two rings, the first and last rows are different rows, as the pole cases below
  // require.
  rings = std::max(rings, 2);
  const Color32 c = ToColor32(color);
  auto at = [&](int ring, int seg) {
    // Runs from 0 at the top pole (+y) to pi at the bottom one; ring 2 of 4 is the equator.
    float theta = kPi * static_cast<float>(ring) / static_cast<float>(rings);
    float phi = 2 * kPi * static_cast<float>(seg) / static_cast<float>(segments);
    return Vector3(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)) * radius;
  };
  Mesh m;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      Vector3 a = at(r, s), b = at(r, s + 1), d = at(r + 1, s), e = at(r + 1, s + 1);
      // In the first row a and b are both the top pole, and in the last row d and e meet at the
      // bottom one. A quad there would have one half without area, so a single triangle is used.
      // With 8 segments and 4 rings that makes 16 pole triangles and 16 quads.
      if (r == 0) {
        AddTriangleOut(m, a, d, e, c);
      } else if (r == rings - 1) {
        AddTriangleOut(m, a, b, d, c);
      } else {
        AddQuadOut(m, a, b, e, d, c);
      }
    }
  }
  return Finish(std::move(m));
}

MeshRef Plane(float width, float depth, const Color& color) {
  const float x = width * 0.5f, z = depth * 0.5f;
  Mesh m;
  // This order gives a normal of +y, so the plane is seen from above only. The outward test would
  // not help here: the corners add up to zero, so there is no outside to compare with.
  AddQuad(m, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, ToColor32(color));
  return Finish(std::move(m));
}

MeshRef Extrude(const std::vector<Vector2>& outline, float depth, const Color& color) {
  Mesh m;
  // Too few points for an area gives an empty mesh, not null.
  if (outline.size() < 3) return Finish(std::move(m));
  std::vector<Vector2> p = outline;
  // Both the outward direction of the sides and the ear test in Triangulate rely on a
  // counter-clockwise outline, so a clockwise one is reversed first.
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
  const Color32 c = ToColor32(color);
  const float z0 = -depth * 0.5f, z1 = depth * 0.5f;
  // Counter-clockwise in x-y (x right, y up) now, so outward is to the right of each edge.
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2 &a = p[i], &b = p[(i + 1) % p.size()];
    Vector3 a0(a, z0), b0(b, z0), a1(a, z1), b1(b, z1);
    Vector2 dir = b - a;
    // The edge direction turned a quarter to the right: the bottom edge of a square runs along (1,
    // 0) and faces (0, -1).
    Vector3 outward(dir.y, -dir.x, 0);
    Vector3 q0 = a0, q1 = b0, q2 = b1, q3 = a1;
    // Tested against the edge's own outward direction and not the origin, because an outline may
    // be concave or lie away from the origin.
    if (glm::dot(glm::cross(q1 - q0, q2 - q0), outward) < 0) std::swap(q1, q3);
    AddQuad(m, q0, q1, q2, q3, c);
  }
  std::vector<int> tris = Triangulate(p);
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vector2 &a = p[static_cast<size_t>(tris[i])], &b = p[static_cast<size_t>(tris[i + 1])],
                  &d = p[static_cast<size_t>(tris[i + 2])];
    // Counter-clockwise in x-y gives +z by the cross product: the far cap as it is, the near
    // cap reversed.
    AddTriangle(m, Vector3(a, z1), Vector3(b, z1), Vector3(d, z1), c);
    // Swapping the last two corners turns this cap to -z. Both caps use the same triangles, so an
    // L shape of 6 corners gets 4 on each, plus 6 side quads.
    AddTriangle(m, Vector3(a, z0), Vector3(d, z0), Vector3(b, z0), c);
  }
  return Finish(std::move(m));
}

}  // namespace engine::shapes
