// Colour to palette index: the per-kind rules, the exact search and the
// inverse colour map that answers optimised palettes with one table read.
#include <algorithm>
#include <cstring>
#include <limits>

#include "core/colour/colour_cells.h"
#include "core/colour/pixel_graphic.h"

namespace plumvex {

namespace {

int SquaredDistance(TColor a, TColor b) {
  const int dr = int(GetRValue(a)) - GetRValue(b);
  const int dg = int(GetGValue(a)) - GetGValue(b);
  const int db = int(GetBValue(a)) - GetBValue(b);
  return dr * dr + dg * dg + db * db;
}

int Special125Level(int c) {
  if (c == 224) c = 225;
  return (c + 31) / 64;
}

int Special216Level(int c) { return (c + 24) / 51; }

}  // namespace

int TPixelGraphic::NearestColorIndex(TColor color) {
  if (memoValid_ && memoColor_ == color) return memoIndex_;
  // The memo is only marked valid once an index exists: a failed lookup (no
  // palette) must fail again for the same colour, not answer a stale index.
  memoValid_ = false;
  const int index = LookupByKind(color);
  memoColor_ = color;
  memoIndex_ = index;
  memoValid_ = true;
  return index;
}

int TPixelGraphic::LookupByKind(TColor color) {
  const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  switch (paletteIdent_) {
    case pNone: throw EPGNoPalette();
    case pTrueColor: return int(color);
    case pUnknown: return useColorCache_ ? LookupInColorCache(color) : ExactSearch(color);
    case pBlackWhite: return (Brightness(color) + 1) / 384;
    case pSysGray4: {
      const int v = Brightness(color);
      return v < 193 ? 0 : v < 481 ? 1 : v < 671 ? 2 : 3;
    }
    case pGray4: return (Brightness(color) + 127) / 255;
    case pGray16: return (Brightness(color) + 25) / 51;
    case pGray256: return (Brightness(color) + 1) / 3;
    case pGray236: return Gray236IndexForBrightness(Brightness(color));
    case pSpecial125:
      return 25 * Special125Level(r) + 5 * Special125Level(g) + Special125Level(b);
    case pSpecial216:
      return 36 * Special216Level(r) + 6 * Special216Level(g) + Special216Level(b);
    case pSys16: {
      const auto c = Sys16Candidates(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
      int best = c[0];
      int bestDistance = SquaredDistance(color, PaletteColor(c[0]));
      if (c[1] != c[0]) {
        const int d = SquaredDistance(color, PaletteColor(c[1]));
        if (d < bestDistance) best = c[1], bestDistance = d;
      }
      if (c[2] != c[1]) {
        const int d = SquaredDistance(color, PaletteColor(c[2]));
        if (d < bestDistance) best = c[2], bestDistance = d;
      }
      return best;
    }
    // pSpecial252 ties go by index order: our own table has no per-cell order.
    default: return ExactSearch(color);
  }
}

int TPixelGraphic::ExactSearch(TColor color) const {
  int best = 0;
  int bestDistance = std::numeric_limits<std::int32_t>::max();
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    const int d = SquaredDistance(color, palette_[i]);
    if (d < bestDistance) {
      best = int(i);
      bestDistance = d;
    }
  }
  return best;
}

void TPixelGraphic::FreeColorCache() {
  cacheMap_.reset();
  cacheClaimed_.reset();
  cacheInvalid_ = true;
}

// Pre-fills the map shell by shell: for radius 0..4, each entry in index order
// claims the still unclaimed cells at exactly that cell-step (Chebyshev)
// distance from its own cell. A cell thus belongs to the nearest entry within
// 4 steps, the lowest index on a tie; farther cells are filled on demand.
void TPixelGraphic::BuildColorCache() {
  cacheMap_.reset(new std::uint8_t[kCellCount]());
  cacheClaimed_.reset(new std::uint8_t[kCellCount / 8]());
  std::uint8_t* map = cacheMap_.get();
  std::uint8_t* claimed = cacheClaimed_.get();
  for (int radius = 0; radius <= kColorCacheRadius; ++radius) {
    for (std::size_t p = 0; p < palette_.size(); ++p) {
      const TColor c = palette_[p];
      const int pr = GetRValue(c) >> 3, pg = GetGValue(c) >> 2, pb = GetBValue(c) >> 3;
      const int r0 = std::max(pr - radius, 0), r1 = std::min(pr + radius, 31);
      const int g0 = std::max(pg - radius, 0), g1 = std::min(pg + radius, 63);
      const int b0 = std::max(pb - radius, 0), b1 = std::min(pb + radius, 31);
      for (int r = r0; r <= r1; ++r) {
        const bool rFace = r == pr - radius || r == pr + radius;
        for (int g = g0; g <= g1; ++g) {
          const bool gFace = rFace || g == pg - radius || g == pg + radius;
          for (int b = b0; b <= b1; ++b) {
            if (!gFace && b != pb - radius && b != pb + radius) continue;  // inside the shell
            const int cell = CellIndex(r, g, b);
            const std::uint8_t bit = std::uint8_t(1u << (cell & 7));
            if (claimed[cell >> 3] & bit) continue;
            claimed[cell >> 3] |= bit;
            map[cell] = std::uint8_t(p);
          }
        }
      }
    }
  }
  cacheInvalid_ = false;
}

int TPixelGraphic::LookupInColorCache(TColor color) {
  if (cacheInvalid_ || !cacheMap_) BuildColorCache();
  const int cell = CellOfColor(color);
  const std::uint8_t bit = std::uint8_t(1u << (cell & 7));
  if (cacheClaimed_[cell >> 3] & bit) return cacheMap_[cell];
  // An unclaimed cell takes the exact answer for the first colour asked in it.
  const int index = ExactSearch(color);
  cacheMap_[cell] = std::uint8_t(index);
  cacheClaimed_[cell >> 3] |= bit;
  return index;
}

}  // namespace plumvex
