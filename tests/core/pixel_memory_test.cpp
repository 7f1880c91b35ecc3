#include "core/platform/pixel_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace plumvex {
namespace {

constexpr std::size_t kMB = std::size_t(1) << 20;

struct TLiveBlock {
  std::uint8_t* Bytes;
  std::size_t Size;
  std::uint8_t Fill;
};

bool Holds(const TLiveBlock& b) {
  for (std::size_t i = 0; i < b.Size; i += 4093)
    if (b.Bytes[i] != b.Fill) return false;
  return b.Size == 0 || b.Bytes[b.Size - 1] == b.Fill;
}

// Freed large blocks are handed out again. A block still in use, or one too
// small for the request, must never be: every live block keeps its own bytes
// while others of all sizes come and go in a picture's usual order (free one,
// ask for about the same size) and out of it.
TEST(PixelMemory, LiveBlocksKeepTheirBytesWhileOthersAreReused) {
  const std::size_t sizes[] = {44 * kMB + 1, 44 * kMB, 15 * kMB, 0, 4 * kMB, 4 * kMB - 1,
                               100, 9 * kMB, 44 * kMB, 23 * kMB, 15 * kMB, 5 * kMB};
  std::vector<TLiveBlock> live;
  std::uint8_t fill = 1;
  for (std::size_t round = 0; round < 3; ++round) {
    for (std::size_t size : sizes) {
      auto* bytes = static_cast<std::uint8_t*>(AllocatePixelMemory(size));
      ASSERT_NE(bytes, nullptr) << size;
      std::memset(bytes, fill, size);
      live.push_back({bytes, size, fill++});
      // Free every other block at once, the rest later, so that kept blocks
      // meet requests both larger and smaller than themselves.
      if (live.size() % 2 == 0) {
        FreePixelMemory(live[live.size() - 2].Bytes);
        live.erase(live.end() - 2);
      }
      for (const TLiveBlock& b : live) ASSERT_TRUE(Holds(b)) << "block of " << b.Size << " bytes";
    }
  }
  for (const TLiveBlock& b : live) FreePixelMemory(b.Bytes);
  FreePixelMemory(nullptr);
}

}  // namespace
}  // namespace plumvex
