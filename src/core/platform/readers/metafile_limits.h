#pragma once
// The size bound shared by the metafile decoders (WMF, EMF). A metafile states
// its size in a few header bytes and is drawn onto a picture of that size, so
// without a cap a 100-byte file could ask for the largest picture any reader
// accepts; vector pictures beyond 16 megapixels (4096 x 4096) are refused.
#include <cstdint>
#include <string>

#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {

constexpr std::uint64_t kMaxMetafilePixels = std::uint64_t(1) << 24;

inline void CheckMetafileSize(const char* format, std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0)
    Fail(std::string(format) + " picture has no size");
  if (std::uint64_t(width) * std::uint64_t(height) > kMaxMetafilePixels)
    Fail(std::string(format) + " picture too large: " + std::to_string(width) + "x" +
         std::to_string(height) + " pixels");
}

}  // namespace plumvex::readers
