// The physics world: every present collider's world shape, the bodies, the broad phase, the
// touching pairs of the last step, the event queues and the settings. Internal to
// engine/physics; game code goes through physics.h, colliders and bodies register themselves.
// It does not own colliders or bodies (their objects do): a record holds a pointer only while
// the component is present, and leaves the moment it is disabled, deactivated or destroyed.
// Lifetime: one per process (Get()), listening to the World for destroys from its first use.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/internal/broad_phase.h"
#include "engine/physics/internal/shapes.h"
#include "engine/physics/physics.h"

namespace engine::physics_internal {

class PhysicsWorld final : public WorldObserver {
 public:
  static PhysicsWorld& Get();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Body& b);
  void RemoveBody(Body& b);

  void Step(float h);
  void Dispatch();

  Vector3 gravity{0, -9.81f, 0};
  float sweepLimit = kDefaultSweepLimit;
  void SetLayerCollision(int a, int b, bool on);
  bool LayerCollision(int a, int b) const;

  std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t mask);
  void OverlapSphere(const Vector3& centre, float radius, std::vector<Handle<Collider>>& out, uint32_t mask);
  static Bounds BoundsOf(const Collider& c);

  void Reset();

  void OnDestroyed(Object& object) override;
  void OnComponentDestroyed(Component& component) override;

  // Further than a track piece moves in one step at top speed in a flight (3 m), and shorter
  // than any piece, so recycling a piece ahead is a jump, not a sweep.
  static constexpr float kDefaultSweepLimit = 8.0f;

 private:
  PhysicsWorld();

  struct ColliderRec {
    Collider* collider = nullptr;  // null: a free slot
    Object* object = nullptr;
    uint64_t seq = 0;
    Handle<Collider> handle;
    Handle<Object> objectHandle;
    uint64_t objectId = 0;
    ColliderKind kind = ColliderKind::Box;
    Shape shape;  // now, from the transform
    // A static that moved along z since the last step is tested over its path: its core's z
    // range stretched to this.
    bool swept = false;
    float sweptMinZ = 0, sweptMaxZ = 0;
    float lastStepMinZ = 0, lastStepMaxZ = 0;  // a static's core at the last step: its path's start
    bool hasLastStep = false;
    bool inSweep = false;
    bool trigger = false;
    int layer = 0;
    int32_t body = -1;     // owning body record, from the last sync
    int32_t ownBody = -1;  // a body on the collider's own object, as of bodyEpoch
    uint32_t bodyEpoch = 0;
    // What `shape` was computed from: when none of it changed the shape is still right, so a
    // query right after a step recomputes nothing.
    struct Inputs {
      const Object* parent = nullptr;
      uint32_t parentVersion = 0;
      Vector3 position{0, 0, 0}, scale{0, 0, 0}, center{0, 0, 0};
      Quaternion rotation{0, 0, 0, 0};
      float params[4] = {0, 0, 0, 0};
    } inputs;
    bool inputsValid = false;

    Shape StepShape() const {
      if (!swept) return shape;
      Shape s = shape;
      s.core.min.z = sweptMinZ;
      s.core.max.z = sweptMaxZ;
      return s;
    }
  };
  // The broad phase's key for a record, written by the sync in record order so that re-sorting
  // reads a small dense array rather than the records.
  struct SweepKey {
    float minZ = 0, maxZ = 0;
    bool keep = false;  // a present static
  };
  struct BodyRec {
    Body* body = nullptr;  // null: a free slot
    Object* object = nullptr;
    uint64_t seq = 0;
    Handle<Object> objectHandle;
    std::vector<int32_t> colliders;  // in creation order, refilled at each sync
    Vector3 moved{0, 0, 0};          // this step's displacement, written back at its end
  };
  enum class Kind : uint8_t { Contact = 0, Trigger = 1 };
  enum class Type : uint8_t { Enter = 0, Stay = 1, Exit = 2 };
  struct Pair {
    Kind kind;
    uint64_t seqA, seqB;  // A is the older collider
    int32_t recA, recB;
    ContactPoint point;  // for A
  };
  struct Side {
    Handle<Collider> collider;
    Handle<Object> object;
    Handle<Object> bodyObject;  // null when the collider sits on its body's object or has none
    uint64_t objectId = 0;
  };
  struct Event {
    Type type;
    Kind kind;
    bool hasPoint;
    Side a, b;
    ContactPoint point;  // for A
  };
  // One object's world transform for one sync; parents are shared by their children. With no
  // rotation anywhere up the chain (the track) it is a scale and a translation, and only those
  // are computed.
  struct Memo {
    uint32_t stamp = 0;
    uint32_t generation = 0;  // of the object it was computed for
    uint32_t version = 0;     // changes whenever the result does (0: the world root)
    int32_t body = -1;        // nearest present body at or above the object
    bool diagonal = true;
    Vector3 t{0, 0, 0};
    Vector3 lossy{1, 1, 1};  // with `diagonal`, also the linear part
    glm::mat3 m{1.0f};       // the linear part when not `diagonal`
    Vector3 Apply(const Vector3& p) const { return diagonal ? t + lossy * p : m * p + t; }
  };
  // Per object slot: the body on it and how many present colliders, so destroys of objects
  // without physics cost one look-up.
  struct SlotTag {
    uint32_t generation = 0;
    int32_t body = -1;
    uint32_t colliders = 0;
  };

  void Sync(bool forStep);
  const Memo& MemoOf(const Object& o);
  void Compose(const Memo& parent, const Object& o, Memo& out) const;
  SlotTag& TagOf(const Object& o);
  void Integrate(float h);
  void PushOut();
  void WriteBack();
  void Detect();
  void ConsiderPair(int32_t a, int32_t b);
  void Move(BodyRec& b, const Vector3& d);
  static void CancelInto(Body& b, const Vector3& n);
  bool Pushable(int32_t body) const;
  bool Dynamic(const ColliderRec& r) const;
  Side SideOf(int32_t rec) const;
  Event MakeEvent(Type type, const Pair& p, bool withPoint) const;
  void Deliver(const Event& e);
  static void DeliverTo(Handle<Object> receiver, Type type, Kind kind, const Contact& c);
  template <class Fn>
  void ForCandidates(const Bounds& range, Fn&& fn);

  std::vector<ColliderRec> records_;
  std::vector<int32_t> freeRecords_, pendingFreeRecords_;
  std::vector<BodyRec> bodies_;
  std::vector<int32_t> freeBodies_, pendingFreeBodies_;
  std::vector<int32_t> bodyOrder_;      // present bodies in creation order
  std::vector<int32_t> bodyColliders_;  // colliders owned by a body, after the last sync
  ZSweep sweep_;                        // static colliders
  std::vector<SweepKey> sweepKeys_;     // by record
  std::vector<Memo> memo_;
  std::vector<SlotTag> tags_;
  uint32_t stamp_ = 0;
  uint32_t bodyEpoch_ = 1;    // counts bodies coming and going
  uint32_t memoVersion_ = 0;  // the last version handed to a memo
  bool keysDirty_ = false;    // a sweep key or the sweep's membership changed since its update

  std::vector<Pair> prev_, cur_;
  std::vector<Event> stepEvents_, stepWork_;
  std::vector<Event> removalQueue_, removalWork_;
  bool dispatching_ = false;

  std::vector<int32_t> candidates_;
  std::vector<std::pair<uint64_t, Handle<Collider>>> found_;
  uint32_t layerMatrix_[32];
};

}  // namespace engine::physics_internal
