// Physics: the step, the event dispatch, the settings and the queries game code calls. A facade
// over one process-wide physics world (engine/physics/internal/physics_world.h), which owns
// every collider's world shape, the broad phase, the touching pairs and the event queues; the
// colliders and bodies themselves are components owned by their objects.
// Lifetime: the world lives for the process; Reset() forgets pairs, events and settings between
// tests (call it after World::Reset()).
//
// Every query first brings every collider's shape up to date with its transform (recomputing the
// ones whose fields or transforms changed), so a transform written a moment ago is seen at once.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/layer_mask.h"

namespace engine {

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};  // of the face the ray entered
  float distance = 0;
  Handle<Collider> collider;
  Handle<Object> object;  // the collider's object
};

class Physics {
 public:
  // Puts the step and the dispatch into the frame's fixed steps. Calling it again changes nothing.
  static void Install();

  // One fixed step of Time::FixedDeltaTime(), and the delivery of the events it collected (the
  // frame calls both; tests may too).
  static void Step();
  static void Dispatch();

  static void SetGravity(const Vector3& g);
  static Vector3 Gravity();
  // Symmetric; filters contacts and pushing, never triggers or queries. Layers 0 to 31.
  static void SetLayerCollision(int a, int b, bool on);
  static bool LayerCollision(int a, int b);

  // A static collider carried further than this along z in one step jumped (a piece recycled
  // ahead) rather than swept across the stretch between.
  static void SetSweepLimit(float metres);
  static float SweepLimit();

  // Nearest hit of non-trigger colliders in `mask`; a collider strictly containing the origin is
  // not seen; equal distances go to the older collider. A zero direction hits nothing.
  static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                           float maxDistance = std::numeric_limits<float>::infinity(),
                                           uint32_t mask = kAllLayers);
  // Every collider in `mask` (triggers included) within `radius` of `centre`, touching included,
  // in creation order. The first form refills `out` (keep it between calls: no allocation).
  static void OverlapSphere(const Vector3& centre, float radius, std::vector<Handle<Collider>>& out,
                            uint32_t mask = kAllLayers);
  static std::vector<Handle<Collider>> OverlapSphere(const Vector3& centre, float radius, uint32_t mask = kAllLayers);

  static void Reset();
};

}  // namespace engine
