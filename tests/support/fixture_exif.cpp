#include "support/fixture_exif.h"

#include <algorithm>
#include <iterator>
#include <cstdlib>

#include <zlib.h>

namespace plumvex::test {
namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned v, bool little) {
  if (little) out.insert(out.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
  else out.insert(out.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
}

void Put32(std::vector<std::uint8_t>& out, unsigned v, bool little) {
  if (little) {
    Put16(out, v & 0xFFFF, true);
    Put16(out, v >> 16, true);
  } else {
    Put16(out, v >> 16, false);
    Put16(out, v & 0xFFFF, false);
  }
}

// The start of a big-endian block as ExifBlock writes it: header and the
// offset 8 of IFD0.
constexpr std::uint8_t kBigHeader[] = {'M', 'M', 0, 42, 0, 0, 0, 8};

}  // namespace

std::vector<std::uint8_t> ExifBlock(int orientation, bool littleEndian) {
  std::vector<std::uint8_t> b;
  if (littleEndian) b.insert(b.end(), {'I', 'I', 42, 0});
  else b.insert(b.end(), {'M', 'M', 0, 42});
  Put32(b, 8, littleEndian);
  Put16(b, 2, littleEndian);  // entries
  // ImageWidth, SHORT, 1, 48: a tag before the one looked for.
  Put16(b, 0x0100, littleEndian);
  Put16(b, 3, littleEndian);
  Put32(b, 1, littleEndian);
  Put16(b, 48, littleEndian);
  Put16(b, 0, littleEndian);
  // Orientation, SHORT, 1.
  Put16(b, 0x0112, littleEndian);
  Put16(b, 3, littleEndian);
  Put32(b, 1, littleEndian);
  Put16(b, unsigned(orientation), littleEndian);
  Put16(b, 0, littleEndian);
  Put32(b, 0, littleEndian);  // no next IFD
  return b;
}

TJpegMarker ExifSegment(const std::vector<std::uint8_t>& block) {
  // Sized once and filled: growing a six-byte vector by insert draws a false
  // -Warray-bounds from GCC 12.
  constexpr std::uint8_t kHeader[] = {'E', 'x', 'i', 'f', 0, 0};
  std::vector<std::uint8_t> data(sizeof kHeader + block.size());
  std::copy(std::begin(kHeader), std::end(kHeader), data.begin());
  std::copy(block.begin(), block.end(), data.begin() + sizeof kHeader);
  return {0xE1, std::move(data)};
}

std::vector<std::uint8_t> PngExifChunk(const std::vector<std::uint8_t>& block) {
  std::vector<std::uint8_t> chunk;
  Put32(chunk, unsigned(block.size()), false);
  chunk.insert(chunk.end(), {'e', 'X', 'I', 'f'});
  chunk.insert(chunk.end(), block.begin(), block.end());
  Put32(chunk, unsigned(crc32(0, chunk.data() + 4, uInt(chunk.size() - 4))), false);
  return chunk;
}

int OrientationInFile(const std::vector<std::uint8_t>& file) {
  const auto at = std::search(file.begin(), file.end(), std::begin(kBigHeader), std::end(kBigHeader));
  // The Orientation value lies 8 + 2 + 12 + 8 bytes into the block.
  const std::size_t value = std::size_t(at - file.begin()) + 30;
  if (at == file.end() || value + 2 > file.size()) return 0;
  return file[value] << 8 | file[value + 1];
}

constexpr TColor kRed = RGB(220, 30, 30);
constexpr TColor kGreen = RGB(30, 200, 40);
constexpr TColor kBlue = RGB(20, 40, 220);
constexpr TColor kYellow = RGB(230, 210, 20);

TBitmap Quadrants(int width, int height) {
  TBitmap b(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool right = x >= width / 2;
      const bool bottom = y >= height / 2;
      b.SetPixelColor(x, y, bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed));
    }
  return b;
}

TQuadrantColours QuadrantColoursOf(const TBitmap& p) {
  const int left = p.Width() / 4, right = p.Width() * 3 / 4;
  const int top = p.Height() / 4, bottom = p.Height() * 3 / 4;
  return {p.PixelColor(left, top), p.PixelColor(right, top), p.PixelColor(left, bottom),
          p.PixelColor(right, bottom)};
}

TQuadrantColours UprightQuadrants(int orientation) {
  switch (orientation) {
    case 2: return {kGreen, kRed, kYellow, kBlue};   // first column on the right
    case 3: return {kYellow, kBlue, kGreen, kRed};   // first row at the bottom, column right
    case 4: return {kBlue, kYellow, kRed, kGreen};   // first row at the bottom
    case 5: return {kRed, kBlue, kGreen, kYellow};   // first row on the left, column at the top
    case 6: return {kBlue, kRed, kYellow, kGreen};   // first row on the right, column at the top
    case 7: return {kYellow, kGreen, kBlue, kRed};   // first row on the right, column at the bottom
    case 8: return {kGreen, kYellow, kRed, kBlue};   // first row on the left, column at the bottom
    default: return {kRed, kGreen, kBlue, kYellow};
  }
}

bool Near(TColor a, TColor b, int tolerance) {
  return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= tolerance &&
         std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= tolerance &&
         std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= tolerance;
}

}  // namespace plumvex::test
