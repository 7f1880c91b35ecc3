#pragma once
// Small TIFF files made with libtiff for the reader tests.
#include <cstdint>
#include <vector>

#include "core/platform/color.h"

namespace plumvex::test {

// What the generated TIFF holds. `Rows` are the stored scanlines, top to
// bottom, already packed at the file's bit depth.
struct TTiffFixture {
  int Width = 0;
  int Height = 0;
  int BitsPerSample = 8;
  int SamplesPerPixel = 3;
  int Photometric = 2;                // PHOTOMETRIC_*
  int Compression = 1;                // COMPRESSION_*
  bool UnassociatedAlpha = false;     // last sample is alpha
  std::vector<std::vector<std::uint8_t>> Rows;
  std::vector<TColor> ColorMap;       // for palette pictures
  bool WriteResolution = false;
  float XResolution = 0;
  float YResolution = 0;
  int ResolutionUnit = 2;             // RESUNIT_*
  int Orientation = 0;                // ORIENTATION_*; 0 leaves the tag out
};

std::vector<std::uint8_t> MakeTiff(const TTiffFixture& fixture);

}  // namespace plumvex::test
