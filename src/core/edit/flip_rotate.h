#pragma once
// Mirroring and quarter-turn rotation of the loaded picture. Pure functions
// over a device bitmap; the colour table and the alpha plane travel with the
// pixels.
#include "core/platform/bitmap.h"

namespace plumvex {

// Reverses every row (left becomes right). Any depth.
TBitmap FlipHorizontal(const TBitmap& source);
// Reverses the order of the rows (top becomes bottom). Any depth.
TBitmap FlipVertical(const TBitmap& source);

// One quarter turn of a 24-bit picture: width and height swap. Counter-
// clockwise moves the top-right corner to the top left.
TBitmap TurnQuarterCounterClockwise(const TBitmap& source);
TBitmap TurnQuarterClockwise(const TBitmap& source);

// Turns a picture by `angle` degrees, positive counter-clockwise ("left"):
// the angle is taken modulo 360 keeping its sign, then turned a quarter at a
// time while more than 45 degrees remain either way, so 270 is three counter-
// clockwise quarters and -270 three clockwise ones. Only 24-bit pictures turn;
// a picture of another depth is returned unchanged.
TBitmap RotateByAngle(const TBitmap& source, int angle);

}  // namespace plumvex
