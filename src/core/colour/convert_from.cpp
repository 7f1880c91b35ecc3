// ConvertFrom: fills the picture from a source of the same size.
#include "core/colour/pixel_graphic.h"

namespace plumvex {

void TPixelGraphic::ConvertFrom(const TPixelGraphic& source) {
  if (width_ < 1 || height_ < 1 || source.Width() < 1 || source.Height() < 1 || !store_ ||
      !source.HasStore())
    return;
  const bool dithering = dither_ && bitCount_ != bc24Bit;
  if (OnProgressStart) OnProgressStart(*this);
  ConvertRows(source, dithering);
  if (OnProgressEnd) OnProgressEnd(*this);
  Changed();
}

void TPixelGraphic::ConvertRows(const TPixelGraphic& source, bool) {
  for (int y = 0; y < height_; ++y) {
    for (int i = 0; i < width_; ++i) {
      const int x = (y & 1) ? width_ - 1 - i : i;
      SetPixelColor(x, y, source.GetPixelColor(x, y));
    }
    if (ReportRow(y, height_ - 1)) break;
  }
}

}  // namespace plumvex
