// Truevision TGA decoder (our own), for .tga and its other names (.targa,
// .vda, .icb, .vst, .pix).
//
// Image types 1 (colour-mapped), 2 (true colour), 3 (grey) and their RLE forms
// 9, 10 and 11. Pixels of 8, 15, 16, 24 or 32 bits (grey: 8, or 16 with an
// alpha byte after the grey one); colour maps of 15-, 16-,
// 24- or 32-bit entries. The descriptor byte gives the origin (bit 5: top
// row first; bit 4: right-to-left) and the alpha bits; a TGA 2.0 extension
// area whose attributes type says the alpha is not meaningful (0 to 2)
// overrides those bits. Alpha is put over the background colour.
//
// RLE packets: a header byte whose bit 7 marks a run of (low 7 bits + 1)
// copies of the one pixel that follows, otherwise as many literal pixels.
// Packets may cross row ends, so the pixels are read as one sequence.
//
// The result: 8 bits with a palette for grey (but grey with alpha) and for
// 8-bit colour-mapped pictures with at most 256 map entries (alpha composited
// into the palette), 24 bits otherwise.
//
// The format has no magic number; the header's fields must all be plausible.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/platform/readers/decoders.h"
#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {
namespace {

constexpr std::size_t kHeaderSize = 18;
constexpr std::size_t kFooterSize = 26;
constexpr char kFooterSignature[] = "TRUEVISION-XFILE.";
constexpr std::size_t kExtensionSize = 495;
constexpr std::size_t kAttributesTypeAt = 494;
// An RLE packet of at least two bytes yields at most 128 pixels.
constexpr std::uint64_t kMaxRlePixelsPerByte = 64;

enum : int { kColorMapped = 1, kTrueColor = 2, kGrey = 3, kRle = 8 };

std::uint16_t U16(std::span<const std::uint8_t> d, std::size_t at) {
  return std::uint16_t(d[at] | (d[at + 1] << 8));
}
std::uint32_t U32(std::span<const std::uint8_t> d, std::size_t at) {
  return std::uint32_t(U16(d, at)) | (std::uint32_t(U16(d, at + 2)) << 16);
}

// One colour with its coverage (255 is opaque).
struct TRgba {
  std::uint8_t R = 0, G = 0, B = 0, A = 255;
};

// Decodes one stored pixel or map entry of `bits` bits.
TRgba Unpack(std::uint32_t v, int bits, bool useAlpha) {
  TRgba c;
  switch (bits) {
    case 8:
      c.R = c.G = c.B = std::uint8_t(v);
      break;
    case 15:
    case 16: {
      auto five = [](std::uint32_t x) { return std::uint8_t((x & 31) * 255 / 31); };
      c.R = five(v >> 10), c.G = five(v >> 5), c.B = five(v);
      if (bits == 16 && useAlpha) c.A = (v & 0x8000) ? 255 : 0;
      break;
    }
    default:  // 24 and 32: blue, green, red, alpha in byte order
      c.B = std::uint8_t(v), c.G = std::uint8_t(v >> 8), c.R = std::uint8_t(v >> 16);
      if (bits == 32 && useAlpha) c.A = std::uint8_t(v >> 24);
      break;
  }
  return c;
}

std::uint8_t Over(int value, int alpha, int background) {
  return std::uint8_t((value * alpha + background * (255 - alpha) + 127) / 255);
}

TColor Composite(TRgba c, TColor background) {
  return RGB(Over(c.R, c.A, GetRValue(background)), Over(c.G, c.A, GetGValue(background)),
             Over(c.B, c.A, GetBValue(background)));
}

// Hands out the stored pixel values one after another, through RLE packets
// when the image type has them.
class TTgaPixels {
 public:
  TTgaPixels(std::span<const std::uint8_t> data, std::size_t start, int bytesPerPixel, bool rle)
      : data_(data), pos_(start), bytes_(bytesPerPixel), rle_(rle) {}

  std::uint32_t Next() {
    if (!rle_) return Read();
    if (left_ == 0) {
      if (pos_ >= data_.size()) Fail("truncated TGA data");
      const std::uint8_t packet = data_[pos_++];
      left_ = (packet & 0x7F) + 1;
      run_ = (packet & 0x80) != 0;
      if (run_) value_ = Read();
    }
    --left_;
    return run_ ? value_ : Read();
  }

 private:
  std::uint32_t Read() {
    if (data_.size() - pos_ < std::size_t(bytes_)) Fail("truncated TGA data");
    std::uint32_t v = 0;
    for (int i = 0; i < bytes_; ++i) v |= std::uint32_t(data_[pos_ + std::size_t(i)]) << (8 * i);
    pos_ += std::size_t(bytes_);
    return v;
  }

