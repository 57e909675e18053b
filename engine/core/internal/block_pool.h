// BlockPool: keeps the memory of destroyed components for the next ones, so that a copy made in a
// running frame (a power-up's panel, the characters of a new menu) takes its components' room
// from those destroyed before it instead of from the heap.
// Blocks are sorted by size into classes of 16 bytes up to kLargest; a freed block goes onto its
// class's list (the list runs through the free blocks themselves) and is never given back to the
// heap, so the pool holds at most what the most components alive at once ever needed. Larger
// blocks go straight to the heap. Main thread only, like the World that creates components.
// Sanitized builds skip the pool: the address sanitizer must see every free to find a use after
// one.
#pragma once

#include <cstddef>

namespace engine {

#if defined(__SANITIZE_ADDRESS__)
#define VX_BLOCK_POOL_ENABLED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_BLOCK_POOL_ENABLED 0
#endif
#endif
#ifndef VX_BLOCK_POOL_ENABLED
#define VX_BLOCK_POOL_ENABLED 1
#endif

class BlockPool {
 public:
  // False in sanitized builds; the World's recycling of freed objects follows it too.
  static constexpr bool kEnabled = VX_BLOCK_POOL_ENABLED != 0;
  static constexpr std::size_t kGranule = 16;
  static constexpr std::size_t kLargest = 4096;

  static void* Take(std::size_t size);
  static void Give(void* block, std::size_t size) noexcept;
  // Blocks waiting on the lists (what the pool holds beyond what is in use).
  static std::size_t FreeBlocks();
  // At least `count` free blocks for `size` bytes on their list, taken from the heap now, so
  // that many made later take none.
  static void Keep(std::size_t size, std::size_t count);
};

}  // namespace engine
