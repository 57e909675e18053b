// Piece templates built from layouts: every built-in piece builds and names itself after its
// layout; the contract the piece's reset relies on (each display starts as one obstacle or one
// item, each alternative is a hidden object at its display's place); colliders on the layers and
// at the heights the hero's contact rules read; and copies that keep their links inside.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "content/track/piece_builder.h"
#include "content/tuning.h"
#include "content/world/obstacle_kit.h"
#include "engine/core/frame.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/modules.h"
#include "game/runner/barrier_controller.h"
#include "game/runner/barrier_information.h"
#include "game/runner/bonus_road_down.h"
#include "game/runner/item_information.h"
#include "game/track/piece_layout.h"
#include "game/track/terrain_information.h"
#include "support/engine_test.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vector3;

// SetUp gives these two layer indexes their names, and the tests compare them with what Layer()
// returns. Decoration is expected on layer 0 instead, as the gate arch test checks.
constexpr int kTerrain = 8;
constexpr int kBarrier = 9;

class PieceBuilderTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::World& world = engine::World::Get();
    world.SetLayerName(kTerrain, "RNX-Terrain");
    world.SetLayerName(kBarrier, "RNX-Barrier");
  }
};

// A layout "A/A00.txt" with the given rows; the length follows the rows.
PieceLayout Layout(const std::vector<std::string>& rows, const std::string& header = "") {
  // A row is two metres of track, so the declared length has to follow the number of rows: four
  // rows give 8 m. A piece is centred on its origin, so there the rows run from z -4 to 4 and row
  // r has its centre at -4 + 2r + 1. The positions expected further down are worked out this way.
  std::string text = "code: A00\nlength: " + std::to_string(rows.size() * 2) +
                     "\nvariants: -\nvariant-chance: 0\nmenu: yes\ntheme: city\n" + header;
  for (const std::string& row : rows) text += row + "\n";
  // The error check is an EXPECT because an ASSERT cannot be used in a function that returns a
  // value. A layout with errors is therefore reported but still handed back, and the test goes on
  // with whatever was parsed.
  ParsedLayout parsed = ParsePieceLayout("A/A00.txt", text);
  EXPECT_TRUE(parsed.errors.empty()) << (parsed.errors.empty() ? "" : parsed.errors.front().Text());
  return parsed.layout;
}

// Dereferences both the handle and the component without a check, so the piece must exist and
// carry a TerrainInformation.
const TerrainInformation& Info(Handle<Object> piece) { return *piece->GetComponentPtr<TerrainInformation>(); }

// Returns a list of its own rather than the view, so callers can index it or add to it. A null
// parent gives an empty list, which lets a count check fail plainly instead of crashing.
std::vector<Object*> Children(Handle<Object> parent) {
  if (parent.IsNull()) return {};
  const auto& children = parent->ChildrenView();
  return {children.begin(), children.end()};
}
// Coins hang one level deeper than other displays: the container holds groups, one for each run,
// and the groups hold the coins. This skips the groups and returns what is in them.
std::vector<Object*> GrandChildren(Handle<Object> parent) {
  std::vector<Object*> out;
  for (Object* group : Children(parent)) {
    for (Object* o : group->ChildrenView()) out.push_back(o);
  }
  return out;
}

// Joins the two places a display can be: directly under containDisplays, or inside a group under
// coinDisplays.
std::vector<Object*> Displays(Handle<Object> piece) {
  std::vector<Object*> out = Children(Info(piece).containDisplays);
  for (Object* o : GrandChildren(Info(piece).coinDisplays)) out.push_back(o);
  return out;
}
std::vector<Object*> Insteads(Handle<Object> piece) {
  std::vector<Object*> out = Children(Info(piece).containInsteads);
  for (Object* o : GrandChildren(Info(piece).coinInsteads)) out.push_back(o);
  return out;
}

// Visits the parent before its children, in child order, and does not look at whether an object is
// active. Hidden alternatives and inactive templates are therefore walked like everything else.
void Walk(Object* o, const std::function<void(Object&)>& fn) {
  fn(*o);
  for (Object* child : o->ChildrenView()) Walk(child, fn);
}

// Climbs from the object to the top of its tree. The root counts as being under itself, and a null
// object gives false.
bool IsUnder(const Object* o, const Object* root) {
  for (; o; o = o->ParentPtr()) {
    if (o == root) return true;
  }
  return false;
}

// Displays keep their alternative in one of two components, depending on whether they are an
// obstacle or an item. A null handle means the display has no alternative, or carries neither
// component.
Handle<Object> OtherOf(const Object& display) {
  if (auto* b = display.GetComponentPtr<BarrierController>()) return b->objectOther;
  if (auto* i = display.GetComponentPtr<ItemInformation>()) return i->objectOther;
  return {};
}

// Reads the chance from the same two components as OtherOf. The -1 for an object with neither
// cannot be mistaken for a percentage.
int PercentOf(const Object& display) {
  if (auto* b = display.GetComponentPtr<BarrierController>()) return b->percentShow;
  if (auto* i = display.GetComponentPtr<ItemInformation>()) return i->percentShow;
  return -1;
}

// The top of a unit-box collider leaf, as the contact rule measures it: y + scale y / 2.
float TopOf(const Object& leaf) { return leaf.Position().y + leaf.LossyScale().y * 0.5f; }

Object* Leaf(Object& root, const char* name) {
  Handle<Object> h = root.FindChild(name);
  return h.Get();
}

// --- Every built-in piece -------------------------------------------------------------------

