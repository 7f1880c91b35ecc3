// BMP reader: every bit depth and header kind on small hand-built files, RLE
// with uncovered pixels, and the BMP Suite's good, questionable and bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "support/fixture_bmp.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using test::MakeBmp;
using test::PackBmpIndices;
using test::TBmpFixture;

TBitmap Read(const TBmpFixture& f, const TReadOptions& options = {}) {
  TIOParamsVals params;
  return ReadImage(MakeBmp(f), "f.bmp", params, options);
}

// Odd-width indices that use every palette entry the depth allows.
std::vector<std::vector<int>> IndexRows(int width, int height, int bits) {
  std::vector<std::vector<int>> rows(height, std::vector<int>(width));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) rows[y][x] = (x + 3 * y) % (1 << bits);
  return rows;
}

std::vector<TColor> Ramp(int count) {
  std::vector<TColor> pal;
  for (int i = 0; i < count; ++i) pal.push_back(RGB(std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)));
  return pal;
}

class BmpIndexed : public ::testing::TestWithParam<std::tuple<int, int>> {};

// Packed rows of each depth, in both row orders and with both header kinds,
// must give the exact indices and the file's colour table.
TEST_P(BmpIndexed, KeepsIndicesAndPalette) {
  const auto [bits, infoSize] = GetParam();
  const auto rows = IndexRows(11, 5, bits);
  for (bool topDown : {false, true}) {
    if (infoSize == 12 && topDown) continue;  // core headers have no top-down form
    TBmpFixture f;
    f.InfoSize = infoSize;
    f.Width = 11;
    f.Height = topDown ? -5 : 5;
    f.BitCount = bits;
    f.Palette = Ramp(1 << bits);
    auto stored = rows;
    if (topDown) std::reverse(stored.begin(), stored.end());
    f.Pixels = PackBmpIndices(stored, bits);
    const TBitmap bmp = Read(f);
    ASSERT_EQ(bmp.BitsPerPixel(), bits == 2 ? 4 : bits);
    EXPECT_EQ(bmp.Palette(), f.Palette);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 11; ++x)
        ASSERT_EQ(bmp.PixelIndex(x, y), rows[y][x]) << x << "," << y << " top-down " << topDown;
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpIndexed,
                         ::testing::Combine(::testing::Values(1, 2, 4, 8),
                                            ::testing::Values(12, 40, 124)));

class BmpRowPadding : public ::testing::TestWithParam<int> {};

// Writers store whatever sits in the padding of a BMP row, and the reader's
// whole-row copy used to carry those bytes, and the unused bits after the last
// pixel, into the bitmap, where they reached written files and made equal
// pictures compare unequal. With a full colour table (the fast path) the
// pixels must come through and everything after them must be zero.
TEST_P(BmpRowPadding, UnusedBitsAndPaddingAreZero) {
  const int bits = GetParam();
  TBmpFixture f;
  f.Width = 3;
  f.Height = 2;
  f.BitCount = bits;
  f.Palette = Ramp(1 << bits);
  f.Pixels.assign(2 * 4, 0xFF);  // every pixel the last index, padding set
  const TBitmap bmp = Read(f);
  ASSERT_EQ(bmp.RowStride(), 4u);
  const std::size_t usedBits = std::size_t(bits) * 3;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) ASSERT_EQ(bmp.PixelIndex(x, y), (1 << bits) - 1) << x << "," << y;
    const std::uint8_t* row = bmp.Row(y);
    if (usedBits % 8) {
      EXPECT_EQ(row[usedBits / 8] & (0xFF >> (usedBits % 8)), 0) << "row " << y;
    }
    for (std::size_t i = (usedBits + 7) / 8; i < 4; ++i) EXPECT_EQ(row[i], 0) << "row " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpRowPadding, ::testing::Values(1, 4, 8));

struct TTrueColorCase {
  const char* Name;
  int BitCount;
  std::uint32_t Compression;
  std::vector<std::uint32_t> Masks;
  int InfoSize;
  // Printed by name: gtest's byte dump would read the struct's padding.
  friend void PrintTo(const TTrueColorCase& c, std::ostream* os) { *os << c.Name; }
};

class BmpTrueColor : public ::testing::TestWithParam<TTrueColorCase> {};

