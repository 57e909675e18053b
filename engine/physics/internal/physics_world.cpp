// The step as named phases (sync, integrate, push out, write back, detect), the pair and event
// bookkeeping, and the queries.
#include "engine/physics/internal/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine::physics_internal {
namespace {

constexpr int kPushPasses = 4;
// Colliders a body's list has room for from the start (a hero carries a handful).
constexpr size_t kBodyColliderRoom = 16;

const Quaternion kIdentity{1, 0, 0, 0};

Vector3 FreeAxes(uint32_t constraints) {
  return {(constraints & kFreezePositionX) ? 0.0f : 1.0f, (constraints & kFreezePositionY) ? 0.0f : 1.0f,
          (constraints & kFreezePositionZ) ? 0.0f : 1.0f};
}

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
  static PhysicsWorld world;
  return world;
}

PhysicsWorld::PhysicsWorld() {
  std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), 0xFFFFFFFFu);
  records_.reserve(1024);
  bodies_.reserve(64);
  // Filled for every moving collider each step: grown here, never in a running frame.
  candidates_.reserve(1024);
  // The touching pairs and their events: a magnet's cloud of coins about the hero once made
  // these grow in the middle of a run.
  prev_.reserve(256);
  cur_.reserve(256);
  stepEvents_.reserve(256);
  stepWork_.reserve(256);
  sweep_.Reserve(1024);
  // A collider removed in a run queues its exits; the object tags follow the world's slots,
  // which climb to their high-water mark over the first minutes.
  removalQueue_.reserve(64);
  removalWork_.reserve(64);
  tags_.reserve(32768);
  World::Get().AddObserver(this);
}

PhysicsWorld::~PhysicsWorld() { World::Get().RemoveObserver(this); }

// ---------------------------------------------------------------------------------------------
// Registration

PhysicsWorld::SlotTag& PhysicsWorld::TagOf(const Object& o) {
  const Handle<Object> h = o.Self();
  if (h.Index() >= tags_.size()) tags_.resize(std::max<size_t>(h.Index() + 1, tags_.size() * 2));
  SlotTag& t = tags_[h.Index()];
  if (t.generation != h.Generation()) t = SlotTag{h.Generation(), -1, 0};  // a reused slot
  return t;
}

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.link_.index >= 0) return;
  int32_t index;
  if (!freeRecords_.empty()) {
    index = freeRecords_.back();
    freeRecords_.pop_back();
  } else {
    index = static_cast<int32_t>(records_.size());
    records_.emplace_back();
    // The free lists never hold more than every record: their room grows with the records, so
    // a run that destroys many colliders at once (a replaced hero) frees them without growing.
    freeRecords_.reserve(records_.capacity());
    pendingFreeRecords_.reserve(records_.capacity());
    // A sphere query finds at most every collider: its room too, so a wide query (the bot's
    // look down a road of loose tiles) never grows it in a frame.
    found_.reserve(records_.capacity());
  }
  ColliderRec& r = records_[static_cast<size_t>(index)];
  Object& o = c.GetObject();
  r = ColliderRec{};
  r.collider = &c;
  r.object = &o;
  r.seq = c.Sequence();
  r.handle = Handle<Collider>(c.Self().Index(), c.Self().Generation());
  r.objectHandle = o.Self();
  r.objectId = o.InstanceId();
  r.kind = c.Kind();
  c.link_.index = index;
  ++TagOf(o).colliders;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  const int32_t index = c.link_.index;
  if (index < 0) return;
  c.link_.index = -1;
  // Its touching pairs end now: exits queued in pair order, and the step will not see them again.
  size_t kept = 0;
  for (size_t i = 0; i < prev_.size(); ++i) {
    const Pair& p = prev_[i];
    if (p.recA == index || p.recB == index) {
      removalQueue_.push_back(MakeEvent(Type::Exit, p, false));
    } else {
      prev_[kept++] = p;
    }
  }
  prev_.resize(kept);
  ColliderRec& r = records_[static_cast<size_t>(index)];
  SlotTag& tag = TagOf(*r.object);
  if (tag.colliders > 0) --tag.colliders;
  r.collider = nullptr;
  r.object = nullptr;
  if (static_cast<size_t>(index) < sweepKeys_.size()) sweepKeys_[static_cast<size_t>(index)].keep = false;
  keysDirty_ = true;
  // The slot is reused only after the next sync has dropped it from the broad phase.
  pendingFreeRecords_.push_back(index);
}

