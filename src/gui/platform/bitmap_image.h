#pragma once
// Adapter between the core's device bitmap and Qt's QImage: the only place
// where the views' picture type meets the core's.
#include <QImage>
#include <memory>

#include "core/platform/bitmap.h"

namespace plumvex::gui {

// A copy of a device bitmap of any depth (null image for an empty bitmap):
// RGB888 for true colour, Indexed8 with a 256-entry colour table for a palette
// bitmap (indexes past its palette show black).
QImage ToQImage(const TBitmap& bitmap);

// The bitmap's own pixel rows as a QImage, without copying them, for the views
// to paint: a view holds the loaded picture and every result, and a copy of
// each would double what the window keeps. The image keeps the bitmap alive.
// Its rows are the bitmap's in storage order, BOTTOM ROW FIRST, so whoever
// draws it turns it upright (TImageEnView does). True colour is BGR888, an
// 8-bit picture Indexed8 and a 1-bit picture Mono, each with its colour table
// filled to its full size with black, as TBitmap::PixelColor reads an index
// past the palette. A 4-bit picture, for which Qt has no format, is widened to
// one index byte per pixel first. Null image for a null or empty bitmap.
QImage StoredRowsImage(std::shared_ptr<const TBitmap> bitmap);

// The bitmap's alpha plane as a QImage, without copying it, for the views to
// paint over a checkerboard: ARGB32 (straight alpha), rows top-down. The image
// keeps the bitmap alive. Null image for a bitmap without an alpha plane.
QImage AlphaPlaneImage(std::shared_ptr<const TBitmap> bitmap);

// A 24-bit device bitmap copied from any QImage (empty bitmap for a null image).
TBitmap ToBitmap(const QImage& image);

}  // namespace plumvex::gui
