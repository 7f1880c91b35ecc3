#pragma once
// Small PNG files made with libpng for the reader tests: any colour type and
// bit depth, palette and tRNS, interlacing and pHYs.
#include <cstdint>
#include <vector>

#include "core/platform/color.h"

namespace plumvex::test {

// What the generated PNG holds. Samples are one value per channel at the
// file's bit depth, interleaved, rows top to bottom (palette pictures: one
// index per pixel).
struct TPngFixture {
  int Width = 0;
  int Height = 0;
  int ColorType = 2;  // PNG_COLOR_TYPE_*
  int BitDepth = 8;
  bool Interlaced = false;
  std::vector<std::uint16_t> Samples;
  std::vector<TColor> Palette;
  std::vector<std::uint8_t> PaletteAlpha;  // tRNS for palette pictures
  int TransparentGrey = -1;                // tRNS for grey pictures
  bool WritePhys = false;
  std::uint32_t PhysX = 0;
  std::uint32_t PhysY = 0;
  bool PhysInMetres = true;
};

std::vector<std::uint8_t> MakePng(const TPngFixture& fixture);

// Channels per pixel of a PNG colour type.
int PngChannels(int colorType);

}  // namespace plumvex::test
