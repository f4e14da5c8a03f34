#pragma once

// Counts heap allocations made through C++ operator new: for benchmarks that prove a loop
// allocates nothing once warm, and for the game's frame timings in the inspector.
//
// This header replaces the global operator new and delete, so it must be included by exactly
// one .cpp of each program that counts (a second one fails to link with duplicate definitions);
// libraries never include it.
// Allocations made with malloc directly (C libraries) are not counted.
//
//   #include "engine/core/AllocCounter.h"
//   const std::uint64_t before = engine::AllocationCount();
//   ...  // the loop under test
//   const std::uint64_t made = engine::AllocationCount() - before;

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace engine {

namespace alloc_counter {
inline std::atomic<std::uint64_t> allocationCount{0};
inline thread_local std::uint64_t threadAllocationCount = 0;

inline void Count() {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  ++threadAllocationCount;
}

inline void* Allocate(std::size_t size) {
  Count();
  return std::malloc(size == 0 ? 1 : size);
}

inline void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  Count();
  void* p = nullptr;
  const auto align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
  return posix_memalign(&p, align, size == 0 ? 1 : size) == 0 ? p : nullptr;
}
}  // namespace alloc_counter

/// Allocations made through operator new since the program started (all threads).
inline std::uint64_t AllocationCount() {
  return alloc_counter::allocationCount.load(std::memory_order_relaxed);
}

/// Allocations made through operator new by the calling thread: a frame's own, without those
/// of the worker threads beside it (the save writer's).
inline std::uint64_t ThisThreadAllocationCount() {
  return alloc_counter::threadAllocationCount;
}

}  // namespace engine

void* operator new(std::size_t size) {
  if (void* p = engine::alloc_counter::Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = engine::alloc_counter::Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return engine::alloc_counter::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return engine::alloc_counter::Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  if (void* p = engine::alloc_counter::AllocateAligned(size, alignment)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  if (void* p = engine::alloc_counter::AllocateAligned(size, alignment)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return engine::alloc_counter::AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return engine::alloc_counter::AllocateAligned(size, alignment);
}

// Once inlined, these pair the library's own view of operator new with free and trip GCC's
// mismatch check; here both sides are ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop
