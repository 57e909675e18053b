// Queries: ray casts, sphere overlaps, bounds and layer masks, each seeing transforms and sizes
// written a moment ago.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/internal/world_frame.h"
#include "engine/core/log.h"
#include "physics_fixture.h"

namespace vxtest {
namespace {

using engine::Handle;
using engine::Object;
using engine::Physics;
using engine::Vector3;

// Asks the physics world questions about small hand-built scenes and compares the answers with
// distances, normals and names worked out by hand. The fixture turns hits into object names, so a
// table row can state its result as text. One builder makes the ramps, sphere and capsules that
// the ray, overlap and bounds tables refer to by number. Where freshness matters, a test steps
// once, changes something and queries again with no step between, so an answer from stored state
// would show. One test steps on after its change and reads the event log instead.
constexpr float kInf = std::numeric_limits<float>::infinity();

class QueriesTest : public PhysicsTest {
 protected:
  // A miss becomes "" and a hit whose object is gone becomes "<dead>", so one string comparison
  // tells these apart from a live hit.
  static std::string NameOf(const std::optional<engine::RaycastHit>& hit) {
    if (!hit) return "";
    Object* o = hit->object.Get();
    return o ? o->Name() : "<dead>";
  }
  // Keeps the order of the results, which the callers check. The handles are followed without a
  // test, so every collider found must still be alive.
  static std::vector<std::string> Names(const std::vector<Handle<engine::Collider>>& found) {
    std::vector<std::string> out;
    for (auto h : found) out.push_back(h->GetObject().Name());
    return out;
  }
};

TEST_F(QueriesTest, RayReportsTheNearestHitWithItsFace) {
  Box("ground", {0, -0.5f, 0}, {10, 1, 10}, kTerrain);
  auto box = Box("box", {0, 0.5f, 0}, {1, 1, 1}, kBarrier);
  // The direction has length 2 on purpose: the distance is still 4, from y = 5 to the top at y =
  // 1, so it is measured in world units and not in multiples of the direction.
  auto hit = Physics::Raycast({0.2f, 5, 0.1f}, {0, -2, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, box);
  EXPECT_EQ(hit->collider, Handle<engine::Collider>(box->GetComponent<engine::BoxCollider>()));
  EXPECT_FLOAT_EQ(hit->distance, 4.0f);
  EXPECT_EQ(hit->point, Vector3(0.2f, 1, 0.1f));
  EXPECT_EQ(hit->normal, Vector3(0, 1, 0));
  auto side = Physics::Raycast({-3, 0.5f, 0}, {1, 0, 0});
  ASSERT_TRUE(side);
  EXPECT_EQ(side->normal, Vector3(-1, 0, 0));
  // From x = -3 to the face at x = -0.5.
  EXPECT_FLOAT_EQ(side->distance, 2.5f);
}

struct RayCase {
  const char* name;
  Vector3 origin, direction;
  float maxDistance;
  std::vector<const char*> layers;  // empty: every layer
  const char* expected;             // "" for no hit
  // Compared only when something is hit, so rows that expect "" leave it at 0.
  float distance;
  friend void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }
};

class RayFilterTest : public QueriesTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayFilterTest, RaySeesOnlyWhatItShould) {
  const RayCase& p = GetParam();
  Box("ground", {0, -0.5f, 0}, {10, 1, 10}, kTerrain);
  Box("box", {0, 0.5f, 0}, {1, 1, 1}, kBarrier);
  // Spans y 2 to 3, between the usual origin at y = 5 and the box below, so a ray that counted
  // triggers would stop at 2.
  Trigger("coin", {0, 2.5f, 0}, {1, 1, 1}, kBarrier);
  uint32_t mask = engine::kAllLayers;
  // An empty list keeps the mask of all layers; otherwise the mask starts from 0 and each name
  // adds its bit.
  if (!p.layers.empty()) {
    mask = 0;
    for (const char* name : p.layers) mask |= engine::LayerMask(name);
  }
  auto hit = Physics::Raycast(p.origin, p.direction, p.maxDistance, mask);
  EXPECT_EQ(NameOf(hit), p.expected);
  // A wrong hit or a wrong miss has already failed on the name; the check just avoids reading an
  // empty result.
  if (hit) {
    EXPECT_NEAR(hit->distance, p.distance, 1e-5f);
  }
}

// From y = 5 the box top is 4 away and the ground 5. A ray that starts inside the box skips it and
// finds the ground 0.5 below. On the surface the direction decides: inwards hits at 0, outwards or
// along the face misses. A length of exactly 4 still reaches the box.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayFilterTest,
    ::testing::Values(RayCase{"TriggerInTheWayIsIgnored", {0, 5, 0}, {0, -1, 0}, kInf, {}, "box", 4},
                      RayCase{"ColliderAroundTheOriginIsIgnored", {0, 0.5f, 0}, {0, -1, 0}, kInf, {}, "ground", 0.5f},
                      RayCase{"StartOnTheSurfaceGoingInHitsAtZero", {0, 1, 0}, {0, -1, 0}, kInf, {}, "box", 0},
                      RayCase{"StartOnTheSurfaceGoingOutMisses", {0, 1, 0}, {0, 1, 0}, kInf, {}, "", 0},
                      RayCase{"StartOnASideFaceRunningAlongItMisses", {0.5f, 0.8f, 0}, {0, 1, 0}, kInf, {}, "", 0},
                      RayCase{"TooShort", {0, 5, 0}, {0, -1, 0}, 3.9f, {}, "", 0},
                      RayCase{"JustLongEnough", {0, 5, 0}, {0, -1, 0}, 4.0f, {}, "box", 4},
                      RayCase{"ZeroDirectionHitsNothing", {0, 5, 0}, {0, 0, 0}, kInf, {}, "", 0},
                      RayCase{"MaskOfTheGroundOnly", {0, 5, 0}, {0, -1, 0}, kInf, {"RNX-Terrain"}, "ground", 5},
                      RayCase{"MaskOfTwoLayers", {0, 5, 0}, {0, -1, 0}, kInf, {"RNX-Terrain", "RNX-Barrier"}, "box", 4},
                      RayCase{"MaskOfNothingThere", {0, 5, 0}, {0, -1, 0}, kInf, {"RNX-Hero"}, "", 0}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(QueriesTest, EqualDistancesGoToTheOlderCollider) {
  // Records freed and reused in the opposite order, so storage order is not creation order.
  auto a = Box("a", {0, 0, 0}, {1, 1, 1});
  auto b = Box("b", {0, 0, 0}, {1, 1, 1});
  Steps(1);
  // If the record freed last is reused first, "older" gets b's and "newer" gets a's, so a search
  // in storage order would meet the newer box first.
  engine::Destroy(a);
  engine::Destroy(b);
  // Destroying is deferred, so a step runs before the new boxes are created.
  Steps(1);
  Box("older", {0, 0, 0}, {1, 1, 1});
  // Both tops are at y = 0.5, which makes the distance 2.5 for either box and leaves age to
  // decide.
  Box("newer", {0, 0, 0}, {2, 1, 2});  // the same top face
  EXPECT_EQ(NameOf(Physics::Raycast({0, 3, 0}, {0, -1, 0})), "older");
}

TEST_F(QueriesTest, RaySeesATransformWrittenAMomentAgo) {
  auto box = Box("box", {0, 0, 0}, {1, 1, 1});
  Steps(1);
  box->SetPosition({5, 0, 0});
  // Both places are asked: the old one must be empty and the new one filled, with no step since
  // the move.
  EXPECT_EQ(NameOf(Physics::Raycast({0, 3, 0}, {0, -1, 0})), "");
  EXPECT_EQ(NameOf(Physics::Raycast({5, 3, 0}, {0, -1, 0})), "box");
}

// Queries recompute only what changed since the last sync: every way a shape can change must
// be seen by the very next query.
using H = Handle<Object>;
void MoveObject(H, H, H c) { c->SetLocalPosition({4, 0, 0}); }
void MoveParent(H, H p, H) { p->SetLocalPosition({4, 0, 0}); }
void MoveGrandparent(H g, H, H) { g->SetLocalPosition({4, 0, 0}); }
void ScaleGrandparent(H g, H, H c) {
  c->SetLocalPosition({1, 0, 0});
  g->SetLocalScale({4, 1, 1});
}
void TurnParent(H, H p, H c) {
  c->SetLocalPosition({0, 0, 4});
  p->SetLocalEulerAngles({0, 90, 0});  // +z turns to +x
}
void MoveCentre(H, H, H c) { c->GetComponent<engine::BoxCollider>()->center = {4, 0, 0}; }
void GrowSize(H, H, H c) { c->GetComponent<engine::BoxCollider>()->size = {1, 3, 1}; }
void Reparent(H, H, H c) {
  auto away = engine::CreateObject("away");
  away->SetPosition({4, 0, 0});
  c->SetParent(away, false);
}
void RebuildInReusedSlots(H g, H, H) {
  engine::Destroy(g);
  engine::WorldFrame::RunDestroyQueue();
  auto p = engine::CreateObject("parent");
  p->SetPosition({4, 0, 0});
  engine::CreateObject("box", p)->AddComponent<engine::BoxCollider>();
}
void Disable(H, H, H c) { c->GetComponent<engine::BoxCollider>()->SetEnabled(false); }

struct ChangeCase {
  const char* name;
  // Plain function pointers, so each row names one of the functions above. All of them take the
  // three generations, even where they use one.
  void (*change)(H grandparent, H parent, H child);
  float x;       // where a ray down finds the box afterwards, NaN for nowhere
  float height;  // of its top there
  friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class ChangeTest : public QueriesTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeTest, NextQuerySeesTheChange) {
  auto grandparent = engine::CreateObject("grandparent");
  auto parent = engine::CreateObject("parent", grandparent);
  auto child = Box("box", {0, 0, 0}, {1, 1, 1}, 0, parent);
  // The step and the first ray make the world take in the original state. Without them the query
  // after the change would be the first one and could not be out of date.
  Steps(1);
  ASSERT_EQ(NameOf(Physics::Raycast({0, 5, 0}, {0, -1, 0})), "box");
  GetParam().change(grandparent, parent, child);
  const float x = GetParam().x;
  // NaN compares unequal to itself, so the row for "nowhere" has to be recognised with isnan.
  if (std::isnan(x)) {
    EXPECT_EQ(NameOf(Physics::Raycast({0, 5, 0}, {0, -1, 0})), "");
  } else {
    auto hit = Physics::Raycast({x, 5, 0}, {0, -1, 0});
    EXPECT_EQ(NameOf(hit), "box");
    if (hit) {
      EXPECT_NEAR(hit->point.y, GetParam().height, 1e-5f);
    }
    // When the box is meant to stay at x = 0, as in the size change, the old place is still
    // occupied and cannot be checked for emptiness.
    if (x != 0) {
      EXPECT_EQ(NameOf(Physics::Raycast({0, 5, 0}, {0, -1, 0})), "");
    }
  }
}

const float kGone = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Ways, ChangeTest,
    ::testing::Values(ChangeCase{"ObjectMoved", MoveObject, 4, 0.5f}, ChangeCase{"ParentMoved", MoveParent, 4, 0.5f},
                      ChangeCase{"GrandparentMoved", MoveGrandparent, 4, 0.5f},
                      ChangeCase{"GrandparentScaled", ScaleGrandparent, 4, 0.5f},
                      ChangeCase{"ParentTurned", TurnParent, 4, 0.5f}, ChangeCase{"CentreMoved", MoveCentre, 4, 0.5f},
                      ChangeCase{"SizeChanged", GrowSize, 0, 1.5f}, ChangeCase{"Reparented", Reparent, 4, 0.5f},
                      ChangeCase{"RebuiltInReusedSlots", RebuildInReusedSlots, 4, 0.5f},
                      ChangeCase{"Disabled", Disable, kGone, 0}),
    [](const auto& tp) { return std::string(tp.param.name); });

struct ShapeRayCase {
  const char* name;
  int shape;  // 0 ramp rising +z, 1 ramp rising -z, 2 sphere, 3 vertical capsule, 4 capsule along z
  Vector3 origin, direction;
  float distance;
  Vector3 normal;
  friend void PrintTo(const ShapeRayCase& c, std::ostream* os) { *os << c.name; }
};

// Builds one shape with nothing else in the scene. The numbers are shared by three tables, so
// changing a size here changes the expected values in all of them.
Handle<Object> MakeShape(int shape) {
  auto o = engine::CreateObject("shape");
  switch (shape) {
    case 0:
    case 1: {
      // The ramp is placed by the centre of its full box, so half of its 2 by 10 profile lies on
      // each side of y = 1 and z = 5.
      o->SetPosition({0, 1, 5});  // z 0 to 10, y 0 to 2
      auto* r = o->AddComponent<engine::RampCollider>();
      r->size = {4, 2, 10};
      r->rises = shape == 0 ? engine::RampRise::PositiveZ : engine::RampRise::NegativeZ;
      break;
    }
    case 2:
      // Uneven and partly negative on purpose: the largest magnitude is 3, so the radius becomes
      // 0.5 * 3 = 1.5.
      o->SetLocalScale({1, 2, -3});  // radius times the largest |scale|
      o->AddComponent<engine::SphereCollider>()->radius = 0.5f;
      break;
    case 3: {
      auto* c = o->AddComponent<engine::CapsuleCollider>();
      c->radius = 0.5f;
      // The height includes both round ends: the top is at y = 1.5 and the straight part runs from
      // -1 to 1.
      c->height = 3.0f;
      break;
    }
    // Takes 4 and any other number not listed above.
    default: {
      auto* c = o->AddComponent<engine::CapsuleCollider>();
      c->radius = 0.5f;
      c->height = 3.0f;
      c->vertical = false;
      break;
    }
  }
  return o;
}

class ShapeRayTest : public QueriesTest, public ::testing::WithParamInterface<ShapeRayCase> {};

TEST_P(ShapeRayTest, RayMeetsTheShapeItselfNotItsBox) {
  const ShapeRayCase& p = GetParam();
  MakeShape(p.shape);
  auto hit = Physics::Raycast(p.origin, p.direction);
  // Stops here on a miss, because the lines below read the hit.
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, p.distance, 1e-4f);
  EXPECT_NEAR(hit->normal.x, p.normal.x, 1e-4f);
  EXPECT_NEAR(hit->normal.y, p.normal.y, 1e-4f);
  EXPECT_NEAR(hit->normal.z, p.normal.z, 1e-4f);
}

