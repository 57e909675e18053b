// The World's bookkeeping: slots, activation batches, copies, searches and the destroy queue.
#include "engine/core/world.h"

#include "engine/core/internal/block_pool.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/core/internal/timed_calls.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

namespace detail {
Object* ResolveObject(uint32_t index, uint32_t generation) { return World::Get().ResolveObject(index, generation); }
Component* ResolveComponent(uint32_t index, uint32_t generation) {
  return World::Get().ResolveComponent(index, generation);
}
}  // namespace detail

// Built on the first call and kept until the process ends; every caller shares this one World.
World& World::Get() {
  static World world;
  return world;
}

// The rooms spare early regrowth. Past 1024 the slot vectors may move, but a slot holds its object
// or component through an owning pointer, so an Object* or Component* stays valid when they do.
World::World() {
  layerNames_[0] = "Default";
  objectSlots_.reserve(1024);
  componentSlots_.reserve(1024);
  for (auto& bin : recycledObjects_) bin.reserve(kRecycledObjectsKept);
}

// Freeing a slot raises its generation, so a handle made earlier stops matching even once the slot
// is reused: a handle to slot 5, generation 1 gives null when slot 5 is at generation 2. The
// alive_ test makes a destroyed object unreachable from Destroy on, though its memory stays until
// the destroy queue and a later sweep have run.
Object* World::ResolveObject(uint32_t index, uint32_t generation) const {
  if (index >= objectSlots_.size()) return nullptr;
  const ObjectSlot& s = objectSlots_[index];
  if (s.generation != generation || !s.object || !s.object->alive_) return nullptr;
  return s.object.get();
}

// Same rule as for objects. Whether the component was destroyed alone or with its object, alive_
// is already false while it waits in the queue, so lookups fail from that moment.
Component* World::ResolveComponent(uint32_t index, uint32_t generation) const {
  if (index >= componentSlots_.size()) return nullptr;
  const ComponentSlot& s = componentSlots_[index];
  if (s.generation != generation || !s.component || !s.component->alive_) return nullptr;
  return s.component.get();
}

// Hands the caller a raw list it must give back through ReleaseScratch. Walks that nest, such as a
// callback that changes activation during a batch, each draw a separate list and cannot overwrite
// one another.
std::vector<Object*>* World::AcquireScratch() {
  if (scratchPool_.empty()) return new std::vector<Object*>();
  std::vector<Object*>* list = scratchPool_.back().release();
  scratchPool_.pop_back();
  return list;
}

// Takes ownership back. Clearing first keeps the rule that a pooled list is empty, while its
// capacity stays for the next walk.
void World::ReleaseScratch(std::vector<Object*>* list) {
  list->clear();
  scratchPool_.emplace_back(list);
}

// ---------------------------------------------------------------------------------------------
// Creation

Object* World::NewObject(std::string_view name, Object* parent, size_t childRoom, size_t componentRoom) {
  // Freed slots are reused before the table grows. No callback runs here and nothing is queued for
  // a batch; CreateObject and CopyTree do that for the objects they make.
  uint32_t slot;
  if (!freeObjectSlots_.empty()) {
    slot = freeObjectSlots_.back();
    freeObjectSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(objectSlots_.size());
    objectSlots_.emplace_back();
  }
  // Taken after the possible emplace_back, which may move the table and would leave an earlier
  // reference dangling.
  ObjectSlot& s = objectSlots_[slot];
  if (std::unique_ptr<Object> recycled = TakeRecycled(childRoom, componentRoom)) {
    s.object = std::move(recycled);
    s.object->MakeFresh();
  } else {
    s.object.reset(new Object());
  }
  Object* o = s.object.get();
  o->name_.assign(name);
  o->slot_ = slot;
  o->generation_ = s.generation;
  // Objects and components draw from the same rising counter, so appending to objectsBySequence_
  // below keeps that list in creation order without sorting.
  o->sequence_ = nextSequence_++;
  o->parent_ = parent;
  if (parent) {
    parent->children_.push_back(o);
  } else {
    roots_.push_back(o);
  }
  // A new object counts as active itself, so its state is its parent's. CopyTree works this out
  // again once it has copied the source's own flag.
  o->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  objectsBySequence_.push_back(o);
  ++liveObjects_;
  return o;
}

// With asserts compiled out, a destroyed parent resolves to null and the object becomes a scene
// root.
Handle<Object> World::CreateObject(std::string name, Handle<Object> parent) {
  Object* p = parent.Get();
  assert((parent.IsNull() || p) && "CreateObject: the parent is destroyed; pass a live parent or none");
  Object* o = NewObject(name, p);
  // Queued even without components, so that observers hear OnActivated for it when the batch ends.
  if (batchDepth_ > 0 && o->activeInHierarchy_) batchObjects_.push_back(o);
  return o->Self();
}

Handle<Object> World::TemplateRoot() {
  if (!templateRoot_) {
    // Built by hand so it never counts as a scene root.
    templateRoot_ = NewObject("[templates]", nullptr);
    // NewObject has just appended it to the roots, so the last entry is this object.
    roots_.pop_back();
    // The flags are written directly because SetActive refuses this object. With
    // activeInHierarchy_ false, whatever is created below inherits the inactive state and its
    // components are attached without Awake.
    templateRoot_->activeSelf_ = false;
    templateRoot_->activeInHierarchy_ = false;
  }
  return templateRoot_->Self();
}

// A null parent means directly under the template root. Any other parent is used as given, so a
// template's inner objects are built by passing the object they hang on.
Handle<Object> World::CreateTemplate(std::string name, Handle<Object> parent) {
  Handle<Object> root = TemplateRoot();
  return CreateObject(std::move(name), parent.IsNull() ? root : parent);
}

// Climbs to the topmost ancestor. Before the first template exists templateRoot_ is null, which no
// object's address equals, so the answer is false.
bool World::IsUnderTemplateRoot(const Object& object) const {
  const Object* o = &object;
  while (o->parent_) o = o->parent_;
  return o == templateRoot_;
}

bool Object::IsTemplate() const { return World::Get().IsUnderTemplateRoot(*this); }

void Object::Attach(std::unique_ptr<Component> component) {
  World::Get().AttachComponent(*this, std::move(component), true);
}

