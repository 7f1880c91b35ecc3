/*
 * Turns EMF records into cairo drawing calls while tracking the GDI device-context state they
 * assume. Play() dispatches on the record type: mapping and world records update state_ and
 * recompute cairo's matrix through ApplyTransform; object records fill objects_ by handle index,
 * and SELECTOBJECT copies one into state_; drawing records build a cairo path and hand it to
 * Paint, which fills and strokes it unless a BEGINPATH bracket is open (inPath_). SAVEDC and
 * RESTOREDC push and pop state_ together with cairo's own state, so the two stay in step. Clip
 * records go through ChangeClip, so the path of an open bracket survives them.
 */
#include "core/platform/readers/emf_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

#include "core/platform/readers/emf_records.h"
#include "core/platform/readers/emf_styles.h"
#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {
using namespace emf;
namespace {

// The types above, which Play() handles.
constexpr std::uint32_t kPlayedTypes[] = {
    kPolyBezier, kPolygon, kPolyline, kPolyBezierTo, kPolylineTo, kPolyPolyline, kPolyPolygon,
    kSetWindowExtEx, kSetWindowOrgEx, kSetViewportExtEx, kSetViewportOrgEx, kSetMapMode, kSetBkMode,
    kSetPolyFillMode, kSetTextAlign, kSetTextColor, kSetBkColor, kMoveToEx, kExcludeClipRect,
    kIntersectClipRect, kSaveDc, kRestoreDc, kSetWorldTransform, kModifyWorldTransform, kSelectObject,
    kCreatePen, kCreateBrushIndirect, kDeleteObject, kEllipse, kRectangle, kRoundRect, kArc, kChord, kPie,
    kLineTo, kArcTo, kBeginPath, kEndPath, kCloseFigure, kFillPath, kStrokeAndFillPath, kStrokePath,
    kSelectClipPath, kAbortPath, kExtSelectClipRgn, kBitBlt, kStretchBlt, kStretchDiBits,
    kExtCreateFontIndirectW, kExtTextOutW, kPolyBezier16, kPolygon16, kPolyline16, kPolyBezierTo16,
    kPolylineTo16, kPolyPolyline16, kPolyPolygon16, kExtCreatePen,
};

// Handles with this top bit set name GDI stock objects; StockObject masks it off to get the stock
// index.
constexpr std::uint32_t kStockObject = 0x80000000u;
// LOGBRUSH styles: a null brush draws nothing, and a hatched one takes its pattern from the hatch
// field.
constexpr std::uint32_t kBrushStyleNull = 1, kBrushStyleHatched = 2;
constexpr std::uint32_t kPenGeometric = 0x00010000;  // PS_GEOMETRIC, in PS_TYPE_MASK
constexpr std::uint32_t kBackgroundOpaque = 2;       // SETBKMODE's OPAQUE
// GDI's limit on the entries of a PS_USERSTYLE pen.
constexpr std::uint32_t kMaxStyleEntries = 16;
// How a clip record combines with the clip region (RGN_*).
constexpr std::uint32_t kRegionAnd = 1, kRegionDiff = 4, kRegionCopy = 5;
// Dashes of one stroke: a crafted transform can make a path millions of
// times longer than its dash pattern; such a stroke is drawn solid.
constexpr double kMaxDashes = 1 << 20;

// Millimetres per logical unit of the fixed mapping modes 2 to 6.
double MillimetresPerUnit(int mapMode) {
  // Any other mode, including MM_TEXT (1) and the scaled modes 7 and 8, gives 0, which is how
  // ApplyTransform tells the fixed modes apart; e.g. MM_HIMETRIC gives 0.01 mm, so at 4 pixels per
  // mm one unit is 0.04 pixels.
  switch (mapMode) {
    case 2: return 0.1;             // MM_LOMETRIC
    case 3: return 0.01;            // MM_HIMETRIC
    case 4: return 0.254;           // MM_LOENGLISH
    case 5: return 0.0254;          // MM_HIENGLISH
    case 6: return 25.4 / 1440.0;   // MM_TWIPS
    default: return 0;
  }
}

}  // namespace

// Little-endian read; the check rejects a field that would run past the record, so no offset read
// here reaches beyond Bytes.
std::uint32_t TEmfRecord::U32(std::size_t at) const {
  if (at + 4 > Bytes.size()) Fail("corrupt EMF record");
  return std::uint32_t(Bytes[at]) | (std::uint32_t(Bytes[at + 1]) << 8) |
         (std::uint32_t(Bytes[at + 2]) << 16) | (std::uint32_t(Bytes[at + 3]) << 24);
}

// Two little-endian bytes taken as signed: 0xFF 0xFF gives -1.
std::int16_t TEmfRecord::S16(std::size_t at) const {
  if (at + 2 > Bytes.size()) Fail("corrupt EMF record");
  return std::int16_t(Bytes[at] | (Bytes[at + 1] << 8));
}

// The four bytes are reinterpreted as an IEEE float through memcpy; NaN and the infinities become
// 0, so a transform record cannot carry them into cairo's matrices.
float TEmfRecord::F32(std::size_t at) const {
  const std::uint32_t bits = U32(at);
  float f;
  std::memcpy(&f, &bits, 4);
  return std::isfinite(f) ? f : 0.0f;
}

// The default state (MM_TEXT, identity world) is applied at once, so drawing records that come
// before any mapping record still land in the picture's frame.
TEmfPlayer::TEmfPlayer(cairo_t* cr, double deviceLeft, double deviceTop, double pixelsPerMmX,
                       double pixelsPerMmY, double scaleX, double scaleY)
    : cr_(cr), deviceLeft_(deviceLeft), deviceTop_(deviceTop), pixelsPerMmX_(pixelsPerMmX),
      pixelsPerMmY_(pixelsPerMmY), scaleX_(scaleX), scaleY_(scaleY) {
  ApplyTransform();
}

