#include "core/platform/readers/alpha_composite.h"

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

}  // namespace plumvex::readers
