// The floors the benchmarks share, and the heap count: this binary's
// operator new and delete keep the bytes in use, their peak and the number
// of allocations made.

#include "bench_floor.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>

namespace veltrana::bench {

namespace {
// Counts the usable size of each block as malloc_usable_size reports it, not the size requested;
// Counted and Uncounted must use the same measure, or the total drifts.
std::atomic<std::size_t> gInUse{0};
std::atomic<std::size_t> gPeak{0};
std::atomic<long> gAllocations{0};

// Null passes through uncounted, so callers can wrap the allocation directly and test the result
// afterwards.
void* Counted(void* p) {
  if (p == nullptr) return nullptr;
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // fetch_add answers the total before this block, so the size is added once more to get the total
  // including it.
  const std::size_t now =
      gInUse.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  std::size_t peak = gPeak.load(std::memory_order_relaxed);
  // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
  // has recorded one at least as high.
  while (now > peak && !gPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
  return p;
}

void Uncounted(void* p) {
  if (p == nullptr) return;
  // The size must be read before the block is freed.
  gInUse.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

void* Allocate(std::size_t size) {
  // malloc(0) may answer null, which would look like a failure here, so a zero size asks for one
  // byte.
  void* p = Counted(std::malloc(size == 0 ? 1 : size));
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  const auto a = static_cast<std::size_t>(align);
  // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 100 bytes at 64
  // become 163 / 64 * 64 = 128.
  void* p = Counted(std::aligned_alloc(a, (size + a - 1) / a * a));
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
}  // namespace

std::size_t HeapInUse() {
  return gInUse.load(std::memory_order_relaxed);
}
std::size_t HeapPeak() {
  return gPeak.load(std::memory_order_relaxed);
}
long AllocationCount() {
  return gAllocations.load(std::memory_order_relaxed);
}
void ResetHeapPeak() {
  // The peak restarts from the bytes now in use, not from zero, so blocks still held count towards
  // the next peak.
  gPeak.store(gInUse.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

std::size_t ReadFiles(const std::vector<std::string>& Files, std::vector<std::string>& Contents) {
  Contents.resize(Files.size());
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < Files.size(); ++i) {
    std::ifstream in(Files[i], std::ios::binary);
    in.seekg(0, std::ios::end);
    // tellg answers -1 for a file that did not open; its entry then becomes empty and adds no
    // bytes.
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    Contents[i].resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (size > 0) in.read(Contents[i].data(), size);
    bytes += Contents[i].size();
  }
  return bytes;
}

std::size_t ReadAndSplit(const std::vector<std::string>& Files) {
  std::vector<std::string> contents;
  ReadFiles(Files, contents);
  std::size_t fields = 0;
  // All the files are still in memory while they are split.
  for (const std::string& text : contents) fields += SplitLinesAndFields(text);
  return fields;
}

}  // namespace veltrana::bench

void* operator new(std::size_t size) {
  return veltrana::bench::Allocate(size);
}
void* operator new[](std::size_t size) {
  return veltrana::bench::Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // Calls Counted directly because Allocate throws, and an exception leaving a noexcept function
  // ends the program.
  return veltrana::bench::Counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return veltrana::bench::Counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new(std::size_t size, std::align_val_t align) {
  return veltrana::bench::AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return veltrana::bench::AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
  veltrana::bench::Uncounted(p);
}
void operator delete[](void* p) noexcept {
  veltrana::bench::Uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
  veltrana::bench::Uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  veltrana::bench::Uncounted(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  // Memory from aligned_alloc is released with free too, so the aligned forms share Uncounted.
  veltrana::bench::Uncounted(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  veltrana::bench::Uncounted(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  veltrana::bench::Uncounted(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  veltrana::bench::Uncounted(p);
}
// Runs when a constructor throws inside a nothrow new expression, keeping the bytes in use
// balanced.
void operator delete(void* p, const std::nothrow_t&) noexcept {
  veltrana::bench::Uncounted(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  veltrana::bench::Uncounted(p);
}
