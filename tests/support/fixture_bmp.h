#pragma once
// Hand-built BMP files for the reader tests, so that every header field,
// colour mask and RLE code can be set exactly.
#include <cstdint>
#include <vector>

#include "core/platform/color.h"

namespace plumvex::test {

// What the generated BMP holds. `Pixels` is the raw pixel block exactly as
// stored after the headers (padded rows, bottom-up unless Height < 0, or an
// RLE stream).
struct TBmpFixture {
  int InfoSize = 40;  // 12 (core), 40, 108 or 124
  int Width = 0;
  int Height = 0;     // negative: top-down
  int BitCount = 24;
  std::uint32_t Compression = 0;
  std::vector<std::uint32_t> Masks;  // written after a 40-byte header, or inside larger ones
  std::vector<TColor> Palette;
  std::vector<std::uint8_t> Pixels;
};

std::vector<std::uint8_t> MakeBmp(const TBmpFixture& fixture);

// Packs top-to-bottom rows of palette indices into padded bottom-up BMP rows.
std::vector<std::uint8_t> PackBmpIndices(const std::vector<std::vector<int>>& rows, int bitCount);

}  // namespace plumvex::test
