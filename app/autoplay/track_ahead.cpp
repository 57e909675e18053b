// Reading the track ahead: one sphere query over the stretch in front of the hero, sorted into
// lanes by each collider's centre.
#include "app/autoplay/track_ahead.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "game/core/modules.h"
#include "game/runner/barrier_controller.h"
#include "game/runner/barrier_information.h"
#include "game/runner/item_information.h"

namespace app::autoplay {
namespace {

// Room for every collider in view at once: a read of the longest look-ahead meets about 120.
constexpr size_t kQueryReserve = 1024;
// Obstacles whose far end passed this far behind the hero no longer matter, except a train
// beside it (it blocks a lane change) or under it (its roof carries the hero).
constexpr float kBehind = 12.0f;
// A bar whose bottom is this high above the ground leaves room to roll under it; one whose top
// is no higher than kJumpableTop can be jumped.
constexpr float kRollGapFrom = 0.8f;
constexpr float kJumpableTop = 2.6f;

bool IsPickup(TypeItems kind) {
  switch (kind) {
    case TypeItems::coin:
    case TypeItems::key:
    case TypeItems::sneaker:
    case TypeItems::magnet:
    case TypeItems::jetpack:
    case TypeItems::trampoline:
    case TypeItems::xpoint:
    case TypeItems::hoverboard:
    case TypeItems::scoreBooster:
    case TypeItems::headStart:
    case TypeItems::mysteryBox:
    case TypeItems::hoverbike:
    case TypeItems::missions:
    case TypeItems::challenge: return true;
    default: return false;
  }
}

// The items that start a sequence of their own (the balloon, the way onto a bonus road) and the
// bonus road's reward box: worth going out of the way for.
bool IsSequenceItem(TypeItems kind) {
  return kind == TypeItems::balloon || kind == TypeItems::roadBonus || kind == TypeItems::boxBonus;
}

// What a barrier collider asks of the runner, from its shape: the bar's height above the ground.
ObstacleKind BarrierKind(const engine::Bounds& b) {
  if (b.min.y < kRollGapFrom) return ObstacleKind::jump;
  return b.max.y <= kJumpableTop ? ObstacleKind::either : ObstacleKind::roll;
}

}  // namespace

const char* ObstacleKindName(ObstacleKind kind) {
  switch (kind) {
    case ObstacleKind::jump: return "jump";
    case ObstacleKind::roll: return "roll";
    case ObstacleKind::either: return "either";
    case ObstacleKind::standingTrain: return "train";
    case ObstacleKind::movingTrain: return "moving-train";
    case ObstacleKind::ramp: return "ramp";
  }
  return "?";
}

int LaneOfX(float x) {
  const float lane = std::round(x / kLaneSpacing);
  return lane >= -1.0f && lane <= 1.0f ? static_cast<int>(lane) : 2;
}

void LaneAhead::AddObstacle(const Obstacle& o) {
  int at = obstacleCount;
  while (at > 0 && obstacles[static_cast<size_t>(at - 1)].zNear > o.zNear) --at;
  if (at >= kMaxObstacles) return;
  const int last = std::min(obstacleCount, kMaxObstacles - 1);
  for (int i = last; i > at; --i) obstacles[static_cast<size_t>(i)] = obstacles[static_cast<size_t>(i - 1)];
  obstacles[static_cast<size_t>(at)] = o;
  obstacleCount = std::min(obstacleCount + 1, kMaxObstacles);
}

void LaneAhead::AddPickup(float z) {
  int at = pickupCount;
  while (at > 0 && pickupZ[static_cast<size_t>(at - 1)] > z) --at;
  if (at >= kMaxPickups) return;
  const int last = std::min(pickupCount, kMaxPickups - 1);
  for (int i = last; i > at; --i) pickupZ[static_cast<size_t>(i)] = pickupZ[static_cast<size_t>(i - 1)];
  pickupZ[static_cast<size_t>(at)] = z;
  pickupCount = std::min(pickupCount + 1, kMaxPickups);
}

TrackAhead::TrackAhead() {
  hits_.reserve(kQueryReserve);
  reserved_ = hits_.capacity();
}

void TrackAhead::Read(const engine::Vector3& heroAt, float lookAhead, float trackSpeed, TrackView& out) {
  out.Clear();
  out.trackSpeed = trackSpeed;
  out.lookAhead = lookAhead;
  // One sphere over the stretch from kBehind behind the hero to lookAhead in front, wide enough
  // for the outer lanes.
  const float half = (lookAhead + kBehind) * 0.5f;
  const engine::Vector3 centre{0.0f, 2.0f, heroAt.z + lookAhead - half};
  const float radius = std::sqrt(half * half + 10.0f * 10.0f);
  engine::Physics::OverlapSphere(centre, radius, hits_);
  peakHits_ = std::max(peakHits_, hits_.size());
  const float stepsPerSecond = 1.0f / engine::Time::FixedDeltaTime();
  for (const engine::Handle<engine::Collider>& handle : hits_) {
    const engine::Collider* collider = handle.Get();
    if (!collider) continue;
    const engine::Object& object = collider->GetObject();
    const engine::Bounds b = collider->Bounds();
    const int lane = LaneOfX(b.Center().x);
    if (lane > 1) continue;
    const float zNear = b.min.z - heroAt.z, zFar = b.max.z - heroAt.z;
    if (zNear > lookAhead) continue;
    if (collider->isTrigger) {
      const auto* item = object.GetComponentPtr<ItemInformation>();
      if (!item || item->heightItem || zFar < 0.0f) continue;
      LaneAhead& ahead = out.Lane(lane);
      if (IsSequenceItem(item->typeItem)) {
        ahead.sequenceZ = std::min(ahead.sequenceZ, b.Center().z - heroAt.z);
      } else if (IsPickup(item->typeItem)) {
        ahead.AddPickup(b.Center().z - heroAt.z);
      }
      continue;
    }
    const auto* info = object.GetComponentPtr<BarrierInformation>();
    if (!info || zFar < -kBehind) continue;
    Obstacle o;
    o.zNear = zNear;
    o.zFar = zFar;
    o.yMin = b.min.y;
    o.yMax = b.max.y;
    o.closing = trackSpeed;
    const engine::Object* root = info->parentBarrier.Get();
    const auto* controller = root ? root->GetComponentPtr<BarrierController>() : nullptr;
    if (collider->Kind() == engine::ColliderKind::Ramp) {
      o.kind = ObstacleKind::ramp;
    } else if (info->supportSkis) {
      const bool moving = controller && controller->speedMove != 0.0f;
      o.kind = moving ? ObstacleKind::movingTrain : ObstacleKind::standingTrain;
    } else if (info->typeBarrier == TypeBarrier::neverFall || info->typeBarrier == TypeBarrier::slowSpeed) {
      continue;  // something to stand on, or only a stumble: nothing to avoid
    } else {
      o.kind = BarrierKind(b);
    }
    const float gap = std::max(0.0f, zNear - kHeroFront);
    o.time = trackSpeed > 0.0f ? gap / trackSpeed : kNever;
    if (o.kind == ObstacleKind::movingTrain && controller) {
      // It drives once its near end is within the game's running range; before that only the
      // track carries it.
      const float own = -controller->speedMove * Modules::speedGame * stepsPerSecond;
      const float driveFrom = std::max(0.0f, Modules::rangeRunObj - kHeroFront);
      const float closing = trackSpeed + own;
      if (closing > 0.0f) {
        const float before = std::max(0.0f, gap - driveFrom);
        o.time = (trackSpeed > 0.0f ? before / trackSpeed : (before > 0.0f ? kNever : 0.0f)) + (gap - before) / closing;
        if (before <= 0.0f) o.closing = closing;
      }
    }
    out.Lane(lane).AddObstacle(o);
  }
}

}  // namespace app::autoplay
