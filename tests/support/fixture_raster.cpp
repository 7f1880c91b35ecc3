/*
 * Writes PCX, TGA and ICO/CUR files byte by byte, with all multi-byte fields little-endian through
 * Put16 and Put32. MakePcx and MakeTga lay out each fixed header field in file order and then
 * append the caller's pixel bytes. For PCX these bytes may be run-length coded by PcxRle.
 * MakeIconDib builds one image in the layout an icon stores, and MakeIco puts any number of such
 * images behind a directory.
 */
#include "support/fixture_raster.h"

#include <algorithm>
#include <cstring>

namespace plumvex::test {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutRgb(std::vector<std::uint8_t>& out, TColor c) {
  out.push_back(GetRValue(c));
  out.push_back(GetGValue(c));
  out.push_back(GetBValue(c));
}

}  // namespace

// Each run of equal bytes, up to 63 long, becomes a count byte 0xC0 | run and then the value. A
// single byte below 0xC0 is copied as it is, and a single byte of 0xC0 or more is written as a run
// of 1, so that it is not read as a count. For example, 5 5 5 C3 becomes C3 05 C1 C3.
std::vector<std::uint8_t> PcxRle(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t run = 1;
    while (i + run < bytes.size() && bytes[i + run] == bytes[i] && run < 63) ++run;
    if (run > 1 || bytes[i] >= 0xC0) {
      out.push_back(std::uint8_t(0xC0 | run));
      out.push_back(bytes[i]);
    } else {
      out.push_back(bytes[i]);
    }
    i += run;
  }
  return out;
}

std::vector<std::uint8_t> MakePcx(const TPcxFixture& f) {
  // Manufacturer byte 0x0A, version, encoding (1 for RLE) and bits per plane.
  std::vector<std::uint8_t> out{0x0A, std::uint8_t(f.Version), std::uint8_t(f.Rle ? 1 : 0),
                                std::uint8_t(f.BitsPerPlane)};
  Put16(out, 0);
  Put16(out, 0);
  // The window is inclusive, so the maximum coordinates are the width and height minus one.
  Put16(out, std::uint32_t(f.Width - 1));
  Put16(out, std::uint32_t(f.Height - 1));
  Put16(out, std::uint32_t(f.DpiX));
  Put16(out, std::uint32_t(f.DpiY));
  // The header palette always takes 16 RGB entries, 48 bytes, and missing entries are zero.
  for (int i = 0; i < 16; ++i) PutRgb(out, i < int(f.HeaderPalette.size()) ? f.HeaderPalette[i] : 0);
  out.push_back(0);
  out.push_back(std::uint8_t(f.Planes));
  Put16(out, std::uint32_t(f.BytesPerLine));
  Put16(out, 1);
  // The fields so far take 70 bytes; the rest of the 128-byte header is zero.
  out.resize(128, 0);
  std::vector<std::uint8_t> stream;
  for (const auto& line : f.Lines) stream.insert(stream.end(), line.begin(), line.end());
  // All lines are joined before coding, so one run can span the end of a line and the start of the
  // next.
  if (f.Rle) stream = PcxRle(stream);
  out.insert(out.end(), stream.begin(), stream.end());
  if (!f.VgaPalette.empty()) {
    out.push_back(0x0C);
    for (TColor c : f.VgaPalette) PutRgb(out, c);
  }
  return out;
}

std::vector<std::uint8_t> MakeTga(const TTgaFixture& f) {
  // The 18-byte header: id length, colour map type (1 when MapBits is set), image type, map first
  // and length, entry size, x and y origin (0), width, height, pixel depth and descriptor.
  std::vector<std::uint8_t> out{std::uint8_t(f.Id.size()), std::uint8_t(f.MapBits ? 1 : 0),
                                std::uint8_t(f.ImageType)};
  Put16(out, std::uint32_t(f.MapFirst));
  Put16(out, std::uint32_t(f.MapEntries.size()));
  out.push_back(std::uint8_t(f.MapBits));
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, std::uint32_t(f.Width));
  Put16(out, std::uint32_t(f.Height));
  out.push_back(std::uint8_t(f.Bits));
  out.push_back(std::uint8_t(f.Descriptor));
  out.insert(out.end(), f.Id.begin(), f.Id.end());
  for (std::uint32_t e : f.MapEntries)
    for (int i = 0; i < (f.MapBits + 7) / 8; ++i) out.push_back(std::uint8_t(e >> (8 * i)));
  out.insert(out.end(), f.Pixels.begin(), f.Pixels.end());
  if (f.AttributesType >= 0) {
    // The footer needs the extension area's offset, which is the file size before the area is
    // added.
    const std::size_t extension = out.size();
    std::vector<std::uint8_t> area(495, 0);
    area[0] = 495 & 0xFF;
    area[1] = 495 >> 8;
    // The first two bytes hold the area's size of 495, and its last byte holds the attributes
    // type.
    area[494] = std::uint8_t(f.AttributesType);
    out.insert(out.end(), area.begin(), area.end());
    Put32(out, std::uint32_t(extension));
    // A developer directory offset of 0 means there is no directory.
    Put32(out, 0);
    const char signature[] = "TRUEVISION-XFILE.";
    // sizeof counts the terminating zero, so the signature takes 18 bytes and the footer 26.
    out.insert(out.end(), signature, signature + sizeof signature);
  }
  return out;
}

std::vector<std::uint8_t> MakeIconDib(const TIconDib& d) {
  std::vector<std::uint8_t> out;
  Put32(out, 40);
  Put32(out, std::uint32_t(d.Width));
  // The stored height counts the colour rows and the mask rows together.
  Put32(out, std::uint32_t(d.Height * 2));
  Put16(out, 1);
  Put16(out, std::uint32_t(d.Bits));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  // Compression, image size and resolutions are all zero; the colours-used field is the palette
  // size.
  Put32(out, std::uint32_t(d.Palette.size()));
  Put32(out, 0);
  for (TColor c : d.Palette) {
    // Colour table entries are stored blue, green, red and then a zero byte.
    out.push_back(GetBValue(c));
    out.push_back(GetGValue(c));
    out.push_back(GetRValue(c));
    out.push_back(0);
  }
  // Both row lists are given top first and written in reverse, so the file holds them bottom-up,
  // colour rows before mask rows.
  for (auto r = d.ColourRows.rbegin(); r != d.ColourRows.rend(); ++r) out.insert(out.end(), r->begin(), r->end());
  for (auto r = d.MaskRows.rbegin(); r != d.MaskRows.rend(); ++r) out.insert(out.end(), r->begin(), r->end());
  return out;
}

std::vector<std::uint8_t> MakeIco(const std::vector<std::vector<std::uint8_t>>& images, int type) {
  std::vector<std::uint8_t> out;
  Put16(out, 0);
  Put16(out, std::uint32_t(type));
  Put16(out, std::uint32_t(images.size()));
  // Image data starts after the 6-byte header and 16 bytes per directory entry; for example, two
  // images of 100 and 200 bytes lie at 38 and 138.
  std::uint32_t offset = std::uint32_t(6 + 16 * images.size());
  for (const auto& image : images) {
    // Directory sizes deliberately 0 ("256"): the reader must judge by the image.
    out.insert(out.end(), {0, 0, 0, 0});
    // Every entry gets 1 and 32 for these two words, whatever the type.
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, std::uint32_t(image.size()));
    Put32(out, offset);
    offset += std::uint32_t(image.size());
  }
  for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
  return out;
}

}  // namespace plumvex::test