void PhysicsWorld::AddBody(Body& b) {
  if (b.link_.index >= 0) return;
  int32_t index;
  if (!freeBodies_.empty()) {
    index = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    index = static_cast<int32_t>(bodies_.size());
    bodies_.emplace_back();
    freeBodies_.reserve(bodies_.capacity());
    pendingFreeBodies_.reserve(bodies_.capacity());
  }
  BodyRec& r = bodies_[static_cast<size_t>(index)];
  Object& o = b.GetObject();
  r.body = &b;
  r.object = &o;
  r.seq = b.Sequence();
  r.objectHandle = o.Self();
  r.colliders.clear();
  // Each sync lists the body's colliders again; a body that gains some later (a power-up's
  // collider hung on the hero) must not grow the list in a running frame.
  r.colliders.reserve(kBodyColliderRoom);
  r.moved = {0, 0, 0};
  b.link_.index = index;
  ++bodyEpoch_;
  SlotTag& tag = TagOf(o);
  if (tag.body < 0) tag.body = index;  // a second Body on one object owns nothing
  auto pos = std::upper_bound(bodyOrder_.begin(), bodyOrder_.end(), r.seq,
                              [this](uint64_t seq, int32_t x) { return seq < bodies_[static_cast<size_t>(x)].seq; });
  bodyOrder_.insert(pos, index);
}

void PhysicsWorld::RemoveBody(Body& b) {
  const int32_t index = b.link_.index;
  if (index < 0) return;
  b.link_.index = -1;
  ++bodyEpoch_;
  BodyRec& r = bodies_[static_cast<size_t>(index)];
  SlotTag& tag = TagOf(*r.object);
  if (tag.body == index) tag.body = -1;
  bodyOrder_.erase(std::remove(bodyOrder_.begin(), bodyOrder_.end(), index), bodyOrder_.end());
  r.body = nullptr;
  r.colliders.clear();
  // Colliders keep naming this record until the next sync; it must not be someone else's yet.
  pendingFreeBodies_.push_back(index);
}

void PhysicsWorld::OnDestroyed(Object& object) {
  const Handle<Object> h = object.Self();
  if (h.Index() >= tags_.size()) return;
  const SlotTag& tag = tags_[h.Index()];
  if (tag.generation != h.Generation() || (tag.colliders == 0 && tag.body < 0)) return;
  const auto& comps = object.ComponentsView();
  for (size_t k = 0; k < comps.size(); ++k) {
    Component* c = comps[k];
    if (!c->IsAlive()) continue;
    if (auto* col = dynamic_cast<Collider*>(c)) {
      RemoveCollider(*col);
    } else if (auto* body = dynamic_cast<Body*>(c)) {
      RemoveBody(*body);
    }
  }
}

void PhysicsWorld::OnComponentDestroyed(Component& component) {
  if (auto* col = dynamic_cast<Collider*>(&component)) {
    RemoveCollider(*col);
  } else if (auto* body = dynamic_cast<Body*>(&component)) {
    RemoveBody(*body);
  }
}

// ---------------------------------------------------------------------------------------------
// Settings

void PhysicsWorld::SetLayerCollision(int a, int b, bool on) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log("PHYS", "SetLayerCollision: layers are 0 to 31, got " + std::to_string(a) + " and " + std::to_string(b),
        LogLevel::Warn);
    return;
  }
  const uint32_t bitA = 1u << static_cast<uint32_t>(a), bitB = 1u << static_cast<uint32_t>(b);
  if (on) {
    layerMatrix_[a] |= bitB;
    layerMatrix_[b] |= bitA;
  } else {
    layerMatrix_[a] &= ~bitB;
    layerMatrix_[b] &= ~bitA;
  }
}

bool PhysicsWorld::LayerCollision(int a, int b) const {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (layerMatrix_[a] >> static_cast<uint32_t>(b)) & 1u;
}

