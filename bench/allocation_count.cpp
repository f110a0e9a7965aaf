// Replaces the global allocation functions of the benchmark program to count
// its heap allocations; kept in a file of its own so that no call is inlined
// against them.

#include "allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace veltrana::bench {
long AllocationCount() {
  return allocations.load(std::memory_order_relaxed);
}
}  // namespace veltrana::bench
