#pragma once
// EXIF blocks with an Orientation tag, the pictures that show whether a
// reader turned them upright, and a look at the tag a written file carries.
#include <cstdint>
#include <vector>

#include "core/platform/bitmap.h"
#include "core/platform/io_params.h"

namespace plumvex::test {

// An EXIF block (from its TIFF header on) whose IFD0 holds an ImageWidth
// entry and then Orientation = `orientation` as a SHORT. Big-endian ("MM")
// unless `littleEndian`.
std::vector<std::uint8_t> ExifBlock(int orientation, bool littleEndian = false);

// The JPEG APP1 segment that carries `block` ("Exif\0\0" and the block).
TJpegMarker ExifSegment(const std::vector<std::uint8_t>& block);

// The PNG eXIf chunk that carries `block` (length, type, data, checksum).
std::vector<std::uint8_t> PngExifChunk(const std::vector<std::uint8_t>& block);

// The Orientation value of the first big-endian EXIF block of ExifBlock's
// layout found anywhere in `file` (JPEG APP1, WebP chunk, AVIF or HEIF item);
// 0 when the file holds none.
int OrientationInFile(const std::vector<std::uint8_t>& file);

// A `width` x `height` picture of four flat quadrants (top left red, top
// right green, bottom left blue, bottom right yellow), so that every turn
// and mirror of it looks different and survives lossy coding.
TBitmap Quadrants(int width, int height);

// The quadrant colours of `picture` (top left, top right, bottom left,
// bottom right), each sampled at the middle of its quadrant.
struct TQuadrantColours {
  TColor TopLeft, TopRight, BottomLeft, BottomRight;
};
TQuadrantColours QuadrantColoursOf(const TBitmap& picture);

// The quadrant colours Quadrants() shows once a picture stored as Quadrants()
// with EXIF orientation `orientation` is turned upright, as the EXIF
// standard defines each value by where the stored first row and first column
// belong (1: top and left; 6: right and top; ...).
TQuadrantColours UprightQuadrants(int orientation);

// True when every channel of `a` is within `tolerance` of `b`.
bool Near(TColor a, TColor b, int tolerance);

}  // namespace plumvex::test