// The ramp rises 2 over 10, a slope of 0.2, so its normal is (1, 0.2) divided by sqrt(1 + 0.04).
// The z sign depends on which way it rises.
const float kSlopeNy = 1.0f / std::sqrt(1.04f), kSlopeNz = 0.2f / std::sqrt(1.04f);

// At z = 2.5 the forward ramp is 0.5 high, so a ray from y = 5 travels 4.5; the backward one is
// 1.5 high, which gives 3.5. The full box would give 3 for both. Off centre at x = 1 the sphere's
// surface is at sqrt(1.5² - 1²) = sqrt(1.25). The capsule side ray at y = 0.9 stays just within
// the straight part.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeRayTest,
    ::testing::Values(
        ShapeRayCase{"RampSlopeRisingForward", 0, {0, 5, 2.5f}, {0, -1, 0}, 4.5f, {0, kSlopeNy, -kSlopeNz}},
        ShapeRayCase{"RampSlopeRisingBackward", 1, {0, 5, 2.5f}, {0, -1, 0}, 3.5f, {0, kSlopeNy, kSlopeNz}},
        ShapeRayCase{"RampHighEndFace", 0, {0, 1, 20}, {0, 0, -1}, 10, {0, 0, 1}},
        ShapeRayCase{"SphereScaledByLargestScale", 2, {0, 5, 0}, {0, -1, 0}, 3.5f, {0, 1, 0}},
        ShapeRayCase{
            "SphereOffCentre", 2, {1, 5, 0}, {0, -1, 0}, 5 - std::sqrt(1.25f), {1 / 1.5f, std::sqrt(1.25f) / 1.5f, 0}},
        ShapeRayCase{"CapsuleTop", 3, {0, 5, 0}, {0, -1, 0}, 3.5f, {0, 1, 0}},
        ShapeRayCase{"CapsuleSide", 3, {-4, 0.9f, 0}, {1, 0, 0}, 3.5f, {-1, 0, 0}},
        ShapeRayCase{"CapsuleAlongZEnd", 4, {0, 0, -5}, {0, 0, 1}, 3.5f, {0, 0, -1}},
        ShapeRayCase{"CapsuleAlongZTop", 4, {0, 5, 0.9f}, {0, -1, 0}, 4.5f, {0, 1, 0}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(QueriesTest, OverlapSphereFindsTriggersAndTouchersInCreationOrder) {
  // Made and destroyed so that a freed record is there to be reused, which keeps storage order
  // from standing in for creation order.
  auto a = Box("x", {0, 0, 0}, {1, 1, 1});
  Steps(1);
  engine::Destroy(a);
  Steps(1);
  Box("first", {1.5f, 0, 0}, {1, 1, 1});        // its face at x = 1: touching counts
  Trigger("second", {0, 0, -1.2f}, {1, 1, 1});  // triggers count
  Box("far", {3, 0, 0}, {1, 1, 1});
  Box("third", {-1.2f, 0, 0}, {1, 1, 1}, kHero);
  std::vector<Handle<engine::Collider>> found;
  Physics::OverlapSphere({0, 0, 0}, 1.0f, found);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"first", "second", "third"}));
  // The same vector goes in again still holding three results. Getting one back shows that the
  // call replaces the contents instead of adding to them.
  Physics::OverlapSphere({0, 0, 0}, 1.0f, found, engine::LayerMask("RNX-Hero"));
  EXPECT_EQ(Names(found), (std::vector<std::string>{"third"}));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0f, engine::LayerMask("RNX-Terrain")).empty());
}

