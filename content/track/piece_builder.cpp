// Piece templates from layouts. A piece is laid out as the game expects to find it:
//   <code>            TerrainInformation
//     Track           bed, rails, sleepers, side barriers, walls, tunnels, arches (merged) and
//                     their colliders
//     SceneryBase / SceneryTwoSide
//     Displays        obstacles, pickups and markers, each one object the piece starts
//     Insteads        the obstacles and pickups that may show in a display's place (hidden)
//     CoinDisplays    one group per run of coins in a lane
//     CoinInsteads    one group per lane of coins that may show in a display's place (hidden)
// Gameplay colliders are unit boxes on leaf objects sized by their scale, so the contact rules
// (heights measured from the object's y and scale) read the shapes the hero sees.
#include "content/track/piece_builder.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "content/tuning.h"
#include "content/world/air_items.h"
#include "content/world/city_kit.h"
#include "content/world/obstacle_kit.h"
#include "content/world/scenery.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/static_batch.h"
#include "game/runner/barrier_controller.h"
#include "game/runner/barrier_information.h"
#include "game/runner/bonus_road_down.h"
#include "game/runner/item_information.h"
#include "game/runner/move_to_magnet.h"
#include "game/track/terrain_information.h"

namespace content {
namespace {

using engine::Color;
using engine::Handle;
using engine::Mesh;
using engine::MeshRef;
using engine::Object;
using engine::Trs;
using engine::Vector3;
namespace shapes = engine::shapes;

constexpr float kRailTop = 0.32f;
constexpr float kSideBarrierX = 7.9f;
constexpr float kSideBarrierHeight = 12.0f;  // stops a hero that jumps while changing lane out
constexpr float kGroundThickness = 0.4f;
// The ground's collider reaches far deeper than the bed looks: a roll throws the hero down at
// 47 m/s at the start speed and 90 m/s at the top one (1.8 m a physics step): a thin box would let
// it through.
constexpr float kGroundColliderDepth = 4.0f;
// A row of a piece layout, in metres, and a bonus road's tiles: two rows long, this thick, with a gap between neighbours.
constexpr float kRowLength = 2.0f;
constexpr int kTileRows = 2;
constexpr float kTileThickness = 0.6f;
constexpr float kTileGap = 0.18f;
constexpr float kTrainInset = 0.15f;  // a hand's gap between trains laid nose to tail
constexpr float kCoinRadius = 0.6f;
constexpr float kItemRadius = 0.9f;

// Lane pairs of train colours: body and stripe.
constexpr std::array<std::pair<Color, Color>, 4> kTrainColours = {{
    {{0.95f, 0.95f, 0.93f, 1}, {0.90f, 0.22f, 0.25f, 1}},
    {{0.98f, 0.78f, 0.20f, 1}, {0.20f, 0.35f, 0.65f, 1}},
    {{0.35f, 0.62f, 0.85f, 1}, {0.95f, 0.95f, 0.95f, 1}},
    {{0.45f, 0.75f, 0.45f, 1}, {0.98f, 0.90f, 0.40f, 1}},
}};

int LayerOr(std::string_view name, int fallback) {
  const int layer = engine::NameToLayer(name);
  return layer >= 0 ? layer : fallback;
}

float LaneX(int lane) { return static_cast<float>(lane - 1) * kLaneWidth; }

MeshRef TrainMeshFor(int colour, float length) {
  static std::map<std::pair<int, int>, MeshRef> cache;
  const auto key = std::make_pair(colour, static_cast<int>(std::lround(length * 100)));
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const auto& c = kTrainColours[static_cast<size_t>(colour) % kTrainColours.size()];
  MeshRef mesh = TrainMesh(c.first, c.second, length);
  cache.emplace(key, mesh);
  return mesh;
}

const MeshRef& CoinModel() {
  static const MeshRef mesh = CoinMesh();
  return mesh;
}

// Extent of a ramp along z, in piece space.
struct RampSpan {
  int lane = 0;
  float z0 = 0, z1 = 0;  // low end, high end
};

}  // namespace

Handle<Object> MakeItemObject(TypeItems kind, Handle<Object> parent, const Vector3& at) {
  const bool ground = ItemStandsOnGround(kind);
  Handle<Object> o = engine::CreateObject(std::string(TypeItemsName(kind)), parent);
  o->SetLocalPosition(at);
  auto* trigger = o->AddComponent<engine::SphereCollider>();
  trigger->isTrigger = true;
  trigger->radius = kItemRadius;
  if (ground) trigger->center = {0, kItemHeight, 0};
  o->AddComponent<ItemInformation>()->typeItem = kind;
  // A mission item or a challenge letter shows the model of the day's goal, copied in when the
  // item starts; a model of its own would stand in the same place.
  if (kind == TypeItems::missions || kind == TypeItems::challenge) return o;
  Handle<Object> model = engine::CreateObject("Model", o);
  model->AddComponent<engine::MeshRenderer>(ItemMesh(kind), KitMaterials().world);
  if (!ground) model->AddComponent<SpinModel>();
  return o;
}

Handle<Object> MakeCoinObject(Handle<Object> parent, const Vector3& at, bool high) {
  Handle<Object> o = engine::CreateObject(high ? "CoinHigh" : "Coin", parent);
  o->SetLocalPosition(at);
  auto* trigger = o->AddComponent<engine::SphereCollider>();
  trigger->isTrigger = true;
  trigger->radius = kCoinRadius;
  auto* item = o->AddComponent<ItemInformation>();
  item->typeItem = TypeItems::coin;
  item->heightItem = high;
  // Its magnet pull comes with it: a pull starts in a running frame, which must not add it.
  MoveToMagnet::Prepare(*o);
  // The first child is what the hero sees and what the pickup checks is shown. The sparkles of
  // its reveals hang on it after it (each until the pool hands it to another coin, so at worst
  // all of them): their room is made here, not in a run.
  o->ReserveChildren(1 + kCoinSparkles);
  Handle<Object> model = engine::CreateObject("Model", o);
  model->AddComponent<engine::MeshRenderer>(CoinModel(), Materials().coin)->instanced = true;
  model->AddComponent<SpinModel>();
  return o;
}

namespace {

class Builder {
 public:
  explicit Builder(const PieceLayout& layout)
      : layout_(layout),
        half_(layout.length * 0.5f),
        rng_(PieceSeed(layout.code), 29),
        terrain_(LayerOr("RNX-Terrain", 8)),
        barrier_(LayerOr("RNX-Barrier", 9)) {}

