// Windows icon and cursor decoder (ICO, CUR), our own directory code over the
// BMP and PNG decoders.
//
//   ICONDIR        reserved 0, type (1 icon, 2 cursor), entry count
//   ICONDIRENTRY   16 bytes each: size, colours, hot spot or planes/bits,
//                  bytes in the image, offset of the image
//   image          a PNG file, or a DIB: BITMAPINFOHEADER with twice the
//                  height, colour table, the colour (XOR) rows, then the
//                  1-bit transparency (AND) rows
//
// Every entry is looked at and the largest image (then the deepest) is
// loaded, judged by the image's own header rather than the directory, which
// writers fill carelessly (an image may also hold more bytes than its
// directory entry says). Transparent pixels (AND bit set, or the alpha of a
// 32-bit entry that has one) are put over the background colour; a picture
// without transparent pixels keeps the DIB's colour table.
#include <algorithm>
#include <optional>
#include <vector>

#include "core/platform/readers/decoders.h"
#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {
namespace {

constexpr std::size_t kDirHeaderSize = 6;
constexpr std::size_t kDirEntrySize = 16;
constexpr std::size_t kBmpFileHeaderSize = 14;
constexpr std::size_t kBmpInfoHeaderSize = 40;
constexpr std::uint8_t kPngMagic[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) { return std::uint32_t(U16(p)) | (std::uint32_t(U16(p + 2)) << 16); }
std::uint32_t BigU32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

// One directory entry's image, with what its own header says.
struct TIconImage {
  std::span<const std::uint8_t> Bytes;
  bool Png = false;
  std::int64_t Width = 0;
  std::int64_t Height = 0;
  int Depth = 0;  // bits per pixel
  bool Truncated = false;  // the directory claims more bytes than the file has
};

std::optional<TIconImage> Inspect(std::span<const std::uint8_t> bytes) {
  TIconImage image{bytes};
  if (StartsWith(bytes, kPngMagic)) {
    if (bytes.size() < 33) return std::nullopt;
    image.Png = true;
    image.Width = BigU32(bytes.data() + 16);
    image.Height = BigU32(bytes.data() + 20);
    constexpr int kChannels[] = {1, 0, 3, 1, 2, 0, 4};
    const int colourType = bytes[25];
    image.Depth = bytes[24] * (colourType <= 6 ? kChannels[colourType] : 0);
  } else {
    if (bytes.size() < kBmpInfoHeaderSize || U32(bytes.data()) < kBmpInfoHeaderSize) return std::nullopt;
    image.Width = std::int32_t(U32(bytes.data() + 4));
    image.Height = std::int32_t(U32(bytes.data() + 8)) / 2;
    image.Depth = U16(bytes.data() + 14);
  }
  if (image.Width <= 0 || image.Height <= 0) return std::nullopt;
  return image;
}

// The colour rows of a DIB entry as a BMP file of its own, so that the BMP
// decoder checks and decodes them.
std::vector<std::uint8_t> DibAsBmpFile(std::span<const std::uint8_t> dib, int height,
                                       std::size_t pixelOffset) {
  std::vector<std::uint8_t> file(kBmpFileHeaderSize + dib.size());
  file[0] = 'B', file[1] = 'M';
  PutU32(&file[2], std::uint32_t(file.size()));
  PutU32(&file[10], std::uint32_t(kBmpFileHeaderSize + pixelOffset));
  std::copy(dib.begin(), dib.end(), file.begin() + kBmpFileHeaderSize);
  PutU32(&file[kBmpFileHeaderSize + 8], std::uint32_t(height));  // without the AND rows
  PutU32(&file[kBmpFileHeaderSize + 20], 0);                     // image size: not needed
  return file;
}

std::uint8_t Over(int value, int alpha, int background) {
  return std::uint8_t((value * alpha + background * (255 - alpha) + 127) / 255);
}

TBitmap DecodeDibEntry(const TIconImage& image, TIOParamsVals& params, const TReadOptions& options) {
  const std::span<const std::uint8_t> dib = image.Bytes;
  const std::uint32_t infoSize = U32(dib.data());
  const int bits = U16(dib.data() + 14);
  const std::uint32_t compression = U32(dib.data() + 16);
  const std::uint32_t colorsUsed = U32(dib.data() + 32);
  if (compression != 0) Fail("unsupported icon compression");
  if (infoSize > dib.size()) Fail("truncated icon header");
  std::size_t colours = bits <= 8 ? (colorsUsed ? colorsUsed : std::size_t(1) << bits) : 0;
  if (colours > 256) Fail("icon colour table too large");
  const std::size_t pixelOffset = infoSize + colours * 4;
  const int w = int(image.Width), h = int(image.Height);
  CheckPictureSize(w, h);

  TBitmap colour = DecodeBmp(DibAsBmpFile(dib, h, pixelOffset), params, options);

  // Coverage per pixel from the alpha bytes of a 32-bit entry, when any is
  // set (older writers leave them zero), else from the AND mask.
  const std::size_t xorRow = (std::size_t(w) * bits + 31) / 32 * 4;
  const std::size_t andRow = (std::size_t(w) + 31) / 32 * 4;
  const std::size_t andOffset = pixelOffset + xorRow * std::size_t(h);
  std::vector<std::uint8_t> alpha(std::size_t(w) * std::size_t(h), 255);
  bool anyAlpha = false;
  if (bits == 32) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint8_t a = dib[pixelOffset + xorRow * std::size_t(h - 1 - y) + 4 * std::size_t(x) + 3];
        alpha[std::size_t(y) * w + x] = a;
        anyAlpha |= a != 0;
      }
    if (!anyAlpha) std::fill(alpha.begin(), alpha.end(), 255);
  }
  if (!anyAlpha && andOffset + andRow * std::size_t(h) <= dib.size()) {
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* row = dib.data() + andOffset + andRow * std::size_t(h - 1 - y);
      for (int x = 0; x < w; ++x)
        if ((row[x / 8] >> (7 - x % 8)) & 1) alpha[std::size_t(y) * w + x] = 0;
    }
  }
  if (std::all_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a == 255; })) return colour;

  const TColor bg = options.Background;
  TBitmap out = TBitmap::Uninitialized(w, h, 24);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* dst = out.Row(y);
    for (int x = 0; x < w; ++x, dst += 3) {
      const TColor c = colour.PixelColor(x, y);
      const int a = alpha[std::size_t(y) * w + x];
      dst[0] = Over(GetBValue(c), a, GetBValue(bg));
      dst[1] = Over(GetGValue(c), a, GetGValue(bg));
      dst[2] = Over(GetRValue(c), a, GetRValue(bg));
    }
  }
  return out;
}

}  // namespace

