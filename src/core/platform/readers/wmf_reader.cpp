// Windows Metafile decoder over libwmf, drawn by libwmf's own raster device
// (its bundled gd) onto a white picture, handed over as a PNG in memory.
//
// Size: the placeable header's bounding box in its units per inch, at 96 dpi;
// a metafile without one is measured by libwmf's scan of its records. A
// picture beyond kMaxMetafilePixels is refused before anything is drawn.
//
// Magic: the placeable header's key 0x9AC6CDD7, or a plain metafile header
// (type 1 or 2, header size 9 words, version 0x0100 or 0x0300).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/readers/decoders.h"
#include "core/platform/readers/metafile_limits.h"
#include "core/platform/readers/reader_support.h"
#include "core/platform/readers/wmf_loader.h"

namespace plumvex::readers {
namespace {

constexpr std::uint8_t kPlaceableKey[] = {0xD7, 0xCD, 0xC6, 0x9A};
constexpr double kDotsPerInch = 96.0;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kHeaderSize = 18;

bool IsPlainHeader(std::span<const std::uint8_t> d) {
  if (d.size() < 18) return false;
  const int type = d[0] | (d[1] << 8), headerWords = d[2] | (d[3] << 8), version = d[4] | (d[5] << 8);
  return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}

// Owns the libwmf API object.
struct TWmfDeleter {
  void operator()(wmfAPI* api) const { Wmf().wmf_api_destroy(api); }
};

// libwmf allocates its record buffer from the header's largest-record field
// before reading any record; a field larger than the file is a lie.
void CheckHeader(std::span<const std::uint8_t> data) {
  const std::size_t at = StartsWith(data, kPlaceableKey) ? kPlaceableSize : 0;
  if (data.size() < at + kHeaderSize) Fail("truncated WMF header");
  const std::uint64_t maxRecordWords = std::uint64_t(data[at + 12]) | (std::uint64_t(data[at + 13]) << 8) |
                                       (std::uint64_t(data[at + 14]) << 16) | (std::uint64_t(data[at + 15]) << 24);
  if (maxRecordWords * 2 > data.size()) Fail("corrupt WMF header: records larger than the file");
}

std::uint32_t Unsigned32(std::span<const std::uint8_t> d, std::size_t at) {
  return std::uint32_t(d[at]) | (std::uint32_t(d[at + 1]) << 8) | (std::uint32_t(d[at + 2]) << 16) |
         (std::uint32_t(d[at + 3]) << 24);
}
int Signed16(std::span<const std::uint8_t> d, std::size_t at) { return std::int16_t(d[at] | (d[at + 1] << 8)); }

// Record functions the pen clamp looks at.
constexpr int kSetWindowExt = 0x020C, kCreatePenIndirect = 0x02FA;

// libwmf's raster device draws a wide pen by stamping it along the line, so
// its cost grows with the square of the width: a 178-byte file with a pen
// 23,489 units wide took 2 GB and more than ten minutes. A pen wider than
// twice the picture's extent (in the units it is drawn in: the window
// extents, the placeable box and the picture's pixels, whichever is largest)
// covers the picture wherever it passes through it, so such widths are cut
// down to that before libwmf sees them.
void ClampPenWidths(std::vector<unsigned char>& bytes, std::size_t recordsAt, int pixelExtent) {
  const std::span<const std::uint8_t> d(bytes);
  int extent = pixelExtent;
  if (recordsAt == kPlaceableSize + kHeaderSize) {
    extent = std::max({extent, std::abs(Signed16(d, 10) - Signed16(d, 6)), std::abs(Signed16(d, 12) - Signed16(d, 8))});
  }
  for (std::size_t at = recordsAt; at + 6 <= d.size();) {
    const std::uint64_t words = Unsigned32(d, at);
    if (words < 3 || at + words * 2 > d.size()) break;
    const int function = d[at + 4] | (d[at + 5] << 8);
    if (function == kSetWindowExt && words >= 5)
      extent = std::max({extent, std::abs(Signed16(d, at + 6)), std::abs(Signed16(d, at + 8))});
    at += std::size_t(words) * 2;
  }
  const int widest = std::min(2 * extent, 32767);
  for (std::size_t at = recordsAt; at + 6 <= d.size();) {
    const std::uint64_t words = Unsigned32(d, at);
    if (words < 3 || at + words * 2 > d.size()) break;
    const int function = d[at + 4] | (d[at + 5] << 8);
    if (function == kCreatePenIndirect && words >= 6) {
      // style (2 bytes), then the width as a point whose x is the width
      const std::size_t width = at + 8;
      if (std::abs(Signed16(d, width)) > widest) {
        bytes[width] = std::uint8_t(widest & 0xFF);
        bytes[width + 1] = std::uint8_t(widest >> 8);
      }
    }
    at += std::size_t(words) * 2;
  }
}

}  // namespace

TBitmap DecodeWmf(std::span<const std::uint8_t> data, TIOParamsVals&, const TReadOptions& options) {
  if (!StartsWith(data, kPlaceableKey) && !IsPlainHeader(data)) Fail("not a WMF file");
  CheckHeader(data);
  // Loads libwmf on the first WMF file, or refuses the file saying why.
  const TWmf& wmf = Wmf();

  wmfAPI_Options apiOptions{};
  apiOptions.function = wmf.wmf_gd_function;
  const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  wmfAPI* raw = nullptr;
  if (wmf.wmf_api_create(&raw, flags, &apiOptions) != wmf_E_None) {
    if (raw) wmf.wmf_api_destroy(raw);
    Fail("cannot start the metafile renderer");
  }
  std::unique_ptr<wmfAPI, TWmfDeleter> api(raw);

  // libwmf reads through a non-const pointer but does not write.
  std::vector<unsigned char> bytes(data.begin(), data.end());
  if (wmf.wmf_mem_open(api.get(), bytes.data(), long(bytes.size())) != wmf_E_None)
    Fail("corrupt WMF header");
  wmfD_Rect bbox{};
  if (wmf.wmf_scan(api.get(), 0, &bbox) != wmf_E_None) Fail("corrupt WMF records");
  // The scan measures what the records draw; a placeable metafile's frame is
  // its header's box, blank margins included. libwmf's device units are
  // points (1/72 inch).
  const int unitsPerInch = data.size() >= 16 ? data[14] | (data[15] << 8) : 0;
  if (StartsWith(data, kPlaceableKey) && unitsPerInch > 0) {
    const float scale = 72.0f / float(unitsPerInch);
    auto s16 = [&](std::size_t at) { return float(std::int16_t(data[at] | (data[at + 1] << 8))) * scale; };
    bbox.TL.x = s16(6), bbox.TL.y = s16(8), bbox.BR.x = s16(10), bbox.BR.y = s16(12);
  }
  unsigned int width = 0, height = 0;
  if (wmf.wmf_display_size(api.get(), &width, &height, kDotsPerInch, kDotsPerInch) != wmf_E_None)
    Fail("corrupt WMF header");
  if (StartsWith(data, kPlaceableKey) && unitsPerInch > 0) {
    // libwmf cuts the size down to whole pixels (899.9 gives 899); the
    // header's box rounds to the nearest.
    auto side = [&](std::size_t from, std::size_t to) {
      const int a = std::int16_t(data[from] | (data[from + 1] << 8));
      const int b = std::int16_t(data[to] | (data[to + 1] << 8));
      return static_cast<unsigned int>(std::lround(std::abs(b - a) * kDotsPerInch / unitsPerInch));
    };
    width = side(6, 10);
    height = side(8, 12);
  }
  CheckMetafileSize("WMF", width, height);

  // libwmf reads the records from `bytes` again when it plays them.
  ClampPenWidths(bytes, StartsWith(data, kPlaceableKey) ? kPlaceableSize + kHeaderSize : kHeaderSize,
                 int(std::max(width, height)));

  // libwmf hands a picture drawn for the caller (wmf_gd_image) over without
  // any way to free it, so it writes a PNG through a sink instead and frees
  // its picture itself; the PNG decoder then reads that.
  std::vector<std::uint8_t> png;
  wmf_gd_t* device = WMF_GD_GetData(api.get());
  if (!(device->flags & WMF_GD_SUPPORTS_PNG)) Fail("the metafile renderer cannot write pictures");
  device->type = wmf_gd_png;
  device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;  // bytes go to the sink
  device->sink.context = &png;
  device->sink.function = [](void* context, char* buffer, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    if (length > 0) out->insert(out->end(), buffer, buffer + length);
    return length;
  };
  device->bbox = bbox;
  device->width = width;
  device->height = height;
  if (wmf.wmf_play(api.get(), 0, &bbox) != wmf_E_None) Fail("corrupt WMF records");
  api.reset();
  if (png.empty()) Fail("corrupt WMF records");
  TIOParamsVals unused;
  TBitmap bmp = DecodePng(png, unused, TReadOptions{});
  if (options.OnProgress) options.OnProgress(100);
  return bmp;
}

}  // namespace plumvex::readers
