#include "core/platform/bitmap.h"

#include <cassert>
#include <cstring>
#include <string>

#include "core/platform/errors.h"

namespace plumvex {

std::size_t TBitmap::RowStrideFor(int width, int bitsPerPixel) {
  return ((std::size_t(bitsPerPixel) * std::size_t(width) + 31) / 32) * 4;
}

TBitmap::TBitmap(int width, int height, int bitsPerPixel)
    : TBitmap(width, height, bitsPerPixel, TUninitializedTag{}) {
  // An empty picture has no store; memset may not be handed its null pointer.
  if (!bits_data_.empty()) std::memset(bits_data_.data(), 0, bits_data_.size());
}

TBitmap TBitmap::Uninitialized(int width, int height, int bitsPerPixel) {
  return TBitmap(width, height, bitsPerPixel, TUninitializedTag{});
}

TBitmap::TBitmap(int width, int height, int bitsPerPixel, TUninitializedTag) {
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
  bits_data_.resize(stride_ * std::size_t(height));
  const std::size_t used = (std::size_t(bitsPerPixel) * std::size_t(width) + 7) / 8;
  if (used < stride_)
    for (std::size_t row = 0; row < std::size_t(height); ++row)
      std::memset(bits_data_.data() + row * stride_ + used, 0, stride_ - used);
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

void TBitmap::AddAlphaPlane() {
  if (bits_ != 24) throw EInvalidGraphic("Only a 24-bit picture carries transparency");
  alpha_.resize(std::size_t(width_) * std::size_t(height_) * 4);
}

void TBitmap::RemoveAlphaPlane() {
  // The memory goes back, not only the size.
  decltype(alpha_)().swap(alpha_);
}

bool TBitmap::RemoveAlphaPlaneIfOpaque() {
  for (std::size_t i = 3; i < alpha_.size(); i += 4)
    if (alpha_[i] != 255) return true;
  RemoveAlphaPlane();
  return false;
}

namespace {

// One row of palette indexes to blue-green-red through a table of all 256.
template <int Bits>
void ExpandRow(const std::uint8_t* src, std::uint8_t* dst, int width,
               const std::uint8_t (&bgr)[256][3]) {
  for (int x = 0; x < width; ++x, dst += 3) {
    int index;
    if constexpr (Bits == 1) index = (src[x >> 3] >> (7 - (x & 7))) & 1;
    else if constexpr (Bits == 4) index = (x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4);
    else index = src[x];
    dst[0] = bgr[index][0];
    dst[1] = bgr[index][1];
    dst[2] = bgr[index][2];
  }
}

}  // namespace

TBitmap ToTrueColor(const TBitmap& source) {
  if (source.BitsPerPixel() == 24) return source;
  // Blue-green-red of every possible index, looked up once: an index outside
  // the colour table shows black, as PixelColor says.
  std::uint8_t bgr[256][3] = {};
  const std::vector<TColor>& palette = source.Palette();
  for (std::size_t i = 0; i < palette.size() && i < 256; ++i) {
    bgr[i][0] = GetBValue(palette[i]);
    bgr[i][1] = GetGValue(palette[i]);
    bgr[i][2] = GetRValue(palette[i]);
  }
  // Every pixel of every row is written below.
  TBitmap out = TBitmap::Uninitialized(source.Width(), source.Height(), 24);
  const int bits = source.BitsPerPixel();
  for (int y = 0; y < source.Height(); ++y) {
    const std::uint8_t* src = source.Row(y);
    std::uint8_t* dst = out.Row(y);
    switch (bits) {
      case 1: ExpandRow<1>(src, dst, source.Width(), bgr); break;
      case 4: ExpandRow<4>(src, dst, source.Width(), bgr); break;
      default: ExpandRow<8>(src, dst, source.Width(), bgr); break;
    }
  }
  return out;
}

}  // namespace plumvex
