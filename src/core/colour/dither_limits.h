#pragma once
// The error limiter of the dithering: the limit c and knee chosen per palette
// kind, and the table t(-255..255) that maps a read error to the error added.
#include "core/colour/pixel_graphic.h"

namespace plumvex {

struct TDitherLimit {
  int C = 32;
  bool Soft = true;
};

// The palette kind decides c (a fine palette needs only a small correction,
// black and white the whole range); the knee is always soft.
TDitherLimit ChooseDitherLimit(const TPixelGraphic& target);

// Fills table[0..510] with t(-255..255): identity, cut at c when c < 255, a
// soft knee from c div 2 to (3c) div 2 (t(i) = i div 2 + c div 4), mirrored.
void FillDitherLimitTable(int c, bool soft, int* table);

}  // namespace plumvex
