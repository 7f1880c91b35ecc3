#include "gui/platform/bitmap_image.h"

#include <QList>
#include <cstring>

#include "core/platform/pixel_memory.h"
#include "core/platform/rgb_order.h"

namespace plumvex::gui {
namespace {

// An image of `format` whose pixels live in pixel memory: a view shows
// pictures of tens of megabytes, and first touching such a block page by page
// costs more than filling it (the core's bitmaps are allocated the same way).
// Rows are padded to whole 32-bit words, as Qt lays out its own images.
QImage NewImage(int width, int height, QImage::Format format, int bytesPerPixel) {
  const qsizetype bytesPerLine = (qsizetype(width) * bytesPerPixel + 3) / 4 * 4;
  void* block = AllocatePixelMemory(std::size_t(bytesPerLine) * std::size_t(height));
  if (block == nullptr) return QImage();
  return QImage(static_cast<uchar*>(block), width, height, bytesPerLine, format,
                [](void* memory) { FreePixelMemory(memory); }, block);
}

// The QRgb of every palette index of a `bits`-deep picture; an index past the
// table shows black, as TBitmap::PixelColor reads it.
QList<QRgb> RgbOfIndexes(const TBitmap& bitmap, int bits = 8) {
  QList<QRgb> rgb(qsizetype(1) << bits, qRgb(0, 0, 0));
  const auto& palette = bitmap.Palette();
  for (std::size_t i = 0; i < palette.size() && i < std::size_t(rgb.size()); ++i) {
    rgb[qsizetype(i)] = qRgb(GetRValue(palette[i]), GetGValue(palette[i]), GetBValue(palette[i]));
  }
  return rgb;
}

// One row of 1, 4 or 8 bits per pixel as one index byte per pixel.
void IndexedRow(const std::uint8_t* in, std::uint8_t* out, int width, int bits) {
  switch (bits) {
    case 8:
      std::memcpy(out, in, std::size_t(width));
      break;
    case 4:
      for (int x = 0; x < width; ++x) out[x] = (x & 1) ? (in[x >> 1] & 0x0F) : (in[x >> 1] >> 4);
      break;
    case 1:
      for (int x = 0; x < width; ++x) out[x] = (in[x >> 3] >> (7 - (x & 7))) & 1;
      break;
    default:
      break;
  }
}

// A 4-bit picture as an 8-bit one with the same palette, rows in the same order.
TBitmap WidenedToBytes(const TBitmap& bitmap) {
  TBitmap wide = TBitmap::Uninitialized(bitmap.Width(), bitmap.Height(), 8);
  wide.Palette() = bitmap.Palette();
  for (int y = 0; y < bitmap.Height(); ++y) IndexedRow(bitmap.Row(y), wide.Row(y), bitmap.Width(), 4);
  return wide;
}

// Qt's clean-up of an image over a bitmap's memory: lets go of the bitmap.
void ReleaseBitmap(void* owner) { delete static_cast<std::shared_ptr<const TBitmap>*>(owner); }

}  // namespace

QImage AlphaPlaneImage(std::shared_ptr<const TBitmap> bitmap) {
  if (!bitmap || bitmap->Empty() || !bitmap->HasAlpha()) return QImage();
  const TBitmap& b = *bitmap;
  // Blue, green, red, alpha bytes are ARGB32's 0xAARRGGBB on a little-endian
  // machine, which is where the core's bitmaps live.
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
  auto* owner = new std::shared_ptr<const TBitmap>(bitmap);
  QImage image(b.AlphaRow(0), b.Width(), b.Height(), qsizetype(b.Width()) * 4, QImage::Format_ARGB32,
               ReleaseBitmap, owner);
  if (image.isNull()) delete owner;  // refused by Qt, which then never calls the clean-up
  return image;
}

QImage StoredRowsImage(std::shared_ptr<const TBitmap> bitmap) {
  if (!bitmap || bitmap->Empty()) return QImage();
  if (bitmap->BitsPerPixel() == 4) bitmap = std::make_shared<const TBitmap>(WidenedToBytes(*bitmap));
  const TBitmap& b = *bitmap;
  const QImage::Format format = b.BitsPerPixel() == 24  ? QImage::Format_BGR888
                                : b.BitsPerPixel() == 8 ? QImage::Format_Indexed8
                                                        : QImage::Format_Mono;
  // The image owns one reference to the bitmap, let go of when Qt frees the
  // image's data (by the last copy of the image).
  auto* owner = new std::shared_ptr<const TBitmap>(bitmap);
  QImage image(b.Bits(), b.Width(), b.Height(), qsizetype(b.RowStride()), format,
               [](void* info) { delete static_cast<std::shared_ptr<const TBitmap>*>(info); }, owner);
  if (image.isNull()) {  // refused by Qt, which then never calls the clean-up
    delete owner;
    return image;
  }
  if (b.BitsPerPixel() < 24) image.setColorTable(RgbOfIndexes(b, b.BitsPerPixel()));
  return image;
}

QImage ToQImage(const TBitmap& bitmap) {
  if (bitmap.Empty()) return QImage();
  // The window holds a display copy of the picture and of every result, so
  // each is kept at the bitmap's own size: three bytes per pixel for true
  // colour, one index byte per pixel for a palette picture.
  const bool trueColor = bitmap.BitsPerPixel() == 24;
  QImage image = trueColor ? NewImage(bitmap.Width(), bitmap.Height(), QImage::Format_RGB888, 3)
                           : NewImage(bitmap.Width(), bitmap.Height(), QImage::Format_Indexed8, 1);
  if (image.isNull()) return image;  // allocation refused: show nothing rather than crash
  if (!trueColor) image.setColorTable(RgbOfIndexes(bitmap));
  for (int y = 0; y < bitmap.Height(); ++y) {
    if (trueColor) {
      CopySwappingRedBlue(bitmap.Row(y), image.scanLine(y), std::size_t(bitmap.Width()));
    } else {
      IndexedRow(bitmap.Row(y), image.scanLine(y), bitmap.Width(), bitmap.BitsPerPixel());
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
