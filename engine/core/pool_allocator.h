// PoolAllocator: a standard allocator over BlockPool, for the lists a component or object owns
// and a copy duplicates (a renderer's materials, a clip player's clips, an object's children).
// When a copy dies its lists' blocks go back to the pool, and the next copy's lists take them
// instead of the heap; PooledVector is the usual shape. Stateless: any two compare equal. Main
// thread only, like the World.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "engine/core/internal/block_pool.h"

namespace engine {

template <class T>
class PoolAllocator {
 public:
  using value_type = T;
  static_assert(alignof(T) <= BlockPool::kGranule, "the pool hands out 16-byte aligned blocks");

  PoolAllocator() noexcept = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: conversions between element types

  T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { BlockPool::Give(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

template <class T>
using PooledVector = std::vector<T, PoolAllocator<T>>;
template <class T>
using PooledDeque = std::deque<T, PoolAllocator<T>>;

}  // namespace engine
