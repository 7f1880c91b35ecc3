// BMP/DIB decoder (our own): core, info, V4, V5 and OS/2 headers; 1, 2, 4, 8
// and 24 bits stored as they are; 16 and 32 bits through their colour masks,
// with an alpha mask composited over the background (and kept in the
// bitmap's alpha plane) unless every alpha sample is zero;
// RLE4 and RLE8 in bmp_rle.cpp. Every offset and size is checked against the
// file before it is used (bmp_format.cpp).
//
// Indexed pictures come back with their colour table (2-bit ones widened to
// 4 bits); a pixel index outside the table is refused as corrupt data.
#include <algorithm>
#include <bit>

#include "core/platform/readers/alpha_composite.h"
#include "core/platform/readers/bmp_format.h"
#include "core/platform/readers/decoders.h"
#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {
namespace {

constexpr std::uint8_t kBmpMagic[] = {'B', 'M'};

// Extracts one channel through its mask and scales it to 8 bits. The masks
// of 16- and 32-bit pictures are never empty (bmp_format.cpp checks them).
struct TChannel {
  explicit TChannel(std::uint32_t mask)
      : Mask(mask), Shift(std::countr_zero(mask)), Max(mask >> Shift) {}
  std::uint8_t operator()(std::uint32_t pixel) const {
    return std::uint8_t((std::uint64_t((pixel & Mask) >> Shift) * 255 + Max / 2) / Max);
  }
  std::uint32_t Mask;
  int Shift;
  std::uint32_t Max;
};

int SourceRow(const TBmpHeader& h, int y) { return h.TopDown ? y : h.Height - 1 - y; }

int IndexAt(const std::uint8_t* row, int x, int bits) {
  const int bit = x * bits;
  return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
}

TBitmap DecodeIndexed(std::span<const std::uint8_t> data, const TBmpHeader& h,
                      std::size_t stride, TRowProgress& progress) {
  TBitmap bmp(h.Width, h.Height, h.BitCount == 2 ? 4 : h.BitCount);
  bmp.Palette() = h.Palette;
  const bool checkIndex = h.Palette.size() < (std::size_t(1) << h.BitCount);
  const std::size_t usedBytes = (std::size_t(h.Width) * h.BitCount + 7) / 8;
  const int tailBits = int(std::size_t(h.Width) * h.BitCount % 8);
  for (int y = 0; y < h.Height; ++y) {
    const std::uint8_t* src = data.data() + h.PixelOffset + stride * SourceRow(h, y);
    if (h.BitCount == 2 || checkIndex) {
      for (int x = 0; x < h.Width; ++x) {
        const int index = IndexAt(src, x, h.BitCount);
        if (std::size_t(index) >= h.Palette.size()) Fail("BMP pixel outside the colour table");
        bmp.SetPixelIndex(x, y, index);
      }
    } else {
      // Same row layout as the bitmap, but only the pixel bytes are copied:
      // the file's padding and the bits after the last pixel may hold
      // anything, and the bitmap keeps them zero.
      std::uint8_t* dst = bmp.Row(y);
      std::copy(src, src + usedBytes, dst);
      if (tailBits) dst[usedBytes - 1] &= std::uint8_t(0xFF << (8 - tailBits));
    }
    progress.Update(y + 1);
  }
  return bmp;
}

// Composites the straight samples of the alpha plane over `background`.
// Many writers leave the alpha bytes zero: a picture whose alpha is zero
// everywhere (or 255 everywhere) is opaque and keeps no plane.
void KeepAlpha(TBitmap& bmp, TColor background) {
  bool anyCovered = false;
  for (int y = 0; y < bmp.Height() && !anyCovered; ++y) {
    const std::uint8_t* kept = bmp.AlphaRow(y);
    for (int x = 0; x < bmp.Width(); ++x) anyCovered |= kept[4 * x + 3] != 0;
  }
  if (!anyCovered || !bmp.RemoveAlphaPlaneIfOpaque()) {
    bmp.RemoveAlphaPlane();
    return;
  }
  for (int y = 0; y < bmp.Height(); ++y) CompositeBgraRowKeeping(bmp, y, bmp.AlphaRow(y), background);
}

TBitmap DecodeTrueColor(std::span<const std::uint8_t> data, const TBmpHeader& h,
                        std::size_t stride, TColor background, TRowProgress& progress) {
  // Every pixel of every row is written below.
  TBitmap bmp = TBitmap::Uninitialized(h.Width, h.Height, 24);
  if (h.BitCount == 24) {
    // Stored exactly as the bitmap keeps it; 24-bit files have no masks.
    for (int y = 0; y < h.Height; ++y) {
      const std::uint8_t* src = data.data() + h.PixelOffset + stride * SourceRow(h, y);
      std::copy(src, src + std::size_t(h.Width) * 3, bmp.Row(y));
      progress.Update(y + 1);
    }
    return bmp;
  }
  const TChannel red(h.RedMask), green(h.GreenMask), blue(h.BlueMask);
  // With an alpha mask the straight samples go to the alpha plane first.
  const bool withAlpha = h.AlphaMask != 0;
  const TChannel alpha(withAlpha ? h.AlphaMask : 1);
  if (withAlpha) bmp.AddAlphaPlane();
  for (int y = 0; y < h.Height; ++y) {
    const std::uint8_t* src = data.data() + h.PixelOffset + stride * SourceRow(h, y);
    std::uint8_t* dst = bmp.Row(y);
    std::uint8_t* kept = withAlpha ? bmp.AlphaRow(y) : nullptr;
    for (int x = 0; x < h.Width; ++x, dst += 3) {
      std::uint32_t pixel;
      if (h.BitCount == 16) {
        pixel = std::uint32_t(src[2 * x] | (src[2 * x + 1] << 8));
      } else {
        const std::uint8_t* p = src + 4 * std::size_t(x);
        pixel = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
      }
      dst[0] = blue(pixel);
      dst[1] = green(pixel);
      dst[2] = red(pixel);
      if (kept) {
        kept[0] = dst[0], kept[1] = dst[1], kept[2] = dst[2], kept[3] = alpha(pixel);
        kept += 4;
      }
    }
    progress.Update(y + 1);
  }
  if (withAlpha) KeepAlpha(bmp, background);
  return bmp;
}

}  // namespace

// The record is left as it was (image_reader.h): the caller's resolution
// and markers carry on past a BMP.
TBitmap DecodeBmp(std::span<const std::uint8_t> data, TIOParamsVals& /*params*/,
                  const TReadOptions& options) {
  if (!StartsWith(data, kBmpMagic)) Fail("not a BMP file");
  const TBmpHeader h = ParseBmpHeader(data);
  if (h.Compression == kBiRle4 || h.Compression == kBiRle8)
    return DecodeBmpRle(data, h, options.Background, options.OnProgress);

  const std::size_t stride = TBitmap::RowStrideFor(h.Width, h.BitCount);
  if (std::uint64_t(stride) * std::uint64_t(h.Height) > data.size() - h.PixelOffset)
    Fail("truncated BMP pixel data");
  TRowProgress progress(options.OnProgress, h.Height);
  return h.BitCount <= 8 ? DecodeIndexed(data, h, stride, progress)
                         : DecodeTrueColor(data, h, stride, options.Background, progress);
}

}  // namespace plumvex::readers
