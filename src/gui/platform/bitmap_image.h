#pragma once
// Adapter between the core's device bitmap and Qt's QImage: the only place
// where the views' picture type meets the core's.
#include <QImage>

#include "core/platform/bitmap.h"

namespace plumvex::gui {

// A copy of a device bitmap of any depth (null image for an empty bitmap):
// RGB888 for true colour, Indexed8 with a 256-entry colour table for a palette
// bitmap (indexes past its palette show black).
QImage ToQImage(const TBitmap& bitmap);

// A 24-bit device bitmap copied from any QImage (empty bitmap for a null image).
TBitmap ToBitmap(const QImage& image);

}  // namespace plumvex::gui
