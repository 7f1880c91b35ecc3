#pragma once
// Small JPEG files made with libjpeg for the reader tests: chosen colour
// space, JFIF densities and extra markers.
#include <cstdint>
#include <vector>

#include "core/platform/io_params.h"

namespace plumvex::test {

// What the generated JPEG holds. Samples are interleaved, `Components` per
// pixel, rows top to bottom.
struct TJpegFixture {
  int Width = 0;
  int Height = 0;
  int Components = 3;           // 1 grey, 3 RGB, 4 CMYK (written with an Adobe marker)
  std::vector<std::uint8_t> Samples;
  bool WriteJfif = true;        // JFIF APP0 as the first marker
  int DensityUnit = 0;          // JFIF unit: 0 aspect only, 1 dpi, 2 dots per cm
  int DensityX = 1;
  int DensityY = 1;
  std::vector<TJpegMarker> Markers;  // written right after the headers, in order
  int Quality = 100;
};

std::vector<std::uint8_t> MakeJpeg(const TJpegFixture& fixture);

}  // namespace plumvex::test