TEST_F(PieceBuilderTest, EveryEmbeddedLayoutBuildsATemplateThatMatchesIt) {
  const PieceSet set = LoadPieceSet(TrackPieceFiles());
  // The message is only evaluated when the check fails, so front() is never called on an empty
  // error list.
  ASSERT_TRUE(set.errors.empty()) << set.errors.front().Text();
  ASSERT_FALSE(set.pieces.empty());

  // The build time is printed as a figure and not checked, so a slow machine cannot fail the test.
  // Only the building is timed; loading the layouts happens before.
  const auto start = std::chrono::steady_clock::now();
  const std::vector<Handle<Object>> pieces = content::BuildPieceTemplates(set);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("[ figure ] built %zu piece templates in %.1f ms (%zu objects)\n", pieces.size(), ms,
              engine::World::Get().ObjectCount());

  // Has to stop the test on a mismatch, because the loop uses one index for both lists. It also
  // relies on the templates coming back in the order of the layouts.
  ASSERT_EQ(pieces.size(), set.pieces.size());
  const Handle<Object> templateRoot = engine::World::Get().TemplateRoot();
  for (size_t i = 0; i < pieces.size(); ++i) {
    const PieceLayout& layout = set.pieces[i];
    SCOPED_TRACE(layout.code);
    ASSERT_FALSE(pieces[i].IsNull());
    const Object& piece = *pieces[i];
    EXPECT_EQ(piece.Name(), layout.code);
    // Templates hang under the world's template root and are inactive there. The tests that need a
    // live piece in the physics make a copy with Instantiate instead.
    EXPECT_EQ(piece.Parent(), templateRoot);
    EXPECT_FALSE(piece.ActiveInHierarchy());
    const TerrainInformation& info = Info(pieces[i]);
    EXPECT_EQ(info.codeTerrain, layout.code);
    EXPECT_FLOAT_EQ(info.lengthTerrain, layout.length);
    EXPECT_EQ(info.listTerrainRan, layout.variants);
    EXPECT_EQ(info.percentRan, layout.variantChance);
    EXPECT_EQ(info.supportMenu, layout.supportMenu);
    // The coin containers must exist even in a piece without coins, so that code reading them
    // finds an empty container and not a null handle.
    EXPECT_FALSE(info.coinDisplays.IsNull());
    EXPECT_FALSE(info.coinInsteads.IsNull());
    EXPECT_FALSE(info.objectTwoSide.IsNull());
    EXPECT_TRUE(IsUnder(info.objectTwoSide.Get(), &piece));
  }
}

TEST_F(PieceBuilderTest, EveryDisplayStartsAsOneObstacleOrOneItemAndEveryInsteadIsAHiddenPartOfThePiece) {
  const PieceSet set = LoadPieceSet(TrackPieceFiles());
  for (Handle<Object> piece : content::BuildPieceTemplates(set)) {
    SCOPED_TRACE(piece->Name());
    const std::vector<Object*> displays = Displays(piece);
    const std::vector<Object*> insteads = Insteads(piece);
    EXPECT_FALSE(displays.empty());
    for (const std::vector<Object*>* list : {&displays, &insteads}) {
      for (Object* o : *list) {
        SCOPED_TRACE(o->Name());
        const bool barrier = o->GetComponentPtr<BarrierController>() != nullptr;
        const bool item = o->GetComponentPtr<ItemInformation>() != nullptr;
        // Comparing the two flags for inequality is an exclusive or: it fails when the object has
        // both components and also when it has neither.
        EXPECT_NE(barrier, item) << "a display or instead carries exactly one of the two";
        // Catches what the flags cannot: two components of the same kind on one object would still
        // pass the check above, but here they add up to 2.
        EXPECT_EQ(o->GetComponents<BarrierController>().size() + o->GetComponents<ItemInformation>().size(), 1u);
      }
    }
    for (Object* o : displays) EXPECT_TRUE(o->ActiveSelf()) << o->Name();
    for (Object* o : insteads) EXPECT_FALSE(o->ActiveSelf()) << o->Name();
    // The holders of alternatives stay shown: an alternative is shown by showing itself.
    EXPECT_TRUE(Info(piece).containInsteads->ActiveSelf());
    for (Object* group : Children(Info(piece).coinInsteads)) EXPECT_TRUE(group->ActiveSelf());

    // Every alternative is the objectOther of exactly one display and stands at its x and z.
    std::map<const Object*, int> linked;
    for (Object* d : displays) {
      Handle<Object> other = OtherOf(*d);
      if (other.IsNull()) continue;
      ++linked[other.Get()];
      // A display with a chance of 100 would always be shown, so its alternative could never take
      // its place.
      EXPECT_LT(PercentOf(*d), 100) << d->Name();
      // Only x and z are compared, because the height may differ: the coin that replaces a train
      // lies on the ground, whatever the height of the train's own origin.
      EXPECT_NEAR(other->Position().x, d->Position().x, 1e-4f) << d->Name();
      EXPECT_NEAR(other->Position().z, d->Position().z, 1e-4f) << d->Name();
    }
    // Looking up an alternative that no display links to creates an entry of 0, so orphans fail
    // here. One shared by two displays would count 2 and fail as well.
    for (Object* o : insteads) EXPECT_EQ(linked[o], 1) << o->Name();
  }
}