struct OverlapCase {
  const char* name;
  int shape;  // as MakeShape
  Vector3 centre;
  float radius;
  bool found;
  friend void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }
};

class OverlapShapeTest : public QueriesTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapShapeTest, SphereOverlapMeasuresTheShape) {
  MakeShape(GetParam().shape);
  // The scene holds a single collider, so the count can be 1 or 0.
  EXPECT_EQ(Physics::OverlapSphere(GetParam().centre, GetParam().radius).size(), GetParam().found ? 1u : 0u);
}

// Above the slope at z = 2 the top is 0.4 high; 1.1 above it is 1.1 / sqrt(1.04) = 1.0786 away.
INSTANTIATE_TEST_SUITE_P(Shapes, OverlapShapeTest,
                         ::testing::Values(OverlapCase{"AboveTheSlopeOutOfReach", 0, {0, 1.5f, 2}, 1.07f, false},
                                           OverlapCase{"AboveTheSlopeInReach", 0, {0, 1.5f, 2}, 1.09f, true},
                                           OverlapCase{"BeyondTheHighEnd", 0, {0, 1, 11}, 0.99f, false},
                                           OverlapCase{"TouchingTheHighEnd", 0, {0, 1, 11}, 1.0f, true},
                                           OverlapCase{"BesideTheSphere", 2, {2.5f, 0, 0}, 0.99f, false},
                                           OverlapCase{"TouchingTheSphere", 2, {2.5f, 0, 0}, 1.0f, true},
                                           OverlapCase{"AboveTheCapsule", 3, {0, 2.5f, 0}, 0.99f, false},
                                           OverlapCase{"TouchingTheCapsule", 3, {0, 2.5f, 0}, 1.0f, true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(QueriesTest, SquashedColliderLeavesTheLowCeiling) {
  Box("ground", {0, -0.5f, 0}, {10, 1, 10}, kTerrain);
  Box("ceiling", {0, 1.505f, 0}, {10, 1, 10}, kBarrier);  // 0.005 above the hero's top
  auto hero = engine::CreateObject("hero");
  engine::Physics::SetGravity({0, -9.81f, 0});
  // The root has a body but no listener here, so each touch gives two lines instead of three.
  hero->AddComponent<engine::Body>();
  auto collider = Box("myCollider", {0, 0.5f, 0}, {1, 1, 1}, kHero, hero);
  Steps(2);
  EXPECT_EQ(Count("myCollider:ContactEnter:ceiling"), 1);
  EventLog().clear();
  // Rolling: half the height, the feet where they were.
  collider->SetLocalScale({1, 0.5f, 1});
  // The centre must drop along with the height: 0.25 with a height of 0.5 spans 0 to 0.5. Left at
  // 0.5 the box would float from 0.25 to 0.75 and lose the ground too.
  collider->SetLocalPosition({0, 0.25f, 0});
  Steps(1);
  // The ceiling's exit comes after the ground's stay. The step itself found this pair apart, with
  // no collider removed, so the exit keeps its place in creation order.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"ground:ContactStay:myCollider", "myCollider:ContactStay:ground",
                                               "ceiling:ContactExit:myCollider", "myCollider:ContactExit:ceiling"}));
}

