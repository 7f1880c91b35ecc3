#pragma once
// The record types (EMR_*) the EMF player handles and the limits its parts
// share; internal to the player's files.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/platform/readers/emf_libraries.h"

namespace plumvex::readers::emf {

// Record types (EMR_*) the player draws or tracks.
enum : std::uint32_t {
  kPolyBezier = 2, kPolygon = 3, kPolyline = 4, kPolyBezierTo = 5, kPolylineTo = 6, kPolyPolyline = 7,
  kPolyPolygon = 8, kSetWindowExtEx = 9, kSetWindowOrgEx = 10, kSetViewportExtEx = 11,
  kSetViewportOrgEx = 12, kSetMapMode = 17, kSetBkMode = 18, kSetPolyFillMode = 19, kSetTextAlign = 22,
  kSetTextColor = 24, kSetBkColor = 25, kMoveToEx = 27, kExcludeClipRect = 29, kIntersectClipRect = 30,
  kSaveDc = 33, kRestoreDc = 34, kSetWorldTransform = 35, kModifyWorldTransform = 36, kSelectObject = 37,
  kCreatePen = 38, kCreateBrushIndirect = 39, kDeleteObject = 40, kEllipse = 42, kRectangle = 43,
  kRoundRect = 44, kArc = 45, kChord = 46, kPie = 47, kLineTo = 54, kArcTo = 55, kBeginPath = 59,
  kEndPath = 60, kCloseFigure = 61, kFillPath = 62, kStrokeAndFillPath = 63, kStrokePath = 64,
  kSelectClipPath = 67, kAbortPath = 68, kExtSelectClipRgn = 75, kBitBlt = 76, kStretchBlt = 77,
  kStretchDiBits = 81, kExtCreateFontIndirectW = 82, kExtTextOutW = 84, kPolyBezier16 = 85, kPolygon16 = 86,
  kPolyline16 = 87, kPolyBezierTo16 = 88, kPolylineTo16 = 89, kPolyPolyline16 = 90, kPolyPolygon16 = 91,
  kExtCreatePen = 95,
};

// Points of one poly record: more than any real drawing, few enough that a
// crafted count cannot keep cairo busy for long.
constexpr std::uint32_t kMaxPoints = 1u << 20;
// Curves and glyphs are flattened into pieces in proportion to their size on
// the picture: larger ones than these (in pixels) are skipped, since a
// crafted transform could otherwise ask for billions of pieces.
constexpr double kMaxCurvePixels = 1e7;
constexpr double kMaxGlyphPixels = 2048;

// The larger side, in picture pixels, of a w x h box in the current user space.
inline double DeviceSize(cairo_t* cr, double w, double h) {
  double x1 = w, y1 = 0, x2 = 0, y2 = h;
  Cairo().cairo_user_to_device_distance(cr, &x1, &y1);
  Cairo().cairo_user_to_device_distance(cr, &x2, &y2);
  return std::max(std::hypot(x1, y1), std::hypot(x2, y2));
}

// Picture coordinates a clip shape is held to. cairo keeps coordinates as
// 24.8 fixed-point numbers; a clip beyond about 8 million pixels overflows
// them and crashes cairo's clipping, while drawing copes. Far beyond any
// picture the reader accepts, so a real clip keeps its shape.
constexpr double kMaxClipPixels = 1 << 22;

// cairo_clip with the current path, its points held within kMaxClipPixels
// of the picture's origin first (a crafted region of 2^31 units would
// otherwise crash cairo). The path is consumed, as cairo_clip does.
inline void ClipToPath(cairo_t* cr) {
  cairo_matrix_t user;
  Cairo().cairo_get_matrix(cr, &user);
  Cairo().cairo_identity_matrix(cr);  // points below are picture pixels
  cairo_path_t* path = Cairo().cairo_copy_path_flat(cr);
  Cairo().cairo_new_path(cr);
  if (path->status == CAIRO_STATUS_SUCCESS) {
    const auto held = [](double v) { return std::isfinite(v) ? std::clamp(v, -kMaxClipPixels, kMaxClipPixels) : 0.0; };
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
      const cairo_path_data_t& item = path->data[i];
      if (item.header.type == CAIRO_PATH_CLOSE_PATH) {
        Cairo().cairo_close_path(cr);
      } else if (item.header.type == CAIRO_PATH_MOVE_TO) {
        Cairo().cairo_move_to(cr, held(path->data[i + 1].point.x), held(path->data[i + 1].point.y));
      } else if (item.header.type == CAIRO_PATH_LINE_TO) {
        Cairo().cairo_line_to(cr, held(path->data[i + 1].point.x), held(path->data[i + 1].point.y));
      }
    }
  }
  Cairo().cairo_path_destroy(path);
  Cairo().cairo_clip(cr);
  Cairo().cairo_set_matrix(cr, &user);
}

}  // namespace plumvex::readers::emf
