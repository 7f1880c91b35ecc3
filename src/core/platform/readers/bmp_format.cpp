/*
 * Parses and checks a BMP file's headers into a TBmpHeader for the pixel decoders. ParseBmpHeader
 * reads the file header and the info header (the 12-byte core header has 16-bit fields, the others
 * 32-bit), then checks the size, bit depth and compression. For 16 and 32 bits it takes the colour
 * masks from the header, after it, or from defaults, and tests each one. Last it places the pixel
 * offset past any masks and reads the colour table of indexed pictures, refusing through Fail any
 * value that leaves the file.
 */
#include "core/platform/readers/bmp_format.h"

#include <bit>
#include <string>

#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
// A density beyond 65535 dpi cannot be real, and no dpi field could hold it.
constexpr std::int64_t kMaxPixelsPerMetre = 2580118;

std::uint16_t U16(std::span<const std::uint8_t> d, std::size_t at) {
  // Little-endian, as every BMP field is; the callers check the bounds first.
  return std::uint16_t(d[at] | (d[at + 1] << 8));
}
std::uint32_t U32(std::span<const std::uint8_t> d, std::size_t at) {
  return std::uint32_t(d[at]) | (std::uint32_t(d[at + 1]) << 8) |
         (std::uint32_t(d[at + 2]) << 16) | (std::uint32_t(d[at + 3]) << 24);
}
std::int32_t S32(std::span<const std::uint8_t> d, std::size_t at) {
  return std::int32_t(U32(d, at));
}

bool KnownHeaderSize(std::uint32_t size) {
  switch (size) {
    case 12: case 16: case 40: case 52: case 56: case 64: case 108: case 124: return true;
    default: return false;
  }
}

// A colour mask must be one run of set bits inside the pixel.
void CheckMask(std::uint32_t mask, int bitCount) {
  if (mask == 0) Fail("BMP colour mask is empty");
  // A 16-bit pixel with mask 0x10000 fails here, since the mask reaches past bit 15.
  if (bitCount < 32 && (mask >> bitCount) != 0) Fail("BMP colour mask exceeds the pixel size");
  // Shifting the mask down to its lowest set bit makes a contiguous run 2^k-1, which adding 1
  // clears: 0x07E0 gives 0x3F, and 0x3F & 0x40 is 0. A split mask such as 0x5 gives 0x5 & 0x6 = 4
  // and is refused.
  const std::uint32_t shifted = mask >> std::countr_zero(mask);
  if ((shifted & (shifted + 1)) != 0) Fail("BMP colour mask is not contiguous");
}

void ReadMasks(std::span<const std::uint8_t> data, std::size_t at, TBmpHeader& h) {
  if (at + 12 > data.size()) Fail("truncated BMP colour masks");
  h.RedMask = U32(data, at);
  h.GreenMask = U32(data, at + 4);
  h.BlueMask = U32(data, at + 8);
}

void SetDefaultMasks(TBmpHeader& h) {
  if (h.BitCount == 16) {
    // Five bits each of red, green and blue, with the top bit unused.
    h.RedMask = 0x7C00, h.GreenMask = 0x03E0, h.BlueMask = 0x001F;
  } else {
    h.RedMask = 0xFF0000, h.GreenMask = 0x00FF00, h.BlueMask = 0x0000FF;
  }
}

// The alpha mask follows the three colour masks: inside a header of 56
// bytes or more, or after them for alpha bit fields with a 40-byte header.
// A mask that is empty, broken or overlaps a colour is left unused rather
// than refusing a picture that reads well without it.
void ReadAlphaMask(std::span<const std::uint8_t> data, std::uint32_t infoSize, TBmpHeader& h) {
  if (h.Compression != kBiBitfields && h.Compression != kBiAlphaBitfields) return;
  std::size_t at = 0;
  // Both cases land on file offset 66: inside a 56-byte or larger header after the masks at 54, or
  // after the 12 mask bytes that follow a 40-byte header.
  if (infoSize >= 56)
    at = kFileHeaderSize + 52;
  else if (h.Compression == kBiAlphaBitfields && infoSize == 40)
    at = kFileHeaderSize + 40 + 12;
  else
    return;
  if (at + 4 > data.size()) return;
  const std::uint32_t mask = U32(data, at);
  if (mask == 0 || (h.BitCount < 32 && (mask >> h.BitCount) != 0)) return;
  const std::uint32_t shifted = mask >> std::countr_zero(mask);
  if ((shifted & (shifted + 1)) != 0) return;
  // The alpha bits must not share a bit with any colour channel.
  if (mask & (h.RedMask | h.GreenMask | h.BlueMask)) return;
  h.AlphaMask = mask;
}

}  // namespace

