#pragma once
// The 5-6-5 colour cells shared by the histogram of the median cut and the
// inverse colour map: r = R shr 3, g = G shr 2, b = B shr 3, cell number
// r x 2048 + g x 32 + b. Internal to the colour reduction.
#include "core/platform/color.h"

namespace plumvex {

constexpr int kCellCount = 65536;
// Cells within this many steps of a palette entry's cell are pre-filled in the
// inverse colour map.
constexpr int kColorCacheRadius = 4;

constexpr int CellIndex(int r, int g, int b) { return (r << 11) | (g << 5) | b; }

constexpr int CellOfRGB(int red, int green, int blue) {
  return CellIndex(red >> 3, green >> 2, blue >> 3);
}

constexpr int CellOfColor(TColor c) {
  return CellOfRGB(GetRValue(c), GetGValue(c), GetBValue(c));
}

}  // namespace plumvex