void PhysicsWorld::Reset() {
  prev_.clear();
  cur_.clear();
  stepEvents_.clear();
  removalQueue_.clear();
  gravity = {0, -9.81f, 0};
  sweepLimit = kDefaultSweepLimit;
  std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), 0xFFFFFFFFu);
  for (ColliderRec& r : records_) r.hasLastStep = false;
}

// ---------------------------------------------------------------------------------------------
// 1. Sync: every shape from its transform

void PhysicsWorld::Compose(const Memo& parent, const Object& o, Memo& out) const {
  const Vector3& lp = o.LocalPosition();
  const Quaternion& lq = o.LocalRotation();
  const Vector3& ls = o.LocalScale();
  const bool unrotated = lq.w == 1.0f && lq.x == 0.0f && lq.y == 0.0f && lq.z == 0.0f;
  out.lossy = parent.lossy * ls;
  if (parent.diagonal && unrotated) {
    out.diagonal = true;
    out.t = parent.t + parent.lossy * lp;
  } else {
    const glm::mat3 pm = parent.diagonal ? glm::mat3(glm::vec3(parent.lossy.x, 0, 0), glm::vec3(0, parent.lossy.y, 0),
                                                     glm::vec3(0, 0, parent.lossy.z))
                                         : parent.m;
    glm::mat3 local = unrotated ? glm::mat3(1.0f) : glm::mat3_cast(lq);
    local[0] *= ls.x;
    local[1] *= ls.y;
    local[2] *= ls.z;
    out.diagonal = false;
    out.m = pm * local;
    out.t = pm * lp + parent.t;
  }
  out.body = parent.body;
  const Handle<Object> h = o.Self();
  if (h.Index() < tags_.size()) {
    const SlotTag& tag = tags_[h.Index()];
    if (tag.generation == h.Generation() && tag.body >= 0) out.body = tag.body;
  }
}

const PhysicsWorld::Memo& PhysicsWorld::MemoOf(const Object& o) {
  const Handle<Object> h = o.Self();
  const uint32_t slot = h.Index();
  if (slot < memo_.size() && memo_[slot].stamp == stamp_) return memo_[slot];
  // The parent first, by value: computing it may grow memo_.
  const Object* p = o.ParentPtr();
  const Memo parent = p ? MemoOf(*p) : Memo{};
  if (slot >= memo_.size()) memo_.resize(std::max<size_t>(slot + 1, memo_.size() * 2));
  Memo fresh;
  Compose(parent, o, fresh);
  Memo& m = memo_[slot];
  const bool same = m.generation == h.Generation() && m.body == fresh.body && m.diagonal == fresh.diagonal &&
                    m.t == fresh.t && m.lossy == fresh.lossy && (fresh.diagonal || m.m == fresh.m);
  fresh.version = same ? m.version : ++memoVersion_;
  fresh.generation = h.Generation();
  fresh.stamp = stamp_;
  m = fresh;
  return m;
}

