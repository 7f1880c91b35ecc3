/*
 * Chooses the error limit c for a target's palette kind and builds the signed limiter table.
 * FillDitherLimitTable writes t(0..255) through a pointer offset by 255, then mirrors it into
 * t(-255..-1).
 */
#include "core/colour/dither_limits.h"

namespace plumvex {

TDitherLimit ChooseDitherLimit(const TPixelGraphic& target) {
  switch (target.PaletteIdent()) {
    case pBlackWhite: return {255, true};
    case pSysGray4:
    case pSys16:
    case pGray4: return {128, true};
    case pGray236: return {3, true};
    case pGray256: return {2, true};
    case pSpecial125:
    case pSpecial252: return {104, true};
    case pSpecial216: return {86, true};
    default: return {32, true};  // pNone, pTrueColor, pUnknown, pGray16
  }
}

void FillDitherLimitTable(int c, bool soft, int* table) {
  int* t = table + 255;
  for (int j = 0; j <= 255; ++j) t[j] = j;
  if (c < 255)
    for (int j = c; j <= 255; ++j) t[j] = c;
  if (soft)
    for (int i = c / 2; i <= (3 * c) / 2 && i < 255; ++i) t[i] = i / 2 + c / 4;
  for (int j = 1; j <= 255; ++j) t[-j] = -t[j];
}

}  // namespace plumvex
