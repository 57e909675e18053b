// Counts every allocation of the test program that includes it, so a test can show that a step
// allocates nothing: read vxtest::Allocations() before and after. The replacements only count;
// they allocate as the default would, and every form of new and delete is replaced together so
// that each block is freed the way it was taken (the sanitizers check the pairs).
// Include it from exactly one file of a test program: it defines the global operators.
#pragma once

#include <cstdlib>
#include <new>

namespace vxtest {
inline long gCountedAllocations = 0;
inline long Allocations() { return gCountedAllocations; }
}  // namespace vxtest

// GCC pairs the replaced delete's free() with the default new; the pairs here match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++vxtest::gCountedAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++vxtest::gCountedAllocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