// Takes ownership and gives the component its slot, sequence and owner. With lifecycle false it
// stops after the bookkeeping: CopyTree needs that, since a copy's handles still name the source's
// objects at this point and Awake must not see them.
void World::AttachComponent(Object& object, std::unique_ptr<Component> component, bool lifecycle) {
  assert(object.alive_ && "AddComponent on a destroyed object");
  uint32_t slot;
  if (!freeComponentSlots_.empty()) {
    slot = freeComponentSlots_.back();
    freeComponentSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(componentSlots_.size());
    componentSlots_.emplace_back();
  }
  ComponentSlot& s = componentSlots_[slot];
  // The raw pointer is taken before the move empties `component`.
  Component* c = component.get();
  s.component = std::move(component);
  c->slot_ = slot;
  c->generation_ = s.generation;
  c->sequence_ = nextSequence_++;
  c->owner_ = object.Self();
  c->ownerObject_ = &object;
  c->alive_ = true;
  // Cached so that InsertLive and MergeDeferred can pick the phase lists without asking the
  // component again.
  c->callbacks_ = c->FrameCallbacks();
  // A type's table of named methods is built on first use; the first component of the type is
  // usually attached while a scene is built, so the table is ready before a frame calls by name.
  (void)c->Methods();
  object.components_.push_back(c);
  // On an inactive object the component just waits; the batch run when the object becomes active
  // awakes it.
  if (!lifecycle || !object.activeInHierarchy_) return;
  if (batchDepth_ > 0) {
    // Drops the usual repeat, several components added to one object in a row. Repeats further
    // apart go through and are removed by the inBatch_ flag in EndBatch.
    if (batchObjects_.empty() || batchObjects_.back() != &object) batchObjects_.push_back(&object);
    return;
  }
  // A batch of one.
  AwakeComponent(*c);
  // Awake may have destroyed or disabled the component or switched its object off, so all three
  // are read again before OnEnable.
  if (c->alive_ && c->enabled_ && object.activeInHierarchy_) EnableComponent(*c);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

namespace {
// Keeps the list sorted by creation: with 3, 7, 12 in it, a component numbered 9 goes before 12.
// That happens when an older object is activated late. It does not look for duplicates, so callers
// insert a component once.
void InsertBySequence(std::vector<Component*>& list, Component* c) {
  // New components carry the highest numbers, so this is nearly always an append.
  auto it = std::upper_bound(list.begin(), list.end(), c->Sequence(),
                             [](uint64_t seq, const Component* x) { return seq < x->Sequence(); });
  list.insert(it, c);
}
// The positions match byCallback_ and the indices 0, 1 and 2 that the Run functions pass to
// ForEachLive; change all three together.
constexpr uint32_t kCallbackBits[3] = {Component::kFixedUpdate, Component::kUpdate, Component::kLateUpdate};
}  // namespace

// While a list is being walked an insertion could shift entries under the index, so a component
// visited once would come up again, or the storage could move. The newcomer waits for
// MergeDeferred instead.
void World::InsertLive(Component& c) {
  if (walking_ > 0) {
    liveDeferred_.push_back(&c);
    return;
  }
  InsertBySequence(live_, &c);
  for (size_t i = 0; i < byCallback_.size(); ++i) {
    if (c.callbacks_ & kCallbackBits[i]) InsertBySequence(byCallback_[i], &c);
  }
}

// Walks can nest, and each one calls this when it ends; the walking_ test leaves the work to the
// outermost.
void World::MergeDeferred() {
  if (walking_ > 0 || liveDeferred_.empty()) return;
  for (Component* c : liveDeferred_) {
    // Destroyed during the same walk that awoke it: it does not enter the lists at all.
    if (!c->alive_) continue;
    InsertBySequence(live_, c);
    for (size_t i = 0; i < byCallback_.size(); ++i) {
      if (c->callbacks_ & kCallbackBits[i]) InsertBySequence(byCallback_[i], c);
    }
  }
  liveDeferred_.clear();
}

// Runs at most once per component. Flags and lists are set before Awake because that callback can
// do anything, including reactivating its own object: the nested call then finds awoken_ set and
// returns.
void World::AwakeComponent(Component& c) {
  if (c.awoken_ || !c.alive_) return;
  c.awoken_ = true;
  c.pendingStart_ = true;
  InsertLive(c);
  InsertBySequence(pendingStarts_, &c);
  c.Awake();
}

void World::ReserveStartRoom() {
  size_t waiting = 0;
  for (const Component* c : live_) waiting += c->alive_ && c->pendingStart_ ? 1 : 0;
  for (const Component* c : liveDeferred_) waiting += c->alive_ && c->pendingStart_ ? 1 : 0;
  // A quarter more when it grows: the count creeps up between menus as copies are made.
  if (pendingStarts_.capacity() < waiting) pendingStarts_.reserve(waiting + waiting / 4);
  if (startScratch_.capacity() < waiting) startScratch_.reserve(waiting + waiting / 4);
  auto roomFor = [](auto& list) {
    const size_t want = list.size() + list.size() / 2 + 64;
    if (list.capacity() < want) list.reserve(want + want / 4);
  };
  roomFor(live_);
  roomFor(liveDeferred_);
  for (auto& list : byCallback_) roomFor(list);
}

void World::ReserveComponentBlocks(size_t size, size_t count) { BlockPool::Keep(size, count); }

// enabled_ is what was asked for; enabledState_ records that OnEnable was delivered and OnDisable
// has not followed yet. Testing the latter keeps the two callbacks strictly paired.
void World::EnableComponent(Component& c) {
  if (c.enabledState_ || !c.awoken_ || !c.alive_) return;
  c.enabledState_ = true;
  // FlushStarts took this component off the pending list while it was not enabled; it goes back in
  // at its place by creation order.
  if (c.pendingStart_ && c.startDormant_) {
    c.startDormant_ = false;
    InsertBySequence(pendingStarts_, &c);
  }
  c.OnEnable();
}

// A component that did not get OnEnable gets no OnDisable. The state is cleared before the
// callback, so a nested disable does not call it twice.
void World::DisableComponent(Component& c) {
  if (!c.enabledState_) return;
  c.enabledState_ = false;
  c.OnDisable();
}

void World::RunBatch(const std::vector<Object*>& objects) {
  // Awake every component in pre-order, then OnEnable every enabled one. Whatever the callbacks
  // change applies at once: each pass re-checks the object at its turn.
  for (size_t i = 0; i < objects.size(); ++i) {
    Object* o = objects[i];
    // Indexed, with the size read each time, because Awake may add components to this very object
    // and move the vector. One that was already awoken while being attached is passed over by
    // AwakeComponent.
    for (size_t k = 0; k < o->components_.size(); ++k) {
      Component* c = o->components_[k];
      if (o->alive_ && o->activeInHierarchy_ && c->alive_) AwakeComponent(*c);
    }
  }
  // A second pass, so that an OnEnable can count on the batch's other active components having had
  // their Awake.
  for (size_t i = 0; i < objects.size(); ++i) {
    Object* o = objects[i];
    for (size_t k = 0; k < o->components_.size(); ++k) {
      Component* c = o->components_[k];
      if (o->alive_ && o->activeInHierarchy_ && c->alive_ && c->enabled_) EnableComponent(*c);
    }
    // Observers hear of an object after its own components are enabled, and not at all if a
    // callback has switched it off or destroyed it.
    if (o->alive_ && o->activeInHierarchy_) {
      for (WorldObserver* obs : observers_) obs->OnActivated(*o);
    }
  }
}

// Batches nest by counting; the callbacks run when the outermost EndBatch brings the depth back to
// 0.
void World::BeginBatch() { ++batchDepth_; }

void World::EndBatch() {
  assert(batchDepth_ > 0 && "EndBatch without BeginBatch");
  if (--batchDepth_ > 0) return;
  Scratch objects(*this), ordered(*this), stack(*this);
  // Swapping with an empty list leaves batchObjects_ clear before any callback runs, so a batch
  // opened from Awake collects its own objects and not these.
  objects->swap(batchObjects_);
  // Builders may add children to earlier objects later: put the batch in tree pre-order.
  for (Object* o : *objects) o->inBatch_ = true;
  // Walks one whole tree and keeps the flagged objects in the order met. Clearing the flag on
  // output means an object queued several times is listed once. Children are pushed in reverse so
  // that the first child is popped first.
  auto walk = [&](Object* root) {
    stack->push_back(root);
    while (!stack->empty()) {
      Object* o = stack->back();
      stack->pop_back();
      if (o->inBatch_) {
        o->inBatch_ = false;
        ordered->push_back(o);
      }
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack->push_back(*it);
    }
  };
  // The first queued object of a tree brings in the rest of that tree, so later ones find their
  // flag cleared. Trees follow the order in which their first object was queued.
  for (Object* o : *objects) {
    if (!o->inBatch_) continue;
    Object* root = o;
    while (root->parent_) root = root->parent_;
    walk(root);
  }
  RunBatch(*ordered);
}

void Object::SetActive(bool active) {
  if (!alive_ || activeSelf_ == active) return;
  if (this == World::Get().templateRoot_) return;  // templates stay inert
  // The object's own flag is kept even below an inactive parent, where nothing else changes for
  // now; it takes effect once the parent becomes active.
  activeSelf_ = active;
  World::Get().RefreshActivation(*this);
}

// Brings activeInHierarchy_ in line with the object's own flag and its parent's state, after
// either has changed. An object without a parent counts as having an active one, the template root
// excepted.
void World::RefreshActivation(Object& object) {
  bool parentActive = object.parent_ ? object.parent_->activeInHierarchy_ : (&object != templateRoot_);
  bool now = object.activeSelf_ && parentActive;
  if (now == object.activeInHierarchy_) return;
  // Collect the subtree's objects whose state flips, in pre-order.
  Scratch changed(*this), stack(*this);
  stack->push_back(&object);
  while (!stack->empty()) {
    Object* o = stack->back();
    stack->pop_back();
    // The parent was popped and updated before its children were pushed, so this reads its new
    // state.
    bool pActive = o->parent_ ? o->parent_->activeInHierarchy_ : (o != templateRoot_);
    bool state = o->activeSelf_ && pActive;
    // For example, a child switched off itself stays inactive when its parent is switched on, and
    // nothing below it can change either.
    if (state == o->activeInHierarchy_) continue;  // its subtree is unaffected
    // The flags of the whole subtree flip before the first callback, so callbacks see a consistent
    // tree. All entries flip the same way as the top object, which is why one test of `now`
    // suffices below.
    o->activeInHierarchy_ = state;
    changed->push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack->push_back(*it);
  }
  if (now) {
    Activate(*changed);
  } else {
    Deactivate(*changed);
  }
}

// Inside a batch activation waits for EndBatch, while Deactivate acts at once. An object switched
// on and off again within a batch is still queued, but RunBatch finds it inactive and skips it.
void World::Activate(const std::vector<Object*>& changed) {
  if (batchDepth_ > 0) {
    batchObjects_.insert(batchObjects_.end(), changed.begin(), changed.end());
    return;
  }
  RunBatch(changed);
}

void World::Deactivate(const std::vector<Object*>& changed) {
  for (Object* o : changed) {
    for (size_t k = 0; k < o->components_.size(); ++k) {
      Component* c = o->components_[k];
      // Routines end with deactivation, unlike timed calls, which stay scheduled. Disabling a
      // component alone does not come through here and leaves its routines running.
      if (c->routineCount_ > 0) Routines::Get().StopAll(*c);
      // An earlier OnDisable or observer may have switched the object on again; its components
      // then keep their enabled state.
      if (!o->activeInHierarchy_) DisableComponent(*c);
    }
    for (WorldObserver* obs : observers_) obs->OnDeactivated(*o);
  }
}

// The wish is recorded first, whatever the object's state. If World::SetEnabled cannot act on it
// yet, RunBatch reads the flag when the object becomes active.
void Component::SetEnabled(bool enabled) {
  if (!alive_ || enabled_ == enabled) return;
  enabled_ = enabled;
  World::Get().SetEnabled(*this, enabled);
}

void World::SetEnabled(Component& c, bool enabled) {
  Object* o = c.owner_.Get();
  // Before Awake, or on an inactive object, no callback is due. This also keeps OnEnable from
  // arriving ahead of Awake when a component is switched inside a batch.
  if (!o || !o->activeInHierarchy_ || !c.awoken_) return;
  if (enabled) {
    EnableComponent(c);
  } else {
    DisableComponent(c);
  }
}

// Uses the raw back pointer and not the owner_ handle, which stops resolving once the object is
// destroyed. OnDisable and OnDestroy can therefore still reach their object.
Object& Component::GetObject() const {
  assert(ownerObject_ && "component without an owner object");
  return *ownerObject_;
}

// ---------------------------------------------------------------------------------------------
// Hierarchy

void World::DetachFromParent(Object& o) {
  // Edits the sibling list and leaves o.parent_ for the caller. Erasing in place keeps the order
  // of the remaining siblings.
  auto& list = o.parent_ ? o.parent_->children_ : roots_;
  auto it = std::find(list.begin(), list.end(), &o);
  if (it != list.end()) list.erase(it);
}

// A null or destroyed parent resolves to null, and the object becomes a scene root.
void Object::SetParent(Handle<Object> parent, bool keepWorld) {
  if (!alive_) return;
  Object* p = parent.Get();
  World::Get().SetParent(*this, p, keepWorld);
}

void World::SetParent(Object& child, Object* parent, bool keepWorld) {
  // Starts at the new parent itself, so parenting an object to itself is caught as well. A cycle
  // would make every climb to the root endless; with asserts compiled out the call changes
  // nothing.
  for (Object* a = parent; a; a = a->parent_) {
    assert(a != &child && "SetParent: cannot parent an object into its own subtree");
    if (a == &child) return;
  }
  Vector3 worldPos{};
  Quaternion worldRot{1, 0, 0, 0};
  Vector3 worldScale{1, 1, 1};
  // Read while the old parent still applies; the setters below need the new parent_ in place, so
  // the order read, relink, write matters.
  if (keepWorld) {
    worldPos = child.Position();
    worldRot = child.Rotation();
    worldScale = child.LossyScale();
  }
  DetachFromParent(child);
  child.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&child);
  } else {
    roots_.push_back(&child);
  }
  if (keepWorld) {
    child.SetPosition(worldPos);
    child.SetRotation(worldRot);
    Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1, 1, 1);
    // Works per axis: world scale 2 under a parent scale of 4 gives local 0.5. A parent scale of 0
    // cannot be undone, so the world value is taken as the local one.
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    child.localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                         safeDiv(worldScale.z, parentScale.z)};
  }
  // Comes last so that callbacks see the final parent and placement. Moving an object out of the
  // templates to an active parent is what awakes its components here.
  RefreshActivation(child);
}

