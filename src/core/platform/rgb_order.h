#pragma once
// Reversing the byte order of 3-byte pixels: RGB rows as files store them
// to the BGR rows of a TBitmap, and back.

#include <cstddef>
#include <cstdint>

namespace plumvex {

// Writes `pixels` 3-byte pixels from `src` to `dst` with their first and
// third bytes exchanged. `dst` may be `src` (the row is turned in place) but
// must not otherwise overlap it. Returns `src` advanced past the pixels read.
const std::uint8_t* CopySwappingRedBlue(const std::uint8_t* src, std::uint8_t* dst,
                                        std::size_t pixels);

}  // namespace plumvex