  Handle<Object> Build() {
    root_ = engine::World::Get().CreateTemplate(layout_.code);
    auto* info = root_->AddComponent<TerrainInformation>();
    info->codeTerrain = layout_.code;
    info->lengthTerrain = layout_.length;
    info->listTerrainRan = layout_.variants;
    info->percentRan = layout_.variantChance;
    info->supportMenu = layout_.supportMenu;

    track_ = engine::CreateObject("Track", root_);
    const SceneryParts scenery = BuildScenery(root_, layout_.theme, layout_.length, PieceSeed(layout_.code));
    info->objectTwoSide = scenery.twoSide;
    displays_ = engine::CreateObject("Displays", root_);
    insteads_ = engine::CreateObject("Insteads", root_);
    coinDisplays_ = engine::CreateObject("CoinDisplays", root_);
    coinInsteads_ = engine::CreateObject("CoinInsteads", root_);
    info->containDisplays = displays_;
    info->containInsteads = insteads_;
    info->coinDisplays = coinDisplays_;
    info->coinInsteads = coinInsteads_;

    FindRamps();
    BuildTrack();
    for (const PlacedThing& thing : layout_.things) Place(thing);
    engine::MergeStaticChildren(track_);
    return root_;
  }

 private:
  float PieceZ(float layoutZ) const { return -half_ + layoutZ; }
  float CentreZ(const PlacedThing& t) const { return PieceZ(t.z + t.length * 0.5f); }

  // Ramps reach back over the free ground before them, so the slope is gentle enough to run up.
  void FindRamps() {
    for (const PlacedThing& t : layout_.things) {
      if (t.kind != PlacedKind::ramp) continue;
      float start = t.z;
      const int maxRows = static_cast<int>(kMaxRampLength / kLayoutRowMetres);
      for (int row = t.row - 1; row >= 0 && t.row - row < maxRows && FreeGround(t.lane, row); --row) {
        start -= kLayoutRowMetres;
      }
      // The high end meets the front of the train it leads onto.
      ramps_.push_back({t.lane, PieceZ(start), PieceZ(t.z + t.length + kTrainInset)});
      const float length = ramps_.back().z1 - ramps_.back().z0;
      if (kTrainRoofHeight / length > 1.0f) {
        engine::Log("TRACK", layout_.path + ":" + std::to_string(t.line) +
                                 ": ramp has no free row before it and is too steep to run up; leave a free row");
      }
    }
  }

