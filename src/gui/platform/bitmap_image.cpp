#include "gui/platform/bitmap_image.h"

namespace plumvex::gui {

QImage ToQImage(const TBitmap& bitmap) {
  if (bitmap.Empty()) return QImage();
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  if (image.isNull()) return image;  // allocation refused: show nothing rather than crash
  const bool trueColor = bitmap.BitsPerPixel() == 24;
  for (int y = 0; y < bitmap.Height(); ++y) {
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    if (trueColor) {
      // 24-bit rows are blue, green, red triples.
      const std::uint8_t* in = bitmap.Row(y);
      for (int x = 0; x < bitmap.Width(); ++x, in += 3) out[x] = qRgb(in[2], in[1], in[0]);
    } else {
      for (int x = 0; x < bitmap.Width(); ++x) {
        const TColor c = bitmap.PixelColor(x, y);
        out[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
      }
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
