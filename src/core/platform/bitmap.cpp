#include "core/platform/bitmap.h"

#include <cassert>
#include <string>

#include "core/platform/errors.h"

namespace plumvex {

std::size_t TBitmap::RowStrideFor(int width, int bitsPerPixel) {
  return ((std::size_t(bitsPerPixel) * std::size_t(width) + 31) / 32) * 4;
}

TBitmap::TBitmap(int width, int height, int bitsPerPixel) {
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24)
    throw EInvalidGraphic("Unsupported bit depth " + std::to_string(bitsPerPixel));
  if (width < 0 || height < 0) throw EInvalidGraphic("Negative picture size");
  if (std::uint64_t(width) * std::uint64_t(height) > kMaxPixels)
    throw EInvalidGraphic("Picture too large: " + std::to_string(width) + "x" +
                          std::to_string(height) + " pixels");
  width_ = width;
  height_ = height;
  bits_ = bitsPerPixel;
  stride_ = RowStrideFor(width, bitsPerPixel);
  bits_data_.assign(stride_ * std::size_t(height), 0);
}

int TBitmap::PixelIndex(int x, int y) const {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_);
  const std::uint8_t* row = Row(y);
  switch (bits_) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    case 8: return row[x];
    default: return 0;
  }
}

void TBitmap::SetPixelIndex(int x, int y, int index) {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_);
  std::uint8_t* row = Row(y);
  switch (bits_) {
    case 1: {
      const std::uint8_t mask = std::uint8_t(0x80 >> (x & 7));
      row[x >> 3] = (index & 1) ? (row[x >> 3] | mask) : (row[x >> 3] & ~mask);
      break;
    }
    case 4:
      if (x & 1)
        row[x >> 1] = std::uint8_t((row[x >> 1] & 0xF0) | (index & 0x0F));
      else
        row[x >> 1] = std::uint8_t((row[x >> 1] & 0x0F) | ((index & 0x0F) << 4));
      break;
    case 8: row[x] = std::uint8_t(index); break;
    default: break;
  }
}

TColor TBitmap::PixelColor(int x, int y) const {
  if (bits_ == 24) {
    const std::uint8_t* p = Row(y) + std::size_t(x) * 3;
    return RGB(p[2], p[1], p[0]);
  }
  const int i = PixelIndex(x, y);
  return i < int(palette_.size()) ? palette_[i] : kBlack;
}

void TBitmap::SetPixelColor(int x, int y, TColor c) {
  assert(bits_ == 24);
  std::uint8_t* p = Row(y) + std::size_t(x) * 3;
  p[0] = GetBValue(c);
  p[1] = GetGValue(c);
  p[2] = GetRValue(c);
}

TBitmap ToTrueColor(const TBitmap& source) {
  if (source.BitsPerPixel() == 24) return source;
  TBitmap out(source.Width(), source.Height(), 24);
  for (int y = 0; y < source.Height(); ++y) {
    std::uint8_t* dst = out.Row(y);
    for (int x = 0; x < source.Width(); ++x) {
      const TColor c = source.PixelColor(x, y);
      dst[3 * x] = GetBValue(c);
      dst[3 * x + 1] = GetGValue(c);
      dst[3 * x + 2] = GetRValue(c);
    }
  }
  return out;
}

}  // namespace plumvex