  bool FreeGround(int lane, int row) const {
    for (const PlacedThing& t : layout_.things) {
      if (t.lane != lane || row < t.row || row >= t.row + t.rows) continue;
      switch (t.kind) {
        case PlacedKind::coin:
        case PlacedKind::coinArc:
        case PlacedKind::coinHigh:
        case PlacedKind::item: break;
        default: return false;
      }
    }
    return true;
  }

  // The height of what stands under a pickup at z: a train roof, a ramp's slope or the ground.
  float BaseAt(int lane, float z, bool ignoreTrains = false) const {
    if (!ignoreTrains) {
      for (const PlacedThing& t : layout_.things) {
        if (t.lane != lane || (t.kind != PlacedKind::trainStanding && t.kind != PlacedKind::trainMoving)) continue;
        if (z >= PieceZ(t.z) && z < PieceZ(t.z + t.length)) return kTrainRoofHeight;
      }
    }
    for (const RampSpan& r : ramps_) {
      if (r.lane != lane || z < r.z0 || z > r.z1) continue;
      return kTrainRoofHeight * std::clamp((z - r.z0) / (r.z1 - r.z0), 0.0f, 1.0f);
    }
    return 0.0f;
  }

  Handle<Object> Leaf(const char* name, Handle<Object> parent, int layer, const Vector3& centre, const Vector3& size) {
    Handle<Object> o = engine::CreateObject(name, parent);
    o->SetLayer(layer);
    o->SetLocalPosition(centre);
    o->SetLocalScale(size);
    return o;
  }

  void StaticMesh(const char* name, int layer, Mesh&& mesh) {
    if (mesh.vertices.empty()) return;
    Handle<Object> o = engine::CreateObject(name, track_);
    o->SetLayer(layer);
    auto shared = std::make_shared<Mesh>(std::move(mesh));
    shared->MarkChanged();
    o->AddComponent<engine::MeshRenderer>(shared, KitMaterials().world)->isStatic = true;
  }

  // A bonus road in the sky: no bed and no rails, each lane a row of loose tiles the hero's
  // weight sets off (BonusRoadDown), two metres of track to a tile's half.
  void BuildSkyTiles() {
    static const MeshRef tileLight = shapes::BevelBox({1, 1, 1}, 0.08f, {0.45f, 0.88f, 1.0f, 1});
    static const MeshRef tileDark = shapes::BevelBox({1, 1, 1}, 0.08f, {0.62f, 0.45f, 1.0f, 1});
    const int rows = static_cast<int>(layout_.length / kRowLength + 0.5f);
    for (int lane = 0; lane < kLayoutLanes; ++lane) {
      const float x = LaneX(lane);
      for (int row = 0; row < rows; row += kTileRows) {
        const int span = std::min(kTileRows, rows - row);
        const float z0 = -half_ + static_cast<float>(row) * kRowLength;
        const float len = static_cast<float>(span) * kRowLength;
        // The tile that moves, its look, and its ground: a box as deep as the lanes' ground (for
        // the same reason, a roll's push), its top flush with the tile's.
        Handle<Object> tile = engine::CreateObject("Tile", track_);
        tile->SetLocalPosition({x, 0.0f, z0 + len * 0.5f});
        const bool light = ((row / kTileRows) + lane) % 2 == 0;
        Leaf("TileLook", tile, terrain_, {0, -kTileThickness * 0.5f, 0},
             {kLaneWidth - kTileGap, kTileThickness, len - kTileGap})
            ->AddComponent<engine::MeshRenderer>(light ? tileLight : tileDark, KitMaterials().world);
        Handle<Object> ground = Leaf("TileGround", tile, terrain_, {0, -kGroundColliderDepth * 0.5f, 0},
                                     {kLaneWidth - kTileGap, kGroundColliderDepth, len - kTileGap});
        ground->AddComponent<engine::BoxCollider>();
        // A small give under the feet (0.1 m down and back: more, and a runner stands in a hole
        // the next tile's edge trips), then the drop at the runner's heels: a tile is run over in
        // about 0.3 s, so it goes a moment after the feet have left it, where the camera still
        // sees it, and sinks slowly enough to be seen going (the same 140 m, over 10 s).
        auto* down = ground->AddComponent<BonusRoadDown>();
        down->parentTran = tile;
        down->timeDownStart = 0.1f;
        down->speedDownStart = 1.0f;
        down->timeDownEnd = 0.2f;
        down->speedDownEnd = 0.5f;
        down->timeFall = {0.0f, 0.05f};
        down->timeDownTrap = 14.0f;
        down->speedDownTrap = 10.0f;
      }
    }
  }