// 16-, 24- and 32-bit pixels, with default and explicit masks, scale each
// channel to the full 8-bit range.
TEST_P(BmpTrueColor, DecodesChannels) {
  const TTrueColorCase c = GetParam();
  TBmpFixture f;
  f.InfoSize = c.InfoSize;
  f.Width = 3;
  f.Height = 1;
  f.BitCount = c.BitCount;
  f.Compression = c.Compression;
  f.Masks = c.Masks;
  // Pixels: full red, full green, full blue (whatever the layout).
  const std::uint32_t red = c.Masks.empty() ? (c.BitCount == 16 ? 0x7C00 : 0xFF0000) : c.Masks[0];
  const std::uint32_t green = c.Masks.empty() ? (c.BitCount == 16 ? 0x03E0 : 0x00FF00) : c.Masks[1];
  const std::uint32_t blue = c.Masks.empty() ? (c.BitCount == 16 ? 0x001F : 0x0000FF) : c.Masks[2];
  for (std::uint32_t v : {red, green, blue})
    for (int i = 0; i < c.BitCount / 8; ++i) f.Pixels.push_back(std::uint8_t(v >> (8 * i)));
  while (f.Pixels.size() % 4) f.Pixels.push_back(0);
  const TBitmap bmp = Read(f);
  ASSERT_EQ(bmp.BitsPerPixel(), 24);
  EXPECT_EQ(bmp.PixelColor(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(bmp.PixelColor(1, 0), RGB(0, 255, 0));
  EXPECT_EQ(bmp.PixelColor(2, 0), RGB(0, 0, 255));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BmpTrueColor,
    ::testing::Values(TTrueColorCase{"rgb24", 24, 0, {}, 40}, TTrueColorCase{"rgb16_555", 16, 0, {}, 40},
                      TTrueColorCase{"rgb16_565", 16, 3, {0xF800, 0x07E0, 0x001F}, 40},
                      TTrueColorCase{"rgb32", 32, 0, {}, 40},
                      TTrueColorCase{"rgb32_bitfields_v5", 32, 3, {0xFF, 0xFF00, 0xFF0000}, 124},
                      TTrueColorCase{"rgb32_10bit", 32, 3, {0x3FF00000, 0xFFC00, 0x3FF}, 108}),
    [](const auto& info) { return std::string(info.param.Name); });

TBmpFixture RleFixture(int bits, std::vector<std::uint8_t> stream) {
  TBmpFixture f;
  f.Width = 5;
  f.Height = 3;
  f.BitCount = bits;
  f.Compression = bits == 8 ? 1 : 2;
  f.Palette = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  f.Pixels = std::move(stream);
  return f;
}

// Runs, literals, end of line, delta and end of bitmap; the pixels a delta or
// an early end skips take the background colour.
TEST(BmpReader, Rle8FillsSkippedPixelsWithBackground) {
  const TBmpFixture f = RleFixture(8, {
      2, 1, 0, 3, 2, 3, 1, 0,  // bottom row: 1 1 | literal 2 3 1 (padded)
      0, 0,                    // end of line
      1, 3, 0, 2, 2, 1,        // middle row: 3, then move 2 right and 1 up
      1, 2,                    // top row at x 3: one 2
      0, 1});                  // end of bitmap
  TReadOptions options;
  options.Background = RGB(1, 2, 3);
  const TBitmap bmp = Read(f, options);
  ASSERT_EQ(bmp.BitsPerPixel(), 24);
  const TColor bg = RGB(1, 2, 3), r = RGB(255, 0, 0), g = RGB(0, 255, 0), b = RGB(0, 0, 255);
  const TColor expected[3][5] = {{bg, bg, bg, g, bg}, {b, bg, bg, bg, bg}, {r, r, g, b, r}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(bmp.PixelColor(x, y), expected[y][x]) << x << "," << y;
}

// A fully covered RLE4 picture keeps its indices; nibbles alternate in runs.
TEST(BmpReader, Rle4CoveredPictureStaysIndexed) {
  const TBmpFixture f = RleFixture(4, {5, 0x12, 0, 0, 0, 5, 0x32, 0x10, 0x30, 0, 0, 0, 5, 0x33, 0, 1});
  const TBitmap bmp = Read(f);
  ASSERT_EQ(bmp.BitsPerPixel(), 4);
  const int expected[3][5] = {{3, 3, 3, 3, 3}, {3, 2, 1, 0, 3}, {1, 2, 1, 2, 1}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(bmp.PixelIndex(x, y), expected[y][x]) << x << "," << y;
}

// Encoders such as ImageMagick let a row's last run cover the row padding: the
// pixels past the row end are dropped and the file still opens.
TEST(BmpReader, RleRunPastTheRowEndIsClipped) {
  const TBitmap bmp = Read(RleFixture(8, {6, 1, 0, 0, 6, 2, 0, 0, 6, 3, 0, 1}));
  ASSERT_EQ(bmp.BitsPerPixel(), 8);
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(bmp.PixelIndex(x, 2), 1);
    EXPECT_EQ(bmp.PixelIndex(x, 0), 3);
  }
}

class BmpBadRle : public ::testing::TestWithParam<std::vector<std::uint8_t>> {};

// Runs below the picture, moves outside it, indices beyond the table and
// streams without end of bitmap must be refused, not written out of bounds.
TEST_P(BmpBadRle, IsRefused) {
  EXPECT_THROW(Read(RleFixture(8, GetParam())), EInvalidGraphic);
}

INSTANTIATE_TEST_SUITE_P(Streams, BmpBadRle,
                         ::testing::Values(std::vector<std::uint8_t>{0, 2, 0, 2, 1, 1, 0, 0, 1, 1, 0, 1},
                                           std::vector<std::uint8_t>{0, 2, 9, 0, 0, 1},
                                           std::vector<std::uint8_t>{0, 2, 0, 4, 0, 1},
                                           std::vector<std::uint8_t>{1, 9, 0, 1},
                                           std::vector<std::uint8_t>{0, 4, 1, 1},
                                           std::vector<std::uint8_t>{2, 1, 0, 0}));

TEST(BmpReader, RefusesTruncatedPixels) {
  TBmpFixture f;
  f.Width = 9;
  f.Height = 9;
  f.Pixels.assign(9 * 28 - 1, 0x80);
  EXPECT_THROW(Read(f), EInvalidGraphic);
}

// A tiny file claiming 60000 x 60000 pixels must be refused before the reader
// allocates anything for it.
TEST(BmpReader, RefusesHugeDimensionsBeforeAllocating) {
  TBmpFixture f;
  f.Width = 60000;
  f.Height = 60000;
  f.Pixels.assign(64, 0);
  TIOParamsVals params;
  try {
    ReadImage(MakeBmp(f), "huge.bmp", params);
    FAIL() << "accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
  }
}

TEST(BmpReader, LeavesParameterRecordAlone) {
  TBmpFixture f;
  f.Width = f.Height = 1;
  f.Pixels = {1, 2, 3, 0};
  TIOParamsVals params;
  params.DpiX = 150;
  params.JpegMarkers = {{0xFE, {1}}};
  ReadImage(MakeBmp(f), "one.dib", params);
  EXPECT_EQ(params.DpiX, 150);
  EXPECT_EQ(params.JpegMarkers.size(), 1u);
}

// ---- BMP Suite --------------------------------------------------------------

std::vector<std::filesystem::path> SuiteFiles(const char* folder) {
  std::vector<std::filesystem::path> files;
  const auto root = test::SharedTestData();
  if (root.empty()) return files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(root / "bmpsuite" / folder, ec))
    files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

void ExpectSamePixels(const TBitmap& a, const TBitmap& b, const std::string& name) {
  ASSERT_EQ(a.Width(), b.Width()) << name;
  ASSERT_EQ(a.Height(), b.Height()) << name;
  int differences = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) differences += a.PixelColor(x, y) != b.PixelColor(x, y);
  EXPECT_EQ(differences, 0) << name;
}

// Every good file decodes; the variants of one stored form show the same pixels.
TEST(BmpSuite, GoodFilesDecode) {
  const auto files = SuiteFiles("g");
  if (files.empty()) GTEST_SKIP() << "BMP Suite not available";
  const auto dir = files[0].parent_path();
  TIOParamsVals params;
  const TBitmap rgb24 = ReadImageFile(dir / "rgb24.bmp", params);
  const TBitmap pal8 = ReadImageFile(dir / "pal8.bmp", params);
  const TBitmap pal4 = ReadImageFile(dir / "pal4.bmp", params);
  for (const auto& path : files) {
    const std::string name = path.filename().string();
    TBitmap bmp;
    ASSERT_NO_THROW(bmp = ReadImageFile(path, params)) << name;
    EXPECT_FALSE(bmp.Empty()) << name;
    if (name == "rgb24pal.bmp" || name.starts_with("rgb32")) ExpectSamePixels(bmp, rgb24, name);
    if (name == "pal8-0.bmp" || name == "pal8os2.bmp" || name == "pal8rle.bmp" ||
        name == "pal8topdown.bmp" || name == "pal8v4.bmp" || name == "pal8v5.bmp")
      ExpectSamePixels(bmp, pal8, name);
    if (name == "pal4rle.bmp") ExpectSamePixels(bmp, pal4, name);
  }
}

TEST(BmpSuite, BadFilesAreRefused) {
  const auto files = SuiteFiles("b");
  if (files.empty()) GTEST_SKIP() << "BMP Suite not available";
  for (const auto& path : files) {
    TIOParamsVals params;
    EXPECT_THROW(ReadImageFile(path, params), EInvalidGraphic) << path.filename();
  }
}

// Questionable files may go either way, but only through a clean error.
TEST(BmpSuite, QuestionableFilesDecodeOrFailCleanly) {
  const auto files = SuiteFiles("q");
  if (files.empty()) GTEST_SKIP() << "BMP Suite not available";
  for (const auto& path : files) {
    TIOParamsVals params;
    try {
      const TBitmap bmp = ReadImageFile(path, params);
      EXPECT_FALSE(bmp.Empty()) << path.filename();
    } catch (const EInvalidGraphic&) {
    }
  }
}

}  // namespace
}  // namespace plumvex