TEST_F(PieceBuilderTest, ObstacleCollidersAreUnitBoxesOnTheBarrierLayerAndTheGroundIsTerrain) {
  const PieceSet set = LoadPieceSet(TrackPieceFiles());
  for (Handle<Object> piece : content::BuildPieceTemplates(set)) {
    SCOPED_TRACE(piece->Name());
    int ground = 0, tiles = 0;
    const TerrainInformation& pieceInfo = Info(piece);
    // The scenery is its own helper's: only the track and what stands on it are checked here.
    std::vector<Object*> parts = {piece->FindChild("Track").Get(), pieceInfo.containDisplays.Get(),
                                  pieceInfo.containInsteads.Get(), pieceInfo.coinDisplays.Get(),
                                  pieceInfo.coinInsteads.Get()};
    for (Object* part : parts) {
      ASSERT_NE(part, nullptr);
      Walk(part, [&](Object& o) {
        for (Handle<engine::Collider> handle : o.GetComponents<engine::Collider>()) {
          engine::Collider* c = handle.Get();
          if (c->isTrigger) {
            EXPECT_NE(o.GetComponentPtr<ItemInformation>(), nullptr) << o.Name() << ": a trigger is a pickup or marker";
            continue;
          }
          if (auto* box = dynamic_cast<engine::BoxCollider*>(c)) {
            EXPECT_EQ(box->size, Vector3(1, 1, 1)) << o.Name();
          }
          EXPECT_EQ(c->center, Vector3(0, 0, 0)) << o.Name();
          auto* info = o.GetComponentPtr<BarrierInformation>();
          if (o.Layer() == kTerrain) {
            EXPECT_EQ(info, nullptr) << o.Name() << ": terrain is ground, not an obstacle";
            if (o.Name() == "TileGround") {
              // A bonus road's loose tile: ground the hero's weight sets dropping.
              ++tiles;
              EXPECT_NEAR(TopOf(o), 0.0f, 1e-4f);
              EXPECT_NE(o.GetComponentPtr<BonusRoadDown>(), nullptr) << "a tile that never drops";
            }
            if (o.Name() == "Ground") {
              ++ground;
              EXPECT_NEAR(TopOf(o), 0.0f, 1e-4f);
              EXPECT_FLOAT_EQ(o.LossyScale().z, Info(piece).lengthTerrain);
            }
            continue;
          }
          ASSERT_EQ(o.Layer(), kBarrier) << o.Name();
          ASSERT_NE(info, nullptr) << o.Name();
          // What a board clearing hides and the reset shows again is the obstacle's root.
          Object* parent = info->parentBarrier.Get();
          ASSERT_NE(parent, nullptr) << o.Name();
          if (!info->neverDestroy) {
            EXPECT_NE(parent->GetComponentPtr<BarrierController>(), nullptr) << o.Name();
          }
        }
      });
    }
    if (tiles > 0) {
      EXPECT_EQ(ground, 0) << "a bonus road stands on its tiles alone";
      EXPECT_EQ(tiles % 3, 0) << "every lane its own row of tiles";
    } else {
      EXPECT_EQ(ground, 3) << "one ground box per lane";
    }
  }
}

TEST_F(PieceBuilderTest, EveryBuiltInRampCanBeRunUp) {
  const PieceSet set = LoadPieceSet(TrackPieceFiles());
  for (Handle<Object> piece : content::BuildPieceTemplates(set)) {
    for (Object* o : Children(Info(piece).containDisplays)) {
      // Ramps are found by name among the displays, so a piece without one passes with nothing to
      // check.
      if (o->Name() != "Ramp") continue;
      Object* slope = Leaf(*o, "Slope");
      ASSERT_NE(slope, nullptr);
      // Steeper than 1:1 the track pushes the hero back instead of lifting it: the layout needs a
      // free row before the ramp.
      EXPECT_LT(slope->LossyScale().y, slope->LossyScale().z) << piece->Name();
    }
  }
}

// --- Hand-written layouts -------------------------------------------------------------------

struct ShapeCase {
  // One layout with the objects it should become. The name also becomes the last part of the
  // test's name, so it must be unique and use only letters, digits and underscores.
  const char* name;
  std::vector<std::string> rows;
  std::map<std::string, int> displays;  // by object name, over containDisplays
  int coins;                            // coin displays
  // A group is an unbroken run of coins of one kind in one lane, so this can be smaller than the
  // number of coins but never larger.
  int coinGroups;
  std::map<std::string, int> insteads;  // by object name, over every instead
  // Without this, GoogleTest would print the raw bytes of the struct when a case fails.
  friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

class PieceShapes : public PieceBuilderTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PieceShapes, LayoutBecomesTheExpectedObjects) {
  const ShapeCase& c = GetParam();
  Handle<Object> piece = content::BuildPieceTemplate(Layout(c.rows));
  std::map<std::string, int> displays, insteads;
  for (Object* o : Children(Info(piece).containDisplays)) ++displays[o->Name()];
  for (Object* o : Insteads(piece)) ++insteads[o->Name()];
  // Comparing whole maps also catches objects nobody asked for: an unexpected name or one barrier
  // too many fails just as a missing one does.
  EXPECT_EQ(displays, c.displays);
  EXPECT_EQ(insteads, c.insteads);
  EXPECT_EQ(static_cast<int>(GrandChildren(Info(piece).coinDisplays).size()), c.coins);
  EXPECT_EQ(static_cast<int>(Children(Info(piece).coinDisplays).size()), c.coinGroups);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Layouts, PieceShapes,
    ::testing::Values(
        ShapeCase{"Empty", {". | . | . | . | ."}, {}, 0, 0, {}},
        ShapeCase{"CoinRunsSplitByLaneAndGap",
                  {". | c | c | . | .", ". | c | . | . | .", ". | . | c | . | .", ". | c | . | . | ."},
                  {}, 5, 4, {}},
        ShapeCase{"GroundAndFlightCoinsAreSeparateRuns", {". | c | . | . | .", ". | ^ | . | . | ."}, {}, 2, 2, {}},
        ShapeCase{"EveryBarrierKind", {". | j | r | b | ."},
                  {{"BarrierJump", 1}, {"BarrierRoll", 1}, {"BarrierEither", 1}}, 0, 0, {}},
        ShapeCase{"TrainsAndRamp",
                  {". | . | . | . | .", ". | / | M2 | . | .", ". | T2 c | : | . | .", ". | = | . | . | ."},
                  {{"Ramp", 1}, {"TrainStanding", 1}, {"TrainMoving", 1}}, 1, 1, {}},
        ShapeCase{"AlternativesOfEveryKind",
                  {". | j:60>b | ?magnet:30>c | ?2x:25 | .", ". | T2:70>c | r:50>key | . | .",
                   ". | = | . | . | ."},
                  {{"BarrierJump", 1}, {"magnet", 1}, {"xpoint", 1}, {"TrainStanding", 1}, {"BarrierRoll", 1}},
                  0, 0, {{"BarrierEither", 1}, {"Coin", 2}, {"key", 1}}},
        ShapeCase{"TunnelAndGateMarkers",
                  {". | . | . | . | .  @tunnel-start", ". | c | . | . | .", ". | . | . | . | .  @tunnel-end",
                   ". | . | . | . | .  @gate"},
                  {{"startTunner", 1}, {"endTunner", 1}, {"nextGate", 1}}, 1, 1, {}},
        ShapeCase{"EveryItemWord",
                  {". | ?key | ?sneaker | ?magnet | .", ". | ?jetpack | ?trampoline | ?2x | .",
                   ". | ?hoverboard | ?booster | ?headstart | .", ". | ?hoverbike | ?mystery | ?mission | .",
                   ". | ?letter | ?balloon | ?bonusroad | .", ". | ?reward | . | . | ."},
                  {{"key", 1}, {"sneaker", 1}, {"magnet", 1}, {"jetpack", 1}, {"trampoline", 1}, {"xpoint", 1},
                   {"hoverboard", 1}, {"scoreBooster", 1}, {"headStart", 1}, {"hoverbike", 1}, {"mysteryBox", 1},
                   {"missions", 1}, {"challenge", 1}, {"balloon", 1}, {"roadBonus", 1}, {"boxBonus", 1}},
                  0, 0, {}}),
    [](const ::testing::TestParamInfo<ShapeCase>& param) { return std::string(param.param.name); });
