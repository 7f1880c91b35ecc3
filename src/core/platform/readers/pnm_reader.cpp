// PBM/PGM/PPM decoder (our own) for the six Netpbm forms: P1/P4 bitmaps, P2/P5
// grey maps, P3/P6 pixel maps, plain (text) and raw (binary), with '#'
// comments and maxval up to 65535 (samples scaled to 8 bits, rounded).
// Bitmaps come back as 1 bit with a black/white palette (in PBM 1 is black);
// grey and colour maps as 24 bits. Only the first picture of a file is read.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/platform/readers/decoders.h"
#include "core/platform/readers/reader_support.h"
#include "core/platform/rgb_order.h"

namespace plumvex::readers {
namespace {

// Reads the text tokens of the header and of the plain forms.
class TPnmScanner {
 public:
  explicit TPnmScanner(std::span<const std::uint8_t> data) : data_(data) {}

  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return data_.size() - pos_; }

  void SkipSpaceAndComments() {
    while (pos_ < data_.size()) {
      if (data_[pos_] == '#') {
        while (pos_ < data_.size() && data_[pos_] != '\n' && data_[pos_] != '\r') ++pos_;
      } else if (std::isspace(data_[pos_])) {
        ++pos_;
      } else {
        break;
      }
    }
  }

  // A decimal number (at most 32 bits), or a single digit for P1 pixels,
  // which may stand without separators.
  std::uint32_t Number(bool singleDigit = false) {
    SkipSpaceAndComments();
    if (pos_ >= data_.size()) Fail("truncated PNM data");
    if (!std::isdigit(data_[pos_])) Fail("invalid PNM number");
    std::uint64_t value = 0;
    int digits = 0;
    while (pos_ < data_.size() && std::isdigit(data_[pos_])) {
      value = value * 10 + (data_[pos_++] - '0');
      if (++digits > 10 || value > 0xFFFFFFFFull) Fail("PNM number out of range");
      if (singleDigit) break;
    }
    return std::uint32_t(value);
  }

  // The single whitespace byte that separates the header from raw pixels.
  void EndOfHeader() {
    if (pos_ >= data_.size() || !std::isspace(data_[pos_])) Fail("truncated PNM header");
    ++pos_;
  }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
};

std::uint8_t Scale(std::uint32_t value, std::uint32_t maxval) {
  if (value > maxval) Fail("PNM sample exceeds its maximum value");
  return std::uint8_t((std::uint64_t(value) * 255 + maxval / 2) / maxval);
}

TBitmap DecodeBitmap(std::span<const std::uint8_t> data, TPnmScanner& scan, bool raw, int width,
                     int height, TRowProgress& progress) {
  const std::size_t rowBytes = (std::size_t(width) + 7) / 8;
  if (raw ? rowBytes * height > scan.Remaining() : std::size_t(width) * height > scan.Remaining())
    Fail("truncated PNM data");
  TBitmap bmp = MakeBlackWhiteBitmap(width, height);
  for (int y = 0; y < height; ++y) {
    if (raw) {
      // PBM stores 1 for black; our palette has black at index 0.
      const std::uint8_t* src = data.data() + scan.Position() + rowBytes * y;
      std::uint8_t* dst = bmp.Row(y);
      for (std::size_t i = 0; i < rowBytes; ++i) dst[i] = std::uint8_t(~src[i]);
      if (width % 8) dst[rowBytes - 1] &= std::uint8_t(0xFF << (8 - width % 8));
    } else {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t bit = scan.Number(true);
        if (bit > 1) Fail("invalid PBM pixel");
        bmp.SetPixelIndex(x, y, 1 - int(bit));
      }
    }
    progress.Update(y + 1);
  }
  return bmp;
}

// Each possible sample value scaled to 8 bits, worked out once per picture so
// that the pixel loop does no division; values above maxval are marked with
// kOutOfRange, which the loop collects and refuses once per row.
constexpr std::uint16_t kOutOfRange = 0x100;

std::vector<std::uint16_t> ScaleTable(std::uint32_t maxval) {
  const std::uint32_t values = maxval > 255 ? 65536 : 256;
  std::vector<std::uint16_t> table(values, kOutOfRange);
  for (std::uint32_t v = 0; v <= maxval && v < values; ++v) table[v] = Scale(v, maxval);
  return table;
}

// One raw row of 8- or 16-bit samples (grey or RGB) into blue-green-red.
template <int Channels, int SampleBytes>
const std::uint8_t* ConvertRawRow(const std::uint8_t* src, std::uint8_t* dst, int width,
                                  const std::uint16_t* table) {
  std::uint16_t outOfRange = 0;
  auto sample = [&](int i) -> std::uint8_t {
    const std::uint32_t v =
        SampleBytes == 2 ? std::uint32_t(src[2 * i] << 8 | src[2 * i + 1]) : src[i];
    const std::uint16_t scaled = table[v];
    outOfRange |= scaled;
    return std::uint8_t(scaled);
  };
  for (int x = 0; x < width; ++x, dst += 3, src += Channels * SampleBytes) {
    if constexpr (Channels == 1) {
      dst[0] = dst[1] = dst[2] = sample(0);
    } else {
      const std::uint8_t r = sample(0), g = sample(1), b = sample(2);
      dst[0] = b;
      dst[1] = g;
      dst[2] = r;
    }
  }
  if (outOfRange & kOutOfRange) Fail("PNM sample exceeds its maximum value");
  return src;
}

