// The obstacle kit: low-poly meshes for what stands on the track — low, high and jump-or-roll
// barriers, ramps, side walls, tunnel shells, camera-gate arches, the lamps of a moving train —
// and one small readable model for every kind of pickup; plus the sizes those meshes are built
// to, which the piece builder uses for the colliders so what the hero sees is what it hits.
// Owns the cached meshes (built on first use, shared by every piece for the process) and the
// two materials they draw with. Does not own or place any object: the piece builder does.
// Colour lives in the vertices, like the city kit, so a whole piece draws with few materials.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/core/modules.h"

namespace content {

// Sizes, in metres, with the track bed's top at y = 0 (the ground the hero runs on).
// A train's body box: its top is the walkable roof.
inline constexpr float kTrainWidth = 3.0f;
inline constexpr float kTrainRoofHeight = 3.9f;
// Barriers span most of a lane, so a hero in the lane always meets the collider.
inline constexpr float kBarrierWidth = 4.0f;
inline constexpr float kBarrierDepth = 0.4f;
inline constexpr float kJumpBarrierHeight = 1.1f;
// The free height under a roll or jump-or-roll bar: more than a rolling hero, less than a
// standing one.
inline constexpr float kRollGap = 1.25f;
inline constexpr float kRollBarTop = 3.3f;    // too high to clear with a normal jump
inline constexpr float kEitherBarTop = 2.1f;  // low enough to jump over
// Side walls stand just outside the outer lanes' reach.
inline constexpr float kWallInnerX = 7.6f;
inline constexpr float kWallThickness = 0.8f;
inline constexpr float kWallHeight = 4.5f;
// Tunnels: the roof clears a jump from a train roof, so only the cover check ever sees it.
inline constexpr float kTunnelRoofBottom = 10.0f;
inline constexpr float kTunnelRoofThickness = 1.0f;
inline constexpr float kTunnelHalfWidth = 9.8f;
inline constexpr float kGateArchHeight = 9.0f;

struct ObstacleMaterials {
  engine::MaterialRef world;   // lit, white: vertex colours
  engine::MaterialRef lights;  // unlit, white: lamps that read at night
};
const ObstacleMaterials& KitMaterials();

// Barriers, centred on x = 0 and z = 0, standing on y = 0, facing the hero (-z).
engine::MeshRef JumpBarrierMesh();
engine::MeshRef RollBarrierMesh();
engine::MeshRef EitherBarrierMesh();
// A wedge rising towards +z from 0 to `height` over `length`, kTrainWidth wide, with kerbs.
engine::MeshRef RampMesh(float length, float height);
// The two head lamps on a train's front (at z = -length / 2).
engine::MeshRef TrainLightsMesh(float length);

// Static parts appended into a piece's merged geometry (in the piece's space).
// A wall beside the track on `side` (-1 left, +1 right) from z0 to z1.
void AppendWall(engine::Mesh& mesh, float side, float z0, float z1);
// Walls and roof of a tunnel from z0 to z1, with a portal at its near end.
void AppendTunnel(engine::Mesh& mesh, float z0, float z1);
// A decorative arch across the track at z.
void AppendGateArch(engine::Mesh& mesh, float z);

// The pickup model for `kind`, about 1.2 m across, centred on the origin (trampolines, bonus
// entries and balloons, which the hero is moved onto, stand on y = 0 instead). Coins use the
// city kit's coin.
engine::MeshRef ItemMesh(TypeItems kind);
// The hot-air balloon, basket bottom on y = 0, about 8.4 m tall: the track's balloon pickup and
// the one every hero carries hidden for its flight.
engine::MeshRef HotAirBalloonMesh();
// Whether the pickup's object stands on the ground rather than floating at item height.
bool ItemStandsOnGround(TypeItems kind);

// Turns its object about the vertical axis, for the visible model of a coin or pickup.
class SpinModel : public engine::ComponentT<SpinModel> {
 public:
  const char* TypeName() const override { return "SpinModel"; }
  void FixedUpdate() override { GetObject().Rotate({0, degreesPerSecond * engine::Time::FixedDeltaTime(), 0}); }
  float degreesPerSecond = 120.0f;
};

}  // namespace content