  void BuildTrack() {
    const float length = layout_.length;
    if (layout_.theme == "sky") {
      BuildSkyTiles();
      Mesh rails;
      for (float s : {-1.0f, 1.0f}) {
        rails.Append(*shapes::Box({0.18f, 0.18f, length}, {1.0f, 0.85f, 0.35f, 1}),
                     Trs({s * (kSideBarrierX + 0.15f), 0.9f, 0}));
        Leaf("SideBarrier", track_, terrain_, {s * (kSideBarrierX + 0.25f), kSideBarrierHeight * 0.5f, 0},
             {0.5f, kSideBarrierHeight, length})
            ->AddComponent<engine::BoxCollider>();
      }
      StaticMesh("Rails", terrain_, std::move(rails));
      return;
    }
    Mesh bed, overhead, walls;
    bed.Append(*shapes::Box({2 * kSideBarrierX, kGroundThickness, length}, {0.62f, 0.58f, 0.55f, 1}),
               Trs({0, -kGroundThickness * 0.5f, 0}));
    const MeshRef sleeper = shapes::Box({2.6f, 0.14f, 0.42f}, {0.55f, 0.38f, 0.26f, 1});
    const MeshRef rail = shapes::Box({0.16f, 0.18f, length}, {0.72f, 0.74f, 0.78f, 1});
    for (int lane = 0; lane < kLayoutLanes; ++lane) {
      const float x = LaneX(lane);
      for (float z = -half_ + 0.6f; z < half_; z += 1.25f) bed.Append(*sleeper, Trs({x, 0.07f, z}));
      bed.Append(*rail, Trs({x - 0.72f, kRailTop - 0.09f, 0}));
      bed.Append(*rail, Trs({x + 0.72f, kRailTop - 0.09f, 0}));
      // The ground the hero stands on: one box per lane, its top at y = 0, lanes edge to edge
      // so a lane change never crosses a seam.
      Leaf("Ground", track_, terrain_, {x, -kGroundColliderDepth * 0.5f, 0}, {kLaneWidth, kGroundColliderDepth, length})
          ->AddComponent<engine::BoxCollider>();
    }
    // Side barriers: a low fence to see, a tall collider so a jump outwards is stopped too.
    for (float s : {-1.0f, 1.0f}) {
      bed.Append(*shapes::Box({0.3f, 1.1f, length}, {0.80f, 0.78f, 0.74f, 1}),
                 Trs({s * (kSideBarrierX + 0.15f), 0.55f, 0}));
      bed.Append(*shapes::Box({0.36f, 0.12f, length}, {0.95f, 0.75f, 0.15f, 1}),
                 Trs({s * (kSideBarrierX + 0.15f), 1.16f, 0}));
      Leaf("SideBarrier", track_, terrain_, {s * (kSideBarrierX + 0.25f), kSideBarrierHeight * 0.5f, 0},
           {0.5f, kSideBarrierHeight, length})
          ->AddComponent<engine::BoxCollider>();
    }
    float tunnelStart = 0;
    bool inTunnel = false;
    for (const PlacedThing& t : layout_.things) {
      switch (t.kind) {
        case PlacedKind::wall: {
          const float side = t.lane == kLaneLeftSide ? -1.0f : 1.0f;
          const float z0 = PieceZ(t.z), z1 = PieceZ(t.z + t.length);
          AppendWall(walls, side, z0, z1);
          Handle<Object> wall =
              Leaf("Wall", track_, barrier_,
                   {side * (kWallInnerX + kWallThickness * 0.5f), kWallHeight * 0.5f, (z0 + z1) * 0.5f},
                   {kWallThickness, kWallHeight, z1 - z0});
          wall->AddComponent<engine::BoxCollider>();
          auto* bi = wall->AddComponent<BarrierInformation>();
          bi->typeBarrier = TypeBarrier::alwaysFall;
          bi->typeFalling = TypeFalling::front;
          bi->isWallLeft = side < 0;
          bi->isWallRight = side > 0;
          bi->neverDestroy = true;
          bi->supportSkis = true;
          bi->parentBarrier = wall;
          break;
        }
        case PlacedKind::tunnelStart:
          inTunnel = true;
          tunnelStart = PieceZ(t.z);
          break;
        case PlacedKind::tunnelEnd:
          if (inTunnel) {
            const float z1 = PieceZ(t.z + t.length);
            Mesh shell;
            AppendTunnel(shell, tunnelStart, z1);
            StaticMesh("Tunnel", terrain_, std::move(shell));
            Leaf("TunnelRoof", track_, terrain_,
                 {0, kTunnelRoofBottom + kTunnelRoofThickness * 0.5f, (tunnelStart + z1) * 0.5f},
                 {2 * kTunnelHalfWidth, kTunnelRoofThickness, z1 - tunnelStart})
                ->AddComponent<engine::BoxCollider>();
            inTunnel = false;
          }
          break;
        case PlacedKind::cameraGate: AppendGateArch(overhead, CentreZ(t)); break;
        default: break;
      }
    }
    StaticMesh("Bed", terrain_, std::move(bed));
    StaticMesh("Walls", barrier_, std::move(walls));
    StaticMesh("Arches", 0, std::move(overhead));  // decorative overhead: "Default"
  }

