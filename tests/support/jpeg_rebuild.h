#pragma once
// The JPEG a JPEG XL file was made from, rebuilt by libjxl's own decoder (as
// djxl does): what a file recompressed without loss must give back.
#include <cstdint>
#include <vector>

namespace plumvex::test {

// The JPEG rebuilt from `jxl`; empty when the file holds no JPEG
// reconstruction data (it was encoded from pixels).
std::vector<std::uint8_t> RebuiltJpeg(const std::vector<std::uint8_t>& jxl);

}  // namespace plumvex::test
