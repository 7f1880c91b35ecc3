#include "core/platform/pixel_memory.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace plumvex {
namespace {

// Blocks from this size on are worth a huge page (2 MB on x86-64 and most
// ARM systems); smaller ones stay with the ordinary allocator.
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kHugeFrom = 2 * kHugePage;

}  // namespace

void* AllocatePixelMemory(std::size_t size) noexcept {
  if (size < kHugeFrom) return std::malloc(size ? size : 1);
  if (size > std::size_t(-1) - kHugePage) return nullptr;
  const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
  void* block = std::aligned_alloc(kHugePage, rounded);
#if defined(MADV_HUGEPAGE)
  // Only advice: the block works the same when the kernel declines.
  if (block) madvise(block, rounded, MADV_HUGEPAGE);
#endif
  return block;
}

void FreePixelMemory(void* block) noexcept { std::free(block); }

}  // namespace plumvex