TEST_F(QueriesTest, RaySeesASquashedColliderAtOnce) {
  auto flyer = engine::CreateObject("flyer");
  flyer->SetPosition({0, 1.5f, 0});  // y 1 to 2
  auto* box = flyer->AddComponent<engine::BoxCollider>();
  Steps(1);
  // The bottom is at y = 1, within the ray's reach of 1.2.
  EXPECT_EQ(NameOf(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 1.2f)), "flyer");
  box->size = {1, 0.5f, 1};
  // The bottom is now at 1.5, beyond the same ray. No step runs in between, so the query has to
  // read the new size and centre itself.
  box->center = {0, 0.25f, 0};  // y 1.5 to 2: the top kept
  EXPECT_EQ(NameOf(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 1.2f)), "");
}

struct BoundsCase {
  const char* name;
  // A number for MakeShape, or a negative one for the scaled child box built in the test.
  int shape;
  engine::Bounds expected;
  friend void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }
};

class BoundsTest : public QueriesTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(BoundsTest, BoundsAreTheWorldBoxWithTheBoundaryInside) {
  Handle<Object> o;
  if (GetParam().shape < 0) {
    // A box under a scaled, moved parent: the centre is a world point, the size times |scale|.
    auto parent = engine::CreateObject("parent");
    parent->SetPosition({10, 0, 0});
    parent->SetLocalScale({2, -1, 1});
    o = engine::CreateObject("child", parent);
    o->SetLocalPosition({1, 1, 0});
    auto* b = o->AddComponent<engine::BoxCollider>();
    // Through the parent's scale and position the centre becomes x = 10 + 2 * 1 = 12 and y = -1 *
    // (1 + 1) = -2. The size becomes 2 by 2 by 3, so the box spans x 11 to 13 and y -3 to -1; the
    // negative scale must not swap min and max.
    b->center = {0, 1, 0};
    b->size = {1, 2, 3};
  } else {
    o = MakeShape(GetParam().shape);
  }
  // Asks for the base type, so the same line serves boxes, ramps, spheres and capsules.
  const engine::Bounds b = o->GetComponent<engine::Collider>()->Bounds();
  const engine::Bounds& e = GetParam().expected;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(b.min[i], e.min[i], 1e-5f) << "axis " << i;
    EXPECT_NEAR(b.max[i], e.max[i], 1e-5f) << "axis " << i;
  }
  EXPECT_TRUE(b.Contains(b.min));
  EXPECT_TRUE(b.Contains(b.max));
  // A point on two boundaries at once, with y in the middle, counts as inside as well.
  EXPECT_TRUE(b.Contains({b.min.x, b.Center().y, b.max.z}));
  EXPECT_FALSE(b.Contains(b.max + Vector3(0, 1e-3f, 0)));
}