namespace {

// The kind's own authored fields, as four numbers to compare.
void ParamsOf(const Collider& c, ColliderKind kind, float (&out)[4]) {
  switch (kind) {
    case ColliderKind::Box: {
      const Vector3& s = static_cast<const BoxCollider&>(c).size;
      out[0] = s.x, out[1] = s.y, out[2] = s.z, out[3] = 0;
      break;
    }
    case ColliderKind::Ramp: {
      const auto& r = static_cast<const RampCollider&>(c);
      out[0] = r.size.x, out[1] = r.size.y, out[2] = r.size.z;
      out[3] = r.rises == RampRise::PositiveZ ? 1.0f : -1.0f;
      break;
    }
    case ColliderKind::Sphere:
      out[0] = static_cast<const SphereCollider&>(c).radius, out[1] = out[2] = out[3] = 0;
      break;
    case ColliderKind::Capsule: {
      const auto& k = static_cast<const CapsuleCollider&>(c);
      out[0] = k.radius, out[1] = k.height, out[2] = k.vertical ? 1.0f : 0.0f, out[3] = 0;
      break;
    }
  }
}

// Bitwise, so that comparing is a few wide compares (a -0 for a 0 only costs a recompute).
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void PhysicsWorld::Sync(bool forStep) {
  if (++stamp_ == 0) {  // after a wrap, no old stamp may pass for current
    for (Memo& m : memo_) m.stamp = 0;
    stamp_ = 1;
  }
  bodyColliders_.clear();
  for (int32_t b : bodyOrder_) {
    bodies_[static_cast<size_t>(b)].colliders.clear();
    bodies_[static_cast<size_t>(b)].moved = {0, 0, 0};
  }
  if (sweepKeys_.size() < records_.size()) sweepKeys_.resize(records_.capacity());
  const Memo root;
  const Object* lastParent = nullptr;
  Memo parentMemo = root;
  const size_t count = records_.size();
  for (size_t i = 0; i < count; ++i) {
    ColliderRec& r = records_[i];
    if (!r.collider) continue;
    const Object& o = *r.object;
    const Collider& c = *r.collider;
    // Siblings follow each other in the records (a piece's colliders), so the parent's memo is
    // usually the one just used.
    const Object* parent = o.ParentPtr();
    if (parent != lastParent) {
      lastParent = parent;
      parentMemo = parent ? MemoOf(*parent) : root;
    }
    float params[4];
    ParamsOf(c, r.kind, params);
    ColliderRec::Inputs& in = r.inputs;
    const bool unchanged = r.inputsValid && in.parent == parent && in.parentVersion == parentMemo.version &&
                           SameBits(in.position, o.LocalPosition()) && SameBits(in.rotation, o.LocalRotation()) &&
                           SameBits(in.scale, o.LocalScale()) && SameBits(in.center, c.center) &&
                           SameBits(in.params, params);
    if (!unchanged) {
      in.parent = parent;
      in.parentVersion = parentMemo.version;
      in.position = o.LocalPosition();
      in.rotation = o.LocalRotation();
      in.scale = o.LocalScale();
      in.center = c.center;
      std::memcpy(in.params, params, sizeof(params));
      r.inputsValid = true;
      if (parentMemo.diagonal && r.kind == ColliderKind::Box && SameBits(in.rotation, kIdentity)) {
        // The track's case, in plain floats: no rotation up the chain, a box. The collider's
        // own object is not stored: only parents are shared.
        const Vector3& pl = parentMemo.lossy;
        const Vector3& pt = parentMemo.t;
        const Vector3& lp = in.position;
        const Vector3& ls = in.scale;
        const float lx = pl.x * ls.x, ly = pl.y * ls.y, lz = pl.z * ls.z;
        const float cx = pt.x + pl.x * lp.x + lx * in.center.x;
        const float cy = pt.y + pl.y * lp.y + ly * in.center.y;
        const float cz = pt.z + pl.z * lp.z + lz * in.center.z;
        const float hx = std::fabs(params[0] * lx) * 0.5f, hy = std::fabs(params[1] * ly) * 0.5f,
                    hz = std::fabs(params[2] * lz) * 0.5f;
        r.shape.form = Form::Box;
        r.shape.core.min = {cx - hx, cy - hy, cz - hz};
        r.shape.core.max = {cx + hx, cy + hy, cz + hz};
      } else {
        Memo m;
        Compose(parentMemo, o, m);
        r.shape = MakeShape(c, r.kind, m.Apply(c.center), m.lossy);
      }
    }
    r.trigger = c.isTrigger;
    r.layer = o.Layer();
    // Whether a body sits on the collider's own object changes only when bodies come or go.
    if (r.bodyEpoch != bodyEpoch_) {
      r.bodyEpoch = bodyEpoch_;
      const uint32_t slot = r.objectHandle.Index();
      r.ownBody = slot < tags_.size() && tags_[slot].generation == r.objectHandle.Generation() ? tags_[slot].body : -1;
    }
    const int32_t body = r.ownBody >= 0 ? r.ownBody : parentMemo.body;
    if (body != r.body) {
      r.body = body;
      r.hasLastStep = false;  // a path only counts while it stays static
    }
    const auto index = static_cast<int32_t>(i);
    SweepKey& key = sweepKeys_[i];
    if (r.body >= 0) {
      r.swept = false;
      if (r.inSweep) {
        r.inSweep = false;
        key.keep = false;  // the sweep drops its entry at its update
        keysDirty_ = true;
      }
      bodies_[static_cast<size_t>(r.body)].colliders.push_back(index);
      bodyColliders_.push_back(index);
      continue;
    }
    if (forStep) {
      r.swept = false;
      const float nowMin = r.shape.core.min.z, nowMax = r.shape.core.max.z;
      // Bitwise: the track moves almost every static, so this is the common branch.
      if (r.hasLastStep && !(SameBits(nowMin, r.lastStepMinZ) && SameBits(nowMax, r.lastStepMaxZ)) &&
          std::fabs((nowMin - r.lastStepMinZ) + (nowMax - r.lastStepMaxZ)) <= 2 * sweepLimit) {
        r.swept = true;
        r.sweptMinZ = std::min(nowMin, r.lastStepMinZ);
        r.sweptMaxZ = std::max(nowMax, r.lastStepMaxZ);
      }
      r.lastStepMinZ = nowMin;
      r.lastStepMaxZ = nowMax;
      r.hasLastStep = true;
    }
    // A step keys each static by the range it is tested over. A query between steps only needs
    // keys that cover the shape now, so an unchanged static keeps its step key (a superset).
    if (forStep || !unchanged || !r.inSweep) {
      const float grow = r.shape.form == Form::Round ? r.shape.radius : 0.0f;
      const float lo = (r.swept && forStep ? r.sweptMinZ : r.shape.core.min.z) - grow;
      const float hi = (r.swept && forStep ? r.sweptMaxZ : r.shape.core.max.z) + grow;
      if (!key.keep || !SameBits(key.minZ, lo) || !SameBits(key.maxZ, hi)) keysDirty_ = true;
      key.minZ = lo;
      key.maxZ = hi;
      key.keep = true;
    }
    if (!r.inSweep) {
      r.inSweep = true;
      sweep_.Add(index);
    }
  }
  if (keysDirty_) {
    keysDirty_ = false;
    sweep_.Update([this](int32_t rec, float& lo, float& hi) {
      const SweepKey& key = sweepKeys_[static_cast<size_t>(rec)];
      lo = key.minZ;
      hi = key.maxZ;
      return key.keep;
    });
  }
  for (int32_t b : bodyOrder_) {
    auto& list = bodies_[static_cast<size_t>(b)].colliders;
    std::sort(list.begin(), list.end(), [this](int32_t x, int32_t y) {
      return records_[static_cast<size_t>(x)].seq < records_[static_cast<size_t>(y)].seq;
    });
  }
  freeRecords_.insert(freeRecords_.end(), pendingFreeRecords_.begin(), pendingFreeRecords_.end());
  pendingFreeRecords_.clear();
  freeBodies_.insert(freeBodies_.end(), pendingFreeBodies_.begin(), pendingFreeBodies_.end());
  pendingFreeBodies_.clear();
}

template <class Fn>
void PhysicsWorld::ForCandidates(const Bounds& range, Fn&& fn) {
  sweep_.Query(range.min.z, range.max.z, fn);
  for (int32_t r : bodyColliders_) fn(r);
}

// ---------------------------------------------------------------------------------------------
// 2-3. Integrate and push out

bool PhysicsWorld::Pushable(int32_t body) const {
  if (body < 0) return false;
  const Body* b = bodies_[static_cast<size_t>(body)].body;
  return b && !b->isKinematic && !b->state_.sleeping;
}

bool PhysicsWorld::Dynamic(const ColliderRec& r) const {
  if (r.body < 0) return false;
  const Body* b = bodies_[static_cast<size_t>(r.body)].body;
  return b && !b->isKinematic;
}

void PhysicsWorld::Move(BodyRec& b, const Vector3& d) {
  const Vector3 step = d * FreeAxes(b.body->constraints);
  if (step == Vector3(0, 0, 0)) return;
  b.moved += step;
  for (int32_t c : b.colliders) {
    ColliderRec& r = records_[static_cast<size_t>(c)];
    r.shape.Translate(step);  // a body's colliders are never swept
    r.inputsValid = false;    // moved here, not from its inputs: the next sync recomputes it
  }
}

void PhysicsWorld::CancelInto(Body& b, const Vector3& n) {
  Vector3& v = b.state_.velocity;
  v -= std::min(0.0f, glm::dot(v, n)) * n;
  v *= FreeAxes(b.constraints);
}

void PhysicsWorld::Integrate(float h) {
  for (int32_t bi : bodyOrder_) {
    BodyRec& br = bodies_[static_cast<size_t>(bi)];
    Body& b = *br.body;
    if (b.isKinematic || b.state_.sleeping) continue;
    Vector3& v = b.state_.velocity;
    if (b.useGravity) v += gravity * h;
    v *= FreeAxes(b.constraints);
    Move(br, v * h);
  }
}

void PhysicsWorld::PushOut() {
  for (int pass = 0; pass < kPushPasses; ++pass) {
    for (int32_t bi : bodyOrder_) {
      if (!Pushable(bi)) continue;
      BodyRec& br = bodies_[static_cast<size_t>(bi)];
      for (size_t k = 0; k < br.colliders.size(); ++k) {
        ColliderRec& mover = records_[static_cast<size_t>(br.colliders[k])];
        if (mover.trigger) continue;
        candidates_.clear();
        const Bounds reach = mover.shape.Outer();
        ForCandidates(reach, [&](int32_t o) {
          const ColliderRec& other = records_[static_cast<size_t>(o)];
          if (!other.collider || other.trigger || other.body == bi) return;
          if (!LayerCollision(mover.layer, other.layer)) return;
          if (!reach.Intersects(other.StepShape().Outer())) return;
          candidates_.push_back(o);
        });
        std::sort(candidates_.begin(), candidates_.end(), [this](int32_t x, int32_t y) {
          return records_[static_cast<size_t>(x)].seq < records_[static_cast<size_t>(y)].seq;
        });
        for (int32_t o : candidates_) {
          ColliderRec& other = records_[static_cast<size_t>(o)];
          const Shape otherShape = other.StepShape();
          if (!Overlap(mover.shape, otherShape)) continue;  // earlier moves may have freed it
          // A body pushed by another pushable one goes half way, so it is not held to its own
          // free axes alone; against a static or kinematic one it must leave along them.
          const Vector3 sep = Separation(mover.shape, otherShape,
                                         Pushable(other.body) ? Vector3(1, 1, 1) : FreeAxes(br.body->constraints));
          const float len = glm::length(sep);
          if (len == 0) continue;
          const Vector3 n = sep / len;
          if (Pushable(other.body)) {
            BodyRec& ob = bodies_[static_cast<size_t>(other.body)];
            Move(br, sep * 0.5f);
            Move(ob, sep * -0.5f);
            CancelInto(*br.body, n);
            CancelInto(*ob.body, -n);
          } else {
            Move(br, sep);
            CancelInto(*br.body, n);
          }
        }
      }
    }
  }
}

void PhysicsWorld::WriteBack() {
  for (int32_t bi : bodyOrder_) {
    BodyRec& br = bodies_[static_cast<size_t>(bi)];
    if (br.moved == Vector3(0, 0, 0)) continue;
    br.object->SetPosition(br.object->Position() + br.moved);
  }
}

// ---------------------------------------------------------------------------------------------
// 4. Detect the touching pairs, turn the differences into events

void PhysicsWorld::ConsiderPair(int32_t a, int32_t b) {
  const ColliderRec& ra = records_[static_cast<size_t>(a)];
  const ColliderRec& rb = records_[static_cast<size_t>(b)];
  if (!ra.collider || !rb.collider || ra.body == rb.body) return;
  Kind kind;
  if (ra.trigger && rb.trigger) return;
  if (!ra.trigger && !rb.trigger) {
    if (!LayerCollision(ra.layer, rb.layer)) return;
    if (!Dynamic(ra) && !Dynamic(rb)) return;  // kinematic against static or kinematic
    kind = Kind::Contact;
  } else {
    kind = Kind::Trigger;  // a is in a body, which is all a trigger pair needs
  }
  const Shape sa = ra.StepShape(), sb = rb.StepShape();
  if (!sa.Outer().Grown(kTouchGap).Intersects(sb.Outer())) return;
  if (Gap(sa, sb) > kTouchGap) return;
  const bool aFirst = ra.seq < rb.seq;
  cur_.push_back(Pair{kind, aFirst ? ra.seq : rb.seq, aFirst ? rb.seq : ra.seq, aFirst ? a : b, aFirst ? b : a,
                      aFirst ? ContactBetween(sa, sb) : ContactBetween(sb, sa)});
}

void PhysicsWorld::Detect() {
  cur_.clear();
  for (size_t i = 0; i < bodyColliders_.size(); ++i) {
    const int32_t a = bodyColliders_[i];
    const ColliderRec& ra = records_[static_cast<size_t>(a)];
    const Bounds reach = ra.shape.Outer().Grown(kTouchGap);
    sweep_.Query(reach.min.z, reach.max.z, [&](int32_t s) { ConsiderPair(a, s); });
    // Pairs of two body colliders once each.
    for (size_t j = i + 1; j < bodyColliders_.size(); ++j) ConsiderPair(a, bodyColliders_[j]);
  }
  auto key = [](const Pair& p) { return std::tuple(static_cast<int>(p.kind), p.seqA, p.seqB); };
  std::sort(cur_.begin(), cur_.end(), [&](const Pair& x, const Pair& y) { return key(x) < key(y); });
  // Both lists are in event order (contacts, then triggers, each by creation), so one merge
  // yields the events in the order they are delivered.
  size_t i = 0, j = 0;
  while (i < prev_.size() || j < cur_.size()) {
    if (j == cur_.size() || (i < prev_.size() && key(prev_[i]) < key(cur_[j]))) {
      stepEvents_.push_back(MakeEvent(Type::Exit, prev_[i++], false));
    } else if (i == prev_.size() || key(cur_[j]) < key(prev_[i])) {
      stepEvents_.push_back(MakeEvent(Type::Enter, cur_[j++], true));
    } else {
      stepEvents_.push_back(MakeEvent(Type::Stay, cur_[j++], true));
      ++i;
    }
  }
  prev_.swap(cur_);
}

void PhysicsWorld::Step(float h) {
  Sync(true);
  Integrate(h);
  PushOut();
  WriteBack();
  Detect();
}

// ---------------------------------------------------------------------------------------------
// Events

PhysicsWorld::Side PhysicsWorld::SideOf(int32_t rec) const {
  const ColliderRec& r = records_[static_cast<size_t>(rec)];
  Side s;
  s.collider = r.handle;
  s.object = r.objectHandle;
  s.objectId = r.objectId;
  if (r.body >= 0) {
    const Handle<Object> bodyObject = bodies_[static_cast<size_t>(r.body)].objectHandle;
    if (!(bodyObject == r.objectHandle)) s.bodyObject = bodyObject;
  }
  return s;
}

PhysicsWorld::Event PhysicsWorld::MakeEvent(Type type, const Pair& p, bool withPoint) const {
  return Event{type, p.kind, withPoint, SideOf(p.recA), SideOf(p.recB), p.point};
}

void PhysicsWorld::DeliverTo(Handle<Object> receiver, Type type, Kind kind, const Contact& contact) {
  using Callback = void (Component::*)(const Contact&);
  static constexpr Callback kCallbacks[2][3] = {
      {&Component::OnContactEnter, &Component::OnContactStay, &Component::OnContactExit},
      {&Component::OnTriggerEnter, &Component::OnTriggerStay, &Component::OnTriggerExit}};
  const Callback call = kCallbacks[static_cast<int>(kind)][static_cast<int>(type)];
  Object* o = receiver.Get();
  if (!o || !o->ActiveInHierarchy()) return;
  // By index and up to the count at the start: a callback may add components (the vector
  // grows) or destroy them (they stay in it, dead, until the destroy queue).
  const auto& comps = o->ComponentsView();
  const size_t n = comps.size();
  for (size_t k = 0; k < n && k < comps.size(); ++k) {
    Component* c = comps[k];
    if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
    (c->*call)(contact);
  }
}

void PhysicsWorld::Deliver(const Event& e) {
  Contact toA;
  toA.collider = e.a.collider;
  toA.otherCollider = e.b.collider;
  toA.otherObject = e.b.object;
  toA.otherInstanceId = e.b.objectId;
  Contact toB;
  toB.collider = e.b.collider;
  toB.otherCollider = e.a.collider;
  toB.otherObject = e.a.object;
  toB.otherInstanceId = e.a.objectId;
  if (e.hasPoint) {
    toA.points.push_back(e.point);
    toB.points.push_back(ContactPoint{e.point.point, -e.point.normal});
  }
  DeliverTo(e.a.object, e.type, e.kind, toA);
  if (e.a.bodyObject.Generation() != 0) DeliverTo(e.a.bodyObject, e.type, e.kind, toA);
  DeliverTo(e.b.object, e.type, e.kind, toB);
  if (e.b.bodyObject.Generation() != 0) DeliverTo(e.b.bodyObject, e.type, e.kind, toB);
}

void PhysicsWorld::Dispatch() {
  if (dispatching_) return;  // a callback cannot start another delivery
  dispatching_ = true;
  // What callbacks remove or change now is queued for the next dispatch: work on swapped-out
  // lists, so their appends land in the live ones.
  removalWork_.clear();
  removalWork_.swap(removalQueue_);
  stepWork_.clear();
  stepWork_.swap(stepEvents_);
  for (size_t i = 0; i < removalWork_.size(); ++i) Deliver(removalWork_[i]);
  for (size_t i = 0; i < stepWork_.size(); ++i) Deliver(stepWork_[i]);
  removalWork_.clear();
  stepWork_.clear();
  dispatching_ = false;
}

// ---------------------------------------------------------------------------------------------
// Queries

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                uint32_t mask) {
  const float len = glm::length(direction);
  if (!(len > 0) || !std::isfinite(len) || !(maxDistance >= 0)) return std::nullopt;
  const Vector3 dir = direction / len;
  Sync(false);
  float zLo = origin.z, zHi = origin.z;
  if (dir.z != 0) {
    const float reach = std::isfinite(maxDistance) ? origin.z + dir.z * maxDistance
                                                   : (dir.z > 0 ? std::numeric_limits<float>::infinity()
                                                                : -std::numeric_limits<float>::infinity());
    zLo = std::min(zLo, reach);
    zHi = std::max(zHi, reach);
  }
  int32_t best = -1;
  RayHit bestHit;
  ForCandidates(Bounds{{0, 0, zLo}, {0, 0, zHi}}, [&](int32_t i) {
    const ColliderRec& r = records_[static_cast<size_t>(i)];
    if (!r.collider || r.trigger || !(mask & LayerBit(r.layer))) return;
    auto hit = CastRay(r.shape, origin, dir, maxDistance);
    if (!hit) return;
    if (best < 0 || hit->distance < bestHit.distance ||
        (hit->distance == bestHit.distance && r.seq < records_[static_cast<size_t>(best)].seq)) {
      best = i;
      bestHit = *hit;
    }
  });
  if (best < 0) return std::nullopt;
  const ColliderRec& r = records_[static_cast<size_t>(best)];
  return RaycastHit{origin + dir * bestHit.distance, bestHit.normal, bestHit.distance, r.handle, r.objectHandle};
}

void PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, std::vector<Handle<Collider>>& out,
                                 uint32_t mask) {
  out.clear();
  if (!(radius >= 0)) return;
  Sync(false);
  found_.clear();
  ForCandidates(Bounds{{0, 0, centre.z - radius}, {0, 0, centre.z + radius}}, [&](int32_t i) {
    const ColliderRec& r = records_[static_cast<size_t>(i)];
    if (!r.collider || !(mask & LayerBit(r.layer))) return;
    if (DistanceToPoint(r.shape, centre) <= radius) found_.emplace_back(r.seq, r.handle);
  });
  std::sort(found_.begin(), found_.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& f : found_) out.push_back(f.second);
}

Bounds PhysicsWorld::BoundsOf(const Collider& c) {
  const Object& o = c.GetObject();
  return MakeShape(c, c.Kind(), o.TransformPoint(c.center), o.LossyScale()).Outer();
}

}  // namespace engine::physics_internal
