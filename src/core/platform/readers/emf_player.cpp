#include "core/platform/readers/emf_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "core/platform/readers/decoders.h"
#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {
namespace {

// Record types (EMR_*) the player draws or tracks.
enum : std::uint32_t {
  kPolyBezier = 2, kPolygon = 3, kPolyline = 4, kPolyBezierTo = 5, kPolylineTo = 6,
  kPolyPolyline = 7, kPolyPolygon = 8, kSetWindowExtEx = 9, kSetWindowOrgEx = 10,
  kSetViewportExtEx = 11, kSetViewportOrgEx = 12, kSetMapMode = 17, kSetPolyFillMode = 19,
  kSetTextAlign = 22, kSetTextColor = 24, kMoveToEx = 27, kIntersectClipRect = 30, kSaveDc = 33,
  kRestoreDc = 34, kSetWorldTransform = 35, kModifyWorldTransform = 36, kSelectObject = 37,
  kCreatePen = 38, kCreateBrushIndirect = 39, kDeleteObject = 40, kEllipse = 42, kRectangle = 43,
  kRoundRect = 44, kArc = 45, kChord = 46, kPie = 47, kLineTo = 54, kArcTo = 55, kBeginPath = 59,
  kEndPath = 60, kCloseFigure = 61, kFillPath = 62, kStrokeAndFillPath = 63, kStrokePath = 64,
  kAbortPath = 68, kBitBlt = 76, kStretchBlt = 77, kStretchDiBits = 81, kExtCreateFontIndirectW = 82,
  kExtTextOutW = 84, kPolyBezier16 = 85, kPolygon16 = 86, kPolyline16 = 87, kPolyBezierTo16 = 88,
  kPolylineTo16 = 89, kPolyPolyline16 = 90, kPolyPolygon16 = 91, kExtCreatePen = 95,
};

constexpr std::uint32_t kStockObject = 0x80000000u;
constexpr std::uint32_t kPenStyleNull = 5;
constexpr std::uint32_t kBrushStyleNull = 1;
constexpr std::uint32_t kRopBlackness = 0x00000042, kRopWhiteness = 0x00FF0062;
// Points of one poly record: more than any real drawing, few enough that a
// crafted count cannot keep cairo busy for long.
constexpr std::uint32_t kMaxPoints = 1u << 20;
// Curves and glyphs are flattened into pieces in proportion to their size on
// the picture: larger ones than these (in pixels) are skipped, since a
// crafted transform could otherwise ask for billions of pieces.
constexpr double kMaxCurvePixels = 1e7;
constexpr double kMaxGlyphPixels = 2048;

// Millimetres per logical unit of the fixed mapping modes 2 to 6.
double MillimetresPerUnit(int mapMode) {
  switch (mapMode) {
    case 2: return 0.1;             // MM_LOMETRIC
    case 3: return 0.01;            // MM_HIMETRIC
    case 4: return 0.254;           // MM_LOENGLISH
    case 5: return 0.0254;          // MM_HIENGLISH
    case 6: return 25.4 / 1440.0;   // MM_TWIPS
    default: return 0;
  }
}

std::string Utf16ToUtf8(const std::uint8_t* p, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t c = std::uint32_t(p[2 * i] | (p[2 * i + 1] << 8));
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < count) {
      const std::uint32_t low = std::uint32_t(p[2 * i + 2] | (p[2 * i + 3] << 8));
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
    if (c == 0) break;
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

struct TSurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

}  // namespace

std::uint32_t TEmfRecord::U32(std::size_t at) const {
  if (at + 4 > Bytes.size()) Fail("corrupt EMF record");
  return std::uint32_t(Bytes[at]) | (std::uint32_t(Bytes[at + 1]) << 8) |
         (std::uint32_t(Bytes[at + 2]) << 16) | (std::uint32_t(Bytes[at + 3]) << 24);
}

std::int16_t TEmfRecord::S16(std::size_t at) const {
  if (at + 2 > Bytes.size()) Fail("corrupt EMF record");
  return std::int16_t(Bytes[at] | (Bytes[at + 1] << 8));
}

float TEmfRecord::F32(std::size_t at) const {
  const std::uint32_t bits = U32(at);
  float f;
  std::memcpy(&f, &bits, 4);
  return std::isfinite(f) ? f : 0.0f;
}

TEmfPlayer::TEmfPlayer(cairo_t* cr, double deviceLeft, double deviceTop, double pixelsPerMmX,
                       double pixelsPerMmY)
    : cr_(cr), deviceLeft_(deviceLeft), deviceTop_(deviceTop), pixelsPerMmX_(pixelsPerMmX),
      pixelsPerMmY_(pixelsPerMmY) {
  ApplyTransform();
}

void TEmfPlayer::ApplyTransform() {
  double sx = 1, sy = 1;
  const TState& s = state_;
  if (const double mm = MillimetresPerUnit(s.MapMode); mm > 0) {
    sx = mm * pixelsPerMmX_;
    sy = -mm * pixelsPerMmY_;  // y grows upwards in these modes
  } else if (s.MapMode == 7 || s.MapMode == 8) {
    sx = s.WindowExtX != 0 ? s.ViewportExtX / s.WindowExtX : 1;
    sy = s.WindowExtY != 0 ? s.ViewportExtY / s.WindowExtY : 1;
    if (s.MapMode == 7) {  // isotropic: the smaller scale both ways
      const double m = std::min(std::abs(sx), std::abs(sy));
      sx = std::copysign(m, sx);
      sy = std::copysign(m, sy);
    }
  }
  if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0) sx = sy = 1;
  cairo_matrix_t page;
  cairo_matrix_init_translate(&page, -s.WindowOrgX, -s.WindowOrgY);
  cairo_matrix_t scale;
  cairo_matrix_init_scale(&scale, sx, sy);
  cairo_matrix_multiply(&page, &page, &scale);
  cairo_matrix_t shift;
  cairo_matrix_init_translate(&shift, s.ViewportOrgX - deviceLeft_, s.ViewportOrgY - deviceTop_);
  cairo_matrix_multiply(&page, &page, &shift);
  cairo_matrix_t full;
  cairo_matrix_multiply(&full, &s.World, &page);
  cairo_matrix_t probe = full;
  if (cairo_matrix_invert(&probe) != CAIRO_STATUS_SUCCESS) return;  // keep the last usable one
  cairo_set_matrix(cr_, &full);
}