TBitmap DecodeIco(std::span<const std::uint8_t> data, TIOParamsVals&,
                  const TReadOptions& options) {
  if (data.size() < kDirHeaderSize || U16(data.data()) != 0 ||
      (U16(data.data() + 2) != 1 && U16(data.data() + 2) != 2))
    Fail("not an icon or cursor file");
  const std::size_t count = U16(data.data() + 4);
  if (count == 0) Fail("icon file without an image");
  if (kDirHeaderSize + count * kDirEntrySize > data.size()) Fail("truncated icon directory");

  std::optional<TIconImage> best;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = data.data() + kDirHeaderSize + i * kDirEntrySize;
    const std::uint64_t size = U32(entry + 8), offset = U32(entry + 12);
    if (offset < kDirHeaderSize || offset >= data.size() || size == 0) continue;
    // The image's own header says how much it holds; some writers give a
    // smaller size in the directory than the image has, so the image may use
    // the file up to its end. A size past the end still means a cut file.
    const std::size_t available = data.size() - std::size_t(offset);
    std::optional<TIconImage> image = Inspect(data.subspan(std::size_t(offset), available));
    if (!image) continue;
    image->Truncated = size > available;
    const auto area = [](const TIconImage& i) { return std::uint64_t(i.Width) * std::uint64_t(i.Height); };
    if (!best || area(*image) > area(*best) || (area(*image) == area(*best) && image->Depth > best->Depth))
      best = image;
  }
  if (!best) Fail("icon file without a readable image");
  if (best->Truncated) Fail("truncated icon image");
  // Icons carry no resolution: whatever the embedded decoders set is dropped.
  TIOParamsVals unused;
  return best->Png ? DecodePng(best->Bytes, unused, options) : DecodeDibEntry(*best, unused, options);
}

}  // namespace plumvex::readers
