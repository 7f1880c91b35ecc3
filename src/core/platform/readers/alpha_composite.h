#pragma once
// Composites rows of blue, green, red, alpha samples over the reader's
// background into 24-bit bitmap rows, so that a fully transparent pixel takes
// exactly the background colour (as the PNG reader does). Readers of formats
// with transparency keep the straight samples in the bitmap's alpha plane
// too (bitmap.h), so that results that hold transparency can keep it.
#include <cstdint>

#include "core/platform/bitmap.h"
#include "core/platform/color.h"

namespace plumvex::readers {

// `bgra` holds `width` pixels of 4 bytes; `bgr` receives `width` pixels of 3.
void CompositeBgraRow(const std::uint8_t* bgra, std::uint8_t* bgr, int width, TColor background);

// Composites `bgra` (Width() pixels) into row `y` of the 24-bit `bitmap` and,
// when the bitmap carries an alpha plane, copies the samples into its row
// `y` (unless `bgra` is that very row already).
void CompositeBgraRowKeeping(TBitmap& bitmap, int y, const std::uint8_t* bgra, TColor background);

// The same for red, green, blue, alpha samples (as libpng and libtiff hand
// them out).
void CompositeRgbaRowKeeping(TBitmap& bitmap, int y, const std::uint8_t* rgba, TColor background);

}  // namespace plumvex::readers
