// TGA reader: every image type and pixel size on small hand-built files, both
// origins and right-to-left rows, RLE packets that cross row ends, colour
// maps with a first-entry offset, and alpha over the background colour.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "support/fixture_raster.h"

namespace plumvex {
namespace {

using test::TTgaFixture;

// Every case stores a 5 x 3 picture. The fixtures, the test's size checks and the expected-colour
// functions all read these two constants.
constexpr int kW = 5, kH = 3;
// Transparent pixels must come out in this colour. The test passes it as the read option's
// background, and the alpha cases' expected functions return it directly.
constexpr TColor kBackground = RGB(10, 20, 30);

// The picture every case stores, top row first.
TColor Pixel(int x, int y) { return RGB(std::uint8_t(x * 50), std::uint8_t(y * 100), std::uint8_t(200 - x)); }

// Stored order: bottom row first unless top-down; right to left when asked.
std::vector<std::pair<int, int>> StoredOrder(int descriptor) {
  // The outer loop walks stored rows and the inner loop walks stored columns. Bit 0x10 mirrors x
  // and bit 0x20 keeps rows top first, so descriptor 0 yields (0, 2) first and (4, 0) last.
  std::vector<std::pair<int, int>> order;
  for (int n = 0; n < kH; ++n)
    for (int i = 0; i < kW; ++i)
      order.emplace_back((descriptor & 0x10) ? kW - 1 - i : i, (descriptor & 0x20) ? n : kH - 1 - n);
  return order;
}

// Stores one pixel as three bytes in blue, green, red order, the byte order every true-colour case
// here uses.
void PutBgr(std::vector<std::uint8_t>& out, TColor c) {
  out.insert(out.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
}

// Only the descriptor varies between callers, and the bytes follow StoredOrder, so every layout
// must decode back to the same Pixel picture.
TTgaFixture TrueColor24(int descriptor) {
  TTgaFixture f;
  f.Width = kW, f.Height = kH, f.Descriptor = descriptor;
  for (auto [x, y] : StoredOrder(descriptor)) PutBgr(f.Pixels, Pixel(x, y));
  return f;
}

// A colour map whose entries are the picture's pixels, indexed from `first`.
TTgaFixture Mapped(int mapBits, int first) {
  TTgaFixture f;
  // Image type 1 with 8-bit indices. Entry k holds the pixel with y * kW + x equal to k, packed
  // with blue in the low byte. 32-bit entries get a full 0xFF alpha so none of them reads as
  // transparent.
  f.ImageType = 1, f.Width = kW, f.Height = kH, f.Bits = 8, f.MapBits = mapBits, f.MapFirst = first;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const TColor c = Pixel(x, y);
      f.MapEntries.push_back(std::uint32_t(GetBValue(c)) | (GetGValue(c) << 8) | (GetRValue(c) << 16) |
                             (mapBits == 32 ? 0xFF000000u : 0));
    }
  // Indices are offset by first. With first 7, pixel (0, 0) is stored as 7 and the reader must
  // subtract MapFirst to reach entry 0. The largest index, 14 + 7 = 21, still fits a byte.
  for (auto [x, y] : StoredOrder(0)) f.Pixels.push_back(std::uint8_t(first + y * kW + x));
  return f;
}

// Gives what a channel decodes to after being kept in 5 bits. For 200, the top five bits are 25,
// and 25 * 255 / 31 = 205.
std::uint8_t Five(std::uint8_t v) { return std::uint8_t((v >> 3) * 255 / 31); }

// A fixture maker, the bit depth the decoded bitmap must report, and the colour expected at each
// pixel. PrintTo prints only Name, so a failing case is reported by its name.
struct TTgaCase {
  const char* Name;
  std::function<TTgaFixture()> Make;
  int ExpectedBits;
  std::function<TColor(int x, int y)> Expected;
  friend void PrintTo(const TTgaCase& c, std::ostream* os) { *os << c.Name; }
};

std::vector<TTgaCase> Cases() {
  return {
      {"true24_bottom_up", [] { return TrueColor24(0); }, 24, Pixel},
      {"true24_top_down", [] { return TrueColor24(0x20); }, 24, Pixel},
      {"true24_right_to_left", [] { return TrueColor24(0x10); }, 24, Pixel},
      {"true32_alpha",
       [] {
         TTgaFixture f;
         // 0x28 means top-down rows with 8 attribute bits. The alpha byte after each BGR triple is
         // zero in column 0, so that column must show the background and the result is 24-bit.
         f.Width = kW, f.Height = kH, f.Bits = 32, f.Descriptor = 0x28;
         for (auto [x, y] : StoredOrder(0x28)) {
           PutBgr(f.Pixels, Pixel(x, y));
           f.Pixels.push_back(x == 0 ? 0 : 255);
         }
         return f;
       },
       24, [](int x, int y) { return x == 0 ? kBackground : Pixel(x, y); }},
      {"true32_alpha_declared_unused",
       [] {
         TTgaFixture f;
         // AttributesType 0 declares the alpha bytes unused. Although every alpha here is zero,
         // each pixel must keep its own colour instead of becoming the background.
         f.Width = kW, f.Height = kH, f.Bits = 32, f.Descriptor = 0x28, f.AttributesType = 0;
         for (auto [x, y] : StoredOrder(0x28)) {
           PutBgr(f.Pixels, Pixel(x, y));
           f.Pixels.push_back(0);
         }
         return f;
       },
       24, Pixel},
      {"true16_attribute_bit",
       [] {
         TTgaFixture f;
         // 0x21 is top-down with one attribute bit. Each pixel is a little-endian 5-5-5 word with
         // red highest. Only row 1 leaves bit 0x8000 clear, and the expected function turns that
         // row into the background.
         f.Width = kW, f.Height = kH, f.Bits = 16, f.Descriptor = 0x21;
         for (auto [x, y] : StoredOrder(0x21)) {
           const TColor c = Pixel(x, y);
           const int v = ((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) | (GetBValue(c) >> 3) |
                         (y == 1 ? 0 : 0x8000);
           f.Pixels.insert(f.Pixels.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
         }
         return f;
       },
       24,
       [](int x, int y) {
         const TColor c = Pixel(x, y);
         return y == 1 ? kBackground : RGB(Five(GetRValue(c)), Five(GetGValue(c)), Five(GetBValue(c)));
       }},
      {"mapped24_first_entry_7", [] { return Mapped(24, 7); }, 8, Pixel},
      {"mapped32", [] { return Mapped(32, 0); }, 8, Pixel},
      {"grey8_rle_runs_cross_rows",
       [] {
         TTgaFixture f;
         f.ImageType = 11, f.Width = kW, f.Height = kH, f.Bits = 8, f.Descriptor = 0x20;
         // 7 x 40, then 8 literal pixels 0..7: the run covers row 0 and two of row 1.
         f.Pixels = {0x80 | 6, 40, 7, 0, 1, 2, 3, 4, 5, 6, 7};
         return f;
       },
       8,
       [](int x, int y) {
         // The file is top-down, so n is also the stored position. For example, (2, 1) is n 7, the
         // first literal, and decodes to 0.
         const int n = y * kW + x;
         const std::uint8_t v = std::uint8_t(n < 7 ? 40 : n - 7);
         return RGB(v, v, v);
       }},
      // Grey and alpha bytes per pixel: the first column transparent, the
      // second half covered, the rest opaque.
      {"grey16_alpha",
       [] {
         TTgaFixture f;
         f.ImageType = 3, f.Width = kW, f.Height = kH, f.Bits = 16, f.Descriptor = 0x28;
         for (auto [x, y] : StoredOrder(0x28))
           f.Pixels.insert(f.Pixels.end(), {std::uint8_t(x * 40 + y), std::uint8_t(x == 0 ? 0 : x == 1 ? 128 : 255)});
         return f;
       },
       24,
       [](int x, int y) {
         const int v = x * 40 + y;
         if (x == 0) return kBackground;
         // Alpha 128 blends the grey with the background at weight 127 and rounds. At (1, 0), grey
         // 40 gives red (5120 + 1270 + 127) / 255 = 25.
         if (x == 1)
           return RGB(std::uint8_t((v * 128 + 10 * 127 + 127) / 255), std::uint8_t((v * 128 + 20 * 127 + 127) / 255),
                      std::uint8_t((v * 128 + 30 * 127 + 127) / 255));
         return RGB(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v));
       }},
      {"grey16_alpha_bits_unset",
       [] {
         TTgaFixture f;
         // The same bytes as above, but 0x20 declares no attribute bits. The zero second bytes are
         // therefore not treated as alpha, and the result stays 8-bit grey.
         f.ImageType = 3, f.Width = kW, f.Height = kH, f.Bits = 16, f.Descriptor = 0x20;
         for (auto [x, y] : StoredOrder(0x20)) f.Pixels.insert(f.Pixels.end(), {std::uint8_t(x * 40 + y), 0});
         return f;
       },
       8, [](int x, int y) { return RGB(std::uint8_t(x * 40 + y), std::uint8_t(x * 40 + y), std::uint8_t(x * 40 + y)); }},
      {"true24_rle_raw_and_run",
       [] {
         TTgaFixture f = TrueColor24(0x20);
         std::vector<std::uint8_t> packed;
         // Literal packet of all pixels but the last three, then a run of three.
         packed.push_back(std::uint8_t(kW * kH - 3 - 1));
         packed.insert(packed.end(), f.Pixels.begin(), f.Pixels.end() - 9);
         // The run header 0x80 | 2 repeats the following white pixel three times. Top-down storage
         // puts these in the last three columns of the bottom row.
         packed.push_back(0x80 | 2);
         PutBgr(packed, kWhite);
         f.ImageType = 10, f.Pixels = packed;
         return f;
       },
       24, [](int x, int y) { return y == kH - 1 && x >= kW - 3 ? kWhite : Pixel(x, y); }},
  };
}

class TgaLayouts : public ::testing::TestWithParam<TTgaCase> {};

TEST_P(TgaLayouts, DecodesEveryPixel) {
  const TTgaCase& c = GetParam();
  TIOParamsVals params;
  TReadOptions options;
  options.Background = kBackground;
  // Each case's fixture is built fresh by Make and encoded by MakeTga. The background option
  // supplies the colour expected wherever a pixel is transparent.
  const TBitmap bmp = ReadImage(test::MakeTga(c.Make()), "f.tga", params, options);
  ASSERT_EQ(bmp.Width(), kW);
  ASSERT_EQ(bmp.Height(), kH);
  EXPECT_EQ(bmp.BitsPerPixel(), c.ExpectedBits);
  // ASSERT stops at the first wrong pixel and reports its coordinates, rather than flooding the
  // log with one failure per pixel.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(bmp.PixelColor(x, y), c.Expected(x, y)) << x << "," << y;
}

// Each case's Name becomes the test suffix, so names must stay unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TgaLayouts, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// The same bytes open under every name of the family.
TEST(TgaReader, EveryExtensionOfTheFamilyReads) {
  // Descriptor 0 stores the bottom row first, so (1, 2) comes from the first stored row. This also
  // checks that row order is undone under every name.
  const auto bytes = test::MakeTga(TrueColor24(0));
  for (const char* name : {"a.tga", "b.TARGA", "c.vda", "d.icb", "e.vst", "f.pix"}) {
    TIOParamsVals params;
    EXPECT_EQ(ReadImage(bytes, name, params).PixelColor(1, 2), Pixel(1, 2)) << name;
  }
}

}  // namespace
}  // namespace plumvex