TBmpHeader ParseBmpHeader(std::span<const std::uint8_t> data) {
  if (data.size() < kFileHeaderSize + 12) Fail("truncated BMP header");
  // The declared file size may be smaller than the data but not larger.
  if (std::uint64_t(U32(data, 2)) > data.size()) Fail("truncated BMP file (shorter than its header says)");
  const std::uint32_t pixelOffset = U32(data, 10);
  const std::uint32_t infoSize = U32(data, 14);
  if (!KnownHeaderSize(infoSize)) Fail("unknown BMP header size " + std::to_string(infoSize));
  if (kFileHeaderSize + infoSize > data.size()) Fail("truncated BMP header");

  TBmpHeader h;
  std::int64_t width, height;
  int planes;
  std::uint32_t colorsUsed = 0;
  const bool core = infoSize == 12;
  if (core) {
    width = U16(data, 18);
    // The core header's height is signed 16 bits, so a negative value still marks a top-down
    // picture.
    height = std::int16_t(U16(data, 20));
    planes = U16(data, 22);
    h.BitCount = U16(data, 24);
  } else {
    width = S32(data, 18);
    height = S32(data, 22);
    planes = U16(data, 26);
    h.BitCount = U16(data, 28);
    if (infoSize >= 20) h.Compression = U32(data, 30);
    if (infoSize >= 40) {
      const std::uint32_t imageSize = U32(data, 34);
      // An image size of 0, allowed for uncompressed pictures, reduces this to the pixel offset
      // alone.
      if (std::uint64_t(pixelOffset) + imageSize > data.size())
        Fail("BMP image size exceeds the file");
      const std::int64_t ppmX = S32(data, 38), ppmY = S32(data, 42);
      if (ppmX < 0 || ppmY < 0 || ppmX > kMaxPixelsPerMetre || ppmY > kMaxPixelsPerMetre)
        Fail("implausible BMP resolution");
      colorsUsed = U32(data, 46);
    }
  }
  if (planes != 1) Fail("BMP plane count must be 1");
  if (width <= 0) Fail("invalid BMP width");
  // INT32_MIN is refused because negating it on the next lines would overflow.
  if (height == 0 || height == INT32_MIN) Fail("invalid BMP height");
  h.TopDown = height < 0;
  if (h.TopDown) height = -height;
  CheckPictureSize(width, height);
  h.Width = int(width);
  h.Height = int(height);

  switch (h.BitCount) {
    case 1: case 2: case 4: case 8: case 16: case 24: case 32: break;
    default: Fail("unsupported BMP bit depth " + std::to_string(h.BitCount));
  }
  // OS/2 2.x headers (16 and 64 bytes) reuse codes 3 and 4 for Huffman and
  // RLE24, which this reader does not decode.
  const bool os2 = infoSize == 16 || infoSize == 64;
  switch (h.Compression) {
    case kBiRgb: break;
    case kBiRle8:
      if (h.BitCount != 8) Fail("RLE8 needs 8 bits per pixel");
      break;
    case kBiRle4:
      if (h.BitCount != 4) Fail("RLE4 needs 4 bits per pixel");
      break;
    case kBiBitfields:
    case kBiAlphaBitfields:
      if (os2 || (h.BitCount != 16 && h.BitCount != 32)) Fail("unsupported BMP compression");
      break;
    default: Fail("unsupported BMP compression " + std::to_string(h.Compression));
  }
  if ((h.Compression == kBiRle8 || h.Compression == kBiRle4) && h.TopDown)
    Fail("RLE BMP cannot be top-down");

  std::size_t tableStart = kFileHeaderSize + infoSize;
  // Uncompressed 16- and 32-bit pictures use the default masks. A header of 52 bytes or more holds
  // the masks at offset 54. Otherwise they follow the header and push the colour table (and the
  // pixel offset's lower bound) 12 bytes on, or 16 when an alpha mask follows them.
  if (h.BitCount == 16 || h.BitCount == 32) {
    if (h.Compression == kBiRgb) {
      SetDefaultMasks(h);
    } else if (infoSize >= 52) {
      ReadMasks(data, kFileHeaderSize + 40, h);
    } else {
      ReadMasks(data, tableStart, h);
      tableStart += h.Compression == kBiAlphaBitfields ? 16 : 12;
    }
    CheckMask(h.RedMask, h.BitCount);
    CheckMask(h.GreenMask, h.BitCount);
    CheckMask(h.BlueMask, h.BitCount);
    if ((h.RedMask & h.GreenMask) || (h.RedMask & h.BlueMask) || (h.GreenMask & h.BlueMask))
      Fail("BMP colour masks overlap");
    ReadAlphaMask(data, infoSize, h);
  }

  // The pixels must start after the header and masks and leave at least one byte inside the file.
  if (pixelOffset < tableStart || pixelOffset >= data.size())
    Fail("BMP pixel offset outside the file");
  h.PixelOffset = pixelOffset;

  if (h.BitCount <= 8) {
    const std::uint32_t maxColors = 1u << h.BitCount;
    if (colorsUsed > maxColors) Fail("BMP colour table larger than the bit depth allows");
    // With colorsUsed 0 an 8-bit picture expects 256 entries, but if only 40 bytes lie before the
    // pixels, four-byte entries cap it at 10.
    std::size_t count = colorsUsed ? colorsUsed : maxColors;
    const std::size_t entrySize = core ? 3 : 4;
    // Some writers store fewer entries than declared; the pixel offset tells.
    count = std::min(count, (pixelOffset - tableStart) / entrySize);
    if (count == 0) Fail("BMP colour table is missing");
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* e = data.data() + tableStart + i * entrySize;
      // Entries are stored blue, green, red, with a fourth reserved byte outside the core header.
      h.Palette.push_back(RGB(e[2], e[1], e[0]));
    }
  }
  return h;
}

}  // namespace plumvex::readers
