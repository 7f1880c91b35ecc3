#include "core/platform/readers/alpha_composite.h"

#include <cstring>

namespace plumvex::readers {
namespace {

std::uint8_t Over(int value, int alpha, int background) {
  return std::uint8_t((value * alpha + background * (255 - alpha) + 127) / 255);
}

}  // namespace

void CompositeBgraRow(const std::uint8_t* bgra, std::uint8_t* bgr, int width, TColor background) {
  const int bgR = GetRValue(background), bgG = GetGValue(background), bgB = GetBValue(background);
  for (int x = 0; x < width; ++x, bgra += 4, bgr += 3) {
    const int a = bgra[3];
    bgr[0] = Over(bgra[0], a, bgB);
    bgr[1] = Over(bgra[1], a, bgG);
    bgr[2] = Over(bgra[2], a, bgR);
  }
}

void CompositeBgraRowKeeping(TBitmap& bitmap, int y, const std::uint8_t* bgra, TColor background) {
  CompositeBgraRow(bgra, bitmap.Row(y), bitmap.Width(), background);
  if (!bitmap.HasAlpha()) return;
  std::uint8_t* kept = bitmap.AlphaRow(y);
  if (kept != bgra) std::memcpy(kept, bgra, std::size_t(bitmap.Width()) * 4);
}

void CompositeRgbaRowKeeping(TBitmap& bitmap, int y, const std::uint8_t* rgba, TColor background) {
  const int width = bitmap.Width();
  const int bgR = GetRValue(background), bgG = GetGValue(background), bgB = GetBValue(background);
  std::uint8_t* bgr = bitmap.Row(y);
  std::uint8_t* kept = bitmap.HasAlpha() ? bitmap.AlphaRow(y) : nullptr;
  for (int x = 0; x < width; ++x, rgba += 4, bgr += 3) {
    const int a = rgba[3];
    bgr[0] = Over(rgba[2], a, bgB);
    bgr[1] = Over(rgba[1], a, bgG);
    bgr[2] = Over(rgba[0], a, bgR);
    if (kept) {
      kept[0] = rgba[2];
      kept[1] = rgba[1];
      kept[2] = rgba[0];
      kept[3] = rgba[3];
      kept += 4;
    }
  }
}

}  // namespace plumvex::readers
