// Components: the behaviours attached to objects, their lifecycle callbacks, their table of
// methods callable by name (timed calls, animation events, messages, remote calls) and the timed
// calls and routines they own.
// A component is owned by its object and freed with it in the destroy queue. Hold it by
// Handle<T>, never by pointer across calls.
//
// Each concrete type derives from ComponentT<Self> (which supplies the copy used by templates)
// and may declare `static void RegisterMethods(MethodTable<Self>& t)` to name its methods, and
// `void VisitHandles(HandleVisitor& v) override` listing every handle field it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/internal/block_pool.h"

namespace engine {

class Object;
class Routine;
struct Contact;

// The argument of a call by name: none, int, float, text or bytes.
using MethodArg = std::variant<std::monostate, int, float, std::string, std::vector<uint8_t>>;

// Visits every handle field of a component (containers included); copies use it to remap.
class HandleVisitor {
 public:
  virtual ~HandleVisitor() = default;
  template <class T>
  void operator()(Handle<T>& h) {
    uint32_t index = h.Index(), generation = h.Generation();
    VisitRaw(index, generation, std::is_same_v<T, Object>);
    h = Handle<T>(index, generation);
  }
  template <class T>
  void operator()(std::vector<Handle<T>>& list) {
    for (auto& h : list) (*this)(h);
  }
  virtual void VisitRaw(uint32_t& index, uint32_t& generation, bool isObject) = 0;
};

// A type-erased table of named methods, one per component type, built once.
class MethodTableBase {
 public:
  using Thunk = void (*)(Component&, const void* memberFn, const MethodArg&);
  struct Entry {
    std::string name;
    Thunk thunk;
    // Storage for the member-function pointer (large enough for any single-inheritance one).
    alignas(void*) unsigned char fn[2 * sizeof(void*)];
  };
  int IndexOf(std::string_view name) const;
  const Entry& At(int index) const { return entries_[static_cast<size_t>(index)]; }
  void Call(Component& target, int index, const MethodArg& arg) const;

 protected:
  std::vector<Entry> entries_;
};

template <class D>
class MethodTable : public MethodTableBase {
 public:
  void Add(std::string name, void (D::*fn)()) { Put(std::move(name), fn, &CallNone<void (D::*)()>); }
  void Add(std::string name, void (D::*fn)(int)) { Put(std::move(name), fn, &CallArg<int>); }
  void Add(std::string name, void (D::*fn)(float)) { Put(std::move(name), fn, &CallArg<float>); }
  void Add(std::string name, void (D::*fn)(const std::string&)) { Put(std::move(name), fn, &CallArg<std::string>); }
  void Add(std::string name, void (D::*fn)(const std::vector<uint8_t>&)) {
    Put(std::move(name), fn, &CallArg<std::vector<uint8_t>>);
  }

 private:
  template <class F>
  void Put(std::string name, F fn, Thunk thunk) {
    static_assert(sizeof(F) <= sizeof(Entry::fn), "member function pointer too large");
    Entry e{std::move(name), thunk, {}};
    std::memcpy(e.fn, &fn, sizeof(F));
    entries_.push_back(std::move(e));
  }
  template <class F>
  static void CallNone(Component& c, const void* raw, const MethodArg&) {
    F fn;
    std::memcpy(&fn, raw, sizeof(F));
    (static_cast<D&>(c).*fn)();
  }
  template <class A>
  static void CallArg(Component& c, const void* raw, const MethodArg& arg) {
    using F = std::conditional_t<std::is_scalar_v<A>, void (D::*)(A), void (D::*)(const A&)>;
    F fn;
    std::memcpy(&fn, raw, sizeof(F));
    const A* value = std::get_if<A>(&arg);
    static const A kEmpty{};
    (static_cast<D&>(c).*fn)(value ? *value : kEmpty);
  }
};

class Component {
 public:
  Component() = default;
  // Copies take the authored fields only: run-time state (identity, lifecycle, timed calls,
  // routines) starts fresh.
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // Components live in recycled blocks (internal/block_pool.h): a copy made in a frame reuses the room of
  // components destroyed before it.
  static void* operator new(std::size_t size) { return BlockPool::Take(size); }
  static void operator delete(void* block, std::size_t size) noexcept { BlockPool::Give(block, size); }

