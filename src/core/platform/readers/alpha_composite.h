#pragma once
// Composites rows of blue, green, red, alpha samples over the reader's
// background into 24-bit bitmap rows, so that a fully transparent pixel takes
// exactly the background colour (as the PNG reader does).
#include <cstdint>

#include "core/platform/color.h"

namespace plumvex::readers {

// `bgra` holds `width` pixels of 4 bytes; `bgr` receives `width` pixels of 3.
void CompositeBgraRow(const std::uint8_t* bgra, std::uint8_t* bgr, int width, TColor background);

}  // namespace plumvex::readers
