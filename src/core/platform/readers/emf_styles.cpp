#include "core/platform/readers/emf_styles.h"

#include <algorithm>
#include <new>

#include "core/platform/readers/emf_libraries.h"

namespace plumvex::readers {

std::vector<double> PenDashes(std::uint32_t style, bool geometric, double width, std::span<const double> user) {
  // GDI's own patterns: cosmetic pens in pixels, geometric pens in multiples
  // of their width.
  std::vector<double> dashes;
  switch (style) {
    case kPenDash: dashes = geometric ? std::vector<double>{3, 1} : std::vector<double>{18, 6}; break;
    case kPenDot: dashes = geometric ? std::vector<double>{1, 1} : std::vector<double>{3, 3}; break;
    case kPenDashDot: dashes = geometric ? std::vector<double>{3, 1, 1, 1} : std::vector<double>{9, 6, 3, 6}; break;
    case kPenDashDotDot:
      dashes = geometric ? std::vector<double>{3, 1, 1, 1, 1, 1} : std::vector<double>{9, 3, 3, 3, 3, 3};
      break;
    case kPenAlternate: if (!geometric) dashes = {1, 1}; break;
    case kPenUserStyle: {
      const bool usable = std::none_of(user.begin(), user.end(), [](double d) { return d < 0; }) &&
                          std::any_of(user.begin(), user.end(), [](double d) { return d > 0; });
      if (usable) dashes.assign(user.begin(), user.end());
      return dashes;
    }
    default: return dashes;
  }
  if (geometric) {
    if (!(width > 0)) return {};
    for (double& d : dashes) d *= width;
  }
  return dashes;
}

namespace {

// Whether pixel (x, y) of an 8 x 8 hatch cell lies on one of its lines.
bool OnHatchLine(std::uint32_t hatch, int x, int y) {
  const bool horizontal = y == 3, vertical = x == 4;
  const bool forward = x == y;        // "\": down from left to right
  const bool backward = x + y == 7;   // "/": up from left to right
  switch (hatch) {
    case 0: return horizontal;              // HS_HORIZONTAL
    case 1: return vertical;                // HS_VERTICAL
    case 2: return forward;                 // HS_FDIAGONAL
    case 3: return backward;                // HS_BDIAGONAL
    case 4: return horizontal || vertical;  // HS_CROSS
    default: return forward || backward;    // HS_DIAGCROSS
  }
}

std::uint32_t Argb(TColor c) {
  return 0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

}  // namespace

cairo_pattern_t* MakeHatchPattern(std::uint32_t hatch, TColor lines, std::optional<TColor> background) {
  cairo_surface_t* cell = Cairo().cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  if (Cairo().cairo_surface_status(cell) != CAIRO_STATUS_SUCCESS) {
    Cairo().cairo_surface_destroy(cell);
    throw std::bad_alloc();
  }
  Cairo().cairo_surface_flush(cell);
  std::uint8_t* pixels = Cairo().cairo_image_surface_get_data(cell);
  const int stride = Cairo().cairo_image_surface_get_stride(cell);
  for (int y = 0; y < 8; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * stride);
    for (int x = 0; x < 8; ++x)
      row[x] = OnHatchLine(hatch, x, y) ? Argb(lines) : background ? Argb(*background) : 0;  // 0: transparent
  }
  Cairo().cairo_surface_mark_dirty(cell);
  cairo_pattern_t* pattern = Cairo().cairo_pattern_create_for_surface(cell);
  Cairo().cairo_surface_destroy(cell);
  Cairo().cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  Cairo().cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  return pattern;
}

}  // namespace plumvex::readers
