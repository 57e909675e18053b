// The facade over the process-wide physics world, the frame hooks and layer masks.
#include "engine/physics/physics.h"

#include <string>

#include "engine/core/frame.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/internal/physics_world.h"

namespace engine {
namespace {
// Forwards the static physics calls to one process-wide world, so all callers share its settings,
// touching pairs and event queues. A step collects events and the dispatch delivers them, so code
// that drives physics by hand calls Step before Dispatch. Apart from the sweep limit and the layer
// masks, arguments pass through unchanged.
physics_internal::PhysicsWorld& W() { return physics_internal::PhysicsWorld::Get(); }
}  // namespace

void Physics::Install() {
  FrameHooks& hooks = Frame::Hooks();
  // The hooks capture nothing and look the world up when they run, so installing them does not
  // create it.
  hooks.physicsStep = [] { Physics::Step(); };
  hooks.dispatch = [] { Physics::Dispatch(); };
}

void Physics::Step() { W().Step(Time::FixedDeltaTime()); }
void Physics::Dispatch() { W().Dispatch(); }

void Physics::SetGravity(const Vector3& g) { W().gravity = g; }
Vector3 Physics::Gravity() { return W().gravity; }
void Physics::SetLayerCollision(int a, int b, bool on) { W().SetLayerCollision(a, b, on); }
bool Physics::LayerCollision(int a, int b) { return W().LayerCollision(a, b); }

// A negative limit is stored as 0, so after passing -2 SweepLimit() returns 0.
void Physics::SetSweepLimit(float metres) { W().sweepLimit = metres < 0 ? 0 : metres; }
float Physics::SweepLimit() { return W().sweepLimit; }

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           uint32_t mask) {
  return W().Raycast(origin, direction, maxDistance, mask);
}

void Physics::OverlapSphere(const Vector3& centre, float radius, std::vector<Handle<Collider>>& out, uint32_t mask) {
  W().OverlapSphere(centre, radius, out, mask);
}

std::vector<Handle<Collider>> Physics::OverlapSphere(const Vector3& centre, float radius, uint32_t mask) {
  std::vector<Handle<Collider>> out;
  W().OverlapSphere(centre, radius, out, mask);
  return out;
}

void Physics::Reset() { W().Reset(); }

uint32_t LayerMaskOf(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = World::Get().NameToLayer(name);
    // A negative layer means the name is unknown; skipping it keeps the bits of the other names.
    if (layer < 0) {
      Log("PHYS", "LayerMask: no layer is named \"" + std::string(name) + "\"; it adds nothing", LogLevel::Warn);
      continue;
    }
    // Layers 0 and 3 give 1 | 8 = 9. A repeated name sets the same bit again, and an empty list
    // leaves the mask 0.
    mask |= LayerBit(layer);
  }
  return mask;
}

}  // namespace engine
