#pragma once
// Colour fixtures shared by the reader, writer and pipeline tests: a wide-gamut
// ICC profile that shows when a profile is dropped or replaced by sRGB, and
// the mean difference of two pictures.
#include <cstdint>
#include <vector>

#include "core/platform/bitmap.h"

namespace plumvex::test {

// Little CMS's sRGB profile: a real RGB profile that results keep. Made once,
// since its header holds the time it was saved.
const std::vector<std::uint8_t>& SrgbProfile();

// An Adobe RGB (1998)-like profile made by Little CMS: D65 white, its wide
// green primary, gamma 2.2.
const std::vector<std::uint8_t>& WideGamutProfile();

// Mean absolute difference per sample of two pictures of one size, compared
// as 24-bit colour (other depths are expanded first).
double MeanDifference(const TBitmap& a, const TBitmap& b);

}  // namespace plumvex::test