// clang-format on

TEST_F(PieceBuilderTest, ThingsStandInTheirLaneAtTheCentreOfTheirRows) {
  // Rows: 0 coin left, 1 barrier middle, 2-4 a standing train right.
  Handle<Object> piece = content::BuildPieceTemplate(Layout(
      {". | c | . | . | .", ". | . | j | . | .", ". | . | . | T3 | .", ". | . | . | = | .", ". | . | . | = | ."}));
  const float half = 5.0f;  // 10 m long
  Object* coin = GrandChildren(Info(piece).coinDisplays).at(0);
  EXPECT_NEAR(coin->Position().x, -5.0f, 1e-4f);
  EXPECT_NEAR(coin->Position().z, -half + 1.0f, 1e-4f);
  std::map<std::string, Object*> byName;
  for (Object* o : Children(Info(piece).containDisplays)) byName[o->Name()] = o;
  ASSERT_TRUE(byName.count("BarrierJump") && byName.count("TrainStanding"));
  EXPECT_NEAR(byName["BarrierJump"]->Position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(byName["BarrierJump"]->Position().z, -half + 3.0f, 1e-4f);
  Object* train = byName["TrainStanding"];
  EXPECT_NEAR(train->Position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(train->Position().z, -half + 4.0f + 3.0f, 1e-4f);
  auto* controller = train->GetComponentPtr<BarrierController>();
  // The near end the controller measures from lies inside the train's first row.
  EXPECT_NEAR(train->Position().z - controller->lengthBarrier * 0.5f, -half + 4.0f, 0.2f);
}

TEST_F(PieceBuilderTest, CoinsSitOnTheGroundOnRoofsInArcsAndAtFlightHeight) {
  Handle<Object> piece = content::BuildPieceTemplate(
      Layout({". | ~ | . | . | .", ". | j ~ | ^ | T2 c | .", ". | ~ | . | = | .", ". | c | . | . | ."}));
  std::vector<Object*> coins = GrandChildren(Info(piece).coinDisplays);
  ASSERT_EQ(coins.size(), 6u);
  std::map<std::pair<int, int>, Object*> at;  // (lane x, row) -> coin
  for (Object* c : coins) {
    at[{static_cast<int>(std::lround(c->Position().x)),
        static_cast<int>(std::lround((c->Position().z + 4.0f - 1.0f) / 2))}] = c;
  }
  auto y = [&](int x, int row) { return at.count({x, row}) ? at[{x, row}]->Position().y : -100.0f; };
  EXPECT_NEAR(y(-5, 3), content::kCoinHeight, 1e-4f);
  EXPECT_NEAR(y(5, 1), content::kTrainRoofHeight + content::kCoinHeight, 1e-4f);
  EXPECT_NEAR(y(-5, 0), content::kArcCoinHeight, 1e-4f);
  EXPECT_NEAR(y(-5, 1), content::kArcCoinPeakHeight, 1e-4f);
  EXPECT_NEAR(y(-5, 2), content::kArcCoinHeight, 1e-4f);
  EXPECT_GT(content::kArcCoinPeakHeight - content::kCoinHeight, content::kJumpBarrierHeight);
  Object* high = at[{0, 1}];
  ASSERT_NE(high, nullptr);
  EXPECT_NEAR(high->Position().y, content::kFlightCoinHeight, 1e-4f);
  EXPECT_TRUE(high->GetComponentPtr<ItemInformation>()->heightItem);
  for (Object* c : coins) {
    SCOPED_TRACE(c->Name());
    auto* item = c->GetComponentPtr<ItemInformation>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->typeItem, TypeItems::coin);
    EXPECT_EQ(item->heightItem, c == high);
    auto* trigger = c->GetComponentPtr<engine::SphereCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    // The pickup treats the first child as the coin the hero sees.
    ASSERT_GE(c->ChildCount(), 1);
    EXPECT_NE(c->Child(0)->GetComponentPtr<engine::MeshRenderer>(), nullptr);
  }
}

TEST_F(PieceBuilderTest, EveryItemHasAVisibleModelAsItsFirstChild) {
  Handle<Object> piece = content::BuildPieceTemplate(
      Layout({". | ?key | ?sneaker | ?magnet | .", ". | ?jetpack | ?trampoline | ?2x | .",
              ". | ?hoverboard | ?booster | ?headstart | .", ". | ?hoverbike | ?mystery | ?mission | .",
              ". | ?letter | ?balloon | ?bonusroad | .", ". | ?reward | . | . | ."}));
  for (Object* o : Children(Info(piece).containDisplays)) {
    SCOPED_TRACE(o->Name());
    auto* trigger = o->GetComponentPtr<engine::SphereCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    // The day's goal brings the model of a mission item or a letter when the item starts.
    const TypeItems kind = o->GetComponentPtr<ItemInformation>()->typeItem;
    // These two kinds must have no child at all while they are in the template, so the checks on
    // the model are skipped for them.
    if (kind == TypeItems::missions || kind == TypeItems::challenge) {
      EXPECT_EQ(o->ChildCount(), 0);
      continue;
    }
    // Stops the test if the item has no child, since the next line reads the first one.
    ASSERT_GE(o->ChildCount(), 1);
    auto* renderer = o->Child(0)->GetComponentPtr<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->mesh, nullptr);
    EXPECT_GT(renderer->mesh->TriangleCount(), 0);
  }
}