  std::span<const std::uint8_t> data_;
  std::size_t pos_;
  int bytes_;
  bool rle_;
  int left_ = 0;
  bool run_ = false;
  std::uint32_t value_ = 0;
};

// False when a TGA 2.0 extension area says the alpha channel holds no data.
bool AlphaIsMeaningful(std::span<const std::uint8_t> data) {
  if (data.size() < kHeaderSize + kFooterSize) return true;
  const std::uint8_t* footer = data.data() + data.size() - kFooterSize;
  if (std::memcmp(footer + 8, kFooterSignature, sizeof kFooterSignature) != 0) return true;
  const std::uint32_t extension = U32(data, data.size() - kFooterSize);
  if (extension < kHeaderSize || extension + kExtensionSize > data.size() - kFooterSize) return true;
  if (U16(data, extension) < kExtensionSize) return true;
  return data[extension + kAttributesTypeAt] > 2;
}

bool ValidEntryBits(int bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

}  // namespace

TBitmap DecodeTga(std::span<const std::uint8_t> data, TIOParamsVals&, const TReadOptions& options) {
  if (data.size() < kHeaderSize) Fail("truncated TGA header");
  const int idLength = data[0];
  const int mapType = data[1];
  const int imageType = data[2];
  const int baseType = imageType & ~kRle;
  const int mapFirst = U16(data, 3);
  const int mapLength = U16(data, 5);
  const int mapBits = data[7];
  const int width = U16(data, 12);
  const int height = U16(data, 14);
  const int bits = data[16];
  const int descriptor = data[17];
  const bool knownType = baseType >= kColorMapped && baseType <= kGrey && (imageType & ~(kRle | 3)) == 0;
  if (!knownType || mapType > 1 || (descriptor & 0xC0) != 0) Fail("not a TGA file");
  if (baseType == kColorMapped) {
    if (mapType != 1 || mapLength == 0 || !ValidEntryBits(mapBits)) Fail("TGA colour map is invalid");
    if (bits != 8 && bits != 16) Fail("unsupported TGA colour-mapped depth " + std::to_string(bits));
  } else if (baseType == kTrueColor) {
    if (bits != 15 && bits != 16 && bits != 24 && bits != 32)
      Fail("unsupported TGA true-colour depth " + std::to_string(bits));
  } else if (bits != 8 && bits != 16) {
    Fail("unsupported TGA grey depth " + std::to_string(bits));
  }
  if (mapType == 1 && !ValidEntryBits(mapBits)) Fail("TGA colour map is invalid");
  CheckPictureSize(width, height);

  const std::size_t mapStart = kHeaderSize + std::size_t(idLength);
  const std::size_t mapBytes = mapType == 1 ? std::size_t(mapLength) * ((mapBits + 7) / 8) : 0;
  const std::size_t pixelStart = mapStart + mapBytes;
  if (pixelStart > data.size()) Fail("truncated TGA header");
  const int bytesPerPixel = (bits + 7) / 8;
  const bool rle = (imageType & kRle) != 0;
  const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
  const std::uint64_t available = data.size() - pixelStart;
  if (rle ? pixels > available * kMaxRlePixelsPerByte : pixels * std::uint64_t(bytesPerPixel) > available)
    Fail("TGA header claims more pixel data than the file holds");

  const int alphaBits = descriptor & 0x0F;
  const bool useAlpha = alphaBits > 0 && AlphaIsMeaningful(data);
  std::vector<TColor> map;
  if (baseType == kColorMapped) {
    TTgaPixels entries(data, mapStart, (mapBits + 7) / 8, false);
    for (int i = 0; i < mapLength; ++i)
      map.push_back(Composite(Unpack(entries.Next(), mapBits, useAlpha), options.Background));
  }

  // 16-bit grey: the grey byte, then its alpha byte.
  const bool greyAlpha = baseType == kGrey && bits == 16 && useAlpha;
  const bool indexed = (baseType == kGrey && !greyAlpha) || (bits == 8 && map.size() <= 256);
  TBitmap bmp = TBitmap::Uninitialized(width, height, indexed ? 8 : 24);
  if (baseType == kGrey && indexed) {
    for (int i = 0; i < 256; ++i) bmp.Palette().push_back(RGB(std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)));
  } else if (indexed) {
    bmp.Palette() = map;
  }

  const bool topDown = (descriptor & 0x20) != 0;
  const bool rightToLeft = (descriptor & 0x10) != 0;
  TTgaPixels stream(data, pixelStart, bytesPerPixel, rle);
  TRowProgress progress(options.OnProgress, height);
  for (int n = 0; n < height; ++n) {
    std::uint8_t* row = bmp.Row(topDown ? n : height - 1 - n);
    for (int i = 0; i < width; ++i) {
      const int x = rightToLeft ? width - 1 - i : i;
      const std::uint32_t v = stream.Next();
      if (baseType == kColorMapped) {
        const std::int64_t entry = std::int64_t(v) - mapFirst;
        if (entry < 0 || entry >= std::int64_t(map.size())) Fail("TGA pixel outside the colour map");
        if (indexed) {
          row[x] = std::uint8_t(entry);
        } else {
          const TColor c = map[std::size_t(entry)];
          row[3 * x] = GetBValue(c), row[3 * x + 1] = GetGValue(c), row[3 * x + 2] = GetRValue(c);
        }
      } else if (greyAlpha) {
        const std::uint8_t grey = std::uint8_t(v);
        const TColor c = Composite({grey, grey, grey, std::uint8_t(v >> 8)}, options.Background);
        row[3 * x] = GetBValue(c), row[3 * x + 1] = GetGValue(c), row[3 * x + 2] = GetRValue(c);
      } else if (baseType == kGrey) {
        row[x] = std::uint8_t(v);  // 16 bits without alpha: the grey byte
      } else {
        const TColor c = Composite(Unpack(v, bits, useAlpha), options.Background);
        row[3 * x] = GetBValue(c), row[3 * x + 1] = GetGValue(c), row[3 * x + 2] = GetRValue(c);
      }
    }
    progress.Update(n + 1);
  }
  return bmp;
}

}  // namespace plumvex::readers
