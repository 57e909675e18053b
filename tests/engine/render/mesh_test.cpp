// Procedural shapes and merging: closed, outward-facing, flat-shaded solids of the right size,
// and appends that move normals with their triangles.
#include <gtest/gtest.h>

#include "case_name.h"

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "engine/render/mesh_builder.h"

namespace {

using engine::Mesh;
using engine::MeshRef;
using engine::Vector2;
using engine::Vector3;

// The divergence theorem: positive exactly when every face turns outward, and equal to the
// volume of a closed solid.
double SignedVolume(const Mesh& m) {
  // Each triangle adds the signed volume of the tetrahedron it forms with the origin. On a closed
  // surface the parts outside the solid cancel, so the solid may sit anywhere. On an open mesh the
  // sum would shift with its place relative to the origin and mean nothing.
  double v = 0;
  // Adding 2 to i, rather than taking 2 from the unsigned size, keeps an empty mesh from wrapping
  // round to a huge bound. It gives 0 instead.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vector3 &a = m.vertices[m.indices[i]].position, &b = m.vertices[m.indices[i + 1]].position,
                  &c = m.vertices[m.indices[i + 2]].position;
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return v;
}

// Every edge used by exactly two triangles, once in each direction: no holes, no flipped face.
bool IsClosed(const Mesh& m) {
  // Edges are keyed by corner positions, not by indices. Flat shading needs a separate vertex for
  // each face normal, so two faces meeting at an angle have different indices along the same edge,
  // and an index key would find no neighbour.
  std::map<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>, int> edges;
  auto key = [](const Vector3& p) {
    // Rounding to four decimals lets corners worked out by different sums meet: 0.86602540 and
    // 0.86602546 both become 0.8660.
    auto q = [](float f) { return std::round(f * 1e4f) / 1e4f + 0.0f; };
    return std::make_tuple(q(p.x), q(p.y), q(p.z));
  };
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    for (int k = 0; k < 3; ++k) {
      // The modulo closes the triangle: edges run 0 to 1, 1 to 2 and 2 to 0, in winding order. A
      // neighbour wound the same way round the solid therefore walks the shared edge backwards.
      auto a = key(m.vertices[m.indices[i + k]].position), b = key(m.vertices[m.indices[i + (k + 1) % 3]].position);
      if (a == b) continue;  // a pole's degenerate edge
      edges[{a, b}] += 1;
    }
  }
  for (const auto& [e, n] : edges) {
    auto reverse = edges.find({e.second, e.first});
    // A count of 2 means two triangles run the same way along an edge, as with a flipped or
    // doubled face. A missing reverse is a hole. A mesh with no triangles passes here, so callers
    // pair this with a volume check.
    if (n != 1 || reverse == edges.end() || reverse->second != 1) return false;
  }
  return true;
}

// Flat shading: each triangle's three vertices carry its own face normal.
bool FlatShaded(const Mesh& m) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vector3 &a = m.vertices[m.indices[i]].position, &b = m.vertices[m.indices[i + 1]].position,
                  &c = m.vertices[m.indices[i + 2]].position;
    Vector3 n = glm::cross(b - a, c - a);
    // The cross product is twice the triangle's area in length. A collapsed triangle has no
    // direction to compare, and normalising a zero vector would give NaN.
    if (glm::length(n) < 1e-7f) continue;
    n = glm::normalize(n);
    for (int k = 0; k < 3; ++k) {
      // For unit normals 0.999 allows about 2.6 degrees of error. The face normal comes from the
      // winding, so a stored normal pointing inward gives about -1 and fails too.
      if (glm::dot(n, m.vertices[m.indices[i + k]].normal) < 0.999f) return false;
    }
  }
  return true;
}

struct ShapeCase {
  const char* name;
  std::function<MeshRef()> make;
  double volume;
  Vector3 extents;  // half sizes of the bounds
  Vector3 centre{0, 0, 0};
  friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, AreClosedOutwardFlatSolidsOfTheirSize) {
  const ShapeCase& c = GetParam();
  MeshRef m = c.make();
  ASSERT_TRUE(m);
  EXPECT_TRUE(IsClosed(*m)) << c.name;
  EXPECT_TRUE(FlatShaded(*m)) << c.name;
  // The tolerance scales with the shape: the box of 24 may be off by 0.024. A mesh turned inside
  // out would give -24.
  EXPECT_NEAR(SignedVolume(*m), c.volume, 1e-3 * c.volume) << c.name << ": negative means faces turned inward";
  const engine::Bounds& b = m->GetBounds();
  EXPECT_NEAR(glm::length(b.Extents() - c.extents), 0, 1e-4) << c.name;
  EXPECT_NEAR(glm::length(b.Center() - c.centre), 0, 1e-4) << c.name;
}

