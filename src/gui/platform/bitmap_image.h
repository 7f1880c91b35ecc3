#pragma once
// Adapter between the core's device bitmap and Qt's QImage: the only place
// where the views' picture type meets the core's.
#include <QImage>

#include "core/platform/bitmap.h"

namespace plumvex::gui {

// A 32-bit RGB copy of a device bitmap of any depth (null image for an empty bitmap).
QImage ToQImage(const TBitmap& bitmap);

// A 24-bit device bitmap copied from any QImage (empty bitmap for a null image).
TBitmap ToBitmap(const QImage& image);

}  // namespace plumvex::gui
