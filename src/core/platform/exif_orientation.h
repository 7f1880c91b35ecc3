#pragma once
// The Orientation tag (0x0112) of an EXIF block: how the stored picture must
// be turned or mirrored to stand upright, as the values 1..8 of EXIF and TIFF
// give it (1 upright, 2 mirrored left-right, 3 turned half, 4 mirrored top-
// bottom, 5 transposed, 6 to be turned a quarter clockwise, 7 transversed, 8 to
// be turned a quarter counter-clockwise).
//
// Only IFD0 of the block is looked at, and every offset is checked against
// the block's end: a truncated block, an offset past the end, a tag of another
// type or a value outside 1..8 all read as 1, since the picture itself is
// sound and is then shown as stored.
#include <cstdint>
#include <span>
#include <vector>

#include "core/platform/io_params.h"

namespace plumvex {

// The orientation stored in `exif` (starting at its TIFF header, "II*\0" or
// "MM\0*"); 1 when there is none or it cannot be read.
int ExifOrientation(std::span<const std::uint8_t> exif);

// Rewrites the orientation of `exif` to 1 in place, leaving every other byte
// as it was. Returns true when a byte changed; a block without a readable tag
// is left alone.
bool MakeExifUpright(std::span<std::uint8_t> exif);

// The same for the EXIF APP1 segment among JPEG markers (the first one, as
// MetadataFromMarkers takes it).
int MarkersOrientation(const std::vector<TJpegMarker>& markers);
bool MakeMarkersUpright(std::vector<TJpegMarker>& markers);

// True for the orientations (5..8) whose upright picture has width and
// height swapped.
constexpr bool OrientationSwapsSides(int orientation) {
  return orientation >= 5 && orientation <= 8;
}

}  // namespace plumvex
