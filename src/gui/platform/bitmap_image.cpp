#include "gui/platform/bitmap_image.h"

#include <array>
#include <cstring>

#include "core/platform/pixel_memory.h"

namespace plumvex::gui {
namespace {

// A 32-bit image whose pixels live in pixel memory: a view shows pictures of
// tens of megabytes, and first touching such a block page by page costs more
// than filling it (the core's bitmaps are allocated the same way).
QImage NewRgb32Image(int width, int height) {
  const qsizetype bytesPerLine = qsizetype(width) * 4;
  void* block = AllocatePixelMemory(std::size_t(bytesPerLine) * std::size_t(height));
  if (block == nullptr) return QImage();
  return QImage(static_cast<uchar*>(block), width, height, bytesPerLine, QImage::Format_RGB32,
                [](void* memory) { FreePixelMemory(memory); }, block);
}

// The QRgb of every palette index; an index past the table shows black, as
// TBitmap::PixelColor reads it.
std::array<QRgb, 256> RgbOfIndexes(const TBitmap& bitmap) {
  std::array<QRgb, 256> rgb;
  rgb.fill(qRgb(0, 0, 0));
  const auto& palette = bitmap.Palette();
  for (std::size_t i = 0; i < palette.size() && i < rgb.size(); ++i) {
    rgb[i] = qRgb(GetRValue(palette[i]), GetGValue(palette[i]), GetBValue(palette[i]));
  }
  return rgb;
}

// One 24-bit row (blue, green, red triples) as 32-bit pixels.
void TrueColorRow(const std::uint8_t* in, QRgb* out, int width) {
  int x = 0;
  // Four bytes at a time hold blue, green, red and the next pixel's blue:
  // little-endian that is 0x..RRGGBB, the QRgb layout. The last pixel is read
  // by bytes, since its fourth byte may lie past the row.
  for (; x + 1 < width; ++x, in += 3) {
    std::uint32_t bgrx;
    std::memcpy(&bgrx, in, 4);
    out[x] = 0xFF000000u | (bgrx & 0x00FFFFFFu);
  }
  for (; x < width; ++x, in += 3) out[x] = qRgb(in[2], in[1], in[0]);
}

// One row of 1, 4 or 8 bits per pixel through the colour table.
void IndexedRow(const std::uint8_t* in, QRgb* out, int width, int bits, const std::array<QRgb, 256>& rgb) {
  switch (bits) {
    case 8:
      for (int x = 0; x < width; ++x) out[x] = rgb[in[x]];
      break;
    case 4:
      for (int x = 0; x < width; ++x) out[x] = rgb[(x & 1) ? (in[x >> 1] & 0x0F) : (in[x >> 1] >> 4)];
      break;
    case 1:
      for (int x = 0; x < width; ++x) out[x] = rgb[(in[x >> 3] >> (7 - (x & 7))) & 1];
      break;
    default:
      break;
  }
}

}  // namespace

QImage ToQImage(const TBitmap& bitmap) {
  if (bitmap.Empty()) return QImage();
  QImage image = NewRgb32Image(bitmap.Width(), bitmap.Height());
  if (image.isNull()) return image;  // allocation refused: show nothing rather than crash
  const bool trueColor = bitmap.BitsPerPixel() == 24;
  const std::array<QRgb, 256> rgb = trueColor ? std::array<QRgb, 256>{} : RgbOfIndexes(bitmap);
  for (int y = 0; y < bitmap.Height(); ++y) {
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    if (trueColor) {
      TrueColorRow(bitmap.Row(y), out, bitmap.Width());
    } else {
      IndexedRow(bitmap.Row(y), out, bitmap.Width(), bitmap.BitsPerPixel(), rgb);
    }
  }
  return image;
}

TBitmap ToBitmap(const QImage& image) {
  if (image.isNull() || image.width() == 0 || image.height() == 0) return TBitmap();
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  TBitmap bitmap(rgb.width(), rgb.height(), 24);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    std::uint8_t* out = bitmap.Row(y);
    for (int x = 0; x < rgb.width(); ++x, out += 3) {
      out[0] = static_cast<std::uint8_t>(qBlue(in[x]));
      out[1] = static_cast<std::uint8_t>(qGreen(in[x]));
      out[2] = static_cast<std::uint8_t>(qRed(in[x]));
    }
  }
  return bitmap;
}

}  // namespace plumvex::gui