  void Place(const PlacedThing& t) {
    switch (t.kind) {
      case PlacedKind::none:
      case PlacedKind::wall: return;  // walls are part of the track
      case PlacedKind::tunnelStart:
      case PlacedKind::tunnelEnd:
      case PlacedKind::cameraGate: Marker(t); return;
      case PlacedKind::coin:
      case PlacedKind::coinArc:
      case PlacedKind::coinHigh: AddCoin(t); return;
      default: break;
    }
    const float x = t.lane >= 0 && t.lane < kLayoutLanes ? LaneX(t.lane) : 0.0f;
    const float z = CentreZ(t);
    Handle<Object> display = t.kind == PlacedKind::item ? MakeItem(t.item, displays_, t.lane, x, z)
                                                        : MakeObstacle(t.kind, displays_, t, x, z);
    if (display.IsNull()) return;
    Handle<Object> other = MakeInstead(t, x, z);
    if (auto* barrier = display->GetComponentPtr<BarrierController>()) {
      barrier->percentShow = t.chance;
      barrier->objectOther = other;
    } else if (auto* item = display->GetComponentPtr<ItemInformation>()) {
      item->percentShow = t.chance;
      item->objectOther = other;
    }
  }

  // The alternative of a display, hidden, at the display's place.
  Handle<Object> MakeInstead(const PlacedThing& t, float x, float z) {
    const Alternative& alt = t.other;
    const bool trainGone = t.kind == PlacedKind::trainStanding || t.kind == PlacedKind::trainMoving;
    Handle<Object> other;
    switch (alt.kind) {
      case PlacedKind::none: return {};
      case PlacedKind::coin: {
        const float y = BaseAt(t.lane, z, trainGone) + kCoinHeight;
        other = MakeCoin(InsteadGroup(t.lane), {x, y, z}, false);
        break;
      }
      case PlacedKind::item: other = MakeItem(alt.item, insteads_, t.lane, x, z, trainGone); break;
      default: {
        PlacedThing at = t;
        at.kind = alt.kind;
        other = MakeObstacle(alt.kind, insteads_, at, x, z);
        break;
      }
    }
    if (!other.IsNull()) other->SetActive(false);
    return other;
  }

  Handle<Object> InsteadGroup(int lane) {
    const std::string name = "Lane" + std::to_string(lane);
    Handle<Object> group = coinInsteads_->FindChild(name);
    if (group.IsNull()) group = engine::CreateObject(name, coinInsteads_);
    return group;
  }

  Handle<Object> ObstacleRoot(const char* name, Handle<Object> parent, float x, float z, float length) {
    Handle<Object> o = engine::CreateObject(name, parent);
    o->SetLayer(barrier_);
    o->SetLocalPosition({x, 0, z});
    o->AddComponent<BarrierController>()->lengthBarrier = length;
    return o;
  }