// The ramp's bounds are those of its full box, the empty half above the slope included.
INSTANTIATE_TEST_SUITE_P(Shapes, BoundsTest,
                         ::testing::Values(BoundsCase{"ScaledChildBox", -1, {{11, -3, -1.5f}, {13, -1, 1.5f}}},
                                           BoundsCase{"RampFullBox", 0, {{-2, 0, 0}, {2, 2, 10}}},
                                           BoundsCase{"Sphere", 2, {{-1.5f, -1.5f, -1.5f}, {1.5f, 1.5f, 1.5f}}},
                                           BoundsCase{"Capsule", 3, {{-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}}},
                                           BoundsCase{"CapsuleAlongZ", 4, {{-0.5f, -0.5f, -1.5f}, {0.5f, 0.5f, 1.5f}}}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(QueriesTest, LayerMaskJoinsNamedLayersAndSaysWhenANameIsUnknown) {
  std::vector<std::string> logged;
  // The sink holds a reference to the local vector, so it has to be taken off before this test
  // returns.
  engine::SetLogSink([&](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
  EXPECT_EQ(engine::LayerMask("RNX-Terrain", "RNX-Hero"), (1u << kTerrain) | (1u << kHero));
  EXPECT_EQ(engine::LayerMask("Default"), 1u);
  EXPECT_EQ(logged.size(), 0u);
  // The unknown name adds no bit and leaves the known one intact; it shows up as a single logged
  // line.
  EXPECT_EQ(engine::LayerMask("RNX-Barrier", "Nope"), 1u << kBarrier);
  // Done ahead of the assertion below, which returns from the test when it fails and would leave
  // the sink pointing at a vector that is gone.
  engine::SetLogSink({});
  ASSERT_EQ(logged.size(), 1u);
  // rfind with position 0 can match at the start alone, so this checks the prefix.
  EXPECT_EQ(logged[0].rfind("PHYS: ", 0), 0u) << logged[0];
}

}  // namespace
}  // namespace vxtest