// Raw samples to BGR rows; the common case, 8-bit RGB with maxval 255, is a
// plain swap of red and blue.
TBitmap DecodeRawSamples(const std::uint8_t* src, int channels, int sampleBytes, int width,
                         int height, std::uint32_t maxval, TRowProgress& progress) {
  TBitmap bmp = TBitmap::Uninitialized(width, height, 24);
  const std::vector<std::uint16_t> table =
      maxval == 255 && channels == 3 ? std::vector<std::uint16_t>() : ScaleTable(maxval);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* dst = bmp.Row(y);
    if (table.empty())
      src = CopySwappingRedBlue(src, dst, std::size_t(width));
    else if (channels == 3 && sampleBytes == 1)
      src = ConvertRawRow<3, 1>(src, dst, width, table.data());
    else if (channels == 3)
      src = ConvertRawRow<3, 2>(src, dst, width, table.data());
    else if (sampleBytes == 1)
      src = ConvertRawRow<1, 1>(src, dst, width, table.data());
    else
      src = ConvertRawRow<1, 2>(src, dst, width, table.data());
    progress.Update(y + 1);
  }
  return bmp;
}

TBitmap DecodeSamples(std::span<const std::uint8_t> data, TPnmScanner& scan, bool raw,
                      int channels, int width, int height, std::uint32_t maxval,
                      TRowProgress& progress) {
  const std::uint64_t samples = std::uint64_t(width) * height * channels;
  const int sampleBytes = maxval > 255 ? 2 : 1;
  // Plain samples need at least a digit and a separator each.
  if (samples * (raw ? sampleBytes : 2) > scan.Remaining() + (raw ? 0 : 1))
    Fail("truncated PNM data");
  if (raw)
    return DecodeRawSamples(data.data() + scan.Position(), channels, sampleBytes, width, height,
                            maxval, progress);
  TBitmap bmp(width, height, 24);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* dst = bmp.Row(y);
    for (int x = 0; x < width; ++x, dst += 3) {
      std::uint8_t rgb[3];
      for (int c = 0; c < channels; ++c) rgb[c] = Scale(scan.Number(), maxval);
      if (channels == 1) rgb[1] = rgb[2] = rgb[0];
      dst[0] = rgb[2];
      dst[1] = rgb[1];
      dst[2] = rgb[0];
    }
    progress.Update(y + 1);
  }
  return bmp;
}

// Rows of a raw pixel map read per block from the file: enough for the
// caches, small beside the picture.
constexpr std::size_t kStreamBlockBytes = 256 * 1024;

}  // namespace

std::optional<TBitmap> StreamRawPpm(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                    const TByteSource& read, const TReadOptions& options) {
  if (head.size() < 2 || head[0] != 'P' || head[1] != '6') return std::nullopt;
  TPnmScanner scan(head.subspan(2));
  std::uint32_t width = 0, height = 0, maxval = 0;
  try {
    width = scan.Number();
    height = scan.Number();
    maxval = scan.Number();
    scan.EndOfHeader();
  } catch (const EInvalidGraphic&) {
    return std::nullopt;  // a header longer than `head`, or a bad one: the whole read decides
  }
  const std::uint64_t start = 2 + scan.Position();
  const std::uint64_t rowBytes = std::uint64_t(width) * 3;
  if (maxval != 255 || width == 0 || height == 0 ||
      fileSize < start || fileSize - start < rowBytes * height)
    return std::nullopt;
  CheckPictureSize(width, height);

  TBitmap bmp = TBitmap::Uninitialized(int(width), int(height), 24);
  TRowProgress progress(options.OnProgress, int(height));
  const std::size_t rowsPerBlock = std::max<std::size_t>(1, kStreamBlockBytes / rowBytes);
  std::vector<std::uint8_t> block(rowsPerBlock * rowBytes);
  std::span<const std::uint8_t> early = head.subspan(std::size_t(start));  // pixels read with the header
  for (std::uint32_t y = 0; y < height;) {
    const std::size_t rows = std::min<std::size_t>(rowsPerBlock, height - y);
    const std::size_t wanted = rows * rowBytes;
    std::size_t filled = std::min(early.size(), wanted);
    std::copy_n(early.begin(), filled, block.begin());
    early = early.subspan(filled);
    while (filled < wanted) {
      const std::size_t n = read(block.data() + filled, wanted - filled);
      if (n == 0) Fail("truncated PNM data");  // the file shrank while it was read
      filled += n;
    }
    const std::uint8_t* src = block.data();
    for (std::size_t r = 0; r < rows; ++r, ++y) {
      src = CopySwappingRedBlue(src, bmp.Row(int(y)), width);
      progress.Update(std::int64_t(y) + 1);
    }
  }
  return bmp;
}

// A portable anymap holds no resolution nor metadata: the record is left as
// it was (image_reader.h).
TBitmap DecodePnm(std::span<const std::uint8_t> data, TIOParamsVals& /*params*/,
                  const TReadOptions& options) {
  if (data.size() < 2 || data[0] != 'P' || data[1] < '1' || data[1] > '6')
    Fail("not a PNM file");
  const int kind = data[1] - '0';
  const bool raw = kind >= 4;
  const int form = raw ? kind - 3 : kind;  // 1 bitmap, 2 grey, 3 colour
  TPnmScanner scan(data.subspan(2));
  const std::uint32_t width = scan.Number();
  const std::uint32_t height = scan.Number();
  CheckPictureSize(width, height);
  std::uint32_t maxval = 1;
  if (form != 1) {
    maxval = scan.Number();
    if (maxval == 0 || maxval > 65535) Fail("invalid PNM maximum value");
  }
  if (raw) scan.EndOfHeader();
  TRowProgress progress(options.OnProgress, int(height));
  if (form == 1) return DecodeBitmap(data.subspan(2), scan, raw, int(width), int(height), progress);
  return DecodeSamples(data.subspan(2), scan, raw, form == 2 ? 1 : 3, int(width), int(height),
                       maxval, progress);
}

}  // namespace plumvex::readers
