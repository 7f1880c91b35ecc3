#include "core/platform/pixel_memory.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <sys/mman.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdint>

namespace plumvex {
namespace {

// Blocks from this size on are worth a huge page (2 MB on x86-64 and most
// ARM systems); smaller ones stay with the ordinary allocator.
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kHugeFrom = 2 * kHugePage;
// Freed large blocks kept for the next allocations. A picture's stages free
// a block and ask for one of the same size moments later (the next picture
// of a batch, the next run of a pipeline); a kept block comes back without a
// page fault or a cleared page. A request that none of them fits releases
// them all, so that they never stay resident beside blocks of other sizes.
constexpr std::size_t kIdleBlocks = 2;

struct TBlock {
  void* Address = nullptr;
  std::size_t Capacity = 0;
};

// A block of `capacity` bytes (a multiple of kHugePage) at a kHugePage
// boundary, straight from the kernel, or nullptr. Not from malloc: glibc
// raises its mmap threshold after freeing a large chunk, and from then on
// serves blocks of that size from its heap, which it does not hand back; the
// pages of a freed picture would stay resident beside every later one.
void* MapBlock(std::size_t capacity) {
  const std::size_t mapped = capacity + kHugePage;
  void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  // Trim the mapping to the aligned block inside it.
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) ::munmap(raw, aligned - start);
  const std::size_t tail = start + mapped - (aligned + capacity);
  if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + capacity), tail);
  void* block = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
  // Only advice: the block works the same when the kernel declines.
  ::madvise(block, capacity, MADV_HUGEPAGE);
#endif
  return block;
}

void UnmapBlock(void* block, std::size_t capacity) {
  if (block) ::munmap(block, capacity);
}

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
    // None fits: the picture's stages have moved on to other sizes, and the
    // idle blocks would only stay resident beside the new one.
    ReleaseIdle();
    void* address = MapBlock(capacity);
    if (!address) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!Track({address, capacity})) {
      UnmapBlock(address, capacity);
      return nullptr;
    }
    return address;
  }

  // False when `address` is not a large block (it came from malloc).
  bool Free(void* address) {
    TBlock released;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = std::find_if(inUse_.begin(), inUse_.end(),
                             [address](const TBlock& b) { return b.Address == address; });
      if (it == inUse_.end()) return false;
      const TBlock block = *it;
      inUse_.erase(it);
      // Reserved up front, so keeping a block never needs memory.
      if (idle_.size() == kIdleBlocks) {
        released = idle_.front();
        idle_.erase(idle_.begin());
      }
      idle_.push_back(block);
    }
    UnmapBlock(released.Address, released.Capacity);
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
    for (std::size_t i = 0; i < count; ++i) UnmapBlock(idle[i].Address, idle[i].Capacity);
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

void ReleaseIdleMemory() noexcept {
  LargeBlocks().ReleaseIdle();
#ifdef __GLIBC__
  // Encoders that run threads leave their heaps in per-thread arenas, which
  // glibc gives back only when asked.
  ::malloc_trim(0);
#endif
}

}  // namespace plumvex