TEST_F(PieceBuilderTest, ARampRisesToTheRoofOfTheTrainItLeadsOntoAndIsGentleWithRoomBeforeIt) {
  Handle<Object> piece = content::BuildPieceTemplate(
      Layout({". | . | . | . | .", ". | . | . | . | .", ". | . | . | . | .", ". | / | . | . | .",
              ". | T3 c | . | . | .", ". | = | . | . | .", ". | = | . | . | ."}));
  Object* ramp = nullptr;
  Object* train = nullptr;
  for (Object* o : Children(Info(piece).containDisplays)) {
    if (o->Name() == "Ramp") ramp = o;
    if (o->Name() == "TrainStanding") train = o;
  }
  ASSERT_TRUE(ramp && train);
  Object* slope = Leaf(*ramp, "Slope");
  Object* body = Leaf(*train, "Body");
  ASSERT_TRUE(slope && body);
  auto* rc = slope->GetComponentPtr<engine::RampCollider>();
  ASSERT_NE(rc, nullptr);
  EXPECT_EQ(rc->rises, engine::RampRise::PositiveZ);  // up towards the train, away from the hero
  auto* info = slope->GetComponentPtr<BarrierInformation>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->typeBarrier, TypeBarrier::neverFall);
  EXPECT_NEAR(TopOf(*slope), TopOf(*body), 1e-4f);
  EXPECT_NEAR(slope->Position().y - slope->LossyScale().y * 0.5f, 0.0f, 1e-4f);
  // The high end meets the train's front.
  EXPECT_NEAR(slope->Position().z + slope->LossyScale().z * 0.5f, body->Position().z - body->LossyScale().z * 0.5f,
              1e-4f);
  // The physics lifts a body up a slope only when it rises less than it runs.
  EXPECT_LT(slope->LossyScale().y / slope->LossyScale().z, 1.0f);
  EXPECT_LE(slope->LossyScale().z, content::kMaxRampLength + 0.2f);
}

// The physics, not just the numbers: a hero-sized body on the ground, the track carried towards
// it as the generator does, ends up standing on the roof the ramp leads to.
struct RampRunCase {
  // One run up a ramp. A larger step means a faster track, because the frames are all the same
  // length in time.
  const char* name;
  int freeRows;  // open rows before the ramp's own
  float step;    // metres the track moves a physics step
  friend void PrintTo(const RampRunCase& c, std::ostream* os) { *os << c.name; }
};

class RampRun : public PieceBuilderTest, public ::testing::WithParamInterface<RampRunCase> {};

TEST_P(RampRun, AHeroCarriedUpTheRampStandsOnTheTrainRoof) {
  const RampRunCase& c = GetParam();
  // The tests that run frames and need contacts call this first. Those that only read positions
  // off a template do without it.
  engine::Physics::Install();
  std::vector<std::string> rows(static_cast<size_t>(c.freeRows), ". | . | . | . | .");
  rows.push_back(". | / | . | . | .");
  rows.push_back(". | T4 | . | . | .");
  for (int i = 0; i < 3; ++i) rows.push_back(". | = | . | . | .");
  // The hero needs a live piece to touch, and a template is inactive, so the run uses a copy of
  // it.
  Handle<Object> piece = engine::Instantiate(content::BuildPieceTemplate(Layout(rows)));
  const float length = Info(piece).lengthTerrain;
  // The origin of a piece is its middle, so half the length is added to put the near end at z 1.
  // With one free row the piece is 12 m long and its centre starts at z 7.
  piece->SetPosition({0, 0, 1.0f + length * 0.5f});  // near end just ahead of the hero
  Handle<Object> hero = engine::CreateObject("Hero");
  hero->SetPosition({-5, 1.0f, 0});
  // The body is 2 m tall with its centre at y 1, so its feet start exactly on the ground, in the
  // left lane at x -5.
  hero->SetLocalScale({1, 2, 1});
  hero->AddComponent<engine::BoxCollider>();
  hero->AddComponent<engine::Body>();
  // Until the hero is over the middle of the train.
  const float travel = 1.0f + 2.0f * static_cast<float>(c.freeRows + 1) + 4.0f;
  for (float moved = 0; moved < travel; moved += c.step) {
    // The track moves before the frame runs, so each physics step works on the new overlap, never
    // more than one step deep.
    piece->SetPosition(piece->Position() - Vector3(0, 0, c.step));
    engine::Frame::Run(engine::Time::FixedDeltaTime());
    Vector3 at = hero->Position();
    // Contact with the slope can push the hero back along the track. Only z is put back, so the
    // height and the sideways position at the end are the physics' own result.
    at.z = 0;  // the hero never moves along the track
    hero->SetPosition(at);
  }
  // The hero's centre is 1 m above its feet, so this compares the feet with the roof. The small
  // tolerance leaves room for how the body settles.
  EXPECT_NEAR(hero->Position().y - 1.0f, content::kTrainRoofHeight, 0.05f);
  EXPECT_NEAR(hero->Position().x, -5.0f, 1e-3f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Speeds, RampRun,
                         ::testing::Values(RampRunCase{"OneFreeRowAtStartSpeed", 1, 0.28f},
                                           RampRunCase{"OneFreeRowAtTopSpeed", 1, 0.54f},
                                           RampRunCase{"OneFreeRowFasterStill", 1, 0.8f},
                                           RampRunCase{"ThreeFreeRowsAtTopSpeed", 3, 0.54f}),
                         [](const ::testing::TestParamInfo<RampRunCase>& param) { return std::string(param.param.name); });
// clang-format on

// Which obstacles a hero body touches as the track carries a barrier through it: a body the
// size of a standing hero (2 m), of a rolling one (1 m), or of one in the air (its feet 1.5 m up).
class HeardContacts : public engine::ComponentT<HeardContacts> {
 public:
  const char* TypeName() const override { return "HeardContacts"; }
  // Keeps only objects with a BarrierInformation, so touching the ground does not count as a hit.
  void OnContactEnter(const engine::Contact& c) override {
    if (Object* o = c.otherObject.Get(); o && o->GetComponentPtr<BarrierInformation>()) names.push_back(o->Name());
  }
  std::vector<std::string> names;
};

// One move against one barrier: the barrier's layout cell, the hero's pose, and whether the two
// should touch.
struct PassCase {
  const char* name;
  const char* cell;
  // The feet are the lowest point of the body, so its centre is at feet + height / 2: feet at 1.5
  // and a height of 2 put it at 2.5.
  float feet, height;
  bool hits;
  friend void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }
};

