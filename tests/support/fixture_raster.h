#pragma once
// Hand-built PCX, TGA and ICO/CUR files for the reader tests, so that every
// header field, plane layout and RLE packet can be set exactly.
#include <cstdint>
#include <vector>

#include "core/platform/color.h"

namespace plumvex::test {

// A PCX file. `Lines` holds each row's decoded bytes, all planes in turn
// (Planes x BytesPerLine bytes per row); it is RLE coded when Rle is set.
struct TPcxFixture {
  int Version = 5;
  bool Rle = true;
  int BitsPerPlane = 8;
  int Planes = 1;
  int Width = 0;
  int Height = 0;
  int BytesPerLine = 0;
  int DpiX = 0;
  int DpiY = 0;
  std::vector<TColor> HeaderPalette;  // up to 16 entries
  std::vector<TColor> VgaPalette;     // 256 entries after the 0x0C marker, when set
  std::vector<std::vector<std::uint8_t>> Lines;
};
std::vector<std::uint8_t> MakePcx(const TPcxFixture& fixture);

// PCX RLE of one byte sequence (runs of up to 63; bytes >= 0xC0 always as runs).
std::vector<std::uint8_t> PcxRle(const std::vector<std::uint8_t>& bytes);

// A TGA file: header fields as stored, then the colour map and the pixel
// bytes exactly as given (already RLE packed for types 9 to 11).
struct TTgaFixture {
  int ImageType = 2;
  int Width = 0;
  int Height = 0;
  int Bits = 24;
  int Descriptor = 0;
  int MapFirst = 0;
  int MapBits = 0;                       // 0: no colour map
  std::vector<std::uint32_t> MapEntries;  // stored little-endian in MapBits
  std::vector<std::uint8_t> Id;
  std::vector<std::uint8_t> Pixels;
  int AttributesType = -1;  // >= 0: add a TGA 2.0 extension area and footer
};
std::vector<std::uint8_t> MakeTga(const TTgaFixture& fixture);

// A DIB as stored in an icon: BITMAPINFOHEADER with twice the height, colour
// table, bottom-up colour rows and AND-mask rows (both given top row first,
// already packed and padded to 4 bytes).
struct TIconDib {
  int Width = 0;
  int Height = 0;
  int Bits = 32;
  std::vector<TColor> Palette;
  std::vector<std::vector<std::uint8_t>> ColourRows;
  std::vector<std::vector<std::uint8_t>> MaskRows;
};
std::vector<std::uint8_t> MakeIconDib(const TIconDib& dib);

// An ICO (type 1) or CUR (type 2) file holding the given images in order.
std::vector<std::uint8_t> MakeIco(const std::vector<std::vector<std::uint8_t>>& images, int type = 1);

}  // namespace plumvex::test
