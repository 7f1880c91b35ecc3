// ICO/CUR reader: the entry chosen among several (largest, then deepest, by
// the images' own headers), AND-mask and alpha transparency over the
// background colour, PNG-compressed entries, and cursors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "support/fixture_png.h"
#include "support/fixture_raster.h"

namespace plumvex {
namespace {

using test::TIconDib;

constexpr TColor kBackground = RGB(1, 2, 3);

TColor Pixel(int x, int y) { return RGB(std::uint8_t(x * 40), std::uint8_t(y * 60), 99); }

// A 32-bit entry of the given size; alpha per pixel from `alpha`, AND mask
// from `masked`.
std::vector<std::uint8_t> Dib32(int w, int h, std::uint8_t (*alpha)(int, int), bool (*masked)(int, int)) {
  TIconDib d;
  d.Width = w, d.Height = h, d.Bits = 32;
  for (int y = 0; y < h; ++y) {
    std::vector<std::uint8_t> row, mask((std::size_t(w) + 31) / 32 * 4, 0);
    for (int x = 0; x < w; ++x) {
      const TColor c = Pixel(x, y);
      row.insert(row.end(), {GetBValue(c), GetGValue(c), GetRValue(c), alpha(x, y)});
      if (masked(x, y)) mask[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
    }
    d.ColourRows.push_back(row);
    d.MaskRows.push_back(mask);
  }
  return test::MakeIconDib(d);
}

// A 4-bit entry whose index is x % 3, with the AND mask set on the diagonal.
std::vector<std::uint8_t> Dib4(int w, int h) {
  TIconDib d;
  d.Width = w, d.Height = h, d.Bits = 4;
  d.Palette = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  for (int y = 0; y < h; ++y) {
    std::vector<std::uint8_t> row((std::size_t(w) * 4 + 31) / 32 * 4, 0), mask((std::size_t(w) + 31) / 32 * 4, 0);
    for (int x = 0; x < w; ++x) {
      row[std::size_t(x / 2)] |= std::uint8_t((x % 3) << (x % 2 ? 0 : 4));
      if (x == y) mask[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
    }
    d.ColourRows.push_back(row);
    d.MaskRows.push_back(mask);
  }
  return test::MakeIconDib(d);
}

TBitmap Read(const std::vector<std::uint8_t>& bytes, const char* name = "f.ico") {
  TIOParamsVals params;
  TReadOptions options;
  options.Background = kBackground;
  return ReadImage(bytes, name, params, options);
}

std::uint8_t Opaque(int, int) { return 255; }
std::uint8_t NoAlpha(int, int) { return 0; }
std::uint8_t HalfLeft(int x, int) { return x == 0 ? 0 : 255; }
bool NoMask(int, int) { return false; }
bool MaskTopRow(int, int y) { return y == 0; }

TEST(IcoReader, AlphaOfA32BitEntryShowsTheBackground) {
  const TBitmap bmp = Read(test::MakeIco({Dib32(3, 2, HalfLeft, NoMask)}));
  ASSERT_EQ(bmp.Width(), 3);
  ASSERT_EQ(bmp.Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(bmp.PixelColor(x, y), x == 0 ? kBackground : Pixel(x, y)) << x << "," << y;
}

// Older writers leave the alpha bytes zero and give transparency by the mask.
TEST(IcoReader, AndMaskAppliesWhenAlphaIsAllZero) {
  const TBitmap bmp = Read(test::MakeIco({Dib32(3, 2, NoAlpha, MaskTopRow)}));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(bmp.PixelColor(x, y), y == 0 ? kBackground : Pixel(x, y)) << x << "," << y;
}

TEST(IcoReader, IndexedEntryWithMaskIsComposited) {
  const TBitmap bmp = Read(test::MakeIco({Dib4(5, 4)}));
  const TColor pal[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(bmp.PixelColor(x, y), x == y ? kBackground : pal[x % 3]) << x << "," << y;
}

TEST(IcoReader, OpaqueIndexedEntryKeepsItsColourTable) {
  TIconDib d;
  d.Width = 2, d.Height = 1, d.Bits = 8, d.Palette = {kBlack, RGB(9, 8, 7)};
  d.ColourRows = {{1, 0, 0, 0}};
  d.MaskRows = {{0, 0, 0, 0}};
  const TBitmap bmp = Read(test::MakeIco({test::MakeIconDib(d)}));
  EXPECT_EQ(bmp.BitsPerPixel(), 8);
  EXPECT_EQ(bmp.PixelColor(0, 0), RGB(9, 8, 7));
  EXPECT_EQ(bmp.PixelColor(1, 0), kBlack);
}

// Directory order and directory sizes must not decide: the largest image
// wins, and among equal sizes the deepest.
TEST(IcoReader, LargestThenDeepestEntryIsLoaded) {
  const TBitmap largest = Read(test::MakeIco({Dib32(2, 2, Opaque, NoMask), Dib4(6, 5), Dib32(4, 4, Opaque, NoMask)}));
  EXPECT_EQ(largest.Width(), 6);
  EXPECT_EQ(largest.Height(), 5);
  const TBitmap deepest = Read(test::MakeIco({Dib4(4, 4), Dib32(4, 4, Opaque, NoMask), Dib4(4, 4)}));
  EXPECT_EQ(deepest.PixelColor(1, 1), Pixel(1, 1));
}

TEST(IcoReader, PngEntryIsDecodedWithItsAlpha) {
  test::TPngFixture png;
  png.Width = 2, png.Height = 1, png.ColorType = 6;
  png.Samples = {10, 20, 30, 255, 40, 50, 60, 0};
  const TBitmap bmp = Read(test::MakeIco({Dib32(1, 1, Opaque, NoMask), test::MakePng(png)}));
  ASSERT_EQ(bmp.Width(), 2);
  EXPECT_EQ(bmp.PixelColor(0, 0), RGB(10, 20, 30));
  EXPECT_EQ(bmp.PixelColor(1, 0), kBackground);
}

TEST(IcoReader, CursorReadsLikeAnIcon) {
  const TBitmap bmp = Read(test::MakeIco({Dib32(3, 2, Opaque, NoMask)}, 2), "pointer.cur");
  EXPECT_EQ(bmp.PixelColor(2, 1), Pixel(2, 1));
}


// A cursor whose directory gives fewer bytes than its image holds (even
// fewer than the image's header) is read by the image's own header.
TEST(IcoReader, DirectoryUnderstatingTheImageSizeIsReadByTheImagesHeader) {
  for (std::uint32_t claimed : {22u, 40u, 60u}) {
    std::vector<std::uint8_t> file = test::MakeIco({Dib32(3, 2, Opaque, NoMask)}, 2);
    for (int i = 0; i < 4; ++i) file[6 + 8 + std::size_t(i)] = std::uint8_t(claimed >> (8 * i));
    const TBitmap bmp = Read(file, "pointer.cur");
    ASSERT_EQ(bmp.Width(), 3) << claimed;
    EXPECT_EQ(bmp.PixelColor(2, 1), Pixel(2, 1)) << claimed;
  }
}

}  // namespace
}  // namespace plumvex
