// PNG reader: every colour type and bit depth, interlacing, transparency over
// the background colour, pHYs, damaged files, and the PngSuite pictures.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "support/fixture_png.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using test::MakePng;
using test::TPngFixture;

// A sample pattern that visits every value of the bit depth.
std::uint16_t SampleAt(int x, int y, int channel, int bitDepth) {
  // The sum is reduced modulo 2^depth, so every sample fits the depth. For 16-bit it is first
  // multiplied by 4099 so both bytes vary: x=1, y=0, channel 0 gives 7 * 4099 = 28693, which is
  // below 65536.
  const int max = (1 << bitDepth) - 1;
  return std::uint16_t((x * 7 + y * 13 + channel * 5) * (bitDepth == 16 ? 4099 : 1) % (max + 1));
}

// Scales a sample to 0..255 with rounding. For example, 4-bit 3 becomes 3 * 255 / 15 = 51, 1-bit 1
// becomes 255, and 16-bit 28693 becomes 111.65, which rounds to 112.
int To8(int value, int bitDepth) {
  return int(std::lround(value * 255.0 / ((1 << bitDepth) - 1)));
}

// One decode case: a libpng colour type constant, bits per sample, and whether the file is Adam7
// interlaced.
struct TFormatCase {
  int ColorType, BitDepth;
  bool Interlaced;
  // Printed field by field: gtest's byte dump would read the struct's padding.
  friend void PrintTo(const TFormatCase& c, std::ostream* os) {
    *os << c.ColorType << "/" << c.BitDepth << (c.Interlaced ? "/interlaced" : "");
  }
};

// Produces names such as type3_4bit_interlaced. These use only letters, digits and underscores, as
// gtest requires for parameter names.
std::string CaseName(const ::testing::TestParamInfo<TFormatCase>& info) {
  const TFormatCase& c = info.param;
  return "type" + std::to_string(c.ColorType) + "_" + std::to_string(c.BitDepth) + "bit" +
         (c.Interlaced ? "_interlaced" : "");
}

class PngFormats : public ::testing::TestWithParam<TFormatCase> {};