class BarrierPass : public PieceBuilderTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(BarrierPass, OnlyTheRightMovePassesTheBarrier) {
  const PassCase& c = GetParam();
  engine::Physics::Install();
  Handle<Object> piece = engine::Instantiate(content::BuildPieceTemplate(
      Layout({". | . | . | . | .", std::string(". | . | ") + c.cell + " | . | .", ". | . | . | . | ."})));
  piece->SetPosition({0, 0, 1.0f + Info(piece).lengthTerrain * 0.5f});
  Handle<Object> hero = engine::CreateObject("Hero");
  hero->SetPosition({0, c.feet + c.height * 0.5f, 0});
  hero->SetLocalScale({1, c.height, 1});
  hero->AddComponent<engine::BoxCollider>();
  auto* body = hero->AddComponent<engine::Body>();
  // With gravity on, a hero placed in the air would sink during the step and could hit a barrier
  // it should clear.
  body->useGravity = false;
  auto* heard = hero->AddComponent<HeardContacts>();
  // Forty steps of 0.54 m carry the track 21.6 m. The piece is 6 m long and starts 1 m ahead, so
  // the barrier passes right through the hero's place and well beyond it.
  for (int i = 0; i < 40; ++i) {
    piece->SetPosition(piece->Position() - Vector3(0, 0, 0.54f));
    engine::Frame::Run(engine::Time::FixedDeltaTime());
    // Undoes any push from a contact, so the barrier meets the same pose at every step and a hit
    // cannot knock the hero clear.
    hero->SetPosition({0, c.feet + c.height * 0.5f, 0});  // the hero's own moves hold it here
  }
  EXPECT_EQ(!heard->names.empty(), c.hits) << (heard->names.empty() ? "" : heard->names.front());
}

INSTANTIATE_TEST_SUITE_P(Moves, BarrierPass,
                         ::testing::Values(PassCase{"RunningIntoALowBarrier", "j", 0, 2, true},
                                           PassCase{"JumpingOverALowBarrier", "j", 1.5f, 2, false},
                                           PassCase{"RunningIntoAHighBarrier", "r", 0, 2, true},
                                           PassCase{"RollingUnderAHighBarrier", "r", 0, 1, false},
                                           PassCase{"JumpingIntoAHighBarrier", "r", 2.5f, 2, true},
                                           PassCase{"RunningIntoAJumpOrRollBarrier", "b", 0, 2, true},
                                           PassCase{"RollingUnderAJumpOrRollBarrier", "b", 0, 1, false},
                                           PassCase{"JumpingOverAJumpOrRollBarrier", "b", 2.3f, 2, false}),
                         [](const ::testing::TestParamInfo<PassCase>& param) { return std::string(param.param.name); });

TEST_F(PieceBuilderTest, ARampDoesNotReachBackOverAnObstacle) {
  // On this 8 m piece the barrier has z -4 to -2, the free row -2 to 0 and the ramp's own row 0 to
  // 2. The slope may therefore take in the free row and no more.
  Handle<Object> piece = content::BuildPieceTemplate(
      Layout({". | j | . | . | .", ". | . | . | . | .", ". | / | . | . | .", ". | T1 | . | . | ."}));
  for (Object* o : Children(Info(piece).containDisplays)) {
    if (o->Name() != "Ramp") continue;
    Object* slope = Leaf(*o, "Slope");
    // Starts on the free row before it (z from -2 on an 8 m piece), not under the barrier.
    EXPECT_NEAR(slope->Position().z - slope->LossyScale().z * 0.5f, -2.0f, 1e-4f);
  }
}

