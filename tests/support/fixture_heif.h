#pragma once
// HEIF (HEVC) files made with libheif's encoder for the reader tests.
#include <cstdint>
#include <vector>

#include "core/platform/bitmap.h"

namespace plumvex::test {

// What the generated HEIF holds.
struct THeifFixture {
  TBitmap Picture;                  // 24 bits, stored as given; its alpha plane too when it has one
  int Orientation = 1;              // EXIF-style 1..8, written as irot/imir boxes
  std::vector<std::uint8_t> Exif;   // from the TIFF header on; empty for none
  std::vector<std::uint8_t> Icc;    // raw profile; empty for none
  // Colour given as code points (an nclx box) instead of a profile; 0 leaves
  // libheif's default.
  int Primaries = 0;
  int Transfer = 0;
  int Quality = 90;
  bool PremultipliedAlpha = false;  // store the alpha plane's colours multiplied by alpha
};

std::vector<std::uint8_t> MakeHeif(const THeifFixture& fixture);

}  // namespace plumvex::test