Handle<Object> Object::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return {};
  return children_[static_cast<size_t>(index)]->Self();
}

// A snapshot of handles: the caller may destroy or move children while going through it, as Reset
// does, since the live list is no longer involved.
std::vector<Handle<Object>> Object::Children() const {
  std::vector<Handle<Object>> out;
  out.reserve(children_.size());
  for (Object* c : children_) out.push_back(c->Self());
  return out;
}

// Looks at direct children only, inactive ones included, and gives the first match in sibling
// order.
Handle<Object> Object::FindChild(std::string_view name) const {
  for (Object* c : children_) {
    if (c->name_ == name) return c->Self();
  }
  return {};
}

// Gives -1 when the object is in no such list, as for the template root, which was taken out of
// the roots.
int Object::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : World::Get().roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Object::SetLayer(int layer) {
  assert(layer >= 0 && layer < 32 && "SetLayer: layers are 0 to 31");
  if (layer >= 0 && layer < 32) layer_ = layer;
}

// The mark goes on the root of the moment, because DestroySceneRoots looks at roots only: marking
// any object keeps its whole tree. If the object later moves to another tree, the mark stays with
// the old root.
void Object::KeepOnSceneChange() {
  Object* root = this;
  while (root->parent_) root = root->parent_;
  root->keepOnSceneChange_ = true;
}