// Logical to picture: the world transform, then the window origin shift, the window-to-viewport
// scale, the viewport origin less the picture's device origin, and last the picture scale.
// cairo_matrix_multiply(r, a, b) applies a first. Example: MM_ANISOTROPIC with window extent 100,
// viewport extent 50 and zero origins scales by 0.5, so logical x 40 lands at device 20;
// deviceLeft_ is subtracted and the result is multiplied by scaleX_.
void TEmfPlayer::ApplyTransform() {
  // The 1:1 default covers MM_TEXT and any unknown mode.
  double sx = 1, sy = 1;
  const TState& s = state_;
  if (const double mm = MillimetresPerUnit(s.MapMode); mm > 0) {
    sx = mm * pixelsPerMmX_;
    sy = -mm * pixelsPerMmY_;  // y grows upwards in these modes
  } else if (s.MapMode == 7 || s.MapMode == 8) {
    // A zero window extent would divide by zero, so that axis stays 1:1.
    sx = s.WindowExtX != 0 ? s.ViewportExtX / s.WindowExtX : 1;
    sy = s.WindowExtY != 0 ? s.ViewportExtY / s.WindowExtY : 1;
    if (s.MapMode == 7) {  // isotropic: the smaller scale both ways
      // The signs are kept so that a flipped axis stays flipped; e.g. sx 2 and sy -0.5 become 0.5
      // and -0.5.
      const double m = std::min(std::abs(sx), std::abs(sy));
      sx = std::copysign(m, sx);
      sy = std::copysign(m, sy);
    }
  }
  // A zero or non-finite scale would make the matrix singular, so both axes fall back to 1:1
  // together.
  if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0) sx = sy = 1;
  cairo_matrix_t page;
  Cairo().cairo_matrix_init_translate(&page, -s.WindowOrgX, -s.WindowOrgY);
  cairo_matrix_t scale;
  Cairo().cairo_matrix_init_scale(&scale, sx, sy);
  Cairo().cairo_matrix_multiply(&page, &page, &scale);
  cairo_matrix_t shift;
  Cairo().cairo_matrix_init_translate(&shift, s.ViewportOrgX - deviceLeft_, s.ViewportOrgY - deviceTop_);
  Cairo().cairo_matrix_multiply(&page, &page, &shift);
  cairo_matrix_t toPicture;
  Cairo().cairo_matrix_init_scale(&toPicture, scaleX_, scaleY_);
  Cairo().cairo_matrix_multiply(&page, &page, &toPicture);
  cairo_matrix_t full;
  Cairo().cairo_matrix_multiply(&full, &s.World, &page);
  // Inverting a copy tests whether the matrix is usable; a singular one, as from a degenerate
  // world transform, is not set, and cr_ keeps the previous matrix.
  cairo_matrix_t probe = full;
  if (Cairo().cairo_matrix_invert(&probe) != CAIRO_STATUS_SUCCESS) return;  // keep the last usable one
  Cairo().cairo_set_matrix(cr_, &full);
}

