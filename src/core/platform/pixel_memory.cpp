#include "core/platform/pixel_memory.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace plumvex {
namespace {

// Blocks from this size on are worth a huge page (2 MB on x86-64 and most
// ARM systems); smaller ones stay with the ordinary allocator.
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kHugeFrom = 2 * kHugePage;
// Freed large blocks kept for the next allocations. A picture's stages free
// a block and ask for one of the same size moments later (the file buffer
// becomes the source picture, the source picture the writer's true-colour
// copy); a kept block comes back without a page fault or a cleared page.
constexpr std::size_t kIdleBlocks = 2;

struct TBlock {
  void* Address = nullptr;
  std::size_t Capacity = 0;
};

// The large blocks of the process: those in use (so that a free knows a
// block's size) and the idle ones kept for reuse. Process-wide like the
// allocator underneath; the lock makes it safe for parallel batch workers.
class TLargeBlocks {
 public:
  void* Allocate(std::size_t capacity) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The smallest idle block that fits and wastes at most half of itself.
      auto best = idle_.end();
      for (auto it = idle_.begin(); it != idle_.end(); ++it)
        if (it->Capacity >= capacity && it->Capacity / 2 <= capacity &&
            (best == idle_.end() || it->Capacity < best->Capacity))
          best = it;
      if (best != idle_.end() && Track(*best)) {
        const TBlock block = *best;
        idle_.erase(best);
        return block.Address;
      }
    }
    void* address = std::aligned_alloc(kHugePage, capacity);
    if (!address) {
      // Memory is short: give the idle blocks back and try once more.
      ReleaseIdle();
      address = std::aligned_alloc(kHugePage, capacity);
      if (!address) return nullptr;
    }
#if defined(MADV_HUGEPAGE)
    // Only advice: the block works the same when the kernel declines.
    madvise(address, capacity, MADV_HUGEPAGE);
#endif
    std::lock_guard<std::mutex> lock(mutex_);
    if (!Track({address, capacity})) {
      std::free(address);
      return nullptr;
    }
    return address;
  }

  // False when `address` is not a large block (it came from malloc).
  bool Free(void* address) {
    void* released = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = std::find_if(inUse_.begin(), inUse_.end(),
                             [address](const TBlock& b) { return b.Address == address; });
      if (it == inUse_.end()) return false;
      const TBlock block = *it;
      inUse_.erase(it);
      // Reserved up front, so keeping a block never needs memory.
      if (idle_.size() == kIdleBlocks) {
        released = idle_.front().Address;
        idle_.erase(idle_.begin());
      }
      idle_.push_back(block);
    }
    std::free(released);
    return true;
  }

  void ReleaseIdle() {
    TBlock idle[kIdleBlocks];
    std::size_t count = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (const TBlock& b : idle_) idle[count++] = b;
      idle_.clear();
    }
    for (std::size_t i = 0; i < count; ++i) std::free(idle[i].Address);
  }

  TLargeBlocks() { idle_.reserve(kIdleBlocks); }

 private:
  // Records a block as in use; false when even that small record cannot be
  // allocated. Called with the lock held.
  bool Track(const TBlock& block) {
    try {
      inUse_.push_back(block);
      return true;
    } catch (...) {
      return false;
    }
  }

  std::mutex mutex_;
  std::vector<TBlock> inUse_;
  std::vector<TBlock> idle_;
};

// Never destroyed: a picture held by a static object may be freed after the
// end of main, and the operating system takes the idle blocks back anyway.
TLargeBlocks& LargeBlocks() {
  static TLargeBlocks* blocks = new TLargeBlocks;
  return *blocks;
}

}  // namespace

void* AllocatePixelMemory(std::size_t size) noexcept {
  if (size < kHugeFrom) return std::malloc(size ? size : 1);
  if (size > std::size_t(-1) - kHugePage) return nullptr;
  return LargeBlocks().Allocate((size + kHugePage - 1) / kHugePage * kHugePage);
}

void FreePixelMemory(void* block) noexcept {
  if (!block) return;
  if (!LargeBlocks().Free(block)) std::free(block);
}

}  // namespace plumvex
