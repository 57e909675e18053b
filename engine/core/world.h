// The World: every object and component of the process, their slots and handles, creation
// order, activation batches, templates and copies, searches, layers and the destroy queue.
// It does not run the frame (frame.h does) and knows nothing of physics or drawing: those
// modules listen through WorldObserver. This is the face game code sees; the operations only the
// frame, the scene switch and test set-up run are in core/internal/world_frame.h.
// Lifetime: one per process (World::Get()); tests call WorldFrame::Reset() between cases.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

// Modules that keep state per object (physics, animators, particles) hear about tree changes.
class WorldObserver {
 public:
  virtual ~WorldObserver() = default;
  virtual void OnActivated(Object&) {}
  virtual void OnDeactivated(Object&) {}
  // At Destroy (the object is already dead), before the destroy queue.
  virtual void OnDestroyed(Object&) {}
  virtual void OnComponentDestroyed(Component&) {}
};

class World {
 public:
  static World& Get();

  Handle<Object> CreateObject(std::string name, Handle<Object> parent = {});
  // The never-active root that templates live under; created on first use.
  Handle<Object> TemplateRoot();
  // An inactive-by-parent template under the template root (or under another template).
  Handle<Object> CreateTemplate(std::string name, Handle<Object> parent = {});

  void Destroy(Handle<Object> object);
  void Destroy(Handle<Component> component);
  void Destroy(Handle<Object> object, float seconds);

  // Deep copies src's subtree; the root is named src's name + "(Clone)".
  Handle<Object> Instantiate(Handle<Object> src);  // src's local placement, a root
  Handle<Object> Instantiate(Handle<Object> src, const Vector3& position, const Quaternion& rotation = {1, 0, 0, 0});
  Handle<Object> Instantiate(Handle<Object> src, Handle<Object> parent);  // last child, local kept

  // Makes the room `copies` copies of src would take (objects with their lists and names,
  // components with what their copy owns) and holds it for src's next copies, so a copy made
  // later in a running frame finds it: a scene calls this while it loads for what it copies again
  // and again. Nothing is made alive and no component hears of it. Held until used, or until Reset.
  void ReserveCopyRoom(Handle<Object> src, int copies = 1);
  // Room in the start queue for every component still waiting for its first Start, also those
  // set aside on inactive objects (pooled pieces built and parked while a scene loads): their
  // first activation in a running frame then queues them all without growing it. When it grows
  // it takes a quarter more than the count, which creeps up from one menu to the next. The live
  // lists (all components, and those with each frame callback) get half their size again as
  // room, for the components a run adds (a power-up's timer, an effect's player).
  void ReserveStartRoom();
  // Room for `count` scene roots: objects taken out of their parents in a run (a coin flying to a
  // magnet) then join the root list without growing it.
  // Grows by a quarter more than asked, as ReserveStartRoom.
  void ReserveRootRoom(size_t count) {
    if (roots_.capacity() < count) roots_.reserve(count + count / 4);
  }
  size_t RootCount() const { return roots_.size(); }
  // Room for `count` components of type T made in a run (a timer added at each pickup): the
  // component pool keeps that many blocks of their size ready, so they take none from the heap.
  template <class T>
  void ReserveComponents(size_t count) {
    ReserveComponentBlocks(sizeof(T), count);
  }
  void ReserveComponentBlocks(size_t size, size_t count);

  // First live object active in hierarchy with that name, in creation order (never a template).
  Handle<Object> Find(std::string_view name) const;
  // Roots of the scene in sibling order (templates not included).
  std::vector<Handle<Object>> Roots() const;
  size_t ObjectCount() const { return liveObjects_; }
  // Freed objects kept for the next ones made.
  size_t RecycledObjectCount() const { return recycledObjects_[0].size() + recycledObjects_[1].size(); }

  // Layers: 32, 0 = "Default".
  int NameToLayer(std::string_view name) const;
  const std::string& LayerToName(int layer) const;
  void SetLayerName(int layer, std::string name);

  // A batch defers Awake/OnEnable until it closes, then runs every Awake in pre-order and then
  // every OnEnable (scene builds).
  void BeginBatch();
  void EndBatch();