TEST_F(PieceBuilderTest, BarriersLeaveTheRightWayThrough) {
  Handle<Object> piece = content::BuildPieceTemplate(Layout({". | j | r | b | ."}));
  std::map<std::string, Object*> bars;
  for (Object* o : Children(Info(piece).containDisplays)) {
    int colliders = 0;
    Walk(o, [&](Object& leaf) {
      for (auto c : leaf.GetComponents<engine::Collider>()) {
        (void)c;
        ++colliders;
        // Remembers the one object that collides, which need not be the display itself. The
        // heights below are measured on it.
        bars[o->Name()] = &leaf;
        auto* info = leaf.GetComponentPtr<BarrierInformation>();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->typeFalling, TypeFalling::front);
      }
    });
    EXPECT_EQ(colliders, 1) << o->Name() << ": only the bar or board collides";
    // Barriers are short: the flights hide them.
    EXPECT_LE(o->GetComponentPtr<BarrierController>()->lengthBarrier, 3.0f);
  }
  // Stops here if a barrier is missing, because indexing the map by an absent name would give a
  // null pointer to the checks below.
  ASSERT_EQ(bars.size(), 3u);
  auto bottom = [](Object* leaf) { return leaf->Position().y - leaf->LossyScale().y * 0.5f; };
  EXPECT_NEAR(bottom(bars["BarrierJump"]), 0.0f, 1e-4f);
  EXPECT_NEAR(TopOf(*bars["BarrierJump"]), content::kJumpBarrierHeight, 1e-4f);
  // The high barrier and the jump-or-roll one leave the same gap underneath. They differ at the
  // top, where the high one must reach further up.
  EXPECT_NEAR(bottom(bars["BarrierRoll"]), content::kRollGap, 1e-4f);
  EXPECT_NEAR(bottom(bars["BarrierEither"]), content::kRollGap, 1e-4f);
  EXPECT_GT(TopOf(*bars["BarrierRoll"]), TopOf(*bars["BarrierEither"]));
  // A rolling hero is 1 m tall, so a smaller gap would make these barriers impossible to roll
  // under.
  EXPECT_GE(content::kRollGap, 1.0f);
}

TEST_F(PieceBuilderTest, MovingTrainsComeTowardsTheHeroWithTheirLampsOff) {
  Handle<Object> piece = content::BuildPieceTemplate(Layout({". | M2 | T2 | . | .", ". | : | = | . | ."}));
  int moving = 0;
  for (Object* o : Children(Info(piece).containDisplays)) {
    auto* controller = o->GetComponentPtr<BarrierController>();
    ASSERT_NE(controller, nullptr);
    if (o->Name() == "TrainMoving") {
      ++moving;
      EXPECT_LT(controller->speedMove, 0.0f);
      // Per physics step: the same metres per second as the track at the same game speed.
      EXPECT_NEAR(controller->speedMove / engine::Time::FixedDeltaTime(), -content::tuning::kTrackMetresPerSpeed,
                  1e-3f);
      ASSERT_FALSE(controller->listLights.IsNull());
      EXPECT_TRUE(IsUnder(controller->listLights.Get(), o));
      EXPECT_FALSE(controller->listLights->ActiveSelf());
    } else {
      EXPECT_EQ(controller->speedMove, 0.0f);
      EXPECT_TRUE(controller->listLights.IsNull());
    }
    Object* body = Leaf(*o, "Body");
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(TopOf(*body), content::kTrainRoofHeight, 1e-4f);
    EXPECT_NEAR(controller->lengthBarrier, body->LossyScale().z, 1e-4f);
  }
  EXPECT_EQ(moving, 1);
}

TEST_F(PieceBuilderTest, WallsTunnelsAndGatesAreBuiltOnTheirLayers) {
  Handle<Object> piece =
      content::BuildPieceTemplate(Layout({"W | . | . | . | .  @tunnel-start", "W | . | . | . | W",
                                          ". | . | . | . | W  @tunnel-end", ". | . | . | . | .  @gate"}));
  std::vector<Object*> walls;
  Object* roof = nullptr;
  Walk(piece.Get(), [&](Object& o) {
    if (o.Name() == "Wall") walls.push_back(&o);
    if (o.Name() == "TunnelRoof") roof = &o;
  });
  ASSERT_EQ(walls.size(), 2u) << "consecutive wall cells are one wall";
  for (Object* w : walls) {
    auto* info = w->GetComponentPtr<BarrierInformation>();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->neverDestroy);
    EXPECT_EQ(info->isWallLeft, w->Position().x < 0);
    EXPECT_EQ(info->isWallRight, w->Position().x > 0);
    EXPECT_FLOAT_EQ(w->LossyScale().z, 4.0f);
    EXPECT_EQ(w->Layer(), kBarrier);
    // Beyond the outer lane's reach, clear of the lane tolerance.
    EXPECT_GT(std::fabs(w->Position().x) - w->LossyScale().x * 0.5f, 5.0f + 1.5f);
  }
  ASSERT_NE(roof, nullptr);
  EXPECT_EQ(roof->Layer(), kTerrain);
  EXPECT_FLOAT_EQ(roof->LossyScale().z, 6.0f);
  EXPECT_NEAR(roof->Position().z, -8.0f * 0.5f + 3.0f, 1e-4f);
  EXPECT_GT(roof->Position().y - roof->LossyScale().y * 0.5f, content::kTrainRoofHeight + 5.0f);

  for (Object* o : Children(Info(piece).containDisplays)) {
    auto* item = o->GetComponentPtr<ItemInformation>();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(o->GetComponentPtr<engine::Collider>()->isTrigger);
    if (item->typeItem == TypeItems::nextGate) {
      ASSERT_FALSE(item->pointFllow.IsNull());
      EXPECT_TRUE(IsUnder(item->pointFllow.Get(), o));
    } else {
      EXPECT_TRUE(item->pointFllow.IsNull());
    }
  }
  // The arch over the gate is decoration: on "Default", so the cover check looks through it.
  bool arch = false;
  Walk(piece.Get(), [&](Object& o) {
    if (o.Name().rfind("[merged", 0) == 0 && o.Layer() == 0 && IsUnder(&o, piece->FindChild("Track").Get()))
      arch = true;
  });
  EXPECT_TRUE(arch);
}