  // Lifecycle (see the frame order in frame.h).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationResume() {}
  // Contacts and triggers, delivered after each physics step (engine/physics/contact.h).
  virtual void OnContactEnter(const Contact&) {}
  virtual void OnContactStay(const Contact&) {}
  virtual void OnContactExit(const Contact&) {}
  virtual void OnTriggerEnter(const Contact&) {}
  virtual void OnTriggerStay(const Contact&) {}
  virtual void OnTriggerExit(const Contact&) {}
  // Back key: return true to take the press.
  virtual bool OnBackKey() { return false; }

  virtual void VisitHandles(HandleVisitor&) {}
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual const MethodTableBase* Methods() const { return nullptr; }
  virtual const char* TypeName() const = 0;

  // Which callbacks a type overrides, so the frame skips the rest cheaply.
  enum Callback : uint32_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
  virtual uint32_t FrameCallbacks() const = 0;

  Object& GetObject() const;  // the owner (always alive while this component is)
  Handle<Object> OwnerHandle() const { return owner_; }
  Handle<Component> Self() const { return {slot_, generation_}; }
  uint64_t Sequence() const { return sequence_; }
  bool IsAlive() const { return alive_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, awake and on an object active in hierarchy: OnEnable has run and OnDisable not.
  bool IsActiveAndEnabled() const { return enabledState_; }

  // Timed calls by name (game time; frozen at time scale 0; fire on inactive objects too).
  void Invoke(std::string_view method, float delay, MethodArg arg = {});
  void InvokeRepeating(std::string_view method, float first, float period);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;

  // Routines: run at once to their first wait; stop when the object is deactivated or destroyed.
  uint32_t StartRoutine(Routine routine);
  void StopRoutine(uint32_t id);
  void StopAllRoutines();

 private:
  friend class World;
  friend class Object;
  friend class TimedCalls;
  friend class Routines;

  Handle<Object> owner_;
  Object* ownerObject_ = nullptr;  // kept valid until the lists drop this component
  uint32_t slot_ = 0, generation_ = 0;
  uint64_t sequence_ = 0;
  bool enabled_ = true;
  bool alive_ = false;
  bool freed_ = false;
  uint32_t callbacks_ = 0;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledState_ = false;  // OnEnable delivered, OnDisable not yet
  bool pendingStart_ = false;
  // Waiting for Start but set aside while disabled or inactive (a pooled piece's components):
  // back in the queue when enabled again, so a flush never walks the whole idle pool.
  bool startDormant_ = false;
  uint32_t invokeHead_ = 0;  // first of this component's pending timed calls (0 = none)
  uint32_t routineCount_ = 0;
};

namespace detail {
template <class D, class = void>
struct HasRegister : std::false_type {};
template <class D>
struct HasRegister<D, std::void_t<decltype(D::RegisterMethods(std::declval<MethodTable<D>&>()))>> : std::true_type {};
}  // namespace detail

// Base of every concrete component: copy, method table and the callbacks it overrides.
template <class D, class Base = Component>
class ComponentT : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    // The pool hands out blocks aligned as the heap's, 16 bytes.
    static_assert(alignof(D) <= 16, "a component type may not ask for more than 16-byte alignment");
    return std::make_unique<D>(static_cast<const D&>(*this));
  }
  const MethodTableBase* Methods() const override {
    if constexpr (detail::HasRegister<D>::value) {
      static const MethodTable<D> table = [] {
        MethodTable<D> t;
        D::RegisterMethods(t);
        return t;
      }();
      return &table;
    } else {
      return Base::Methods();
    }
  }
  uint32_t FrameCallbacks() const override {
    // A type that overrides a callback names it as its own member; one that does not still
    // finds Component's.
    using Fn = void (Component::*)();
    uint32_t mask = 0;
    if (!std::is_same_v<decltype(&D::FixedUpdate), Fn>) mask |= Component::kFixedUpdate;
    if (!std::is_same_v<decltype(&D::Update), Fn>) mask |= Component::kUpdate;
    if (!std::is_same_v<decltype(&D::LateUpdate), Fn>) mask |= Component::kLateUpdate;
    return mask;
  }
};

}  // namespace engine
