// The size-class free lists behind BlockPool.
#include "engine/core/internal/block_pool.h"

#include <array>
#include <new>

namespace engine {
namespace {

constexpr bool kPooled = BlockPool::kEnabled;

struct FreeBlock {
  FreeBlock* next;
};

constexpr std::size_t kClasses = BlockPool::kLargest / BlockPool::kGranule;

struct Lists {
  std::array<FreeBlock*, kClasses> heads{};
  std::size_t count = 0;
};

Lists& TheLists() {
  // Never destroyed: components of static objects may be freed after main returns.
  static Lists* lists = new Lists();
  return *lists;
}

// Class c holds blocks of (c + 1) * kGranule bytes.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / BlockPool::kGranule; }

}  // namespace

void* BlockPool::Take(std::size_t size) {
  if (!kPooled || size > kLargest) return ::operator new(size);
  Lists& lists = TheLists();
  const std::size_t c = ClassOf(size);
  if (FreeBlock* block = lists.heads[c]) {
    lists.heads[c] = block->next;
    --lists.count;
    return block;
  }
  return ::operator new((c + 1) * kGranule);
}

void BlockPool::Keep(std::size_t size, std::size_t count) {
  if (!kPooled || size > kLargest) return;
  Lists& lists = TheLists();
  const std::size_t c = ClassOf(size);
  std::size_t have = 0;
  for (FreeBlock* b = lists.heads[c]; b && have < count; b = b->next) ++have;
  for (; have < count; ++have) Give(::operator new((c + 1) * kGranule), size);
}

void BlockPool::Give(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (!kPooled || size > kLargest) {
    ::operator delete(block);
    return;
  }
  Lists& lists = TheLists();
  const std::size_t c = ClassOf(size);
  auto* free = static_cast<FreeBlock*>(block);
  free->next = lists.heads[c];
  lists.heads[c] = free;
  ++lists.count;
}

std::size_t BlockPool::FreeBlocks() { return TheLists().count; }

}  // namespace engine