  // The collider of an obstacle: a unit box on a leaf sized by its scale.
  BarrierInformation* Collider(Handle<Object> root, const char* name, const Vector3& centre, const Vector3& size,
                               TypeBarrier type, bool ramp = false) {
    Handle<Object> leaf = Leaf(name, root, barrier_, centre, size);
    if (ramp) {
      leaf->AddComponent<engine::RampCollider>()->rises = engine::RampRise::PositiveZ;
    } else {
      leaf->AddComponent<engine::BoxCollider>();
    }
    auto* info = leaf->AddComponent<BarrierInformation>();
    info->typeBarrier = type;
    info->typeFalling = TypeFalling::front;
    info->parentBarrier = root;
    return info;
  }

  void Draw(Handle<Object> o, const MeshRef& mesh, const engine::MaterialRef& material) {
    o->AddComponent<engine::MeshRenderer>(mesh, material);
  }

  Handle<Object> MakeObstacle(PlacedKind kind, Handle<Object> parent, const PlacedThing& t, float x, float z) {
    switch (kind) {
      case PlacedKind::trainStanding:
      case PlacedKind::trainMoving: {
        const bool moving = kind == PlacedKind::trainMoving;
        const float length = t.length - 2 * kTrainInset;
        Handle<Object> o = ObstacleRoot(moving ? "TrainMoving" : "TrainStanding", parent, x, z, length);
        const int colour = static_cast<int>(rng_.Below(static_cast<uint32_t>(kTrainColours.size())));
        Draw(o, TrainMeshFor(colour, length), Materials().world);
        // The body box is the roof the hero lands on: within 1.5 m of its top counts as standing.
        Collider(o, "Body", {0, kTrainRoofHeight * 0.5f, 0}, {kTrainWidth, kTrainRoofHeight, length},
                 TypeBarrier::normal)
            ->supportSkis = true;
        if (moving) {
          auto* controller = o->GetComponentPtr<BarrierController>();
          controller->speedMove = MovingTrainSpeedMove();
          Handle<Object> lights = engine::CreateObject("Lights", o);
          lights->SetLayer(barrier_);
          Draw(lights, TrainLightsMesh(length), KitMaterials().lights);
          lights->SetActive(false);
          controller->listLights = lights;
        }
        return o;
      }
      case PlacedKind::barrierJump: {
        Handle<Object> o = ObstacleRoot("BarrierJump", parent, x, z, kBarrierDepth);
        Draw(o, JumpBarrierMesh(), KitMaterials().world);
        Collider(o, "Board", {0, kJumpBarrierHeight * 0.5f, 0}, {kBarrierWidth, kJumpBarrierHeight, kBarrierDepth},
                 TypeBarrier::normal);
        return o;
      }
      case PlacedKind::barrierRoll:
      case PlacedKind::barrierEither: {
        const bool roll = kind == PlacedKind::barrierRoll;
        const float top = roll ? kRollBarTop : kEitherBarTop;
        Handle<Object> o = ObstacleRoot(roll ? "BarrierRoll" : "BarrierEither", parent, x, z, kBarrierDepth);
        Draw(o, roll ? RollBarrierMesh() : EitherBarrierMesh(), KitMaterials().world);
        // Only the bar collides: the posts stand outside the lane and the gap under it is open.
        Collider(o, "Bar", {0, (kRollGap + top) * 0.5f, 0}, {kBarrierWidth, top - kRollGap, kBarrierDepth},
                 TypeBarrier::normal);
        return o;
      }
      case PlacedKind::ramp: {
        const RampSpan* span = nullptr;
        for (const RampSpan& r : ramps_) {
          if (r.lane == t.lane && r.z1 >= CentreZ(t)) {
            span = &r;
            break;
          }
        }
        if (!span) return {};
        const float length = span->z1 - span->z0, centre = (span->z0 + span->z1) * 0.5f;
        Handle<Object> o = ObstacleRoot("Ramp", parent, x, centre, length);
        Draw(o, RampMesh(length, kTrainRoofHeight), KitMaterials().world);
        Collider(o, "Slope", {0, kTrainRoofHeight * 0.5f, 0}, {kTrainWidth, kTrainRoofHeight, length},
                 TypeBarrier::neverFall, true);
        return o;
      }
      default: return {};
    }
  }

