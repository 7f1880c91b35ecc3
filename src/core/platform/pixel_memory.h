#pragma once
// Memory for whole pictures: the blocks of tens of megabytes that the
// readers, the device bitmap and the colour reduction pass around.
//
// Such a block is touched once from end to end right after it is allocated.
// With ordinary 4 KB pages that first touch costs one page fault per 4 KB,
// about as much CPU time as decoding the picture; large blocks are therefore
// aligned to 2 MB and offered to the kernel for huge pages where it supports
// them, and the last two large blocks freed are kept and handed out again for
// a request they fit (a picture's stages free one block and ask for one of
// the same size moments later), so those come back without any page fault.
// A request that no kept block fits gives them all back to the system first,
// and large blocks are mapped from the kernel directly, so that freed
// pictures never stay resident (the peak memory of a run is what counts).
// Bytes are not cleared: callers that need zeros clear them.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace plumvex {

// Allocates `size` bytes (any size, 0 included); nullptr when memory is short.
void* AllocatePixelMemory(std::size_t size) noexcept;
// Frees a block of AllocatePixelMemory; nullptr is ignored.
void FreePixelMemory(void* block) noexcept;

// Gives the kept idle blocks and the C heap's free memory back to the system:
// for a long-lived process (the window) between jobs, where what it holds
// until the next job would count towards every later peak.
void ReleaseIdleMemory() noexcept;

// Deleter for a std::unique_ptr<std::uint8_t[]> that owns pixel memory.
struct TPixelMemoryDeleter {
  void operator()(void* block) const noexcept { FreePixelMemory(block); }
};

// Allocator for vectors of pixel bytes: pixel memory, and resize() leaves new
// elements unset (default-initialised) instead of zeroing them.
template <typename T>
struct TPixelAllocator {
  using value_type = T;
  TPixelAllocator() = default;
  template <typename U>
  TPixelAllocator(const TPixelAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    if (void* block = AllocatePixelMemory(n * sizeof(T))) return static_cast<T*>(block);
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t) noexcept { FreePixelMemory(p); }

  // Default initialisation of a byte is no work at all; saying so outright
  // keeps checked builds from running a per-element loop over the block.
  template <typename U>
  void construct(U* p) noexcept {
    if constexpr (!std::is_trivially_default_constructible_v<U>) ::new (static_cast<void*>(p)) U;
  }
  template <typename U>
  void destroy(U* p) noexcept {
    if constexpr (!std::is_trivially_destructible_v<U>) p->~U();
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <typename U>
  friend bool operator==(const TPixelAllocator&, const TPixelAllocator<U>&) noexcept {
    return true;
  }
};

}  // namespace plumvex
