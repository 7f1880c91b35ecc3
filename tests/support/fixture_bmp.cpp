/*
 * Serializes a TBmpFixture into BMP bytes: a 14-byte file header, an info header of the chosen
 * size, optional masks, a palette, and then the pixel block exactly as given. A 12-byte core
 * header has 16-bit fields; the other sizes have 32-bit ones. PackBmpIndices builds such pixel
 * blocks from rows of palette indices.
 */
#include "support/fixture_bmp.h"

namespace plumvex::test {
namespace {

// Writes little-endian, the byte order of BMP fields.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> MakeBmp(const TBmpFixture& f) {
  const bool core = f.InfoSize == 12;
  const std::size_t masksAfter = f.InfoSize == 40 ? f.Masks.size() * 4 : 0;
  const std::size_t paletteSize = f.Palette.size() * (core ? 3 : 4);
  // Example: a 40-byte header, two palette entries and no masks give 14 + 40 + 0 + 8 = 62.
  const std::uint32_t offset = std::uint32_t(14 + f.InfoSize + masksAfter + paletteSize);
  std::vector<std::uint8_t> out{'B', 'M'};
  Put32(out, std::uint32_t(offset + f.Pixels.size()));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, std::uint32_t(f.InfoSize));
  if (core) {
    Put16(out, std::uint32_t(f.Width));
    Put16(out, std::uint32_t(f.Height));
    Put16(out, 1);
    Put16(out, std::uint32_t(f.BitCount));
  } else {
    Put32(out, std::uint32_t(f.Width));
    Put32(out, std::uint32_t(f.Height));
    Put16(out, 1);
    Put16(out, std::uint32_t(f.BitCount));
    Put32(out, f.Compression);
    Put32(out, std::uint32_t(f.Pixels.size()));
    // 2835 pixels per metre is about 72 dpi, in both directions.
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, std::uint32_t(f.Palette.size()));
    Put32(out, 0);
    // Headers larger than 40 bytes take the masks into their own slots, in order, and fill the
    // rest with zeros; InfoSize 108 gives 17 slots.
    for (int i = 40; i < f.InfoSize; i += 4)
      Put32(out, (i - 40) / 4 < int(f.Masks.size()) ? f.Masks[(i - 40) / 4] : 0);
    if (f.InfoSize == 40)
      for (std::uint32_t m : f.Masks) Put32(out, m);
  }
  for (TColor c : f.Palette) {
    out.push_back(GetBValue(c));
    out.push_back(GetGValue(c));
    out.push_back(GetRValue(c));
    if (!core) out.push_back(0);
  }
  out.insert(out.end(), f.Pixels.begin(), f.Pixels.end());
  return out;
}

std::vector<std::uint8_t> PackBmpIndices(const std::vector<std::vector<int>>& rows, int bitCount) {
  const std::size_t width = rows.empty() ? 0 : rows[0].size();
  // Rows are padded to 4 bytes: 5 pixels at 4 bits is 20 bits, so (20 + 31) / 32 * 4 = 4 bytes.
  const std::size_t stride = (width * bitCount + 31) / 32 * 4;
  std::vector<std::uint8_t> out(stride * rows.size(), 0);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::uint8_t* row = out.data() + stride * (rows.size() - 1 - r);
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t bit = x * bitCount;
      // Packing puts the leftmost pixel in the high bits: at 4 bits, x = 1 starts at bit 4 and is
      // shifted by 8 - 4 - 4 = 0 into the low nibble.
      row[bit / 8] |= std::uint8_t(rows[r][x] << (8 - bitCount - bit % 8));
    }
  }
  return out;
}

}  // namespace plumvex::test