// The larger side, in picture pixels, of a w x h box in the current user space.
static double DeviceSize(cairo_t* cr, double w, double h) {
  double x1 = w, y1 = 0, x2 = 0, y2 = h;
  cairo_user_to_device_distance(cr, &x1, &y1);
  cairo_user_to_device_distance(cr, &x2, &y2);
  return std::max(std::hypot(x1, y1), std::hypot(x2, y2));
}

void TEmfPlayer::SetColour(TColor c) {
  cairo_set_source_rgb(cr_, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

void TEmfPlayer::Paint(bool fill, bool stroke) {
  if (inPath_) return;  // the figure joins the path being built
  if (fill && state_.Brush.Visible) {
    SetColour(state_.Brush.Colour);
    cairo_set_fill_rule(cr_, state_.Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill_preserve(cr_);
  }
  if (stroke && state_.Pen.Visible) {
    double width = state_.Pen.Width;
    if (width <= 0) {  // cosmetic pen: one device pixel
      double dx = 1, dy = 0;
      cairo_device_to_user_distance(cr_, &dx, &dy);
      width = std::hypot(dx, dy);
    }
    cairo_set_line_width(cr_, width);
    SetColour(state_.Pen.Colour);
    cairo_stroke_preserve(cr_);
  }
  cairo_new_path(cr_);
}

void TEmfPlayer::StockObject(std::uint32_t index) {
  switch (index & ~kStockObject) {
    case 0: state_.Brush = {true, kWhite}; break;
    case 1: state_.Brush = {true, RGB(192, 192, 192)}; break;
    case 2: state_.Brush = {true, RGB(128, 128, 128)}; break;
    case 3: state_.Brush = {true, RGB(64, 64, 64)}; break;
    case 4: state_.Brush = {true, kBlack}; break;
    case 5: state_.Brush.Visible = false; break;
    case 6: state_.Pen = {true, 0, kWhite}; break;
    case 7: state_.Pen = {true, 0, kBlack}; break;
    case 8: state_.Pen.Visible = false; break;
    default:
      if ((index & ~kStockObject) >= 10 && (index & ~kStockObject) <= 17) state_.Font = TFont{};
      break;
  }
}

void TEmfPlayer::SelectObject(std::uint32_t index) {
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
  const std::uint32_t count = r.U32(countAt);
  const std::size_t pointSize = small ? 4 : 8;
  if (count > kMaxPoints || pointsAt + std::size_t(count) * pointSize > r.Bytes.size()) Fail("corrupt EMF record");
  auto point = [&](std::uint32_t i, double& x, double& y) {
    const std::size_t at = pointsAt + std::size_t(i) * pointSize;
    x = small ? r.S16(at) : r.S32(at);
    y = small ? r.S16(at + 2) : r.S32(at + 4);
  };
  if (!inPath_) cairo_new_path(cr_);
  std::uint32_t i = 0;
  double x, y;
  if (fromCurrent) {
    if (!inPath_ || !cairo_has_current_point(cr_)) cairo_move_to(cr_, state_.X, state_.Y);
  } else {
    if (count == 0) return;
    point(i++, x, y);
    cairo_move_to(cr_, x, y);
    state_.X = x, state_.Y = y;
  }
  if (bezier) {
    for (; i + 3 <= count; i += 3) {
      double x1, y1, x2, y2;
      point(i, x1, y1), point(i + 1, x2, y2), point(i + 2, x, y);
      cairo_curve_to(cr_, x1, y1, x2, y2, x, y);
      state_.X = x, state_.Y = y;
    }
  } else {
    for (; i < count; ++i) {
      point(i, x, y);
      cairo_line_to(cr_, x, y);
      state_.X = x, state_.Y = y;
    }
  }
  if (close) cairo_close_path(cr_);
  Paint(close, true);
}

void TEmfPlayer::PolyPoints(const TEmfRecord& r, bool small, bool close) {
  const std::uint32_t polys = r.U32(24), total = r.U32(28);
  const std::size_t pointSize = small ? 4 : 8;
  if (polys > kMaxPoints || total > kMaxPoints) Fail("corrupt EMF record");
  const std::size_t pointsAt = 32 + std::size_t(polys) * 4;
  if (pointsAt + std::size_t(total) * pointSize > r.Bytes.size()) Fail("corrupt EMF record");
  if (!inPath_) cairo_new_path(cr_);
  std::uint64_t next = 0;
  for (std::uint32_t p = 0; p < polys; ++p) {
    const std::uint32_t n = r.U32(32 + std::size_t(p) * 4);
    if (next + n > total) Fail("corrupt EMF record");
    for (std::uint32_t k = 0; k < n; ++k) {
      const std::size_t at = pointsAt + std::size_t(next + k) * pointSize;
      const double x = small ? r.S16(at) : r.S32(at), y = small ? r.S16(at + 2) : r.S32(at + 4);
      k == 0 ? cairo_move_to(cr_, x, y) : cairo_line_to(cr_, x, y);
    }
    if (close && n > 0) cairo_close_path(cr_);
    next += n;
  }
  Paint(close, true);
}

// ARC (stroke only), CHORD (closed), PIE (to the centre) and ARCTO (joined
// to the current position). GDI draws them counter-clockwise on the screen.
void TEmfPlayer::ArcShape(const TEmfRecord& r, int kind) {
  const double left = r.S32(8), top = r.S32(12), right = r.S32(16), bottom = r.S32(20);
  const double cx = (left + right) / 2, cy = (top + bottom) / 2;
  const double rx = std::abs(right - left) / 2, ry = std::abs(bottom - top) / 2;
  if (rx <= 0 || ry <= 0 || DeviceSize(cr_, rx, ry) > kMaxCurvePixels) return;
  const double a1 = std::atan2((r.S32(28) - cy) / ry, (r.S32(24) - cx) / rx);
  const double a2 = std::atan2((r.S32(36) - cy) / ry, (r.S32(32) - cx) / rx);
  if (!inPath_) cairo_new_path(cr_);
  if (kind == kArcTo) cairo_move_to(cr_, state_.X, state_.Y);
  if (kind == kPie) cairo_move_to(cr_, cx, cy);
  cairo_save(cr_);
  cairo_translate(cr_, cx, cy);
  cairo_scale(cr_, rx, ry);
  if (kind == kArcTo) {
    cairo_arc_negative(cr_, 0, 0, 1, a1, a2);
  } else {
    cairo_new_sub_path(cr_);
    if (kind == kPie) cairo_line_to(cr_, 0, 0);
    cairo_arc_negative(cr_, 0, 0, 1, a1, a2);
  }
  cairo_restore(cr_);
  if (kind == kArcTo) {
    state_.X = cx + rx * std::cos(a2), state_.Y = cy + ry * std::sin(a2);
  }
  if (kind == kChord || kind == kPie) cairo_close_path(cr_);
  Paint(kind == kChord || kind == kPie, true);
}

void TEmfPlayer::Text(const TEmfRecord& r) {
  const double x = r.S32(36), y = r.S32(40);
  const std::uint32_t chars = r.U32(44), offset = r.U32(48);
  if (chars == 0) return;
  if (chars > kMaxPoints || std::uint64_t(offset) + std::uint64_t(chars) * 2 > r.Bytes.size())
    Fail("corrupt EMF text record");
  const std::string text = Utf16ToUtf8(r.Bytes.data() + offset, chars);
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_translate(cr_, x, y);
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  if (m.yy < 0) cairo_scale(cr_, 1, -1);  // y-up mapping modes: keep letters upright
  cairo_select_font_face(cr_, "sans-serif",
                         state_.Font.Italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         state_.Font.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  const double size = state_.Font.Height > 0 ? state_.Font.Height : 12;
  if (DeviceSize(cr_, size, size) > kMaxGlyphPixels) {
    cairo_restore(cr_);
    return;
  }
  cairo_set_font_size(cr_, size);
  cairo_font_extents_t font;
  cairo_font_extents(cr_, &font);
  cairo_text_extents_t extents;
  cairo_text_extents(cr_, text.c_str(), &extents);
  const std::uint32_t align = state_.TextAlign;
  double dx = 0, dy = font.ascent;                      // TA_TOP, TA_LEFT
  if ((align & 24) == 24) dy = 0;                       // TA_BASELINE
  else if (align & 8) dy = -font.descent;               // TA_BOTTOM
  if ((align & 6) == 6) dx = -extents.x_advance / 2;    // TA_CENTER
  else if (align & 2) dx = -extents.x_advance;          // TA_RIGHT
  SetColour(state_.TextColour);
  cairo_move_to(cr_, dx, dy);
  cairo_show_text(cr_, text.c_str());
  cairo_new_path(cr_);
  cairo_restore(cr_);
}

// STRETCHDIBITS, BITBLT and STRETCHBLT: the record's DIB drawn into the
// destination rectangle, or for a blit without one, the rectangle filled
// as its raster operation says (black, white, or the brush).
void TEmfPlayer::Bitmap(const TEmfRecord& r) {
  const bool dib = r.Type == kStretchDiBits;
  const double xDest = r.S32(24), yDest = r.S32(28);
  const double cxDest = dib ? r.S32(72) : r.S32(32), cyDest = dib ? r.S32(76) : r.S32(36);
  const double xSrc = dib ? r.S32(32) : r.S32(44), ySrc = dib ? r.S32(36) : r.S32(48);
  const std::size_t offBmi = r.U32(dib ? 48 : 84), cbBmi = r.U32(dib ? 52 : 88);
  const std::size_t offBits = r.U32(dib ? 56 : 92), cbBits = r.U32(dib ? 60 : 96);
  const std::uint32_t rop = r.U32(dib ? 68 : 40);
  if (cbBmi == 0) {
    if (dib || cxDest == 0 || cyDest == 0) return;
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, xDest, yDest, cxDest, cyDest);
    SetColour(rop == kRopBlackness ? kBlack : rop == kRopWhiteness ? kWhite : state_.Brush.Colour);
    cairo_fill(cr_);
    cairo_restore(cr_);
    return;
  }
  if (offBmi > r.Bytes.size() || cbBmi > r.Bytes.size() - offBmi || offBits > r.Bytes.size() ||
      cbBits > r.Bytes.size() - offBits)
    Fail("corrupt EMF bitmap record");
  double cxSrc = dib ? r.S32(40) : cxDest, cySrc = dib ? r.S32(44) : cyDest;
  if (r.Type == kStretchBlt) cxSrc = r.S32(100), cySrc = r.S32(104);
  if (cxSrc <= 0 || cySrc <= 0 || cxDest == 0 || cyDest == 0) return;

  // The DIB as a BMP file of its own, decoded and checked by the BMP reader.
  std::vector<std::uint8_t> file(14 + cbBmi + cbBits);
  file[0] = 'B', file[1] = 'M';
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
  };
  put32(2, std::uint32_t(file.size()));
  put32(10, std::uint32_t(14 + cbBmi));
  std::copy_n(r.Bytes.data() + offBmi, cbBmi, file.begin() + 14);
  std::copy_n(r.Bytes.data() + offBits, cbBits, file.begin() + 14 + std::ptrdiff_t(cbBmi));
  TIOParamsVals unused;
  const TBitmap picture = DecodeBmp(file, unused, TReadOptions{});

  std::unique_ptr<cairo_surface_t, TSurfaceDeleter> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.Width(), picture.Height()));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();
  cairo_surface_flush(surface.get());
  std::uint8_t* pixels = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < picture.Height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(pixels + std::size_t(y) * std::size_t(stride));
    for (int x = 0; x < picture.Width(); ++x) {
      const TColor c = picture.PixelColor(x, y);
      row[x] = (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
    }
  }
  cairo_surface_mark_dirty(surface.get());

  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, xDest, yDest, cxDest, cyDest);
  cairo_clip(cr_);
  cairo_translate(cr_, xDest, yDest);
  cairo_scale(cr_, cxDest / cxSrc, cyDest / cySrc);
  cairo_set_source_surface(cr_, surface.get(), -xSrc, -ySrc);
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void TEmfPlayer::Play(const TEmfRecord& r) {
  switch (r.Type) {
    case kSetMapMode: state_.MapMode = int(r.U32(8)); ApplyTransform(); break;
    case kSetWindowExtEx: state_.WindowExtX = r.S32(8), state_.WindowExtY = r.S32(12); ApplyTransform(); break;
    case kSetWindowOrgEx: state_.WindowOrgX = r.S32(8), state_.WindowOrgY = r.S32(12); ApplyTransform(); break;
    case kSetViewportExtEx: state_.ViewportExtX = r.S32(8), state_.ViewportExtY = r.S32(12); ApplyTransform(); break;
    case kSetViewportOrgEx: state_.ViewportOrgX = r.S32(8), state_.ViewportOrgY = r.S32(12); ApplyTransform(); break;
    case kSetWorldTransform:
      cairo_matrix_init(&state_.World, r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28));
      ApplyTransform();
      break;
    case kModifyWorldTransform: {
      cairo_matrix_t m;
      cairo_matrix_init(&m, r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28));
      switch (r.U32(32)) {
        case 1: cairo_matrix_init_identity(&state_.World); break;       // MWT_IDENTITY
        case 2: cairo_matrix_multiply(&state_.World, &m, &state_.World); break;  // MWT_LEFTMULTIPLY
        case 3: cairo_matrix_multiply(&state_.World, &state_.World, &m); break;  // MWT_RIGHTMULTIPLY
        case 4: state_.World = m; break;                                  // MWT_SET
        default: break;
      }
      ApplyTransform();
      break;
    }
    case kSetPolyFillMode: state_.Winding = r.U32(8) == 2; break;
    case kSetTextAlign: state_.TextAlign = r.U32(8); break;
    case kSetTextColor: state_.TextColour = r.U32(8) & 0xFFFFFF; break;
    case kCreatePen: {
      TObject o;
      o.Kind = TObject::kPen;
      o.Pen = {(r.U32(12) & 0x0F) != kPenStyleNull, double(r.S32(16)), r.U32(24) & 0xFFFFFF};
      objects_[r.U32(8)] = o;
      break;
    }
    case kExtCreatePen: {
      TObject o;
      o.Kind = TObject::kPen;
      o.Pen = {(r.U32(28) & 0x0F) != kPenStyleNull && r.U32(36) != kBrushStyleNull, double(r.U32(32)),
               r.U32(40) & 0xFFFFFF};
      objects_[r.U32(8)] = o;
      break;
    }
    case kCreateBrushIndirect: {
      TObject o;
      o.Kind = TObject::kBrush;
      o.Brush = {r.U32(12) != kBrushStyleNull, r.U32(16) & 0xFFFFFF};
      objects_[r.U32(8)] = o;
      break;
    }
    case kExtCreateFontIndirectW: {
      TObject o;
      o.Kind = TObject::kFont;
      o.Font.Height = std::min(std::abs(double(r.S32(12))), 1e5);
      o.Font.Bold = r.S32(28) >= 600;
      o.Font.Italic = (r.U32(32) & 0xFF) != 0;
      objects_[r.U32(8)] = o;
      break;
    }
    case kSelectObject: SelectObject(r.U32(8)); break;
    case kDeleteObject: objects_.erase(r.U32(8)); break;
    case kSaveDc:
      if (saved_.size() < 1024) {
        saved_.push_back(state_);
        cairo_save(cr_);
      }
      break;
    case kRestoreDc: {
      const std::int32_t n = r.S32(8);
      const std::size_t pops = n < 0 ? std::size_t(-std::int64_t(n)) : (n > 0 && std::size_t(n) <= saved_.size() ? saved_.size() - std::size_t(n) + 1 : 0);
      for (std::size_t i = 0; i < pops && !saved_.empty(); ++i) {
        state_ = saved_.back();
        saved_.pop_back();
        cairo_restore(cr_);
      }
      ApplyTransform();
      break;
    }
    case kIntersectClipRect:
      if (!inPath_) {
        cairo_new_path(cr_);
        cairo_rectangle(cr_, r.S32(8), r.S32(12), double(r.S32(16)) - r.S32(8), double(r.S32(20)) - r.S32(12));
        cairo_clip(cr_);
      }
      break;
    case kMoveToEx:
      state_.X = r.S32(8), state_.Y = r.S32(12);
      if (inPath_) cairo_move_to(cr_, state_.X, state_.Y);
      break;
    case kLineTo:
      if (!inPath_) {
        cairo_new_path(cr_);
        cairo_move_to(cr_, state_.X, state_.Y);
      } else if (!cairo_has_current_point(cr_)) {
        cairo_move_to(cr_, state_.X, state_.Y);
      }
      state_.X = r.S32(8), state_.Y = r.S32(12);
      cairo_line_to(cr_, state_.X, state_.Y);
      Paint(false, true);
      break;
    case kRectangle:
      if (!inPath_) cairo_new_path(cr_);
      cairo_rectangle(cr_, r.S32(8), r.S32(12), double(r.S32(16)) - r.S32(8), double(r.S32(20)) - r.S32(12));
      Paint(true, true);
      break;
    case kRoundRect: {
      const double l = r.S32(8), t = r.S32(12), rt = r.S32(16), b = r.S32(20);
      const double rx = std::min(std::abs(r.S32(24) / 2.0), std::abs(rt - l) / 2);
      const double ry = std::min(std::abs(r.S32(28) / 2.0), std::abs(b - t) / 2);
      if (!inPath_) cairo_new_path(cr_);
      if (rx <= 0 || ry <= 0 || DeviceSize(cr_, rx, ry) > kMaxCurvePixels) {
        cairo_rectangle(cr_, l, t, rt - l, b - t);
      } else {
        const double x0 = std::min(l, rt), y0 = std::min(t, b), x1 = std::max(l, rt), y1 = std::max(t, b);
        cairo_new_sub_path(cr_);
        for (int corner = 0; corner < 4; ++corner) {
          const double cx = corner == 0 || corner == 3 ? x1 - rx : x0 + rx;
          const double cy = corner < 2 ? y1 - ry : y0 + ry;
          cairo_save(cr_);
          cairo_translate(cr_, cx, cy);
          cairo_scale(cr_, rx, ry);
          cairo_arc(cr_, 0, 0, 1, corner * std::numbers::pi / 2, (corner + 1) * std::numbers::pi / 2);
          cairo_restore(cr_);
        }
        cairo_close_path(cr_);
      }
      Paint(true, true);
      break;
    }
    case kEllipse: {
      const double l = r.S32(8), t = r.S32(12), rt = r.S32(16), b = r.S32(20);
      if (l == rt || t == b || DeviceSize(cr_, rt - l, b - t) > kMaxCurvePixels) break;
      if (!inPath_) cairo_new_path(cr_);
      cairo_new_sub_path(cr_);
      cairo_save(cr_);
      cairo_translate(cr_, (l + rt) / 2, (t + b) / 2);
      cairo_scale(cr_, std::abs(rt - l) / 2, std::abs(b - t) / 2);
      cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
      cairo_restore(cr_);
      cairo_close_path(cr_);
      Paint(true, true);
      break;
    }
    case kArc: case kChord: case kPie: case kArcTo: ArcShape(r, int(r.Type)); break;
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
    case kBeginPath: inPath_ = true; cairo_new_path(cr_); break;
    case kEndPath: inPath_ = false; break;
    case kAbortPath: inPath_ = false; cairo_new_path(cr_); break;
    case kCloseFigure: if (inPath_) cairo_close_path(cr_); break;
    case kFillPath: inPath_ = false; Paint(true, false); break;
    case kStrokeAndFillPath: inPath_ = false; Paint(true, true); break;
    case kStrokePath: inPath_ = false; Paint(false, true); break;
    case kExtTextOutW: Text(r); break;
    case kStretchDiBits: case kBitBlt: case kStretchBlt: Bitmap(r); break;
    default: break;  // records without a picture of their own, or not drawn here
  }
}

}  // namespace plumvex::readers
