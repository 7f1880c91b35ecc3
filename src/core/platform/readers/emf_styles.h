#pragma once
// Line styles and hatch patterns of the GDI pens and brushes an enhanced
// metafile selects, in the forms cairo draws: dash arrays and 8 x 8 pixel
// repeating patterns.
#include <cairo.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/platform/color.h"

namespace plumvex::readers {

// The pen styles (PS_*, the low four bits of a pen's style).
enum : std::uint32_t {
  kPenSolid = 0, kPenDash = 1, kPenDot = 2, kPenDashDot = 3, kPenDashDotDot = 4, kPenNull = 5,
  kPenInsideFrame = 6, kPenUserStyle = 7, kPenAlternate = 8,
};

// The dash lengths (on, off, on, ...) of a pen style; empty for a solid line.
// Cosmetic pens count in device pixels; geometric pens in logical units,
// scaled by the pen's width as GDI does. `user` holds PS_USERSTYLE's
// entries (pixels for a cosmetic pen, logical units for a geometric one);
// a user style without a positive entry, or with a negative one, is solid,
// as is any unknown style.
std::vector<double> PenDashes(std::uint32_t style, bool geometric, double width, std::span<const double> user);

// The hatch styles of a hatched brush (HS_*).
constexpr std::uint32_t kHatchStyles = 6;

// The 8 x 8 pixel pattern of hatch style `hatch` (< kHatchStyles): lines in
// `lines`, the rest in `background`, or left transparent without one (the
// TRANSPARENT background mode). The pattern repeats; its pixels are the
// pattern space's units. The caller owns the returned pattern.
cairo_pattern_t* MakeHatchPattern(std::uint32_t hatch, TColor lines, std::optional<TColor> background);

}  // namespace plumvex::readers