// GetRValue and its siblings pick the bytes of a COLORREF; each 0..255 channel is scaled to
// cairo's 0..1.
void TEmfPlayer::SetColour(TColor c) {
  Cairo().cairo_set_source_rgb(cr_, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// The selected brush as cairo's source: its colour, or its hatch.
void TEmfPlayer::SetBrushSource() {
  const TBrush& brush = state_.Brush;
  // A solid brush needs no pattern, only its colour.
  if (brush.Hatch == TBrush::kSolid) return SetColour(brush.Colour);
  // The background colour is passed for the hatch's gaps only in OPAQUE mode; in TRANSPARENT mode
  // there is none.
  cairo_pattern_t* hatch = MakeHatchPattern(
      brush.Hatch, brush.Colour,
      state_.OpaqueBackground ? std::optional<TColor>(state_.BackgroundColour) : std::nullopt);
  // Hatches are laid in device pixels from the metafile's device origin,
  // whatever the mapping mode and world transform.
  cairo_matrix_t toPattern, toDevice, shift;
  // A pattern matrix maps user space to pattern space. Starting from the logical-to-picture
  // matrix, dividing by the picture scale gives device pixels measured from the picture's corner,
  // and adding the device origin gives the metafile's own device pixels, so the hatch stays fixed
  // to that grid.
  Cairo().cairo_get_matrix(cr_, &toPattern);
  Cairo().cairo_matrix_init_scale(&toDevice, 1 / scaleX_, 1 / scaleY_);
  Cairo().cairo_matrix_multiply(&toPattern, &toPattern, &toDevice);
  Cairo().cairo_matrix_init_translate(&shift, deviceLeft_, deviceTop_);
  Cairo().cairo_matrix_multiply(&toPattern, &toPattern, &shift);
  Cairo().cairo_pattern_set_matrix(hatch, &toPattern);
  Cairo().cairo_set_source(cr_, hatch);
  // cairo_set_source takes its own reference, so the local one is released at once.
  Cairo().cairo_pattern_destroy(hatch);
}

// The length of the current path in user units (curves flattened).
static double PathLength(cairo_t* cr) {
  // The flattened copy holds only line segments, so the length is the sum of their lengths, each
  // closing segment back to its sub-path's start included; a copy with an error status gives 0.
  cairo_path_t* path = Cairo().cairo_copy_path_flat(cr);
  double length = 0, startX = 0, startY = 0, x = 0, y = 0;
  // Each element's header.length counts the header and its points, which steps to the next
  // element.
  for (int i = 0; path->status == CAIRO_STATUS_SUCCESS && i < path->num_data; i += path->data[i].header.length) {
    const cairo_path_data_t* d = &path->data[i];
    switch (d->header.type) {
      case CAIRO_PATH_MOVE_TO: x = startX = d[1].point.x, y = startY = d[1].point.y; break;
      case CAIRO_PATH_LINE_TO:
        length += std::hypot(d[1].point.x - x, d[1].point.y - y);
        x = d[1].point.x, y = d[1].point.y;
        break;
      case CAIRO_PATH_CLOSE_PATH: length += std::hypot(startX - x, startY - y), x = startX, y = startY; break;
      default: break;  // no curves in a flattened path
    }
  }
  Cairo().cairo_path_destroy(path);
  return length;
}

// Strokes the current path (kept) with the selected pen: its width, its
// dashes, and in the OPAQUE background mode the gaps in the background colour.
void TEmfPlayer::StrokePath() {
  const TPen& pen = state_.Pen;
  // The vector (1, 0) in device space, mapped back, is one pixel of the target in user units; its
  // length sizes hairlines and cosmetic dashes.
  double pixelX = 1, pixelY = 0;  // one device pixel, in user units
  Cairo().cairo_device_to_user_distance(cr_, &pixelX, &pixelY);
  const double pixel = std::hypot(pixelX, pixelY);
  // A width of 0 is a one-pixel hairline whatever the transform.
  double width = pen.Width > 0 ? pen.Width : pixel;
  // cairo outlines a stroke with a polygon whose vertex count grows with the
  // width in pixels, so a crafted pen millions of pixels wide takes minutes
  // and gigabytes. Beyond twice the picture's diagonal the width is capped:
  // every pixel within that distance of the path is still covered, and only
  // a path lying farther off the picture than its diagonal loses the edge
  // of its stroke.
  cairo_surface_t* target = Cairo().cairo_get_target(cr_);
  // The cap is checked against DeviceSize's result in pixels; e.g. on a 300x400 image the diagonal
  // is 500 and the cap 1002, so a pen measuring 5000 pixels is scaled by 1002/5000.
  const double cap = 2 * std::hypot(Cairo().cairo_image_surface_get_width(target),
                                    Cairo().cairo_image_surface_get_height(target)) + 2;
  if (const double pixels = DeviceSize(cr_, width, width); pixels > cap) width *= cap / pixels;
  Cairo().cairo_set_line_width(cr_, width);
  // A cosmetic pen's dash lengths are taken as pixels and are multiplied by the pixel size here,
  // so they keep their size whatever the transform.
  std::vector<double> dashes = PenDashes(pen.Style, pen.Geometric, pen.Width, pen.UserDashes);
  if (!pen.Geometric)
    for (double& d : dashes) d *= pixel;
  if (!dashes.empty()) {
    double period = 0;
    for (double d : dashes) period += d;
    // A period that is zero, negative, NaN or infinite, or a path more than kMaxDashes periods
    // long, turns the stroke solid; `!(period > 0)` also catches NaN.
    if (!(period > 0) || !std::isfinite(period) || PathLength(cr_) / period > kMaxDashes) dashes.clear();
  }
  // In OPAQUE mode a solid stroke in the background colour goes underneath first, so the gaps of
  // the dashes show that colour; an undashed line needs none, since the pen covers it all.
  if (!dashes.empty() && state_.OpaqueBackground) {
    SetColour(state_.BackgroundColour);
    Cairo().cairo_stroke_preserve(cr_);
  }
  // An empty dash array means a solid line to cairo; dashing is switched off again after the
  // stroke, so it does not carry over to later strokes.
  Cairo().cairo_set_dash(cr_, dashes.data(), int(dashes.size()), 0);
  SetColour(pen.Colour);
  // The path is kept for the caller; Paint clears it.
  Cairo().cairo_stroke_preserve(cr_);
  Cairo().cairo_set_dash(cr_, nullptr, 0, 0);
}

// The fill comes before the stroke, so the pen's line lies on top of the brush. The fill uses the
// polygon fill mode (WINDING nonzero, ALTERNATE even-odd), and the path is dropped at the end.
void TEmfPlayer::Paint(bool fill, bool stroke) {
  if (inPath_) return;  // the figure joins the path being built
  if (fill && state_.Brush.Visible) {
    SetBrushSource();
    Cairo().cairo_set_fill_rule(cr_, state_.Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    Cairo().cairo_fill_preserve(cr_);
  }
  if (stroke && state_.Pen.Visible) StrokePath();
  Cairo().cairo_new_path(cr_);
}

// CREATEPEN (a LOGPEN) and EXTCREATEPEN (a LOGPENEX, possibly with the
// entries of a user style).
void TEmfPlayer::CreatePen(const TEmfRecord& r, bool extended) {
  TObject o;
  o.Kind = TObject::kPen;
  TPen& pen = o.Pen;
  if (!extended) {
    // LOGPEN after the handle: style at 12, the width's x at 16, colour at 24; the low four bits
    // of the style are the PS_* line style.
    pen.Style = r.U32(12) & 0x0F;
    pen.Width = double(r.S32(16));
    pen.Colour = r.U32(24) & 0xFFFFFF;
    // GDI draws the dashed styles of an old-style pen wider than one unit solid.
    if (pen.Width > 1 && pen.Style >= kPenDash && pen.Style <= kPenDashDotDot) pen.Style = kPenSolid;
  } else {
    // LOGPENEX fields: style at 28, width 32, brush style 36, colour 40, the number of style
    // entries 48 and the entries from 52.
    const std::uint32_t style = r.U32(28);
    pen.Style = style & 0x0F;
    // Bits 16 to 19 hold the pen type; only PS_GEOMETRIC makes the width and dashes logical.
    pen.Geometric = (style & 0x000F0000) == kPenGeometric;
    pen.Width = pen.Geometric ? double(r.U32(32)) : 0;  // a cosmetic pen is one pixel wide
    pen.Colour = r.U32(40) & 0xFFFFFF;
    // A pen whose brush is null draws nothing.
    if (r.U32(36) == kBrushStyleNull) pen.Visible = false;
    if (pen.Style == kPenUserStyle) {
      const std::uint32_t entries = r.U32(48);
      // A count above GDI's 16, or more entries than the record holds, leaves UserDashes empty.
      if (entries <= kMaxStyleEntries && 52 + std::size_t(entries) * 4 <= r.Bytes.size())
        for (std::uint32_t i = 0; i < entries; ++i) pen.UserDashes.push_back(double(r.U32(52 + std::size_t(i) * 4)));
    }
  }
  // PS_NULL hides both old-style and extended pens.
  if (pen.Style == kPenNull) pen.Visible = false;
  // A handle used again without a DELETEOBJECT in between is overwritten.
  objects_[r.U32(8)] = o;
}

// After masking: 0 to 4 are the white to black brushes, 5 the null brush, 6 the white pen, 7 the
// black pen, 8 the null pen, and 10 to 17 reset the font to its defaults; any other index changes
// nothing.
void TEmfPlayer::StockObject(std::uint32_t index) {
  switch (index & ~kStockObject) {
    case 0: state_.Brush = {true, kWhite}; break;
    case 1: state_.Brush = {true, RGB(192, 192, 192)}; break;
    case 2: state_.Brush = {true, RGB(128, 128, 128)}; break;
    case 3: state_.Brush = {true, RGB(64, 64, 64)}; break;
    case 4: state_.Brush = {true, kBlack}; break;
    case 5: state_.Brush.Visible = false; break;
    case 6: state_.Pen = TPen{}, state_.Pen.Colour = kWhite; break;
    case 7: state_.Pen = TPen{}; break;
    case 8: state_.Pen.Visible = false; break;
    default:
      if ((index & ~kStockObject) >= 10 && (index & ~kStockObject) <= 17) state_.Font = TFont{};
      break;
  }
}

void TEmfPlayer::SelectObject(std::uint32_t index) {
  // An unknown or deleted handle leaves the selection as it is. The object is copied into state_,
  // so a later DELETEOBJECT does not change what is selected.
  if (index & kStockObject) return StockObject(index);
  const auto it = objects_.find(index);
  if (it == objects_.end()) return;
  switch (it->second.Kind) {
    case TObject::kPen: state_.Pen = it->second.Pen; break;
    case TObject::kBrush: state_.Brush = it->second.Brush; break;
    case TObject::kFont: state_.Font = it->second.Font; break;
  }
}

// Polylines, polygons and Béziers: `small` points are 16-bit pairs.
void TEmfPlayer::Points(const TEmfRecord& r, bool small, std::size_t countAt, std::size_t pointsAt,
                        bool close, bool bezier, bool fromCurrent) {
  // The count is checked against kMaxPoints and the record's length before any point is read, so
  // every read below stays inside Bytes; e.g. POLYLINE16 with 3 points needs 28 + 3 * 4 = 40
  // bytes.
  const std::uint32_t count = r.U32(countAt);
  const std::size_t pointSize = small ? 4 : 8;
  if (count > kMaxPoints || pointsAt + std::size_t(count) * pointSize > r.Bytes.size()) Fail("corrupt EMF record");
  auto point = [&](std::uint32_t i, double& x, double& y) {
    const std::size_t at = pointsAt + std::size_t(i) * pointSize;
    x = small ? r.S16(at) : r.S32(at);
    y = small ? r.S16(at + 2) : r.S32(at + 4);
  };
  if (!inPath_) Cairo().cairo_new_path(cr_);
  std::uint32_t i = 0;
  double x, y;
  // The ...TO records start at the current position; inside a bracket they continue the open
  // figure if it has a current point.
  if (fromCurrent) {
    if (!inPath_ || !Cairo().cairo_has_current_point(cr_)) Cairo().cairo_move_to(cr_, state_.X, state_.Y);
  } else {
    // An empty polygon or polyline draws nothing and leaves the path as it was.
    if (count == 0) return;
    point(i++, x, y);
    Cairo().cairo_move_to(cr_, x, y);
    state_.X = x, state_.Y = y;
  }
  if (bezier) {
    // Each Bézier segment takes three points (two control points and the end); points left over
    // short of a full triple are ignored.
    for (; i + 3 <= count; i += 3) {
      double x1, y1, x2, y2;
      point(i, x1, y1), point(i + 1, x2, y2), point(i + 2, x, y);
      Cairo().cairo_curve_to(cr_, x1, y1, x2, y2, x, y);
      state_.X = x, state_.Y = y;
    }
  } else {
    // The current position follows every point, so it ends on the record's last point whatever the
    // record.
    for (; i < count; ++i) {
      point(i, x, y);
      Cairo().cairo_line_to(cr_, x, y);
      state_.X = x, state_.Y = y;
    }
  }
  if (close) Cairo().cairo_close_path(cr_);
  // Only polygons are filled; polylines and Béziers are only stroked.
  Paint(close, true);
}

void TEmfPlayer::PolyPoints(const TEmfRecord& r, bool small, bool close) {
  // Layout: number of polygons at 24, total points at 28, one count per polygon from 32, then all
  // the points. Both counts are capped before pointsAt is computed, so the size arithmetic cannot
  // overflow.
  const std::uint32_t polys = r.U32(24), total = r.U32(28);
  const std::size_t pointSize = small ? 4 : 8;
  if (polys > kMaxPoints || total > kMaxPoints) Fail("corrupt EMF record");
  const std::size_t pointsAt = 32 + std::size_t(polys) * 4;
  if (pointsAt + std::size_t(total) * pointSize > r.Bytes.size()) Fail("corrupt EMF record");
  if (!inPath_) Cairo().cairo_new_path(cr_);
  std::uint64_t next = 0;
  for (std::uint32_t p = 0; p < polys; ++p) {
    const std::uint32_t n = r.U32(32 + std::size_t(p) * 4);
    // next is 64-bit so next + n cannot wrap; the polygon counts may not add up to more than
    // total, which keeps every point read inside the checked range.
    if (next + n > total) Fail("corrupt EMF record");
    for (std::uint32_t k = 0; k < n; ++k) {
      const std::size_t at = pointsAt + std::size_t(next + k) * pointSize;
      const double x = small ? r.S16(at) : r.S32(at), y = small ? r.S16(at + 2) : r.S32(at + 4);
      k == 0 ? Cairo().cairo_move_to(cr_, x, y) : Cairo().cairo_line_to(cr_, x, y);
    }
    // An empty polygon adds no figure, so there is nothing to close.
    if (close && n > 0) Cairo().cairo_close_path(cr_);
    next += n;
  }
  Paint(close, true);
}

// ARC (stroke only), CHORD (closed), PIE (to the centre) and ARCTO (joined
// to the current position). GDI draws them counter-clockwise on the screen.
void TEmfPlayer::ArcShape(const TEmfRecord& r, int kind) {
  // Box at 8 to 20, start point at 24/28, end point at 32/36. The angles are taken on the unit
  // circle after dividing by the radii, so any point on the same ray from the centre gives the
  // same angle; e.g. box 0,0,200,100 with start 200,50 gives a1 = atan2(0, 1) = 0.
  const double left = r.S32(8), top = r.S32(12), right = r.S32(16), bottom = r.S32(20);
  const double cx = (left + right) / 2, cy = (top + bottom) / 2;
  const double rx = std::abs(right - left) / 2, ry = std::abs(bottom - top) / 2;
  // A flat box draws nothing, and so does one whose DeviceSize exceeds kMaxCurvePixels.
  if (rx <= 0 || ry <= 0 || DeviceSize(cr_, rx, ry) > kMaxCurvePixels) return;
  const double a1 = std::atan2((r.S32(28) - cy) / ry, (r.S32(24) - cx) / rx);
  const double a2 = std::atan2((r.S32(36) - cy) / ry, (r.S32(32) - cx) / rx);
  if (!inPath_) Cairo().cairo_new_path(cr_);
  // cairo_arc_negative joins a current point to the arc's start with a line, which gives ARCTO its
  // line from the current position.
  if (kind == kArcTo) Cairo().cairo_move_to(cr_, state_.X, state_.Y);
  if (kind == kPie) Cairo().cairo_move_to(cr_, cx, cy);
  // save/restore around the unit-circle scale keeps it out of the matrix; the path already built
  // keeps its device coordinates.
  Cairo().cairo_save(cr_);
  Cairo().cairo_translate(cr_, cx, cy);
  Cairo().cairo_scale(cr_, rx, ry);
  if (kind == kArcTo) {
    Cairo().cairo_arc_negative(cr_, 0, 0, 1, a1, a2);
  } else {
    // The new sub-path drops the current point, so ARC and CHORD do not join the current position;
    // for PIE, line_to without a current point acts as a move to the centre, and the arc then
    // joins it with a line.
    Cairo().cairo_new_sub_path(cr_);
    if (kind == kPie) Cairo().cairo_line_to(cr_, 0, 0);
    Cairo().cairo_arc_negative(cr_, 0, 0, 1, a1, a2);
  }
  Cairo().cairo_restore(cr_);
  if (kind == kArcTo) {
    // Only ARCTO moves the current position, to the arc's end.
    state_.X = cx + rx * std::cos(a2), state_.Y = cy + ry * std::sin(a2);
  }
  // CHORD closes with a straight line between the arc's ends and PIE with the line back to the
  // centre; both are filled.
  if (kind == kChord || kind == kPie) Cairo().cairo_close_path(cr_);
  Paint(kind == kChord || kind == kPie, true);
}

// Clip changes intersect cairo's clip with shapes built as paths; the path
// of an open BEGINPATH bracket is kept aside meanwhile.
void TEmfPlayer::ChangeClip(const std::function<void()>& clip) {
  // cairo_clip consumes the current path, so a bracket's path is copied out first and appended
  // again afterwards. The fill rule is saved because the clip helpers change it.
  cairo_path_t* kept = Cairo().cairo_copy_path(cr_);
  Cairo().cairo_new_path(cr_);
  const cairo_fill_rule_t rule = Cairo().cairo_get_fill_rule(cr_);
  clip();
  Cairo().cairo_set_fill_rule(cr_, rule);
  Cairo().cairo_new_path(cr_);
  // Only a path that was copied successfully is put back.
  if (kept->status == CAIRO_STATUS_SUCCESS) Cairo().cairo_append_path(cr_, kept);
  Cairo().cairo_path_destroy(kept);
}

// Takes a rectangle out of the clip region: the rectangle inside one that
// holds the whole clip, clipped with the even-odd rule.
void TEmfPlayer::ExcludeFromClip(double left, double top, double right, double bottom) {
  // The outer rectangle is the clip's extents grown by one unit on each side; with even-odd, the
  // area inside it but outside the rectangle is kept. E.g. extents 0..100 and an excluded 10..20
  // keep everything but 10..20.
  double x1, y1, x2, y2;
  Cairo().cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
  Cairo().cairo_rectangle(cr_, x1 - 1, y1 - 1, x2 - x1 + 2, y2 - y1 + 2);
  Cairo().cairo_rectangle(cr_, left, top, right - left, bottom - top);
  Cairo().cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
  ClipToPath(cr_);
}

// EXTSELECTCLIPRGN: a region of rectangles in device units combined with the
// clip: RGN_COPY replaces it (without a region: no clipping), RGN_AND
// intersects, RGN_DIFF takes the rectangles out. RGN_OR and RGN_XOR would
// widen the clip, which cairo cannot; they leave it as it is.
void TEmfPlayer::SelectClipRegion(const TEmfRecord& r) {
  // cbRgnData at 8, mode at 12, then RGNDATA from 16: its 32-byte header with nCount at 24, and
  // the rectangles from 48, 16 bytes each.
  const std::uint32_t size = r.U32(8), mode = r.U32(12);
  // U32(12) succeeded, so Bytes holds at least 16 bytes and the subtraction cannot wrap.
  if (size > r.Bytes.size() - 16) Fail("corrupt EMF clip region");
  const std::uint32_t count = size >= 32 ? r.U32(24) : 0;
  // The rectangles must fit after the 32-byte header; e.g. a size of 64 allows (64 - 32) / 16 = 2.
  // A region shorter than its header has none.
  if (count > (size >= 32 ? (size - 32) / 16 : 0)) Fail("corrupt EMF clip region");
  if (mode != kRegionCopy && mode != kRegionAnd && mode != kRegionDiff) return;
  ChangeClip([&] {
    if (mode == kRegionCopy) Cairo().cairo_reset_clip(cr_);
    // RGN_COPY without region data only resets the clip, so nothing is clipped.
    if (mode == kRegionCopy && size == 0) return;
    // Region rectangles are in the metafile's device units, so the matrix is replaced by
    // device-to-picture for a while: the device origin is subtracted, then the picture scale
    // applied. The logical matrix is put back at the end.
    cairo_matrix_t logical;
    Cairo().cairo_get_matrix(cr_, &logical);
    Cairo().cairo_identity_matrix(cr_);
    Cairo().cairo_scale(cr_, scaleX_, scaleY_);
    Cairo().cairo_translate(cr_, -deviceLeft_, -deviceTop_);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t at = 48 + std::size_t(i) * 16;
      const double left = r.S32(at), top = r.S32(at + 4), right = r.S32(at + 8), bottom = r.S32(at + 12);
      if (mode == kRegionDiff) {
        // Each RGN_DIFF rectangle is taken out by a clip of its own.
        ExcludeFromClip(left, top, right, bottom);
      } else {
        // Normalised, so a rectangle given right to left or bottom up still covers its area.
        Cairo().cairo_rectangle(cr_, std::min(left, right), std::min(top, bottom), std::abs(right - left),
                                std::abs(bottom - top));
      }
    }
    // RGN_AND and RGN_COPY clip with all the rectangles as one path, so the clip is intersected
    // with their union.
    if (mode != kRegionDiff) {
      Cairo().cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);  // the union of the rectangles
      ClipToPath(cr_);
    }
    Cairo().cairo_set_matrix(cr_, &logical);
  });
}

// Linear search over kPlayedTypes.
bool TEmfPlayer::Plays(std::uint32_t type) {
  return std::find(std::begin(kPlayedTypes), std::end(kPlayedTypes), type) != std::end(kPlayedTypes);
}

void TEmfPlayer::Play(const TEmfRecord& r) {
  switch (r.Type) {
    // Each mapping record recomputes cairo's matrix at once, so the coordinates that follow use
    // it.
    case kSetMapMode: state_.MapMode = int(r.U32(8)); ApplyTransform(); break;
    case kSetWindowExtEx: state_.WindowExtX = r.S32(8), state_.WindowExtY = r.S32(12); ApplyTransform(); break;
    case kSetWindowOrgEx: state_.WindowOrgX = r.S32(8), state_.WindowOrgY = r.S32(12); ApplyTransform(); break;
    case kSetViewportExtEx: state_.ViewportExtX = r.S32(8), state_.ViewportExtY = r.S32(12); ApplyTransform(); break;
    case kSetViewportOrgEx: state_.ViewportOrgX = r.S32(8), state_.ViewportOrgY = r.S32(12); ApplyTransform(); break;
    case kSetWorldTransform:
      // XFORM's eM11, eM12, eM21, eM22, eDx, eDy come in the order cairo_matrix_init takes xx, yx,
      // xy, yy, x0, y0.
      Cairo().cairo_matrix_init(&state_.World, r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28));
      ApplyTransform();
      break;
    case kModifyWorldTransform: {
      cairo_matrix_t m;
      Cairo().cairo_matrix_init(&m, r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28));
      // cairo_matrix_multiply(r, a, b) applies a first, so left multiplication makes the new
      // matrix act before the old world transform. Any other mode leaves World unchanged.
      switch (r.U32(32)) {
        case 1: Cairo().cairo_matrix_init_identity(&state_.World); break;       // MWT_IDENTITY
        case 2: Cairo().cairo_matrix_multiply(&state_.World, &m, &state_.World); break;  // MWT_LEFTMULTIPLY
        case 3: Cairo().cairo_matrix_multiply(&state_.World, &state_.World, &m); break;  // MWT_RIGHTMULTIPLY
        case 4: state_.World = m; break;                                  // MWT_SET
        default: break;
      }
      ApplyTransform();
      break;
    }
    // Only WINDING (2) selects the nonzero rule; any other value gives ALTERNATE's even-odd rule.
    case kSetPolyFillMode: state_.Winding = r.U32(8) == 2; break;
    case kSetTextAlign: state_.TextAlign = r.U32(8); break;
    // The top byte of the COLORREF is masked off.
    case kSetTextColor: state_.TextColour = r.U32(8) & 0xFFFFFF; break;
    case kSetBkMode: state_.OpaqueBackground = r.U32(8) == kBackgroundOpaque; break;
    case kSetBkColor: state_.BackgroundColour = r.U32(8) & 0xFFFFFF; break;
    case kCreatePen: CreatePen(r, false); break;
    case kExtCreatePen: CreatePen(r, true); break;
    case kCreateBrushIndirect: {
      TObject o;
      o.Kind = TObject::kBrush;
      const std::uint32_t style = r.U32(12), hatch = r.U32(20);
      // LOGBRUSH: style at 12, colour at 16, hatch at 20; a hatch index outside the known styles
      // leaves the brush solid.
      o.Brush = {style != kBrushStyleNull, r.U32(16) & 0xFFFFFF};
      if (style == kBrushStyleHatched && hatch < kHatchStyles) o.Brush.Hatch = hatch;
      objects_[r.U32(8)] = o;
      break;
    }
    case kExtCreateFontIndirectW: {
      TObject o;
      o.Kind = TObject::kFont;
      // The magnitude of lfHeight at 12, capped at 1e5 units; lfWeight at 28 of 600 or more counts
      // as bold, and any nonzero lfItalic byte at 32 as italic.
      o.Font.Height = std::min(std::abs(double(r.S32(12))), 1e5);
      o.Font.Bold = r.S32(28) >= 600;
      o.Font.Italic = (r.U32(32) & 0xFF) != 0;
      objects_[r.U32(8)] = o;
      break;
    }
    case kSelectObject: SelectObject(r.U32(8)); break;
    // The selection is a copy, so deleting its object leaves it in use.
    case kDeleteObject: objects_.erase(r.U32(8)); break;
    case kSaveDc:
      // Beyond 1024 saved states SAVEDC is ignored; RESTOREDC pops only what was pushed, so
      // cairo's saves and restores stay matched with saved_.
      if (saved_.size() < 1024) {
        saved_.push_back(state_);
        Cairo().cairo_save(cr_);
      }
      break;
    case kRestoreDc: {
      const std::int32_t n = r.S32(8);
      // A negative n pops -n states; a positive n is an absolute depth, e.g. with 3 saved, n = 2
      // pops 2 and leaves 1. n = 0, or a depth beyond what is saved, pops nothing.
      const std::size_t pops = n < 0 ? std::size_t(-std::int64_t(n)) : (n > 0 && std::size_t(n) <= saved_.size() ? saved_.size() - std::size_t(n) + 1 : 0);
      // Stopping when saved_ is empty keeps cairo_restore from outrunning cairo_save.
      for (std::size_t i = 0; i < pops && !saved_.empty(); ++i) {
        state_ = saved_.back();
        saved_.pop_back();
        Cairo().cairo_restore(cr_);
      }
      // The matrix is rebuilt from the restored state.
      ApplyTransform();
      break;
    }
    case kIntersectClipRect:
      ChangeClip([&] {
        // Width and height are worked out in double, so right - left cannot overflow 32 bits.
        Cairo().cairo_rectangle(cr_, r.S32(8), r.S32(12), double(r.S32(16)) - r.S32(8),
                                double(r.S32(20)) - r.S32(12));
        ClipToPath(cr_);
      });
      break;
    case kExcludeClipRect:
      ChangeClip([&] { ExcludeFromClip(r.S32(8), r.S32(12), r.S32(16), r.S32(20)); });
      break;
    case kExtSelectClipRgn: SelectClipRegion(r); break;
    case kSelectClipPath: {  // the path of the last BEGINPATH bracket
      // SELECTCLIPPATH ends any open bracket. RGN_COPY and RGN_AND clip with the bracket's path by
      // the polygon fill mode; any other mode only discards the path.
      const std::uint32_t mode = r.U32(8);
      inPath_ = false;
      if (mode == kRegionCopy) Cairo().cairo_reset_clip(cr_);
      if (mode == kRegionCopy || mode == kRegionAnd) {
        Cairo().cairo_set_fill_rule(cr_, state_.Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        ClipToPath(cr_);
      }
      Cairo().cairo_new_path(cr_);
      break;
    }
    case kMoveToEx:
      state_.X = r.S32(8), state_.Y = r.S32(12);
      // Outside a bracket the position is only remembered; drawing records start from it when they
      // need to.
      if (inPath_) Cairo().cairo_move_to(cr_, state_.X, state_.Y);
      break;
    case kLineTo:
      // Outside a bracket each LINETO is a stroked path of its own from the current position;
      // inside, the line joins the open figure.
      if (!inPath_) {
        Cairo().cairo_new_path(cr_);
        Cairo().cairo_move_to(cr_, state_.X, state_.Y);
      } else if (!Cairo().cairo_has_current_point(cr_)) {
        Cairo().cairo_move_to(cr_, state_.X, state_.Y);
      }
      state_.X = r.S32(8), state_.Y = r.S32(12);
      Cairo().cairo_line_to(cr_, state_.X, state_.Y);
      Paint(false, true);
      break;
    case kRectangle:
      if (!inPath_) Cairo().cairo_new_path(cr_);
      // The corners are used as given; cairo takes a negative width or height as a rectangle drawn
      // the other way.
      Cairo().cairo_rectangle(cr_, r.S32(8), r.S32(12), double(r.S32(16)) - r.S32(8), double(r.S32(20)) - r.S32(12));
      Paint(true, true);
      break;
    case kRoundRect: {
      const double l = r.S32(8), t = r.S32(12), rt = r.S32(16), b = r.S32(20);
      // The corner ellipse's axes are halved into radii and capped at half the box, so corners
      // never overlap; e.g. a 100x40 box with 60x60 corners gets radii 30 and 20.
      const double rx = std::min(std::abs(r.S32(24) / 2.0), std::abs(rt - l) / 2);
      const double ry = std::min(std::abs(r.S32(28) / 2.0), std::abs(b - t) / 2);
      if (!inPath_) Cairo().cairo_new_path(cr_);
      // Zero radii, or a curve too large on the device, fall back to a plain rectangle.
      if (rx <= 0 || ry <= 0 || DeviceSize(cr_, rx, ry) > kMaxCurvePixels) {
        Cairo().cairo_rectangle(cr_, l, t, rt - l, b - t);
      } else {
        const double x0 = std::min(l, rt), y0 = std::min(t, b), x1 = std::max(l, rt), y1 = std::max(t, b);
        Cairo().cairo_new_sub_path(cr_);
        // With y growing downwards the corners run bottom-right (angles 0 to pi/2), bottom-left,
        // top-left, top-right, and each arc joins the previous one with a straight edge.
        for (int corner = 0; corner < 4; ++corner) {
          const double cx = corner == 0 || corner == 3 ? x1 - rx : x0 + rx;
          const double cy = corner < 2 ? y1 - ry : y0 + ry;
          Cairo().cairo_save(cr_);
          Cairo().cairo_translate(cr_, cx, cy);
          Cairo().cairo_scale(cr_, rx, ry);
          Cairo().cairo_arc(cr_, 0, 0, 1, corner * std::numbers::pi / 2, (corner + 1) * std::numbers::pi / 2);
          Cairo().cairo_restore(cr_);
        }
        Cairo().cairo_close_path(cr_);
      }
      Paint(true, true);
      break;
    }
    case kEllipse: {
      const double l = r.S32(8), t = r.S32(12), rt = r.S32(16), b = r.S32(20);
      // A flat box draws nothing, and neither does one too large on the device.
      if (l == rt || t == b || DeviceSize(cr_, rt - l, b - t) > kMaxCurvePixels) break;
      if (!inPath_) Cairo().cairo_new_path(cr_);
      Cairo().cairo_new_sub_path(cr_);
      Cairo().cairo_save(cr_);
      Cairo().cairo_translate(cr_, (l + rt) / 2, (t + b) / 2);
      Cairo().cairo_scale(cr_, std::abs(rt - l) / 2, std::abs(b - t) / 2);
      Cairo().cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
      Cairo().cairo_restore(cr_);
      Cairo().cairo_close_path(cr_);
      Paint(true, true);
      break;
    }
    // The record type doubles as ArcShape's kind.
    case kArc: case kChord: case kPie: case kArcTo: ArcShape(r, int(r.Type)); break;
    // The count comes at 24, after the bounds rectangle, and the points from 28.
    case kPolyBezier16: Points(r, true, 24, 28, false, true, false); break;
    case kPolygon16: Points(r, true, 24, 28, true, false, false); break;
    case kPolyline16: Points(r, true, 24, 28, false, false, false); break;
    case kPolyBezierTo16: Points(r, true, 24, 28, false, true, true); break;
    case kPolylineTo16: Points(r, true, 24, 28, false, false, true); break;
    case kPolyBezier: Points(r, false, 24, 28, false, true, false); break;
    case kPolygon: Points(r, false, 24, 28, true, false, false); break;
    case kPolyline: Points(r, false, 24, 28, false, false, false); break;
    case kPolyBezierTo: Points(r, false, 24, 28, false, true, true); break;
    case kPolylineTo: Points(r, false, 24, 28, false, false, true); break;
    case kPolyPolyline16: PolyPoints(r, true, false); break;
    case kPolyPolygon16: PolyPoints(r, true, true); break;
    case kPolyPolyline: PolyPoints(r, false, false); break;
    case kPolyPolygon: PolyPoints(r, false, true); break;
    // BEGINPATH drops any path left over; drawing records then only add to the path until a record
    // that ends the bracket.
    case kBeginPath: inPath_ = true; Cairo().cairo_new_path(cr_); break;
    // The path is kept for the FILLPATH, STROKEPATH, STROKEANDFILLPATH or SELECTCLIPPATH that
    // follows.
    case kEndPath: inPath_ = false; break;
    case kAbortPath: inPath_ = false; Cairo().cairo_new_path(cr_); break;
    case kCloseFigure: if (inPath_) Cairo().cairo_close_path(cr_); break;
    // inPath_ is cleared first because Paint does nothing while a bracket is open.
    case kFillPath: inPath_ = false; Paint(true, false); break;
    case kStrokeAndFillPath: inPath_ = false; Paint(true, true); break;
    case kStrokePath: inPath_ = false; Paint(false, true); break;
    case kExtTextOutW: Text(r); break;
    case kStretchDiBits: case kBitBlt: case kStretchBlt: Bitmap(r); break;
    default: break;  // records without a picture of their own, or not drawn here
  }
}

}  // namespace plumvex::readers
