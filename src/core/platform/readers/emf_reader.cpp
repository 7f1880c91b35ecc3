// Enhanced Metafile (EMF) decoder: libuemf checks each record's size and
// internal offsets, emf_player.cpp draws the records with cairo onto a white
// picture.
//
// Size: the header's frame (rclFrame, 0.01 mm) at 96 dpi, whatever the
// resolution of the device that recorded it; the records, in that device's
// pixels, are scaled to fit. A metafile without a usable frame takes its
// bounds (rclBounds, inclusive, in device pixels). The metafile cap applies
// (metafile_limits.h). Records the player does not draw are skipped, and so
// are records libuemf finds inconsistent; a record that runs past the end of
// the file means the file is truncated and is refused.
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/platform/readers/decoders.h"
#include "core/platform/readers/emf_libraries.h"
#include "core/platform/readers/emf_player.h"
#include "core/platform/readers/metafile_limits.h"
#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {
namespace {

constexpr std::uint32_t kHeaderRecord = 1;
constexpr std::uint32_t kEofRecord = 14;
constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr std::size_t kMinHeaderSize = 88;
constexpr double kDefaultPixelsPerMm = 96 / 25.4;

struct TCairoDeleter {
  void operator()(cairo_t* cr) const { Cairo().cairo_destroy(cr); }
};
struct TSurfaceDeleter {
  void operator()(cairo_surface_t* s) const { Cairo().cairo_surface_destroy(s); }
};

}  // namespace

TBitmap DecodeEmf(std::span<const std::uint8_t> data, TIOParamsVals&, const TReadOptions& options) {
  // Records are read as 32-bit words: give them an aligned copy.
  std::vector<std::uint32_t> words((data.size() + 3) / 4, 0);
  std::memcpy(words.data(), data.data(), data.size());
  const TEmfRecord file{0, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(words.data()), data.size())};
  if (data.size() < 44 || file.U32(0) != kHeaderRecord || file.U32(40) != kSignature) Fail("not an EMF file");
  if (data.size() < kMinHeaderSize) Fail("truncated EMF header");
  if (file.U32(48) > data.size()) Fail("truncated EMF data");

  const std::int64_t left = file.S32(8), top = file.S32(12), right = file.S32(16), bottom = file.S32(20);
  const std::int64_t deviceX = file.S32(72), deviceY = file.S32(76), mmX = file.S32(80), mmY = file.S32(84);
  const double pixelsPerMmX = deviceX > 0 && mmX > 0 ? double(deviceX) / double(mmX) : kDefaultPixelsPerMm;
  const double pixelsPerMmY = deviceY > 0 && mmY > 0 ? double(deviceY) / double(mmY) : kDefaultPixelsPerMm;
  const double frameLeft = file.S32(24), frameTop = file.S32(28);
  const double frameRight = file.S32(32), frameBottom = file.S32(36);
  std::int64_t width = 0, height = 0;
  double originX = 0, originY = 0, scaleX = 1, scaleY = 1;
  if (frameRight > frameLeft && frameBottom > frameTop) {
    // The picture's own size, whatever device recorded it: the frame at 96 dpi.
    width = std::llround((frameRight - frameLeft) / 100.0 * kDefaultPixelsPerMm);
    height = std::llround((frameBottom - frameTop) / 100.0 * kDefaultPixelsPerMm);
    originX = frameLeft / 100.0 * pixelsPerMmX;
    originY = frameTop / 100.0 * pixelsPerMmY;
    scaleX = kDefaultPixelsPerMm / pixelsPerMmX;
    scaleY = kDefaultPixelsPerMm / pixelsPerMmY;
  } else {
    // No usable frame: the bounds, in the reference device's pixels.
    width = right - left + 1;
    height = bottom - top + 1;
    originX = double(left);
    originY = double(top);
    if (right < left || bottom < top) width = height = 0;
  }
  if (width <= 0 || height <= 0) Fail("EMF picture without a size");
  CheckMetafileSize("EMF", width, height);
  // Loads cairo and libuemf on the first EMF file, or refuses the file saying why.
  Cairo();
  Uemf();

  std::unique_ptr<cairo_surface_t, TSurfaceDeleter> surface(
      Cairo().cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(width), int(height)));
  if (Cairo().cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();
  std::unique_ptr<cairo_t, TCairoDeleter> cr(Cairo().cairo_create(surface.get()));
  Cairo().cairo_set_source_rgb(cr.get(), 1, 1, 1);
  Cairo().cairo_paint(cr.get());

  TEmfPlayer player(cr.get(), originX, originY, pixelsPerMmX, pixelsPerMmY, scaleX, scaleY);
  const char* base = reinterpret_cast<const char*>(words.data());
  const char* limit = base + data.size();
  std::size_t pos = 0;
  bool ended = false;
  TRowProgress progress(options.OnProgress, 100);
  while (pos < data.size()) {
    if (data.size() - pos < 8) Fail("truncated EMF data");
    const std::uint32_t type = file.U32(pos), size = file.U32(pos + 4);
    if (size < 8 || size % 4 != 0) Fail("corrupt EMF record size");
    if (size > data.size() - pos) Fail("truncated EMF data");
    const TEmfRecord record{type, file.Bytes.subspan(pos, size)};
    if (type == kEofRecord) {
      ended = true;
      break;
    }
    // libuemf knows the layout of every standard record and checks those the
    // player draws; the rest are skipped unseen (for a few types libuemf has
    // no check and would print a warning of its own).
    // torev 1: the record is in this machine's (little-endian) order, as the
    // file stores it; with 0 libuemf would read the fields byte-swapped.
    std::uint32_t checkedSize = 0, checkedType = 0;
    if (pos > 0 && TEmfPlayer::Plays(type) &&
        Uemf().U_emf_record_sizeok(base + pos, limit, &checkedSize, &checkedType, 1) &&
        Uemf().U_emf_record_safe(base + pos))
      player.Play(record);
    pos += size;
    progress.Update(std::int64_t(pos * 100 / data.size()));
  }
  if (!ended) Fail("truncated EMF data");
  if (Cairo().cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) Fail("cannot draw the EMF records");
  Cairo().cairo_surface_flush(surface.get());

  TBitmap bmp = TBitmap::Uninitialized(int(width), int(height), 24);
  const std::uint8_t* pixels = Cairo().cairo_image_surface_get_data(surface.get());
  const int stride = Cairo().cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < int(height); ++y) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(pixels + std::size_t(y) * std::size_t(stride));
    std::uint8_t* dst = bmp.Row(y);
    for (int x = 0; x < int(width); ++x, dst += 3) {
      dst[0] = std::uint8_t(src[x]), dst[1] = std::uint8_t(src[x] >> 8), dst[2] = std::uint8_t(src[x] >> 16);
    }
  }
  progress.Update(100);
  return bmp;
}

}  // namespace plumvex::readers