  Handle<Object> MakeItem(TypeItems kind, Handle<Object> parent, int lane, float x, float z,
                          bool ignoreTrains = false) {
    const bool ground = ItemStandsOnGround(kind);
    const float base = BaseAt(lane, z, ignoreTrains);
    return MakeItemObject(kind, parent, {x, base + (ground ? 0.0f : kItemHeight), z});
  }

  Handle<Object> MakeCoin(Handle<Object> parent, const Vector3& at, bool high) {
    return MakeCoinObject(parent, at, high);
  }

  void AddCoin(const PlacedThing& t) {
    const float x = LaneX(t.lane), z = CentreZ(t);
    const bool high = t.kind == PlacedKind::coinHigh;
    float y = kFlightCoinHeight;
    if (!high) {
      const float base = BaseAt(t.lane, z);
      y = base + kCoinHeight;
      if (t.kind == PlacedKind::coinArc) y = base + (BarrierInCell(t) ? kArcCoinPeakHeight : kArcCoinHeight);
    }
    // A run of coins in one lane is one group: a new group when the lane, the kind of run
    // (ground or flight) or the row sequence breaks.
    RunKey key{t.lane, high};
    auto it = runs_.find(key);
    if (it == runs_.end() || it->second.lastRow < t.row - 1) {
      const std::string name = "Coins" + std::to_string(t.lane) + (high ? "High" : "") + "_" + std::to_string(t.row);
      Run run{engine::CreateObject(name, coinDisplays_), t.row};
      it = runs_.insert_or_assign(key, run).first;
    }
    it->second.lastRow = t.row;
    MakeCoin(it->second.group, {x, y, z}, high);
  }

  bool BarrierInCell(const PlacedThing& coin) const {
    for (const PlacedThing& t : layout_.things) {
      if (t.lane == coin.lane && t.row == coin.row &&
          (t.kind == PlacedKind::barrierJump || t.kind == PlacedKind::barrierEither ||
           t.kind == PlacedKind::barrierRoll)) {
        return true;
      }
    }
    return false;
  }

  // Tunnel ends and camera gates: triggers across the whole width at their row.
  void Marker(const PlacedThing& t) {
    const float z = CentreZ(t);
    TypeItems kind = TypeItems::nextGate;
    if (t.kind == PlacedKind::tunnelStart) kind = TypeItems::startTunner;
    if (t.kind == PlacedKind::tunnelEnd) kind = TypeItems::endTunner;
    Handle<Object> o = engine::CreateObject(std::string(TypeItemsName(kind)), displays_);
    o->SetLocalPosition({0, 0, z});
    auto* trigger = o->AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {3 * kLaneWidth, 8.0f, 1.0f};
    trigger->center = {0, 4.0f, 0};
    auto* item = o->AddComponent<ItemInformation>();
    item->typeItem = kind;
    if (kind == TypeItems::nextGate) {
      // The camera looks here for a moment: the middle of the arch at the hero's height, a few
      // metres on, so the view swings past the arch as the hero runs through it.
      Handle<Object> point = engine::CreateObject("PointFollow", o);
      point->SetLocalPosition({0, 1.5f, 4.0f});
      item->pointFllow = point;
    }
  }

  struct RunKey {
    int lane;
    bool high;
    bool operator<(const RunKey& o) const { return lane != o.lane ? lane < o.lane : high < o.high; }
  };
  struct Run {
    Handle<Object> group;
    int lastRow = 0;
  };

  const PieceLayout& layout_;
  float half_;
  engine::Pcg32 rng_;
  int terrain_, barrier_;
  Handle<Object> root_, track_, displays_, insteads_, coinDisplays_, coinInsteads_;
  std::vector<RampSpan> ramps_;
  std::map<RunKey, Run> runs_;
};

}  // namespace

float MovingTrainSpeedMove() { return -tuning::kTrackMetresPerSpeed * engine::Time::FixedDeltaTime(); }

uint64_t PieceSeed(std::string_view code) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (char c : code) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

Handle<Object> BuildPieceTemplate(const PieceLayout& layout) { return Builder(layout).Build(); }

std::vector<Handle<Object>> BuildPieceTemplates(const PieceSet& set) {
  std::vector<Handle<Object>> out;
  out.reserve(set.pieces.size());
  for (const PieceLayout& layout : set.pieces) out.push_back(BuildPieceTemplate(layout));
  return out;
}

}  // namespace content