// Polygon prism volume: n/2 sin(2 pi / n) r^2 h.
double Prism(int n, float r, float h) { return n / 2.0 * std::sin(2 * M_PI / n) * r * r * h; }

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Builders, Shapes,
    ::testing::Values(
        ShapeCase{"box", [] { return engine::shapes::Box({2, 3, 4}); }, 24, {1, 1.5f, 2}},
        // A box less its edge prisms (b^2/2 a unit of length, over each edge less 2b) and, in each
        // corner cube, all but the b^3/6 beyond the corner's cut.
        ShapeCase{"bevelled box", [] { return engine::shapes::BevelBox({2, 3, 4}, 0.5f); },
                  24 - 0.125 * 4 * (1 + 2 + 3) - 8 * (5.0 / 6.0) * 0.125, {1, 1.5f, 2}},
        ShapeCase{"cylinder", [] { return engine::shapes::Cylinder(1, 2, 8); }, Prism(8, 1, 2), {1, 1, 1}},
        ShapeCase{"cone", [] { return engine::shapes::Cone(1, 3, 6); }, Prism(6, 1, 3) / 3, {0.8660254f, 1.5f, 1}},
        ShapeCase{"L extrusion (concave)",
                  [] { return engine::shapes::Extrude({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 1); }, 3,
                  {1, 1, 0.5f}, {1, 1, 0}},
        ShapeCase{"clockwise outline",
                  [] { return engine::shapes::Extrude({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, 2); }, 8, {1, 1, 1}}),
    vxtest::CaseName());
// clang-format on

TEST(Shapes, SphereIsClosedOutwardAndInsideItsRadius) {
  MeshRef m = engine::shapes::Sphere(2, 8, 6);
  EXPECT_TRUE(IsClosed(*m));
  EXPECT_TRUE(FlatShaded(*m));
  const double v = SignedVolume(*m);
  // The facets cut inside the ball, so the volume must stay under the true 33.5 for radius 2. The
  // lower bound of about 23.5 leaves room for the coarse 8 by 6 division.
  EXPECT_GT(v, 0.7 * 4 / 3.0 * M_PI * 8);
  EXPECT_LT(v, 4 / 3.0 * M_PI * 8);
  for (const engine::Vertex& p : m->vertices) EXPECT_NEAR(glm::length(p.position), 2, 1e-4);
}

TEST(Shapes, PlaneFacesUp) {
  // A plane has no inside, so neither IsClosed nor SignedVolume says anything about it. Its normal
  // and winding are checked instead.
  MeshRef m = engine::shapes::Plane(4, 2);
  ASSERT_EQ(m->TriangleCount(), 2);
  for (const engine::Vertex& v : m->vertices) EXPECT_EQ(v.normal, Vector3(0, 1, 0));
  EXPECT_TRUE(FlatShaded(*m)) << "the winding agrees with the normal";
}

TEST(Shapes, ColourGoesIntoEveryVertex) {
  MeshRef m = engine::shapes::Cylinder(1, 1, 5, {1, 0.5f, 0, 1});
  // Half of 255 is 127.5, so the 128 shows that channels are rounded and not cut off.
  for (const engine::Vertex& v : m->vertices) EXPECT_EQ(v.color, (engine::Color32{255, 128, 0, 255}));
}

TEST(Merge, AppendMovesTrianglesAndTheirNormals) {
  Mesh m;
  // Scale acts first, then the turn, then the move: the unit cube becomes 3 long on z, the quarter
  // turn about y lays that along x, and the result lands at x = 10. Turning before scaling would
  // leave the x half size at 0.5.
  m.Append(*engine::shapes::Box({1, 1, 1}), engine::Trs({10, 0, 0}, {0, 90, 0}, {1, 1, 3}), {1, 0, 0, 1});
  EXPECT_NEAR(m.GetBounds().Center().x, 10, 1e-5);
  EXPECT_NEAR(m.GetBounds().Extents().x, 1.5f, 1e-5) << "the stretched z turned onto x";
  EXPECT_TRUE(FlatShaded(m)) << "normals stay perpendicular under non-uniform scale";
  EXPECT_TRUE(IsClosed(m));
  EXPECT_NEAR(SignedVolume(m), 3, 1e-4);
  for (const engine::Vertex& v : m.vertices) EXPECT_EQ(v.color, (engine::Color32{255, 0, 0, 255})) << "tinted";
}

TEST(Merge, AMirroringTransformKeepsFacesOutward) {
  Mesh m;
  // Negating x mirrors the shape and so reverses the winding. Unless the order of each triangle is
  // reversed again, the volume comes out negative.
  m.Append(*engine::shapes::Cone(1, 2, 5), engine::Trs({0, 0, 0}, {0, 0, 0}, {-1, 1, 1}));
  EXPECT_GT(SignedVolume(m), 0);
  EXPECT_TRUE(FlatShaded(m));
}

TEST(Merge, NewSubmeshesKeepTheirTrianglesApart) {
  Mesh m;
  m.Append(*engine::shapes::Box({1, 1, 1}), glm::mat4(1.0f), engine::Color::White(), true);
  m.Append(*engine::shapes::Plane(1, 1), glm::mat4(1.0f), engine::Color::White(), true);
  m.Append(*engine::shapes::Plane(1, 1), glm::mat4(1.0f), engine::Color::White(), false);
  // The last argument of Append starts a new submesh when true and extends the last one when
  // false. The box gives 12 triangles, 36 indices, and the two planes share the second submesh
  // with 6 indices each.
  ASSERT_EQ(m.SubmeshCount(), 2);
  EXPECT_EQ(m.GetSubmesh(0).indexCount, 36u);
  EXPECT_EQ(m.GetSubmesh(1).firstIndex, 36u);
  EXPECT_EQ(m.GetSubmesh(1).indexCount, 12u) << "the last append joined the second submesh";

  Mesh one;
  // Submesh 1 holds both planes, so 4 triangles and 4 vertices from each arrive, with the box left
  // behind. Passing false into an empty mesh must still work.
  one.AppendSubmesh(m, 1, engine::Trs({0, 5, 0}), false);
  EXPECT_EQ(one.TriangleCount(), 4);
  EXPECT_EQ(one.vertices.size(), 8u) << "only the vertices that submesh uses";
  EXPECT_NEAR(one.GetBounds().Center().y, 5, 1e-5);
}

TEST(Merge, AnEditedMeshIsUploadedAgain) {
  MeshRef m = engine::shapes::Box({1, 1, 1});
  const uint64_t before = m->Version();
  // The vertices are a plain field, so writing to them tells the mesh nothing. MarkChanged has to
  // follow the edit.
  m->vertices[0].position.x += 1;
  m->MarkChanged();
  EXPECT_NE(m->Version(), before);
}

}  // namespace
