#pragma once
// Small files that claim far more picture than they hold, as an attacker
// would make them, for the readers' size bounds.
#include <cstdint>
#include <vector>

namespace plumvex::test {

// An arithmetic-coded grey JPEG of 16 x 16 flat pixels whose frame header is
// then patched to claim `width` x `height`.
std::vector<std::uint8_t> MakeArithmeticJpegClaiming(int width, int height);

// A CCITT Group 4 TIFF of `width` x `height` blank (white) pixels: about two
// kilobytes even for the largest picture.
std::vector<std::uint8_t> MakeBlankG4Tiff(int width, int height);

// A GIF whose logical screen is `width` x `height` around one white 1 x 1
// frame at (`left`, `top`).
std::vector<std::uint8_t> MakeGifScreenAroundOnePixel(int width, int height, int left = 0, int top = 0);

// An RLE8 BMP of `width` x `height` whose pixel data is "end of bitmap" at once.
std::vector<std::uint8_t> MakeRle8BmpEndingAtOnce(int width, int height);

}  // namespace plumvex::test
