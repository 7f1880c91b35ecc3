// PCX (PC Paintbrush) decoder, our own. Layouts, as bits per plane x planes:
//   1x1          black and white (1 bit)
//   1x2..1x4     planar colour, 2..4 bits per index, header's 16-colour palette
//   2x1, 4x1     packed colour, header's 16-colour palette (4 bits)
//   8x1          256 colours, palette after the 0x0C marker at the end (8 bits)
//   8x3          red, green and blue planes (24 bits)
// Each row stores every plane in turn, BytesPerLine bytes each (which may be
// odd and larger than the pixels need). Rows are RLE coded: a byte 0xC0 + n
// repeats the next byte n times; any other byte stands for itself. Runs may
// cross plane and row ends, so the stream is decoded as one sequence.
//
// Resolution: the header's horizontal and vertical DPI give DpiX/DpiY.
#include <algorithm>
#include <string>
#include <vector>

#include "core/platform/readers/decoders.h"
#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {
namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::uint8_t kManufacturer = 0x0A;
constexpr std::uint8_t kPaletteMarker = 0x0C;
constexpr std::size_t kVgaPaletteSize = 1 + 256 * 3;
// A two-byte run yields at most 63 bytes.
constexpr std::uint64_t kMaxRleExpansion = 32;

std::uint16_t U16(std::span<const std::uint8_t> d, std::size_t at) {
  return std::uint16_t(d[at] | (d[at + 1] << 8));
}

// Hands out the decoded bytes of the pixel stream one at a time.
class TPcxStream {
 public:
  TPcxStream(std::span<const std::uint8_t> data, bool rle) : data_(data), rle_(rle) {}

  std::uint8_t Next() {
    if (left_ == 0) {
      if (pos_ >= data_.size()) Fail("truncated PCX data");
      const std::uint8_t b = data_[pos_++];
      if (!rle_ || b < 0xC0) return b;
      if (pos_ >= data_.size()) Fail("truncated PCX data");
      value_ = data_[pos_++];
      left_ = b & 0x3F;
      if (left_ == 0) return Next();  // an empty run stands for nothing
    }
    --left_;
    return value_;
  }

  void Fill(std::uint8_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out[i] = Next();
  }

 private:
  std::span<const std::uint8_t> data_;
  bool rle_;
  std::size_t pos_ = kHeaderSize;
  std::uint8_t value_ = 0;
  int left_ = 0;
};

std::vector<TColor> HeaderPalette(std::span<const std::uint8_t> data, int count) {
  std::vector<TColor> palette;
  for (int i = 0; i < count; ++i)
    palette.push_back(RGB(data[16 + 3 * i], data[17 + 3 * i], data[18 + 3 * i]));
  return palette;
}

std::vector<TColor> VgaPalette(std::span<const std::uint8_t> data) {
  if (data.size() < kHeaderSize + kVgaPaletteSize ||
      data[data.size() - kVgaPaletteSize] != kPaletteMarker)
    Fail("PCX 256-colour palette is missing");
  const std::uint8_t* p = data.data() + data.size() - kVgaPaletteSize + 1;
  std::vector<TColor> palette;
  for (int i = 0; i < 256; ++i) palette.push_back(RGB(p[3 * i], p[3 * i + 1], p[3 * i + 2]));
  return palette;
}

}  // namespace

TBitmap DecodePcx(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options) {
  if (data.empty() || data[0] != kManufacturer) Fail("not a PCX file");
  if (data.size() < kHeaderSize) Fail("truncated PCX header");
  const int version = data[1];
  if (version > 5 || version == 1) Fail("unknown PCX version " + std::to_string(version));
  const int encoding = data[2];
  if (encoding > 1) Fail("unknown PCX encoding " + std::to_string(encoding));
  const int bits = data[3];
  const int planes = data[65];
  const std::int64_t width = std::int64_t(U16(data, 8)) - U16(data, 4) + 1;
  const std::int64_t height = std::int64_t(U16(data, 10)) - U16(data, 6) + 1;
  const std::size_t bytesPerLine = U16(data, 66);
  CheckPictureSize(width, height);

  const bool mono = bits == 1 && planes == 1;
  const bool planarColour = bits == 1 && planes >= 2 && planes <= 4;
  const bool packedColour = (bits == 2 || bits == 4) && planes == 1;
  const bool vga = bits == 8 && planes == 1;
  const bool rgb = bits == 8 && planes == 3;
  if (!mono && !planarColour && !packedColour && !vga && !rgb)
    Fail("unsupported PCX layout: " + std::to_string(bits) + " bits x " +
         std::to_string(planes) + " planes");
  if (bytesPerLine < (std::size_t(width) * bits + 7) / 8) Fail("PCX line length too short");

  const std::uint64_t streamBytes = std::uint64_t(height) * planes * bytesPerLine;
  const std::uint64_t available = data.size() - kHeaderSize;
  if (streamBytes > available * (encoding == 1 ? kMaxRleExpansion : 1))
    Fail("PCX header claims more pixel data than the file holds");

  const int w = int(width), h = int(height);
  TBitmap bmp = mono ? MakeBlackWhiteBitmap(w, h)
                     : vga ? TBitmap::Uninitialized(w, h, 8)
                     : rgb ? TBitmap::Uninitialized(w, h, 24)
                           : TBitmap(w, h, 4);
  if (vga) bmp.Palette() = VgaPalette(data);
  if (planarColour || packedColour) bmp.Palette() = HeaderPalette(data, 1 << (bits * planes));

  TPcxStream stream(data, encoding == 1);
  std::vector<std::uint8_t> line(bytesPerLine * std::size_t(planes));
  TRowProgress progress(options.OnProgress, h);
  for (int y = 0; y < h; ++y) {
    stream.Fill(line.data(), line.size());
    std::uint8_t* dst = bmp.Row(y);
    if (mono || vga) {
      // Same packing as the bitmap; bits after the last pixel stay zero.
      const std::size_t used = (std::size_t(w) * bits + 7) / 8;
      std::copy(line.begin(), line.begin() + std::ptrdiff_t(used), dst);
      if (mono && w % 8) dst[used - 1] &= std::uint8_t(0xFF << (8 - w % 8));
    } else if (rgb) {
      for (int x = 0; x < w; ++x) {
        dst[3 * x] = line[2 * bytesPerLine + std::size_t(x)];
        dst[3 * x + 1] = line[bytesPerLine + std::size_t(x)];
        dst[3 * x + 2] = line[std::size_t(x)];
      }
    } else if (packedColour) {
      for (int x = 0; x < w; ++x) {
        const int bit = x * bits;
        bmp.SetPixelIndex(x, y, (line[std::size_t(bit / 8)] >> (8 - bits - bit % 8)) & ((1 << bits) - 1));
      }
    } else {
      for (int x = 0; x < w; ++x) {
        int index = 0;
        for (int p = 0; p < planes; ++p)
          index |= ((line[std::size_t(p) * bytesPerLine + std::size_t(x / 8)] >> (7 - x % 8)) & 1) << p;
        bmp.SetPixelIndex(x, y, index);
      }
    }
    progress.Update(y + 1);
  }
  params.DpiX = RoundDpi(U16(data, 12));
  params.DpiY = RoundDpi(U16(data, 14));
  return bmp;
}

}  // namespace plumvex::readers
