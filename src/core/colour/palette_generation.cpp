// CreateOptimizedPalette: the top level shared by the median cut and the octree.
#include <algorithm>

#include "core/colour/pixel_graphic.h"

namespace plumvex {

void TPixelGraphic::CreateOptimizedPalette(const TPixelGraphic& source, int colorCount,
                                           bool addSys16Colors) {
  // With the 16 system colours appended, the builder gets 16 fewer slots; a colorCount of 16 or
  // less then leaves target below 1 and takes the fallback.
  const int target = addSys16Colors ? colorCount - 16 : colorCount;
  if (source.Width() < 1 || source.Height() < 1 || !source.HasStore() || target < 1) {
    SetPaletteIdent(pSys16);
    SetColorCount(std::clamp(colorCount, 0, 16));
    return;
  }
  // Starting from zero entries makes a builder's non-zero SetColorCount a real change, which sets
  // the kind to pUnknown so SetPaletteColor accepts its entries.
  SetColorCount(0);
  if (source.BitCount() == bc24Bit)
    MedianCut(source, target);
  else
    Octree(source, target);
  if (addSys16Colors) {
    const auto sys16 = PredefinedPalette(pSys16);
    // Stops at colorCount: a builder that returned 200 of 240 colours ends with 216 entries.
    for (int i = 0; i < 16 && ColorCount() < colorCount; ++i) {
      SetColorCount(ColorCount() + 1);
      SetPaletteColor(ColorCount() - 1, sys16[std::size_t(i)]);
    }
  }
}

}  // namespace plumvex