TEST_F(PieceBuilderTest, ChancesAndAlternativesFollowTheLayout) {
  Handle<Object> piece = content::BuildPieceTemplate(
      Layout({". | j:60>b | ?magnet:30>c | ?2x:25 | .", ". | T2:70>c | r:50>none | . | .", ". | = | . | . | ."}));
  std::map<std::string, Object*> byName;
  for (Object* o : Children(Info(piece).containDisplays)) byName[o->Name()] = o;
  // Checks one display by name. A null third argument means there must be no alternative, which
  // holds both for a cell that names none and for one that says none. A failed ASSERT leaves only
  // this lambda, so the other displays are still checked.
  auto expect = [&](const char* name, int percent, const char* other) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(byName.count(name));
    EXPECT_EQ(PercentOf(*byName[name]), percent);
    Handle<Object> o = OtherOf(*byName[name]);
    if (!other) {
      EXPECT_TRUE(o.IsNull());
    } else {
      ASSERT_FALSE(o.IsNull());
      EXPECT_EQ(o->Name(), other);
    }
  };
  expect("BarrierJump", 60, "BarrierEither");
  expect("magnet", 30, "Coin");
  expect("xpoint", 25, nullptr);
  expect("TrainStanding", 70, "Coin");
  expect("BarrierRoll", 50, nullptr);
  // A train's alternative coin lies on the ground the missing train leaves.
  EXPECT_NEAR(OtherOf(*byName["TrainStanding"])->Position().y, content::kCoinHeight, 1e-4f);
}

// --- Copies and determinism ----------------------------------------------------------------

TEST_F(PieceBuilderTest, ACopyKeepsEveryLinkInsideItself) {
  Handle<Object> piece = content::BuildPieceTemplate(
      Layout({". | j:60>b | ?magnet:30>c | ?2x:25>key | .", ". | T2:70>c | M2 | . | .  @gate", ". | = | : | . | ."}));
  Handle<Object> copy = engine::Instantiate(piece);
  ASSERT_FALSE(copy.IsNull());
  Object* root = copy.Get();
  const TerrainInformation& info = Info(copy);
  for (Handle<Object> h :
       {info.containDisplays, info.containInsteads, info.coinDisplays, info.coinInsteads, info.objectTwoSide}) {
    ASSERT_FALSE(h.IsNull());
    EXPECT_TRUE(IsUnder(h.Get(), root));
  }
  int links = 0;
  Walk(root, [&](Object& o) {
    if (auto* b = o.GetComponentPtr<BarrierController>()) {
      for (Handle<Object> h : {b->objectOther, b->listLights}) {
        if (h.IsNull()) continue;
        ++links;
        EXPECT_TRUE(IsUnder(h.Get(), root)) << o.Name();
      }
    }
    if (auto* i = o.GetComponentPtr<ItemInformation>()) {
      for (Handle<Object> h : {i->objectOther, i->pointFllow}) {
        if (h.IsNull()) continue;
        ++links;
        EXPECT_TRUE(IsUnder(h.Get(), root)) << o.Name();
      }
    }
    if (auto* bi = o.GetComponentPtr<BarrierInformation>()) {
      ASSERT_FALSE(bi->parentBarrier.IsNull());
      EXPECT_TRUE(IsUnder(bi->parentBarrier.Get(), root)) << o.Name();
    }
  });
  EXPECT_EQ(links, 6);  // four alternatives, the lamps, the gate's point
}

TEST_F(PieceBuilderTest, TheCopysPieceCollectsEveryDisplayAndInstead) {
  Handle<Object> piece = content::BuildPieceTemplate(
      Layout({". | j:60>b | ?magnet:30>c | c | .", ". | T2:70>c | . | c | .", ". | = | . | . | ."}));
  Handle<Object> copy = engine::Instantiate(piece);
  auto* info = copy->GetComponentPtr<TerrainInformation>();
  // No frame is run in this test, so the method that fills the two lists is called directly.
  info->GetStart();
  EXPECT_EQ(info->listDisplays.size(), Displays(copy).size());
  EXPECT_EQ(info->listInsteads.size(), Insteads(copy).size());
  // The fixed numbers keep the comparisons above from passing on two empty lists. The barrier, the
  // magnet, the train and two coins make five displays; the first three each have an alternative.
  EXPECT_EQ(info->listDisplays.size(), 5u);
  EXPECT_EQ(info->listInsteads.size(), 3u);
}

TEST_F(PieceBuilderTest, TheSameLayoutBuildsTheSamePiece) {
  auto describe = [](Handle<Object> piece) {
    std::string out;
    Walk(piece.Get(), [&](Object& o) {
      const Vector3 p = o.LocalPosition();
      char line[160];
      std::snprintf(line, sizeof line, "%s %d %.3f %.3f %.3f", o.Name().c_str(), o.Layer(), p.x, p.y, p.z);
      out += line;
      if (auto* r = o.GetComponentPtr<engine::MeshRenderer>()) {
        out += " tris " + std::to_string(r->mesh ? r->mesh->TriangleCount() : 0);
        if (r->mesh) {
          const auto& v = r->mesh->vertices;
          if (!v.empty())
            out += " c" + std::to_string(v[v.size() / 2].color.r) + std::to_string(v[v.size() / 2].color.g);
        }
      }
      out += "\n";
    });
    return out;
  };
  const PieceSet set = LoadPieceSet(TrackPieceFiles());
  ASSERT_FALSE(set.pieces.empty());
  const PieceLayout& layout = set.pieces.back();
  const std::string first = describe(content::BuildPieceTemplate(layout));
  const std::string second = describe(content::BuildPieceTemplate(layout));
  EXPECT_EQ(first, second);
  EXPECT_NE(content::PieceSeed("A01"), content::PieceSeed("A02"));
}

}  // namespace