bool Object::IsKeptOnSceneChange() const {
  const Object* root = this;
  while (root->parent_) root = root->parent_;
  return root->keepOnSceneChange_;
}

// ---------------------------------------------------------------------------------------------
// Transforms

glm::mat4 Object::LocalToWorldMatrix() const {
  // Applied right to left: scale, then rotation, then translation. Nothing is cached, so the cost
  // grows with the depth of the object.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

Vector3 Object::Position() const {
  if (!parent_) return localPosition_;
  // The object's own rotation and scale do not move its origin, so the parent's matrix is enough.
  return Vector3(parent_->LocalToWorldMatrix() * Vector4(localPosition_, 1.0f));
}

void Object::SetPosition(const Vector3& world) {
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  // Takes the world point back into the parent's space. The parent's matrix must have an inverse,
  // so no ancestor may have a scale of 0 on an axis.
  localPosition_ = Vector3(glm::inverse(parent_->LocalToWorldMatrix()) * Vector4(world, 1.0f));
}

Quaternion Object::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Object::SetRotation(const Quaternion& world) {
  // Removes the parent's rotation from the left, the reverse of Rotation(): parent times local
  // gives `world` again. Normalising keeps rounding errors from building up over repeated calls.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * world) : glm::normalize(world);
}

Vector3 Object::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

// The side of the product decides the axes: delta on the right turns about the object's own axes,
// on the left about the world's.
void Object::Rotate(const Vector3& euler, Space space) {
  Quaternion delta = EulerToQuaternion(euler);
  if (space == Space::Self) {
    localRotation_ = glm::normalize(localRotation_ * delta);
  } else {
    SetRotation(delta * Rotation());
  }
}

void Object::Translate(const Vector3& v, Space space) {
  if (space == Space::Self) {
    // Rotates v by the object's world rotation but does not scale it, so its length stays in world
    // units.
    SetPosition(Position() + Rotation() * v);
  } else {
    SetPosition(Position() + v);
  }
}

void Object::LookAt(const Vector3& point) {
  Vector3 dir = point - Position();
  // Too close to give a direction; normalising a zero vector would put NaN into the rotation, so
  // the old one stays.
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  Vector3 up(0, 1, 0);
  // Looking almost straight up or down, the cross product with the y axis would be near zero. For
  // dir (0, 1, 0) the z axis takes over, giving right (-1, 0, 0) and realUp (0, 0, 1).
  if (std::fabs(glm::dot(dir, up)) > 0.9999f) up = Vector3(0, 0, 1);
  // Columns: right, up, forward (+z towards the point).
  Vector3 right = glm::normalize(glm::cross(up, dir));
  // Both inputs are unit length and perpendicular, so the result needs no normalising.
  Vector3 realUp = glm::cross(dir, right);
  glm::mat3 m(right, realUp, dir);
  SetRotation(glm::quat_cast(m));
}

Vector3 Object::TransformPoint(const Vector3& local) const {
  return Vector3(LocalToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Object::InverseTransformPoint(const Vector3& world) const {
  return Vector3(glm::inverse(LocalToWorldMatrix()) * Vector4(world, 1.0f));
}

// ---------------------------------------------------------------------------------------------
// Searches and layers

Handle<Object> World::Find(std::string_view name) const {
  // In creation order, so of several active objects with the name the oldest wins. Templates are
  // inactive and are not found. Freed objects may still be listed, which is safe to read because
  // the graveyard holds their memory until the sweep.
  for (Object* o : objectsBySequence_) {
    if (o->alive_ && o->activeInHierarchy_ && o->name_ == name) return o->Self();
  }
  return {};
}

std::vector<Handle<Object>> World::Roots() const {
  std::vector<Handle<Object>> out;
  out.reserve(roots_.size());
  for (Object* o : roots_) out.push_back(o->Self());
  return out;
}

int World::NameToLayer(std::string_view name) const {
  for (size_t i = 0; i < layerNames_.size(); ++i) {
    if (!layerNames_[i].empty() && layerNames_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

const std::string& World::LayerToName(int layer) const {
  // Gives the out-of-range case something to refer to that outlives the call.
  static const std::string kNone;
  if (layer < 0 || layer >= 32) return kNone;
  return layerNames_[static_cast<size_t>(layer)];
}

void World::SetLayerName(int layer, std::string name) {
  assert(layer > 0 && layer < 32 && "SetLayerName: layer 0 is Default; name 1 to 31");
  // Layer 0 is refused, so the name given by the constructor stays; Reset leaves it alone too.
  if (layer > 0 && layer < 32) layerNames_[static_cast<size_t>(layer)] = std::move(name);
}

// Observers are not owned and must be removed before they are destroyed. The list is iterated
// directly during notifications, so an observer must not add or remove one from inside its
// callback.
void World::AddObserver(WorldObserver* observer) { observers_.push_back(observer); }
void World::RemoveObserver(WorldObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// ---------------------------------------------------------------------------------------------
// Copies

namespace {
// The index fills the upper 32 bits and the generation the lower: index 5, generation 2 gives 5 *
// 4294967296 + 2 = 21474836482. Different handles therefore have different keys.
uint64_t RemapKey(uint32_t index, uint32_t generation) { return (static_cast<uint64_t>(index) << 32) | generation; }

// Points the copies' handles at the copies of what they named inside the source tree; a handle
// to anything outside it is left as it is. The pair lists are sorted by source before the walk.
class RemapVisitor : public HandleVisitor {
 public:
  using Pair = World::CopyScratch::Pair;
  // Keeps references, so both lists must outlive the visitor and stay unchanged while it is in
  // use.
  RemapVisitor(const std::vector<Pair>& objects, const std::vector<Pair>& components)
      : objects_(objects), components_(components) {}
  void VisitRaw(uint32_t& index, uint32_t& generation, bool isObject) override {
    const std::vector<Pair>& list = isObject ? objects_ : components_;
    const uint64_t key = RemapKey(index, generation);
    auto it = std::lower_bound(list.begin(), list.end(), key, [](const Pair& p, uint64_t k) { return p.from < k; });
    // lower_bound gives the first key not below the wanted one, which may belong to another
    // source, so equality is tested before the handle is rewritten.
    if (it != list.end() && it->from == key) {
      index = it->index;
      generation = it->generation;
    }
  }

 private:
  const std::vector<Pair>& objects_;
  const std::vector<Pair>& components_;
};

void SortPairs(std::vector<World::CopyScratch::Pair>& list) {
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.from < b.from; });
}
}  // namespace

void World::CopyScratch::Clear() {
  objects.clear();
  components.clear();
  copies.clear();
  stack.clear();
  created.clear();
}

Handle<Object> World::CopyTree(Object& src, Object* parent) {
  // Done before anything is allocated, so that this copy is the one to pick up the room held for
  // its source.
  if (!reservedRooms_.empty()) ReleaseRoomFor(src);
  // A copy started while another is running, from a component's Clone for instance, would clear
  // the lists in use; it works on its own instead.
  if (copyScratchBusy_) {
    CopyScratch own;
    return CopyTree(src, parent, own);
  }
  copyScratchBusy_ = true;
  Handle<Object> copy = CopyTree(src, parent, copyScratch_);
  copyScratch_.Clear();
  copyScratchBusy_ = false;
  return copy;
}

Handle<Object> World::CopyTree(Object& src, Object* parent, CopyScratch& scratch) {
  scratch.Clear();
  // Pre-order copy; each source object is paired with its copy for the remap.
  scratch.stack.push_back({&src, parent});
  Object* root = nullptr;
  while (!scratch.stack.empty()) {
    CopyScratch::Item item = scratch.stack.back();
    scratch.stack.pop_back();
    Object* s = item.src;
    // Passes the capacity for children, not their number, so that a recycled object with the
    // template's reserved room is preferred. The new object is appended to its parent, and as
    // siblings are popped in order, their order is kept.
    Object* d = NewObject(s->name_, item.dstParent, s->children_.capacity(), s->components_.size());
    // The source itself is popped first, so the first object made is the copy's root.
    if (!root) root = d;
    d->activeSelf_ = s->activeSelf_;
    d->layer_ = s->layer_;
    d->localPosition_ = s->localPosition_;
    d->localRotation_ = s->localRotation_;
    d->localScale_ = s->localScale_;
    // Depends on the copy's own flag and new parent, not on the source's state: a template is
    // inactive through the template root, yet its copy at scene level comes out active.
    d->activeInHierarchy_ = d->activeSelf_ && (d->parent_ ? d->parent_->activeInHierarchy_ : true);
    // The room a template made for children hung on it later (ReserveChildren) comes along.
    d->children_.reserve(s->children_.capacity());
    d->components_.reserve(s->components_.size());
    scratch.created.push_back(d);
    scratch.objects.push_back({RemapKey(s->slot_, s->generation_), d->slot_, d->generation_});
    for (Component* c : s->components_) {
      // A component destroyed this frame stays in its object's list until the queue runs; it is
      // not copied.
      if (!c->alive_) continue;
      std::unique_ptr<Component> copy = c->Clone();
      Component* raw = copy.get();
      AttachComponent(*d, std::move(copy), false);
      scratch.components.push_back({RemapKey(c->slot_, c->generation_), raw->slot_, raw->generation_});
      scratch.copies.push_back(raw);
    }
    for (auto it = s->children_.rbegin(); it != s->children_.rend(); ++it) {
      scratch.stack.push_back({*it, d});
    }
  }
  SortPairs(scratch.objects);
  SortPairs(scratch.components);
  RemapVisitor remap(scratch.objects, scratch.components);
  // Waits until the whole tree exists, because a component may hold a handle to an object that is
  // copied after it.
  for (Component* c : scratch.copies) c->VisitHandles(remap);
  root->name_.assign(src.name_).append("(Clone)");
  // Placement is set by the caller before the batch runs; gather the objects now active.
  for (Object* o : scratch.created) {
    // Relies on the batch the caller has opened; EndBatch is what awakes these objects.
    if (o->activeInHierarchy_) batchObjects_.push_back(o);
  }
  return root->Self();
}

void World::ReserveCopyRoom(Handle<Object> src, int copies) {
  Object* s = src.Get();
  if (!s) return;
  // Without the block pool, memory freed here would not be kept for the next copy, so there is
  // nothing to gain.
  if (!BlockPool::kEnabled) return;
  Scratch stack(*this);
  for (int n = 0; n < copies; ++n) {
    // Held for this source until its next copy: lent to the common pool now, other copies made
    // in between would take it.
    ReservedRoom& room = reservedRooms_.emplace_back();
    // One entry per future copy. CopyTree uses up a single entry each time it copies this source.
    room.source = src;
    std::vector<std::unique_ptr<Component>>& held = room.components;
    std::vector<std::unique_ptr<Object>>& spares = room.objects;
    stack->clear();
    stack->push_back(s);
    while (!stack->empty()) {
      Object* o = stack->back();
      stack->pop_back();
      for (Object* child : o->children_) stack->push_back(child);
      // A component's copy owns what it will own in the scene; freed unattached, its block and
      // its lists' blocks wait in the pool.
      for (Component* c : o->components_) {
        // These clones get no slot and no owner, so no lifecycle callback reaches them; they exist
        // for the memory they hold.
        if (c->alive_) held.push_back(c->Clone());
      }
      std::unique_ptr<Object> spare(new Object());
      spare->name_.reserve(o->name_.size() + 7);  // room for "(Clone)"
      spare->children_.reserve(o->children_.capacity());
      spare->components_.reserve(o->components_.size());
      spares.push_back(std::move(spare));
    }
  }
}

// Bin 1 holds objects with room for children, bin 0 those without. When the bin is full the object
// is simply freed as the parameter goes out of scope.
void World::Recycle(std::unique_ptr<Object> object) {
  auto& bin = recycledObjects_[object->children_.capacity() > 0 ? 1 : 0];
  if (bin.size() < kRecycledObjectsKept) bin.push_back(std::move(object));
}

std::unique_ptr<Object> World::TakeRecycled(size_t childRoom, size_t componentRoom) {
  // Objects with children come from those freed with room for children, leaves from the others,
  // so a leaf does not take the room a parent needs; among the last few of the bin, one with
  // the room asked for.
  const size_t preferred = childRoom > 0 ? 1 : 0;
  // Falls back to the other bin when the preferred one is empty: an object with the wrong room
  // still saves an allocation, and its lists can grow.
  auto& bin = recycledObjects_[recycledObjects_[preferred].empty() ? 1 - preferred : preferred];
  if (bin.empty()) return nullptr;
  size_t pick = bin.size() - 1;
  // Bounds the search: with 100 objects in the bin, indices 99 down to 68 are tried. If none has
  // the room, the last one is taken.
  const size_t end = bin.size() > 32 ? bin.size() - 32 : 0;
  for (size_t i = bin.size(); i-- > end;) {
    const Object& r = *bin[i];
    if (r.children_.capacity() >= childRoom && r.components_.capacity() >= componentRoom) {
      pick = i;
      break;
    }
  }
  // Swapping with the last entry removes the pick without shifting the rest; the order within a
  // bin carries no guarantee.
  std::swap(bin[pick], bin.back());
  std::unique_ptr<Object> taken = std::move(bin.back());
  bin.pop_back();
  return taken;
}

void World::ReleaseRoomFor(const Object& src) {
  const Handle<Object> source = src.Self();
  for (auto it = reservedRooms_.begin(); it != reservedRooms_.end(); ++it) {
    if (it->source != source) continue;
    // The components' blocks go back to the pool now, for the copy about to be made to take
    // straight back; the objects go to the recycled ones, last first so the root comes out first.
    it->components.clear();
    for (auto o = it->objects.rbegin(); o != it->objects.rend(); ++o) Recycle(std::move(*o));
    // The erase invalidates the iterator, so the function returns right after it. Further
    // reservations for the same source stay for later copies.
    reservedRooms_.erase(it);
    return;
  }
}

Handle<Object> World::Instantiate(Handle<Object> src) {
  Object* s = src.Get();
  if (!s) {
    Log("CORE", "Instantiate: the source is null or destroyed; nothing copied", LogLevel::Warn);
    return {};
  }
  BeginBatch();
  // The copy becomes a scene root and keeps the source's local transform, whatever parent the
  // source has. Inside an outer batch its Awake waits for that batch to end.
  Handle<Object> copy = CopyTree(*s, nullptr);
  EndBatch();
  return copy;
}

Handle<Object> World::Instantiate(Handle<Object> src, const Vector3& position, const Quaternion& rotation) {
  Object* s = src.Get();
  if (!s) {
    Log("CORE", "Instantiate: the source is null or destroyed; nothing copied", LogLevel::Warn);
    return {};
  }
  BeginBatch();
  Handle<Object> copy = CopyTree(*s, nullptr);
  // A root's local transform is its world transform. It is set before EndBatch so that Awake
  // already sees the final placement.
  copy->localPosition_ = position;
  copy->localRotation_ = glm::normalize(rotation);
  EndBatch();
  return copy;
}

Handle<Object> World::Instantiate(Handle<Object> src, Handle<Object> parent) {
  Object* s = src.Get();
  Object* p = parent.Get();
  if (!s) {
    Log("CORE", "Instantiate: the source is null or destroyed; nothing copied", LogLevel::Warn);
    return {};
  }
  BeginBatch();
  // A null or destroyed parent gives a scene root. The local transform is kept, so the copy sits
  // relative to its new parent as the source did to its own.
  Handle<Object> copy = CopyTree(*s, p);
  EndBatch();
  return copy;
}

// ---------------------------------------------------------------------------------------------
// Destroy

void World::DropRunTimeState(Component& c) {
  TimedCalls::Get().CancelAll(c);
  if (c.routineCount_ > 0) Routines::Get().StopAll(c);
}

// Marks the whole subtree at once, so handles into it stop resolving before any OnDisable or
// OnDestroy runs; those wait for the queue.
void World::MarkDead(Object& root) {
  Scratch stack(*this);
  stack->push_back(&root);
  while (!stack->empty()) {
    Object* o = stack->back();
    stack->pop_back();
    o->alive_ = false;
    for (Component* c : o->components_) {
      // Already destroyed on its own; its timed calls and routines were dropped then.
      if (!c->alive_) continue;
      c->alive_ = false;
      DropRunTimeState(*c);
    }
    for (Object* ch : o->children_) stack->push_back(ch);
  }
}

void World::Destroy(Handle<Object> object) {
  Object* o = object.Get();
  // A second Destroy of the same object ends here, since its handle no longer resolves.
  if (!o || o == templateRoot_) return;
  // Observers first, while the subtree still reads as alive to them (they look up their state).
  if (!observers_.empty()) {
    Scratch stack(*this);
    stack->push_back(o);
    while (!stack->empty()) {
      Object* x = stack->back();
      stack->pop_back();
      for (WorldObserver* obs : observers_) obs->OnDestroyed(*x);
      for (Object* ch : x->children_) stack->push_back(ch);
    }
  }
  MarkDead(*o);
  // Once detached, the object is out of reach of a later Destroy of its old parent, so one queue
  // entry alone frees it. The raw pointer in that entry stays good because the slot owns the
  // object until then.
  DetachFromParent(*o);
  destroyQueue_.push_back({o, nullptr});
}

void World::Destroy(Handle<Component> component) {
  Component* c = component.Get();
  if (!c) return;
  for (WorldObserver* obs : observers_) obs->OnComponentDestroyed(*c);
  c->alive_ = false;
  DropRunTimeState(*c);
  destroyQueue_.push_back({nullptr, c});
}

void World::Destroy(Handle<Object> object, float seconds) {
  if (object.IsNull()) return;
  // A negative delay counts as 0. At time 10 with 2.5 seconds the entry is due at 12.5. It keeps a
  // handle, as the object may be destroyed before that.
  delayedDestroys_.push_back({Time::TimeSinceStart() + std::max(0.0f, seconds), object});
}

void World::RunDelayedDestroys() {
  double now = Time::TimeSinceStart();
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (delayedDestroys_[i].due <= now) {
      Handle<Object> h = delayedDestroys_[i].object;
      // The last entry fills the gap, so i is not advanced and that entry is tested next. The
      // handle was copied out first because this overwrites it.
      delayedDestroys_[i] = delayedDestroys_.back();
      delayedDestroys_.pop_back();
      Destroy(h);  // nothing if it died earlier
    } else {
      ++i;
    }
  }
}

void World::DestroyTree(Object& root) {
  // Children before parents; each object's components in order: OnDisable, then OnDestroy.
  Scratch order(*this), stack(*this);
  stack->push_back(&root);
  while (!stack->empty()) {
    Object* o = stack->back();
    stack->pop_back();
    order->push_back(o);
    for (Object* ch : o->children_) stack->push_back(ch);
  }
  // The list has each parent ahead of its children, so reading it backwards gives children first.
  for (auto it = order->rbegin(); it != order->rend(); ++it) {
    Object* o = *it;
    for (size_t k = 0; k < o->components_.size(); ++k) {
      Component* c = o->components_[k];
      if (c->enabledState_) {
        c->enabledState_ = false;
        c->OnDisable();
      }
      // A component on an object that was not active at any time had no Awake and gets no
      // OnDestroy.
      if (c->awoken_) c->OnDestroy();
    }
  }
  // A separate pass, so that every callback above can still read the other objects and components
  // of the tree.
  for (auto it = order->rbegin(); it != order->rend(); ++it) FreeObject(**it);
}

void World::FreeComponent(Component& c) {
  if (Object* owner = c.ownerObject_) {
    auto& list = owner->components_;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
  }
  ComponentSlot& s = componentSlots_[c.slot_];
  c.alive_ = false;
  c.freed_ = true;
  // Kept until the lists are compacted, so that they can still read its flag.
  componentGraveyard_.push_back(std::move(s.component));
  // The raised generation invalidates old handles. On overflow, 4294967295 + 1 wraps to 0, which
  // is skipped.
  if (++s.generation == 0) s.generation = 1;
  // The slot can be reused at once, even before a sweep, because the old component now lives in
  // the graveyard.
  freeComponentSlots_.push_back(c.slot_);
}

void World::FreeObject(Object& o) {
  while (!o.components_.empty()) FreeComponent(*o.components_.back());
  ObjectSlot& s = objectSlots_[o.slot_];
  o.alive_ = false;
  o.freed_ = true;
  objectGraveyard_.push_back(std::move(s.object));
  if (++s.generation == 0) s.generation = 1;
  freeObjectSlots_.push_back(o.slot_);
  // The count drops here and not in Destroy, so objects still in the queue are included in it.
  --liveObjects_;
}

void World::CompactLists(bool force) {
  if (objectGraveyard_.empty() && componentGraveyard_.empty()) return;
  // The lists skip freed entries by their flags, and the graveyard keeps their memory, so a few
  // can wait: sweeping every list on each destroy would cost a pass over the whole world.
  size_t waiting = objectGraveyard_.size() + componentGraveyard_.size();
  // While the recycled objects run short, sweep sooner: their room is what the next copies need.
  const bool recycledShort = BlockPool::kEnabled && RecycledObjectCount() < kRecycledObjectsLow;
  // A big world sweeps after a share of it was freed, at most kSweepAfter objects and components:
  // a subtree that size (the characters of the menu) is swept at once, and its room is there for
  // the next copy.
  const size_t due = std::min<size_t>(64 + live_.size() / 16, kSweepAfter);
  if (!force && waiting < due && !(recycledShort && waiting >= 16)) return;
  auto objectFreed = [](const Object* o) { return o->freed_; };
  auto componentFreed = [](const Component* c) { return c->freed_; };
  objectsBySequence_.erase(std::remove_if(objectsBySequence_.begin(), objectsBySequence_.end(), objectFreed),
                           objectsBySequence_.end());
  live_.erase(std::remove_if(live_.begin(), live_.end(), componentFreed), live_.end());
  for (auto& list : byCallback_) list.erase(std::remove_if(list.begin(), list.end(), componentFreed), list.end());
  liveDeferred_.erase(std::remove_if(liveDeferred_.begin(), liveDeferred_.end(), componentFreed), liveDeferred_.end());
  pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(), componentFreed),
                       pendingStarts_.end());
  batchObjects_.erase(std::remove_if(batchObjects_.begin(), batchObjects_.end(), objectFreed), batchObjects_.end());
  componentGraveyard_.clear();
  // Swept from every list, the freed objects can be made again: a copy in a later frame takes
  // them with the room their names and lists had.
  if (BlockPool::kEnabled) {
    for (std::unique_ptr<Object>& o : objectGraveyard_) Recycle(std::move(o));
  }
  objectGraveyard_.clear();
}

// Call it between phases, not from a callback inside a list walk: the sweep at the end shrinks
// lists that the walk indexes up to a size taken at its start.
void World::RunDestroyQueue() {
  while (!destroyQueue_.empty()) {
    destroyWork_.clear();
    // Callbacks below may destroy more. Those entries land in the emptied queue and not in the
    // list being iterated, and the outer loop takes them in its next round.
    destroyWork_.swap(destroyQueue_);
    for (Doomed& d : destroyWork_) {
      if (d.object) {
        DestroyTree(*d.object);
      } else if (d.component) {
        Component* c = d.component;
        if (c->enabledState_) {
          c->enabledState_ = false;
          c->OnDisable();
        }
        if (c->awoken_) c->OnDestroy();
        FreeComponent(*c);
      }
    }
  }
  CompactLists(false);
}

void World::DestroySceneRoots() {
  for (Handle<Object> root : Roots()) {
    // The handles are a snapshot, and an observer notified for one root may destroy another, so
    // each is resolved again at its turn.
    Object* o = root.Get();
    if (o && !o->keepOnSceneChange_) Destroy(root);
  }
  RunDestroyQueue();
}

// Destroys kept roots and templates as well, but leaves the empty template root and the observers
// in place. Slot generations go on counting, so handles from before stay dead.
void World::Reset() {
  reservedRooms_.clear();
  for (Handle<Object> root : Roots()) Destroy(root);
  if (templateRoot_) {
    for (Handle<Object> t : templateRoot_->Children()) Destroy(t);
  }
  RunDestroyQueue();
  CompactLists(true);
  // Cleared after the queue has run, because OnDisable and OnDestroy may still schedule calls,
  // routines or delayed destroys.
  delayedDestroys_.clear();
  TimedCalls::Get().Clear();
  Routines::Get().Clear();
  batchObjects_.clear();
  batchDepth_ = 0;
  for (size_t i = 1; i < layerNames_.size(); ++i) layerNames_[i].clear();
}

// ---------------------------------------------------------------------------------------------
// Frame phases

template <class Fn>
void World::ForEachLive(int callbackIndex, Fn&& fn) {
  // From here to the matching decrement new components are deferred, so the list reference and the
  // size n hold for the whole walk. One awoken by a callback joins after it and gets this callback
  // from the next phase run on.
  ++walking_;
  const std::vector<Component*>& list = byCallback_[static_cast<size_t>(callbackIndex)];
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Read at each component's turn, so an earlier callback that destroys, disables or deactivates
    // a later one takes effect at once. A component whose Start has not run is skipped, so
    // FlushStarts belongs before the phase.
    if (!c->alive_ || !c->started_ || !c->enabled_ || !c->ownerObject_->activeInHierarchy_) continue;
    fn(*c);
  }
  --walking_;
  MergeDeferred();
}

void World::FlushStarts() {
  // Start everything eligible, in creation order, until nothing is left; components awoken by a
  // Start are started in the same flush.
  for (;;) {
    startScratch_.clear();
    bool setAside = false;
    for (Component* c : pendingStarts_) {
      if (!c->alive_ || !c->pendingStart_) continue;
      if (c->enabled_ && c->ownerObject_->activeInHierarchy_) {
        startScratch_.push_back(c);
      } else if (!c->enabledState_) {
        // Not enabled now: EnableComponent queues it again when it is.
        c->startDormant_ = true;
        setAside = true;
      }
    }
    if (setAside) {
      pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                          [](Component* c) { return c->startDormant_; }),
                           pendingStarts_.end());
    }
    if (startScratch_.empty()) break;
    std::vector<Component*> batch;
    // The batch is held locally because Start can awake components that enter pendingStarts_;
    // iterating that list directly would break.
    batch.swap(startScratch_);
    for (Component* c : batch) {
      // Cleared for the whole batch first, since the erase below uses this flag to tell which
      // entries leave the list.
      c->pendingStart_ = false;
    }
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                        [](Component* c) { return !c->pendingStart_; }),
                         pendingStarts_.end());
    for (Component* c : batch) {
      // The Start of an earlier component in the batch may have destroyed, disabled or deactivated
      // this one.
      if (c->alive_ && c->enabled_ && c->ownerObject_->activeInHierarchy_) {
        c->started_ = true;
        c->Start();
      } else if (c->alive_) {
        c->pendingStart_ = true;  // went inactive meanwhile: start later
        InsertBySequence(pendingStarts_, c);
      }
    }
    batch.clear();
    // Gives the allocated capacity back for the next round; the loop ends once a round finds
    // nothing eligible.
    startScratch_.swap(batch);
  }
}

// clang-format off
void World::RunFixedUpdate() { ForEachLive(0, [](Component& c) { c.FixedUpdate(); }); }
void World::RunUpdate() { ForEachLive(1, [](Component& c) { c.Update(); }); }
void World::RunLateUpdate() { ForEachLive(2, [](Component& c) { c.LateUpdate(); }); }
// clang-format on

void World::DeliverApplicationResume() {
  ++walking_;
  const size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    if (c->alive_ && c->enabledState_) c->OnApplicationResume();
  }
  --walking_;
  MergeDeferred();
}

// Offers the key in creation order and stops at the first component that returns true; later ones
// do not hear of it. False means nobody took it.
bool World::DeliverBackKey() {
  ++walking_;
  bool taken = false;
  const size_t n = live_.size();
  for (size_t i = 0; i < n && !taken; ++i) {
    Component* c = live_[i];
    if (c->alive_ && c->enabledState_) taken = c->OnBackKey();
  }
  --walking_;
  MergeDeferred();
  return taken;
}

}  // namespace engine
