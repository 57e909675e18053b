// Objects: a name, an active flag, a layer, a parent, children, a transform and components.
// Objects are owned by the World and named by Handle<Object>; a destroyed object is dead at once
// (handles read null, it leaves its parent and every search) and freed in the destroy queue.
// Transform reads are computed from the parent chain, so a write is seen at once everywhere.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/pool_allocator.h"

namespace engine {

enum class Space { Self, World };

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle<Object> Self() const { return {slot_, generation_}; }
  uint64_t InstanceId() const { return sequence_; }
  bool IsAlive() const { return alive_; }
  bool IsTemplate() const;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  int Layer() const { return layer_; }
  void SetLayer(int layer);

  // Survives scene switches (marks the root of this object's tree).
  void KeepOnSceneChange();
  bool IsKeptOnSceneChange() const;

  // Hierarchy.
  Handle<Object> Parent() const { return parent_ ? parent_->Self() : Handle<Object>{}; }
  Object* ParentPtr() const { return parent_; }
  // keepWorld: the world placement holds (local values recomputed); false keeps local values.
  void SetParent(Handle<Object> parent, bool keepWorld = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // Room for `count` children in all, so objects later hung on this one (a pooled piece that
  // carries what a running game lays on it) join without an allocation.
  void ReserveChildren(int count) { children_.reserve(static_cast<size_t>(count)); }
  Handle<Object> Child(int index) const;
  // A snapshot: safe to destroy children while walking it.
  std::vector<Handle<Object>> Children() const;
  const PooledVector<Object*>& ChildrenView() const { return children_; }
  // First direct child with that name, active or not.
  Handle<Object> FindChild(std::string_view name) const;
  int SiblingIndex() const;

  // Transform: local values are relative to the parent.
  const Vector3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
  const Quaternion& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q) { localRotation_ = glm::normalize(q); }
  Vector3 LocalEulerAngles() const { return QuaternionToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vector3& e) { localRotation_ = EulerToQuaternion(e); }
  const Vector3& LocalScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) { localScale_ = s; }

  Vector3 Position() const;
  void SetPosition(const Vector3& world);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& world);
  Vector3 EulerAngles() const { return QuaternionToEuler(Rotation()); }
  void SetEulerAngles(const Vector3& e) { SetRotation(EulerToQuaternion(e)); }
  Vector3 LossyScale() const;
  glm::mat4 LocalToWorldMatrix() const;

  void Rotate(const Vector3& euler, Space space = Space::Self);
  void Translate(const Vector3& v, Space space = Space::Self);
  void LookAt(const Vector3& point);
  Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
  Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
  Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;

  // Components. AddComponent is a batch of one: Awake (and OnEnable) now when the object is
  // active in hierarchy; Start at the next start flush.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  // First of type T (or derived) in component order, else null.
  template <class T>
  Handle<T> GetComponent() const {
    for (Component* c : components_) {
      if (!c->IsAlive()) continue;
      if (auto* t = dynamic_cast<T*>(c)) return Handle<T>(c->slot_, c->generation_);
    }
    return {};
  }
  template <class T>
  T* GetComponentPtr() const {
    for (Component* c : components_) {
      if (!c->IsAlive()) continue;
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<Handle<T>> GetComponents() const {
    std::vector<Handle<T>> out;
    for (Component* c : components_) {
      if (c->IsAlive() && dynamic_cast<T*>(c)) out.emplace_back(c->slot_, c->generation_);
    }
    return out;
  }
  const PooledVector<Component*>& ComponentsView() const { return components_; }

 private:
  friend class World;
  Object() = default;
  void Attach(std::unique_ptr<Component> component);
  // Back to a new object's state, keeping the room of the name and the lists (a recycled one).
  void MakeFresh() {
    std::string name = std::move(name_);
    PooledVector<Object*> children = std::move(children_);
    PooledVector<Component*> components = std::move(components_);
    this->~Object();
    new (this) Object();
    name.clear();
    children.clear();
    components.clear();
    name_ = std::move(name);
    children_ = std::move(children);
    components_ = std::move(components);
  }

  std::string name_;
  uint32_t slot_ = 0, generation_ = 0;
  uint64_t sequence_ = 0;
  bool alive_ = true;
  bool freed_ = false;
  bool inBatch_ = false;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool keepOnSceneChange_ = false;
  int layer_ = 0;
  Object* parent_ = nullptr;
  // From the block pool: a copy's lists take the room of lists freed before it.
  PooledVector<Object*> children_;
  PooledVector<Component*> components_;  // owned by the World's component slots
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
};

}  // namespace engine
