// The player's bitmaps: STRETCHDIBITS, BITBLT and STRETCHBLT.
#include <cairo.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/readers/decoders.h"
#include "core/platform/readers/emf_player.h"
#include "core/platform/readers/emf_records.h"
#include "core/platform/readers/metafile_limits.h"
#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {
using namespace emf;
namespace {

constexpr std::uint32_t kRopBlackness = 0x00000042, kRopWhiteness = 0x00FF0062;

struct TSurfaceDeleter {
  void operator()(cairo_surface_t* s) const { Cairo().cairo_surface_destroy(s); }
};

// The pixel size of a packed DIB's header (BITMAPCOREHEADER or
// BITMAPINFOHEADER and its successors), or nothing when it is too short.
std::optional<std::pair<std::int64_t, std::int64_t>> DibSize(std::span<const std::uint8_t> bmi) {
  const auto u16 = [&](std::size_t at) { return std::uint32_t(bmi[at] | (bmi[at + 1] << 8)); };
  const auto s32 = [&](std::size_t at) { return std::int32_t(u16(at) | (u16(at + 2) << 16)); };
  if (bmi.size() < 12) return std::nullopt;
  if (s32(0) == 12) return std::pair<std::int64_t, std::int64_t>(u16(4), u16(6));
  if (bmi.size() < 16) return std::nullopt;
  return std::pair<std::int64_t, std::int64_t>(s32(4), s32(8));
}

}  // namespace

// STRETCHDIBITS, BITBLT and STRETCHBLT: the source rectangle of the record's
// DIB drawn into the destination rectangle, or for a blit without one, the
// rectangle filled as its raster operation says (black, white, or the brush).
//
// STRETCHDIBITS gives the source rectangle in the DIB's pixels, counted from
// the DIB's first stored row: the bottom row of a bottom-up DIB (positive
// height), the top row of a top-down one. The blits give it in the source
// device's logical units, which their source transform (xformSrc) maps to
// the bitmap's pixels, counted from its top row. Opposite signs of a source
// and a destination extent mirror the picture.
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
    Cairo().cairo_save(cr_);
    Cairo().cairo_new_path(cr_);
    Cairo().cairo_rectangle(cr_, xDest, yDest, cxDest, cyDest);
    if (rop == kRopBlackness || rop == kRopWhiteness)
      SetColour(rop == kRopBlackness ? kBlack : kWhite);
    else
      SetBrushSource();
    Cairo().cairo_fill(cr_);
    Cairo().cairo_restore(cr_);
    return;
  }
  if (offBmi > r.Bytes.size() || cbBmi > r.Bytes.size() - offBmi || offBits > r.Bytes.size() ||
      cbBits > r.Bytes.size() - offBits)
    Fail("corrupt EMF bitmap record");
  double cxSrc = dib ? r.S32(40) : cxDest, cySrc = dib ? r.S32(44) : cyDest;
  if (r.Type == kStretchBlt) cxSrc = r.S32(100), cySrc = r.S32(104);
  if (cxSrc == 0 || cySrc == 0 || cxDest == 0 || cyDest == 0) return;
  cairo_matrix_t sourceToPixels;  // source logical units to the bitmap's pixels
  Cairo().cairo_matrix_init_identity(&sourceToPixels);
  if (!dib) {
    Cairo().cairo_matrix_init(&sourceToPixels, r.F32(52), r.F32(56), r.F32(60), r.F32(64), r.F32(68), r.F32(72));
    cairo_matrix_t probe = sourceToPixels;
    // Writers leave it zero now and then: the source is then taken as is.
    if (Cairo().cairo_matrix_invert(&probe) != CAIRO_STATUS_SUCCESS)
      Cairo().cairo_matrix_init_identity(&sourceToPixels);
  }
  // An embedded bitmap is held by the same cap as the picture it is drawn on.
  const auto size = DibSize(r.Bytes.subspan(offBmi, cbBmi));
  if (!size) Fail("corrupt EMF bitmap record");
  if (std::uint64_t(std::abs(size->first)) * std::uint64_t(std::abs(size->second)) > kMaxMetafilePixels) return;
  const bool bottomUp = size->second > 0;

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
  TBitmap picture;
  try {
    picture = DecodeBmp(file, unused, TReadOptions{});
  } catch (const EInvalidGraphic&) {
    return;  // a DIB the BMP reader refuses (JPEG- or PNG-compressed, damaged) is skipped like any record not drawn
  }

  std::unique_ptr<cairo_surface_t, TSurfaceDeleter> surface(
      Cairo().cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.Width(), picture.Height()));
  if (Cairo().cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();
  Cairo().cairo_surface_flush(surface.get());
  std::uint8_t* pixels = Cairo().cairo_image_surface_get_data(surface.get());
  const int stride = Cairo().cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < picture.Height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(pixels + std::size_t(y) * std::size_t(stride));
    for (int x = 0; x < picture.Width(); ++x) {
      const TColor c = picture.PixelColor(x, y);
      row[x] = (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
    }
  }
  Cairo().cairo_surface_mark_dirty(surface.get());

  // The source rectangle's top edge, counted from the picture's top row.
  const double sourceTop = dib && bottomUp ? picture.Height() - ySrc - cySrc : ySrc;
  // The bitmap's pixels to the source units, the source rectangle onto the
  // destination's, then the device context's own transform.
  cairo_matrix_t toDevice = sourceToPixels, step;
  Cairo().cairo_matrix_invert(&toDevice);
  Cairo().cairo_matrix_init_translate(&step, -xSrc, -sourceTop);
  Cairo().cairo_matrix_multiply(&toDevice, &toDevice, &step);
  Cairo().cairo_matrix_init_scale(&step, cxDest / cxSrc, cyDest / cySrc);
  Cairo().cairo_matrix_multiply(&toDevice, &toDevice, &step);
  Cairo().cairo_matrix_init_translate(&step, xDest, yDest);
  Cairo().cairo_matrix_multiply(&toDevice, &toDevice, &step);
  Cairo().cairo_get_matrix(cr_, &step);
  Cairo().cairo_matrix_multiply(&toDevice, &toDevice, &step);
  cairo_matrix_t probe = toDevice;
  if (Cairo().cairo_matrix_invert(&probe) != CAIRO_STATUS_SUCCESS) return;  // degenerate: nothing to see

  Cairo().cairo_save(cr_);
  Cairo().cairo_new_path(cr_);
  Cairo().cairo_rectangle(cr_, xDest, yDest, cxDest, cyDest);
  ClipToPath(cr_);
  Cairo().cairo_set_matrix(cr_, &toDevice);
  Cairo().cairo_set_source_surface(cr_, surface.get(), 0, 0);
  Cairo().cairo_pattern_set_filter(Cairo().cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
  Cairo().cairo_paint(cr_);
  Cairo().cairo_restore(cr_);
}

}  // namespace plumvex::readers
