// PCX reader: every plane layout on small hand-built files (RLE and plain,
// odd line lengths, runs that cross row ends), compared pixel by pixel, and
// the header's resolution.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "support/fixture_raster.h"

namespace plumvex {
namespace {

using test::TPcxFixture;

constexpr int kW = 11, kH = 3;

int IndexAt(int x, int y, int colours) { return (x * 5 + y * 3) % colours; }

std::vector<TColor> Ramp(int count) {
  std::vector<TColor> pal;
  for (int i = 0; i < count; ++i)
    pal.push_back(RGB(std::uint8_t(i * 13), std::uint8_t(255 - i), std::uint8_t(i * 7 + 1)));
  return pal;
}

struct TPcxCase {
  const char* Name;
  std::function<TPcxFixture()> Make;
  int ExpectedBits;
  std::function<TColor(int x, int y)> Expected;
  friend void PrintTo(const TPcxCase& c, std::ostream* os) { *os << c.Name; }
};

// Lines of one bit per pixel per plane; plane p holds bit p of the index.
TPcxFixture Planar(int planes, int bytesPerLine) {
  TPcxFixture f;
  f.BitsPerPlane = 1, f.Planes = planes, f.Width = kW, f.Height = kH, f.BytesPerLine = bytesPerLine;
  f.HeaderPalette = Ramp(16);
  for (int y = 0; y < kH; ++y) {
    std::vector<std::uint8_t> line(std::size_t(planes * bytesPerLine), 0);
    for (int p = 0; p < planes; ++p)
      for (int x = 0; x < kW; ++x)
        if ((IndexAt(x, y, 1 << planes) >> p) & 1) line[std::size_t(p * bytesPerLine + x / 8)] |= std::uint8_t(0x80 >> (x % 8));
    f.Lines.push_back(line);
  }
  return f;
}

std::vector<TPcxCase> Cases() {
  const auto pal16 = Ramp(16);
  const auto pal256 = Ramp(256);
  return {
      {"mono_odd_line", [] { return Planar(1, 3); }, 1,
       [](int x, int y) { return IndexAt(x, y, 2) ? kWhite : kBlack; }},
      {"planar_2", [] { return Planar(2, 2); }, 4, [pal16](int x, int y) { return pal16[IndexAt(x, y, 4)]; }},
      {"planar_4", [] { return Planar(4, 2); }, 4, [pal16](int x, int y) { return pal16[IndexAt(x, y, 16)]; }},
      {"packed_4",
       [] {
         TPcxFixture f;
         f.BitsPerPlane = 4, f.Width = kW, f.Height = kH, f.BytesPerLine = 7, f.HeaderPalette = Ramp(16);
         for (int y = 0; y < kH; ++y) {
           std::vector<std::uint8_t> line(7, 0);
           for (int x = 0; x < kW; ++x) line[std::size_t(x / 2)] |= std::uint8_t(IndexAt(x, y, 16) << (x % 2 ? 0 : 4));
           f.Lines.push_back(line);
         }
         return f;
       },
       4, [pal16](int x, int y) { return pal16[IndexAt(x, y, 16)]; }},
      {"vga_256_odd_line",
       [] {
         TPcxFixture f;
         f.Width = kW, f.Height = kH, f.BytesPerLine = 13, f.VgaPalette = Ramp(256);
         for (int y = 0; y < kH; ++y) {
           std::vector<std::uint8_t> line(13, 0xC7);  // the padding forms runs into the next row
           for (int x = 0; x < kW; ++x) line[std::size_t(x)] = std::uint8_t(IndexAt(x, y, 256) + 150);
           f.Lines.push_back(line);
         }
         return f;
       },
       8, [pal256](int x, int y) { return pal256[std::size_t(IndexAt(x, y, 256) + 150)]; }},
      {"vga_run_across_rows",
       [] {
         TPcxFixture f;
         f.Width = kW, f.Height = kH, f.BytesPerLine = 12, f.VgaPalette = Ramp(256);
         for (int y = 0; y < kH; ++y) f.Lines.push_back(std::vector<std::uint8_t>(12, 9));
         return f;
       },
       8, [pal256](int, int) { return pal256[9]; }},
      {"rgb_planes_uncompressed",
       [] {
         TPcxFixture f;
         f.Rle = false, f.Planes = 3, f.Width = kW, f.Height = kH, f.BytesPerLine = 12;
         for (int y = 0; y < kH; ++y) {
           std::vector<std::uint8_t> line(36, 0);
           for (int x = 0; x < kW; ++x) {
             line[std::size_t(x)] = std::uint8_t(x * 20);
             line[std::size_t(12 + x)] = std::uint8_t(y * 90);
             line[std::size_t(24 + x)] = std::uint8_t(255 - x);
           }
           f.Lines.push_back(line);
         }
         return f;
       },
       24, [](int x, int y) { return RGB(std::uint8_t(x * 20), std::uint8_t(y * 90), std::uint8_t(255 - x)); }},
  };
}

class PcxLayouts : public ::testing::TestWithParam<TPcxCase> {};

TEST_P(PcxLayouts, DecodesEveryPixel) {
  const TPcxCase& c = GetParam();
  TIOParamsVals params;
  const TBitmap bmp = ReadImage(test::MakePcx(c.Make()), "f.pcx", params);
  ASSERT_EQ(bmp.Width(), kW);
  ASSERT_EQ(bmp.Height(), kH);
  EXPECT_EQ(bmp.BitsPerPixel(), c.ExpectedBits);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(bmp.PixelColor(x, y), c.Expected(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Cases, PcxLayouts, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(PcxReader, HeaderResolutionBecomesDpi) {
  TPcxFixture f = Planar(1, 2);
  f.DpiX = 300, f.DpiY = 150;
  TIOParamsVals params;
  ReadImage(test::MakePcx(f), "f.pcx", params);
  EXPECT_EQ(params.DpiX, 300);
  EXPECT_EQ(params.DpiY, 150);
}

// The 256-colour palette sits after a 0x0C marker at the end; a file without
// it must not be decoded with whatever bytes happen to be there.
TEST(PcxReader, MissingVgaPaletteIsRefused) {
  TPcxFixture f;
  f.Width = 2, f.Height = 1, f.BytesPerLine = 2, f.Lines = {{1, 2}};
  TIOParamsVals params;
  EXPECT_THROW(ReadImage(test::MakePcx(f), "f.pcx", params), EInvalidGraphic);
}

}  // namespace
}  // namespace plumvex