  void AddObserver(WorldObserver* observer);
  void RemoveObserver(WorldObserver* observer);

  // Handle resolution (handle.h).
  Object* ResolveObject(uint32_t index, uint32_t generation) const;
  Component* ResolveComponent(uint32_t index, uint32_t generation) const;

 private:
  friend class Object;
  friend class Component;
  friend struct WorldFrame;  // the frame's own operations (core/internal/world_frame.h)

  // Frame phases, the scene switch and a test's clean world: only through WorldFrame.
  void FlushStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void RunDelayedDestroys();
  void RunDestroyQueue();
  void DeliverApplicationResume();
  bool DeliverBackKey();
  void Reset();
  void DestroySceneRoots();

  struct ObjectSlot {
    std::unique_ptr<Object> object;
    uint32_t generation = 1;
  };
  struct ComponentSlot {
    std::unique_ptr<Component> component;
    uint32_t generation = 1;
  };
  struct Doomed {
    Object* object = nullptr;        // a destroyed subtree, or
    Component* component = nullptr;  // one destroyed component
  };
  struct DelayedDestroy {
    double due;
    Handle<Object> object;
  };

  World();

  // Reusable buffers for tree walks, so activating and destroying in a running game does not
  // allocate; nested walks (an OnEnable that activates more) each lease their own.
  class Scratch {
   public:
    explicit Scratch(World& w) : world_(w), list_(w.AcquireScratch()) {}
    ~Scratch() { world_.ReleaseScratch(list_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::vector<Object*>& operator*() { return *list_; }
    std::vector<Object*>* operator->() { return list_; }

   private:
    World& world_;
    std::vector<Object*>* list_;
  };
  std::vector<Object*>* AcquireScratch();
  void ReleaseScratch(std::vector<Object*>* list);

  // `childRoom` and `componentRoom`: what the new object's lists will need (a copy knows it from
  // its source), so a recycled object that has that room is preferred.
  Object* NewObject(std::string_view name, Object* parent, size_t childRoom = 0, size_t componentRoom = 0);
  void AttachComponent(Object& object, std::unique_ptr<Component> component, bool lifecycle);
  void SetParent(Object& child, Object* parent, bool keepWorld);
  void SetActive(Object& object, bool active);
  void SetEnabled(Component& component, bool enabled);
  void RefreshActivation(Object& object);
  void Activate(const std::vector<Object*>& changed);
  void Deactivate(const std::vector<Object*>& changed);
  void RunBatch(const std::vector<Object*>& objects);
  void AwakeComponent(Component& component);
  void EnableComponent(Component& component);
  void DisableComponent(Component& component);
  void MarkDead(Object& object);
  void DropRunTimeState(Component& component);
  void DestroyTree(Object& object);
  void FreeObject(Object& object);
  void FreeComponent(Component& component);
  void DetachFromParent(Object& object);
  void CompactLists(bool force);
  void InsertLive(Component& component);
  void MergeDeferred();

 public:
  // A copy's bookkeeping: which source object or component became which copy, the walk and
  // what it made. Kept on the world between copies so a copy in a running frame reuses the room
  // the largest earlier copy made; a copy started inside a copy gets its own.
  struct CopyScratch {
    struct Pair {
      uint64_t from;   // the source's slot and generation
      uint32_t index;  // the copy's
      uint32_t generation;
    };
    struct Item {
      Object* src;
      Object* dstParent;
    };
    std::vector<Pair> objects, components;
    std::vector<Component*> copies;
    std::vector<Item> stack;
    std::vector<Object*> created;
    void Clear();
  };

 private:
  Handle<Object> CopyTree(Object& src, Object* parent);
  Handle<Object> CopyTree(Object& src, Object* parent, CopyScratch& scratch);
  bool IsUnderTemplateRoot(const Object& object) const;

  template <class Fn>
  void ForEachLive(int callbackIndex, Fn&& fn);

  std::vector<ObjectSlot> objectSlots_;
  std::vector<uint32_t> freeObjectSlots_;
  std::vector<ComponentSlot> componentSlots_;
  std::vector<uint32_t> freeComponentSlots_;
  uint64_t nextSequence_ = 1;
  size_t liveObjects_ = 0;

  PooledVector<Object*> roots_;                        // scene roots in sibling order (the type of children lists)
  std::vector<Object*> objectsBySequence_;             // every allocated object, creation order
  std::vector<Component*> live_;                       // awoken components, creation order
  std::array<std::vector<Component*>, 3> byCallback_;  // the same, per frame callback they override
  std::vector<Component*> liveDeferred_;               // awoken while a phase walked live_
  std::vector<Component*> pendingStarts_;              // awoken, not yet started, creation order
  std::vector<Component*> startScratch_;
  int walking_ = 0;
  bool needsCompaction_ = false;

  int batchDepth_ = 0;
  std::vector<Object*> batchObjects_;

  std::vector<std::unique_ptr<Object>> objectGraveyard_;
  // Freed objects kept for the next ones made (names and lists keep their room); bounded so a
  // scene change that frees thousands does not hold them all.
  static constexpr size_t kRecycledObjectsKept = 4096;
  static constexpr size_t kRecycledObjectsLow = 512;
  // Two bins: freed leaves, and freed objects whose child list has room.
  std::array<std::vector<std::unique_ptr<Object>>, 2> recycledObjects_;
  static constexpr size_t kSweepAfter = 512;
  void Recycle(std::unique_ptr<Object> object);
  std::unique_ptr<Object> TakeRecycled(size_t childRoom, size_t componentRoom);
  // Room made ahead for the next copy of a source (ReserveCopyRoom).
  struct ReservedRoom {
    Handle<Object> source;
    std::vector<std::unique_ptr<Object>> objects;        // pre-order, lists and names sized
    std::vector<std::unique_ptr<Component>> components;  // unattached copies, never woken
  };
  std::vector<ReservedRoom> reservedRooms_;
  void ReleaseRoomFor(const Object& src);
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<Doomed> destroyQueue_;
  std::vector<Doomed> destroyWork_;
  std::vector<DelayedDestroy> delayedDestroys_;

  Object* templateRoot_ = nullptr;
  std::array<std::string, 32> layerNames_;
  std::vector<WorldObserver*> observers_;
  std::vector<std::unique_ptr<std::vector<Object*>>> scratchPool_;
  CopyScratch copyScratch_;
  bool copyScratchBusy_ = false;
};

// Shorthands for game code.
inline Handle<Object> CreateObject(std::string name, Handle<Object> parent = {}) {
  return World::Get().CreateObject(std::move(name), parent);
}
inline void Destroy(Handle<Object> object) { World::Get().Destroy(object); }
inline void Destroy(Handle<Object> object, float seconds) { World::Get().Destroy(object, seconds); }
template <class T>
inline void DestroyComponent(Handle<T> component) {
  World::Get().Destroy(Handle<Component>(component));
}
inline Handle<Object> Instantiate(Handle<Object> src) { return World::Get().Instantiate(src); }
inline Handle<Object> Instantiate(Handle<Object> src, const Vector3& position,
                                  const Quaternion& rotation = {1, 0, 0, 0}) {
  return World::Get().Instantiate(src, position, rotation);
}
inline Handle<Object> Instantiate(Handle<Object> src, Handle<Object> parent) {
  return World::Get().Instantiate(src, parent);
}
inline Handle<Object> Find(std::string_view name) { return World::Get().Find(name); }
inline int NameToLayer(std::string_view name) { return World::Get().NameToLayer(name); }
inline const std::string& LayerToName(int layer) { return World::Get().LayerToName(layer); }

// Calls the named method at once on every component of `object` whose type registers it, in
// component order, active or not, enabled or not. None: one CORE: line. Returns the calls made.
int SendMessage(Handle<Object> object, std::string_view method, const MethodArg& arg = {});
// Whether some component of `object` registers `method` (for optional receivers, without the log).
bool TakesMessage(Handle<Object> object, std::string_view method);

// A handle to a live component from inside it or from a pointer.
template <class T>
Handle<T> HandleOf(const T* component) {
  if (!component) return {};
  Handle<Component> h = component->Self();
  return Handle<T>(h.Index(), h.Generation());
}

}  // namespace engine
