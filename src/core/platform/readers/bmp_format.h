#pragma once
// The parsed and validated header of a BMP/DIB file, shared by the BMP
// reader's uncompressed and RLE paths.
#include <cstdint>
#include <span>
#include <vector>

#include "core/platform/bitmap.h"
#include "core/platform/color.h"
#include "core/platform/progress.h"

namespace plumvex::readers {

// BMP compression codes (biCompression).
enum : std::uint32_t {
  kBiRgb = 0,
  kBiRle8 = 1,
  kBiRle4 = 2,
  kBiBitfields = 3,
  kBiAlphaBitfields = 6,
};

// Everything the pixel decoders need, already checked against the file size.
struct TBmpHeader {
  int Width = 0;
  int Height = 0;
  bool TopDown = false;
  int BitCount = 0;
  std::uint32_t Compression = kBiRgb;
  std::uint32_t RedMask = 0, GreenMask = 0, BlueMask = 0;  // 16 and 32 bits only
  // Of a bit-field picture whose header gives one (V4/V5 headers, alpha bit
  // fields); 0 when there is none or it is unusable (then ignored, as before).
  std::uint32_t AlphaMask = 0;
  std::vector<TColor> Palette;                               // 1 to 8 bits only
  std::size_t PixelOffset = 0;                               // first byte of the pixels
};

// Parses and validates the file and info headers, masks and colour table.
// Throws EInvalidGraphic for anything it cannot trust.
TBmpHeader ParseBmpHeader(std::span<const std::uint8_t> data);

}  // namespace plumvex::readers

namespace plumvex::readers {

// Decodes the RLE4/RLE8 pixels of a validated header. Pixels the runs never
// reach take `background`; such a picture comes back as 24 bits, a fully
// covered one as 4 or 8 bits with the file's colour table.
TBitmap DecodeBmpRle(std::span<const std::uint8_t> data, const TBmpHeader& header,
                     TColor background, const TPercentProgress& progress);

}  // namespace plumvex::readers
