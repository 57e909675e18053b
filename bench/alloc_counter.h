// Counts heap allocations in a benchmark program, so a benchmark can report allocations per frame
// or per copy next to its timings. It replaces the global operator new and delete (every form),
// so include it from exactly one source file per program: each bench_<name> is built from one.
// The counters only ever grow; a benchmark reads them before and after the code it measures.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<uint64_t> gAllocationCount{0};
inline std::atomic<uint64_t> gAllocatedBytes{0};
// A program that measures one thread (the game's frame loop) while others work beside it (the
// settings store's writer) counts the others apart: CountOnlyThisThread() from the measured one.
inline std::atomic<bool> gOneThread{false};
inline thread_local bool tMeasured = false;
inline std::atomic<uint64_t> gOtherThreadCount{0};
inline void CountOnlyThisThread() {
  tMeasured = true;
  gOneThread.store(true, std::memory_order_relaxed);
}
inline uint64_t OtherThreadAllocations() { return gOtherThreadCount.load(std::memory_order_relaxed); }
// Called on the measured thread at each counted allocation when set: a program that hunts down
// where its allocations come from prints a backtrace here.
inline void (*gOnAllocation)(std::size_t size) = nullptr;

struct AllocTotals {
  uint64_t count = 0;
  uint64_t bytes = 0;
};

inline AllocTotals ReadAllocTotals() {
  return {gAllocationCount.load(std::memory_order_relaxed), gAllocatedBytes.load(std::memory_order_relaxed)};
}

// Accumulates what the code between Start() and Stop() allocated, over many iterations, so the
// benchmark's own bookkeeping between them is left out.
class AllocMeter {
 public:
  void Start() { start_ = ReadAllocTotals(); }
  void Stop() {
    AllocTotals now = ReadAllocTotals();
    count_ += now.count - start_.count;
    bytes_ += now.bytes - start_.bytes;
  }
  // Counts what a caller measured itself (bytes not known).
  void Add(uint64_t count) { count_ += count; }
  uint64_t Count() const { return count_; }
  uint64_t Bytes() const { return bytes_; }

 private:
  AllocTotals start_;
  uint64_t count_ = 0;
  uint64_t bytes_ = 0;
};

namespace detail {
inline bool CountedHere() {
  if (!gOneThread.load(std::memory_order_relaxed) || tMeasured) return true;
  gOtherThreadCount.fetch_add(1, std::memory_order_relaxed);
  return false;
}
inline void* CountedAlloc(std::size_t size) {
  if (!CountedHere()) return std::malloc(size == 0 ? 1 : size);
  gAllocationCount.fetch_add(1, std::memory_order_relaxed);
  gAllocatedBytes.fetch_add(size, std::memory_order_relaxed);
  if (gOnAllocation) gOnAllocation(size);
  // operator new(0) must still hand out a distinct pointer.
  return std::malloc(size == 0 ? 1 : size);
}
inline void* CountedAlignedAlloc(std::size_t size, std::align_val_t alignment) {
  if (CountedHere()) {
    gAllocationCount.fetch_add(1, std::memory_order_relaxed);
    gAllocatedBytes.fetch_add(size, std::memory_order_relaxed);
    if (gOnAllocation) gOnAllocation(size);
  }
  const auto a = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a whole number of alignments.
  const std::size_t rounded = size == 0 ? a : (size + a - 1) / a * a;
  return std::aligned_alloc(a, rounded);
}
// Out of line so that GCC, which sees the replaced operator new inlined up to malloc, does not
// take the matching operator delete for a free of memory that came from new.
[[gnu::noinline]] inline void CountedFree(void* p) noexcept { std::free(p); }
}  // namespace detail

}  // namespace bench

void* operator new(std::size_t size) {
  if (void* p = bench::detail::CountedAlloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = bench::detail::CountedAlloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return bench::detail::CountedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return bench::detail::CountedAlloc(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  if (void* p = bench::detail::CountedAlignedAlloc(size, alignment)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  if (void* p = bench::detail::CountedAlignedAlloc(size, alignment)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return bench::detail::CountedAlignedAlloc(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return bench::detail::CountedAlignedAlloc(size, alignment);
}

void operator delete(void* p) noexcept { bench::detail::CountedFree(p); }
void operator delete[](void* p) noexcept { bench::detail::CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { bench::detail::CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { bench::detail::CountedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { bench::detail::CountedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { bench::detail::CountedFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { bench::detail::CountedFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { bench::detail::CountedFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { bench::detail::CountedFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { bench::detail::CountedFree(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { bench::detail::CountedFree(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { bench::detail::CountedFree(p); }
