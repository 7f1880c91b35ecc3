#pragma once
// AVIF fixtures: an image libavif holds, written as a file of the fastest,
// lossless kind, so that tests compare decoded pixels exactly.
#include <avif/avif.h>

#include <cstdint>
#include <vector>

namespace plumvex::test {

// Encodes `image` (YUV planes filled, alpha too when it has some) at
// quantizer 0 and the fastest speed, then destroys it; the file's bytes.
std::vector<std::uint8_t> WriteLosslessAvif(avifImage* image);

}  // namespace plumvex::test