// Each colour type and depth must expand to the same 8-bit RGB the samples
// describe; an odd width checks packed rows that end inside a byte.
TEST_P(PngFormats, DecodesExactPixels) {
  // Each case builds a 13 x 9 picture. With 13 pixels per row, rows of 1-, 2- and 4-bit samples
  // end part way into their last byte.
  const TFormatCase c = GetParam();
  TPngFixture f;
  f.Width = 13;
  f.Height = 9;
  f.ColorType = c.ColorType;
  f.BitDepth = c.BitDepth;
  f.Interlaced = c.Interlaced;
  const int channels = test::PngChannels(c.ColorType);
  // The palette has 2^depth entries, so every index SampleAt can produce is valid. At 8 bits, i *
  // 3 wraps through the uint8_t cast.
  if (c.ColorType == PNG_COLOR_TYPE_PALETTE)
    for (int i = 0; i < (1 << c.BitDepth); ++i)
      f.Palette.push_back(RGB(std::uint8_t(i * 3), std::uint8_t(255 - i), std::uint8_t(i ^ 0x55)));
  for (int y = 0; y < f.Height; ++y)
    for (int x = 0; x < f.Width; ++x)
      for (int ch = 0; ch < channels; ++ch) {
        std::uint16_t v = SampleAt(x, y, ch, c.BitDepth);
        // Keep alpha opaque here; compositing has its own test.
        if ((c.ColorType & PNG_COLOR_MASK_ALPHA) && ch == channels - 1) v = (1 << c.BitDepth) - 1;
        f.Samples.push_back(v);
      }
  TIOParamsVals params;
  const TBitmap bmp = ReadImage(MakePng(f), "f.png", params);
  ASSERT_EQ(bmp.Width(), 13);
  ASSERT_EQ(bmp.Height(), 9);
  // For 16-bit the test allows one step of difference from To8's rounding, in case the reader
  // reduces 16-bit samples to 8 bits another way.
  const int tolerance = c.BitDepth == 16 ? 1 : 0;
  for (int y = 0; y < f.Height; ++y)
    for (int x = 0; x < f.Width; ++x) {
      // Samples are stored row by row with the channels of each pixel next to each other. This
      // points at the first sample of pixel (x, y).
      const std::uint16_t* s = &f.Samples[(std::size_t(y) * f.Width + x) * channels];
      int r, g, b;
      if (c.ColorType == PNG_COLOR_TYPE_PALETTE) {
        // In palette files the single sample is the palette index.
        const TColor p = f.Palette[s[0]];
        r = GetRValue(p), g = GetGValue(p), b = GetBValue(p);
      } else if (channels >= 3) {
        r = To8(s[0], c.BitDepth), g = To8(s[1], c.BitDepth), b = To8(s[2], c.BitDepth);
      } else {
        // Grey and grey-alpha pixels spread their first sample over red, green and blue. The alpha
        // sample is never read.
        r = g = b = To8(s[0], c.BitDepth);
      }
      const TColor got = bmp.PixelColor(x, y);
      ASSERT_NEAR(GetRValue(got), r, tolerance) << x << "," << y;
      ASSERT_NEAR(GetGValue(got), g, tolerance) << x << "," << y;
      ASSERT_NEAR(GetBValue(got), b, tolerance) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllTypes, PngFormats,
    ::testing::Values(TFormatCase{PNG_COLOR_TYPE_GRAY, 1, false}, TFormatCase{PNG_COLOR_TYPE_GRAY, 2, false},
                      TFormatCase{PNG_COLOR_TYPE_GRAY, 4, true}, TFormatCase{PNG_COLOR_TYPE_GRAY, 8, false},
                      TFormatCase{PNG_COLOR_TYPE_GRAY, 16, false}, TFormatCase{PNG_COLOR_TYPE_RGB, 8, false},
                      TFormatCase{PNG_COLOR_TYPE_RGB, 8, true}, TFormatCase{PNG_COLOR_TYPE_RGB, 16, true},
                      TFormatCase{PNG_COLOR_TYPE_PALETTE, 1, false}, TFormatCase{PNG_COLOR_TYPE_PALETTE, 2, false},
                      TFormatCase{PNG_COLOR_TYPE_PALETTE, 4, true}, TFormatCase{PNG_COLOR_TYPE_PALETTE, 8, false},
                      TFormatCase{PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
                      TFormatCase{PNG_COLOR_TYPE_GRAY_ALPHA, 16, false},
                      TFormatCase{PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
                      TFormatCase{PNG_COLOR_TYPE_RGB_ALPHA, 16, false}),
    CaseName);

// Transparent pixels take exactly the background colour, opaque ones keep
// their own, and partial alpha blends between them.
TEST(PngReader, CompositesAlphaOverBackground) {
  TPngFixture f;
  f.Width = 3;
  f.Height = 1;
  f.ColorType = PNG_COLOR_TYPE_RGB_ALPHA;
  // Three pixels share one colour and have alpha 0, 255 and 128.
  f.Samples = {200, 100, 50, 0, 200, 100, 50, 255, 200, 100, 50, 128};
  TReadOptions options;
  options.Background = RGB(10, 20, 240);
  TIOParamsVals params;
  const TBitmap bmp = ReadImage(MakePng(f), "a.png", params, options);
  EXPECT_EQ(bmp.PixelColor(0, 0), RGB(10, 20, 240));
  EXPECT_EQ(bmp.PixelColor(1, 0), RGB(200, 100, 50));
  // Adding 127 before dividing by 255 rounds to nearest. For red: (25600 + 1270 + 127) / 255 =
  // 105.
  EXPECT_EQ(bmp.PixelColor(2, 0), RGB((200 * 128 + 10 * 127 + 127) / 255,
                                      (100 * 128 + 20 * 127 + 127) / 255,
                                      (50 * 128 + 240 * 127 + 127) / 255));
}

// tRNS makes palette entries and one grey level transparent.
TEST(PngReader, TrnsChunksMakePixelsTransparent) {
  TPngFixture pal;
  pal.Width = 2;
  pal.Height = 1;
  pal.ColorType = PNG_COLOR_TYPE_PALETTE;
  pal.Palette = {RGB(1, 2, 3), RGB(4, 5, 6)};
  // Only palette entry 0 gets an alpha value. Under the PNG rules, entries past the end of tRNS
  // stay opaque, so index 1 keeps its colour.
  pal.PaletteAlpha = {0};
  pal.Samples = {0, 1};
  TReadOptions options;
  options.Background = RGB(9, 99, 199);
  TIOParamsVals params;
  TBitmap bmp = ReadImage(MakePng(pal), "t.png", params, options);
  EXPECT_EQ(bmp.PixelColor(0, 0), RGB(9, 99, 199));
  EXPECT_EQ(bmp.PixelColor(1, 0), RGB(4, 5, 6));

  TPngFixture grey;
  grey.Width = 2;
  grey.Height = 1;
  grey.ColorType = PNG_COLOR_TYPE_GRAY;
  grey.BitDepth = 4;
  // Grey level 3 is transparent. The other sample, 15, is the 4-bit maximum, so it must read as
  // white.
  grey.TransparentGrey = 3;
  grey.Samples = {3, 15};
  bmp = ReadImage(MakePng(grey), "t.png", params, options);
  EXPECT_EQ(bmp.PixelColor(0, 0), RGB(9, 99, 199));
  EXPECT_EQ(bmp.PixelColor(1, 0), kWhite);
}

// Write says whether a pHYs chunk is emitted. X and Y are pixels per unit, Metres selects the
// metre unit, and DpiX and DpiY are the values expected after reading.
struct TPhysCase {
  bool Write;
  std::uint32_t X, Y;
  bool Metres;
  int DpiX, DpiY;
  // Printed field by field: gtest's byte dump would read the struct's padding.
  friend void PrintTo(const TPhysCase& c, std::ostream* os) {
    *os << c.X << "x" << c.Y << (c.Metres ? " per metre" : "");
  }
};

class PngPhys : public ::testing::TestWithParam<TPhysCase> {};

// Pixels per metre convert to rounded dpi; anything else leaves no resolution.
TEST_P(PngPhys, SetsDpi) {
  const TPhysCase c = GetParam();
  TPngFixture f;
  f.Width = f.Height = 1;
  f.ColorType = PNG_COLOR_TYPE_GRAY;
  f.Samples = {0};
  f.WritePhys = c.Write;
  f.PhysX = c.X;
  f.PhysY = c.Y;
  f.PhysInMetres = c.Metres;
  TIOParamsVals params;
  // The non-zero preset shows that the reader resets the resolution to 0 when the pHYs chunk is
  // missing or has no unit.
  params.DpiX = params.DpiY = 555;
  ReadImage(MakePng(f), "r.png", params);
  EXPECT_EQ(params.DpiX, c.DpiX);
  EXPECT_EQ(params.DpiY, c.DpiY);
}

// 2835 per metre * 0.0254 = 72.009, which rounds to 72, and 11811 * 0.0254 = 299.9994, which
// rounds to 300. A unit-less chunk gives 0, as does no chunk at all.
INSTANTIATE_TEST_SUITE_P(Units, PngPhys,
                         ::testing::Values(TPhysCase{true, 2835, 11811, true, 72, 300},
                                           TPhysCase{true, 2, 3, false, 0, 0},
                                           TPhysCase{false, 0, 0, true, 0, 0}));

TPngFixture Grey8(int width, int height) {
  TPngFixture f;
  f.Width = width;
  f.Height = height;
  f.ColorType = PNG_COLOR_TYPE_GRAY;
  // Level i * 37 mod 256 changes from pixel to pixel, so the compressed data stays large enough
  // for a cut to land inside it.
  for (int i = 0; i < width * height; ++i) f.Samples.push_back(std::uint16_t(i * 37 % 256));
  return f;
}

TEST(PngReader, RefusesTruncatedFile) {
  std::vector<std::uint8_t> bytes = MakePng(Grey8(64, 64));
  // Keeping two thirds of a 64 x 64 file cuts the file before its data ends.
  bytes.resize(bytes.size() * 2 / 3);
  TIOParamsVals params;
  EXPECT_THROW(ReadImage(bytes, "cut.png", params), EInvalidGraphic);
}

// A tiny file whose header claims a huge picture must be refused before the
// reader allocates for it.
TEST(PngReader, RefusesHeaderClaimingMoreThanTheFileHolds) {
  // The byte offsets assume the usual layout: an 8-byte signature, then IHDR's length at 8, its
  // type at 12, width at 16, height at 20, and its 13 data bytes, so its CRC sits at 29.
  std::vector<std::uint8_t> bytes = MakePng(Grey8(1, 1));
  // Patch IHDR to 16000 x 16000 and fix its CRC.
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    // Writes v most significant byte first, as PNG stores integers.
    for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(v >> (24 - 8 * i));
  };
  put32(16, 16000);
  put32(20, 16000);
  // The CRC covers IHDR's type and data, 17 bytes from offset 12. crc32(0, nullptr, 0) gives
  // zlib's starting value, so the patched header passes its CRC check and only the size claim is
  // left to be refused.
  put32(29, std::uint32_t(crc32(crc32(0, nullptr, 0), &bytes[12], 17)));
  TIOParamsVals params;
  try {
    ReadImage(bytes, "big.png", params);
    FAIL() << "accepted";
  } catch (const EInvalidGraphic& e) {
    // Checks that the refusal comes from the size check and not from some other error.
    EXPECT_NE(std::string(e.what()).find("more pixel data"), std::string::npos) << e.what();
  }
}

// ---- PngSuite ---------------------------------------------------------------

std::vector<int> ReadJsonNumbers(const std::filesystem::path& path) {
  // Collects every run of decimal digits in order and ignores the JSON structure. Digits anywhere
  // in the file therefore count as values, and a minus sign is dropped.
  std::ifstream in(path);
  std::vector<int> values;
  std::string token;
  char ch;
  while (in.get(ch)) {
    if (ch >= '0' && ch <= '9') {
      token += ch;
    } else if (!token.empty()) {
      values.push_back(std::stoi(token));
      token.clear();
    }
  }
  return values;
}

std::vector<std::string> SuiteFiles() {
  std::vector<std::string> names;
  const auto root = test::SharedTestData();
  // With no shared data or no pngsuite/png directory, the list is empty and the suite test skips.
  if (root.empty() || !std::filesystem::is_directory(root / "pngsuite" / "png")) return names;
  for (const auto& e : std::filesystem::directory_iterator(root / "pngsuite" / "png"))
    if (e.path().extension() == ".png") names.push_back(e.path().filename().string());
  // Sorting makes the order of files, and so the trace output, the same on every run.
  std::sort(names.begin(), names.end());
  return names;
}

// The suite's reference pixels composited over white, the reader's default
// background, must match; the corrupt x* files must be refused.
TEST(PngSuite, MatchesReferencePixelsAndRefusesCorruptFiles) {
  const std::vector<std::string> names = SuiteFiles();
  if (names.empty()) GTEST_SKIP() << "PngSuite not available";
  const auto root = test::SharedTestData() / "pngsuite";
  int compared = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TIOParamsVals params;
    // Files whose names start with x are the corrupt ones. They must be refused with
    // EInvalidGraphic and are not compared.
    if (name[0] == 'x') {
      EXPECT_THROW(ReadImageFile(root / "png" / name, params), EInvalidGraphic);
      continue;
    }
    // Drops the four-character .png extension.
    const std::string stem = name.substr(0, name.size() - 4);
    auto json = root / "json" / (stem + "_to8.json");
    // An 8-bit reference, named with _to8, is preferred to the plain one.
    if (!std::filesystem::exists(json)) json = root / "json" / (stem + ".json");
    // The file is read even when there is no reference, so every file that is not corrupt must at
    // least decode without throwing.
    const TBitmap bmp = ReadImageFile(root / "png" / name, params);
    if (!std::filesystem::exists(json)) continue;
    std::vector<int> ref = ReadJsonNumbers(json);
    // Some 16-bit files have only 16-bit references: bring them to 8 bits.
    if (std::any_of(ref.begin(), ref.end(), [](int v) { return v > 255; }))
      for (int& v : ref) v = (v * 255 + 32767) / 65535;
    // The reference holds four numbers, red, green, blue and alpha, for each pixel, row by row.
    ASSERT_EQ(ref.size(), std::size_t(bmp.Width()) * bmp.Height() * 4);
    int mismatches = 0;
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x) {
        const int* p = &ref[(std::size_t(y) * bmp.Width() + x) * 4];
        const TColor got = bmp.PixelColor(x, y);
        const int a = p[3];
        // Blends the reference over white with the same rounding as the compositing test. Alpha 0
        // gives 255 and alpha 255 gives the channel itself.
        const int want[3] = {(p[0] * a + 255 * (255 - a) + 127) / 255,
                             (p[1] * a + 255 * (255 - a) + 127) / 255,
                             (p[2] * a + 255 * (255 - a) + 127) / 255};
        // A difference of one level per channel is allowed, covering rounding differences in
        // scaling and blending.
        if (std::abs(GetRValue(got) - want[0]) > 1 || std::abs(GetGValue(got) - want[1]) > 1 ||
            std::abs(GetBValue(got) - want[2]) > 1)
          ++mismatches;
      }
    EXPECT_EQ(mismatches, 0);
    ++compared;
  }
  // Requiring more than 100 compared files catches a suite that is present but whose references
  // were mostly skipped.
  EXPECT_GT(compared, 100);
}

}  // namespace
}  // namespace plumvex
