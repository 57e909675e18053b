// Procedural low-poly shapes for content/: box, bevelled box, cylinder, cone, sphere, plane and
// the extrusion of a 2D outline, each centred on the origin, one colour, flat-shaded (every
// face its own vertices and face normal). Compose them with Mesh::Append and Trs().
// Owns nothing: every call returns a new mesh.
//
// Winding: seen from outside, a triangle's corners a, b, c give cross(b - a, c - a) along the
// outward normal; the renderer culls the other side.
#pragma once

#include <vector>

#include "engine/render/mesh.h"

namespace engine::shapes {

// size = full extents.
MeshRef Box(const Vector3& size, const Color& color = Color::White());
// Edges and corners cut at 45 degrees by `bevel` (clamped to half the smallest side).
MeshRef BevelBox(const Vector3& size, float bevel, const Color& color = Color::White());
// Upright along y, from -height/2 to +height/2, capped; at least 3 segments.
MeshRef Cylinder(float radius, float height, int segments, const Color& color = Color::White());
// Base at -height/2, apex at +height/2.
MeshRef Cone(float radius, float height, int segments, const Color& color = Color::White());
// Latitude-longitude faces: segments around (>= 3), rings from pole to pole (>= 2).
MeshRef Sphere(float radius, int segments, int rings, const Color& color = Color::White());
// In the x-z plane facing +y.
MeshRef Plane(float width, float depth, const Color& color = Color::White());
// A simple polygon in the x-y plane (either winding, concave allowed) extruded along z from
// -depth/2 to +depth/2, with both caps. Fewer than 3 points gives an empty mesh.
MeshRef Extrude(const std::vector<Vector2>& outline, float depth, const Color& color = Color::White());

// Appends one flat triangle / quad (a, b, c, d in order around it) with its face normal.
void AddTriangle(Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c, const Color32& color);
void AddQuad(Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color32& color);

}  // namespace engine::shapes
