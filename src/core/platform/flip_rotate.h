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

// One quarter turn of a picture of any depth: width and height swap.
// Counter-clockwise moves the top-right corner to the top left.
TBitmap TurnQuarterCounterClockwise(const TBitmap& source);
TBitmap TurnQuarterClockwise(const TBitmap& source);

// Turns a picture by `angle` degrees, positive counter-clockwise ("left"):
// the angle is taken modulo 360 keeping its sign, then turned a quarter at a
// time while more than 45 degrees remain either way, so 270 is three counter-
// clockwise quarters and -270 three clockwise ones. Only 24-bit pictures turn;
// a picture of another depth is returned unchanged.
TBitmap RotateByAngle(const TBitmap& source, int angle);

// The upright picture of one stored with the EXIF/TIFF orientation
// `orientation` (exif_orientation.h): 2 mirrors left-right, 3 turns half,
// 4 mirrors top-bottom, 5 turns a quarter clockwise and mirrors left-right
// (transposes), 6 turns a quarter clockwise, 7 turns a quarter clockwise and
// mirrors top-bottom, 8 turns a quarter counter-clockwise. Any depth; 1 or a
// value outside 1..8 gives the picture as it is.
TBitmap Upright(const TBitmap& stored, int orientation);

}  // namespace plumvex
