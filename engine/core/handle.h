// Generation-checked references to objects and components: {index, generation}, never owning.
// A handle reads null from the moment its target is destroyed; the slot is freed at the end of
// the frame and its generation bumped, so a stale handle stays null after the slot is reused.
// Generation 0 is the null handle. Get() is valid for the current call only: keep handles in
// fields, never pointers.
#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>

namespace engine {

class Object;
class Component;

namespace detail {
Object* ResolveObject(uint32_t index, uint32_t generation);
Component* ResolveComponent(uint32_t index, uint32_t generation);
}  // namespace detail

template <class T>
class Handle {
 public:
  constexpr Handle() = default;
  constexpr Handle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
  // Upcast: a Handle<Derived> is a Handle<Base>.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
  constexpr Handle(const Handle<U>& other) : index_(other.Index()), generation_(other.Generation()) {}

  T* Get() const {
    if (generation_ == 0) return nullptr;
    if constexpr (std::is_same_v<T, Object>) {
      return detail::ResolveObject(index_, generation_);
    } else {
      return static_cast<T*>(detail::ResolveComponent(index_, generation_));
    }
  }
  T* operator->() const {
    T* p = Get();
    assert(p && "dereferenced a null or destroyed handle: test it (if (h)) before use");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNull() const { return Get() == nullptr; }

  // Identity: two handles name the same slot and generation (both may be dead).
  friend bool operator==(const Handle& a, const Handle& b) {
    return a.index_ == b.index_ && a.generation_ == b.generation_;
  }

  uint32_t Index() const { return index_; }
  uint32_t Generation() const { return generation_; }

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

using ObjectHandle = Handle<Object>;

}  // namespace engine
