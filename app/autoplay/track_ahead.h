// TrackAhead: what the autoplay bot sees of the track in front of the hero — per lane, the
// obstacles (what each asks of a runner: a jump, a roll, either, a train to go round or to run
// over from a ramp, a moving train and how fast it closes), the coins and items to take, and the
// balloon or bonus road to go for.
// Read from the world's colliders with one sphere query and the obstacles' BarrierInformation,
// BarrierController and ItemInformation, the way a player reads the picture: it never looks at
// the track generator's plans or at what a piece will lay next.
// Owns the query buffer (reserved once, so a read never allocates) and nothing in the world.
// Lifetime: the bot's member, for the process; values of TrackView are copied freely.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace app::autoplay {

inline constexpr float kNever = std::numeric_limits<float>::infinity();
inline constexpr int kLanes = 3;  // lanes -1, 0, 1 at x = -5, 0, 5
inline constexpr float kLaneSpacing = 5.0f;
// The hero's body reaches this far in front of its centre (z = 0).
inline constexpr float kHeroFront = 0.5f;

enum class ObstacleKind : uint8_t {
  jump,           // low barrier: jump over it
  roll,           // high bar: roll under it
  either,         // a bar to jump over or roll under
  standingTrain,  // a wall for a runner on the ground; a road for one on its roof
  movingTrain,    // comes towards the hero: never passable
  ramp,           // runs up onto the standing train behind it
};
const char* ObstacleKindName(ObstacleKind kind);

struct Obstacle {
  ObstacleKind kind = ObstacleKind::jump;
  float zNear = 0, zFar = 0;  // along the track, relative to the hero
  float yMin = 0, yMax = 0;
  float closing = 0;    // metres a second it comes nearer now
  float time = kNever;  // seconds until its near end meets the hero's front
};

struct LaneAhead {
  static constexpr int kMaxObstacles = 24;
  static constexpr int kMaxPickups = 32;
  std::array<Obstacle, kMaxObstacles> obstacles{};  // nearest first
  int obstacleCount = 0;
  std::array<float, kMaxPickups> pickupZ{};  // coins and items, nearest first
  int pickupCount = 0;
  // The nearest balloon, way onto a bonus road or reward box; kNever without one.
  float sequenceZ = kNever;

  void Clear() {
    obstacleCount = pickupCount = 0;
    sequenceZ = kNever;
  }
  // Keeps the nearest when full.
  void AddObstacle(const Obstacle& o);
  void AddPickup(float z);
};

struct TrackView {
  std::array<LaneAhead, kLanes> lanes{};  // index lane + 1
  float trackSpeed = 0;                   // metres a second the ground comes nearer
  float lookAhead = 0;                    // how far this view reaches
  LaneAhead& Lane(int lane) { return lanes[static_cast<size_t>(lane + 1)]; }
  const LaneAhead& Lane(int lane) const { return lanes[static_cast<size_t>(lane + 1)]; }
  void Clear() {
    for (LaneAhead& l : lanes) l.Clear();
  }
};

// The lane a world x belongs to, or 2 for anything outside the three (side walls, scenery).
int LaneOfX(float x);

class TrackAhead {
 public:
  TrackAhead();
  // Everything in the three lanes from just behind the hero to `lookAhead` metres in front;
  // `trackSpeed` is how fast the ground comes nearer (moving trains add their own speed).
  void Read(const engine::Vector3& heroAt, float lookAhead, float trackSpeed, TrackView& out);
  // The most colliders one read has seen, and the room reserved for them (a read past the room
  // would allocate).
  size_t PeakHits() const { return peakHits_; }
  size_t ReservedHits() const { return reserved_; }

 private:
  std::vector<engine::Handle<engine::Collider>> hits_;
  size_t peakHits_ = 0, reserved_ = 0;
};

}  // namespace app::autoplay
