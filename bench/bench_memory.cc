#include "bench_memory.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> g_current{0};
std::atomic<size_t> g_peak{0};
std::atomic<size_t> g_base{0};
// Counting costs two shared atomic updates per allocation, which would
// serialise multi-threaded benchmarks; it is on only while a benchmark
// asks for the peak.
std::atomic<bool> g_counting{false};
constexpr size_t kCounted = size_t{1} << 63;

// Each block carries its size in front, so delete knows what it frees.
constexpr size_t kHeader = alignof(std::max_align_t);

void* Allocate(size_t size) {
  void* block = std::malloc(size + kHeader);
  if (!block) throw std::bad_alloc();
  if (!g_counting.load(std::memory_order_relaxed)) {
    *static_cast<size_t*>(block) = size;
    return static_cast<char*>(block) + kHeader;
  }
  *static_cast<size_t*>(block) = size | kCounted;
  size_t now = g_current += size;
  size_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return static_cast<char*>(block) + kHeader;
}

void Free(void* p) {
  if (!p) return;
  void* block = static_cast<char*>(p) - kHeader;
  size_t header = *static_cast<size_t*>(block);
  if (header & kCounted) g_current -= header & ~kCounted;
  std::free(block);
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, size_t) noexcept { Free(p); }
void operator delete[](void* p, size_t) noexcept { Free(p); }

namespace bench {

void StartCountingMemory() { g_counting = true; }
void StopCountingMemory() { g_counting = false; }

void ResetPeakMemory() {
  g_base = g_current.load();
  g_peak = g_current.load();
}

size_t PeakMemory() { return g_peak.load() - g_base.load(); }

}  // namespace bench
