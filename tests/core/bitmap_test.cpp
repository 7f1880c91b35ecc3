#include "core/platform/bitmap.h"

#include <gtest/gtest.h>

#include "core/platform/errors.h"

namespace plumvex {
namespace {

struct StrideCase { int width, bits; std::size_t stride; };
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const StrideCase& c, std::ostream* os) {
  *os << "width=" << ::testing::PrintToString(c.width) << " bits=" << ::testing::PrintToString(c.bits) << " stride=" << ::testing::PrintToString(c.stride);
}

class BitmapStride : public ::testing::TestWithParam<StrideCase> {};

// Rows are padded to 4 bytes; an off-by-one here corrupts every writer.
TEST_P(BitmapStride, PadsRowsToFourBytes) {
  const auto c = GetParam();
  TBitmap b(c.width, 3, c.bits);
  EXPECT_EQ(b.RowStride(), c.stride);
  EXPECT_EQ(b.ImageSize(), c.stride * 3);
}
INSTANTIATE_TEST_SUITE_P(Depths, BitmapStride,
                         ::testing::Values(StrideCase{1, 1, 4}, StrideCase{33, 1, 8},
                                           StrideCase{9, 4, 8}, StrideCase{5, 8, 8},
                                           StrideCase{3, 24, 12}, StrideCase{5, 24, 16}));

TEST(Bitmap, RowsAreStoredBottomUp) {
  TBitmap b(2, 3, 8);
  b.SetPixelIndex(1, 0, 7);  // top row
  EXPECT_EQ(b.Bits()[2 * b.RowStride() + 1], 7);
}

TEST(Bitmap, SubBytePixelsUseMostSignificantBitsFirst) {
  TBitmap one(9, 1, 1);
  one.SetPixelIndex(0, 0, 1);
  one.SetPixelIndex(8, 0, 1);
  EXPECT_EQ(one.Row(0)[0], 0x80);
  EXPECT_EQ(one.Row(0)[1], 0x80);
  TBitmap four(3, 1, 4);
  four.SetPixelIndex(0, 0, 0xA);
  four.SetPixelIndex(1, 0, 0x5);
  EXPECT_EQ(four.Row(0)[0], 0xA5);
  EXPECT_EQ(four.PixelIndex(1, 0), 5);
}

TEST(Bitmap, TwentyFourBitPixelsAreBlueGreenRed) {
  TBitmap b(1, 1, 24);
  b.SetPixelColor(0, 0, RGB(1, 2, 3));
  EXPECT_EQ(b.Row(0)[0], 3);
  EXPECT_EQ(b.Row(0)[2], 1);
  EXPECT_EQ(b.PixelColor(0, 0), RGB(1, 2, 3));
}

TEST(Bitmap, RefusesBadDepthsAndHugeSizes) {
  EXPECT_THROW(TBitmap(1, 1, 16), EInvalidGraphic);
  EXPECT_THROW(TBitmap(1 << 15, 1 << 14, 24), EInvalidGraphic);
  EXPECT_THROW(TBitmap(-1, 1, 24), EInvalidGraphic);
}

// Writers copy whole rows, padding included, into files: an uninitialised
// bitmap must still have zero padding so that output bytes do not vary.
TEST_P(BitmapStride, UninitializedBitmapHasZeroPadding) {
  const auto [width, bits, stride] = GetParam();
  const TBitmap b = TBitmap::Uninitialized(width, 3, bits);
  ASSERT_EQ(b.RowStride(), std::size_t(stride));
  const std::size_t used = (std::size_t(width) * bits + 7) / 8;
  for (int y = 0; y < 3; ++y)
    for (std::size_t i = used; i < b.RowStride(); ++i) EXPECT_EQ(b.Row(y)[i], 0);
}

// The expansion reads indexes straight from the rows through a colour table
// built once: a wrong nibble or bit order, or an index beyond the table that
// is not black, shows up here.
TEST(Bitmap, ToTrueColorExpandsEveryDepthAndShowsMissingEntriesBlack) {
  for (const int bits : {1, 4, 8}) {
    TBitmap source(9, 2, bits);
    source.Palette() = {RGB(10, 20, 30), RGB(40, 50, 60)};
    for (int x = 0; x < 9; ++x) source.SetPixelIndex(x, 1, bits == 1 ? x % 2 : x % 3);
    const TBitmap tc = ToTrueColor(source);
    ASSERT_EQ(tc.BitsPerPixel(), 24);
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(tc.PixelColor(x, 0), RGB(10, 20, 30)) << bits << " bits, x " << x;
      const int i = bits == 1 ? x % 2 : x % 3;
      EXPECT_EQ(tc.PixelColor(x, 1), i == 2 ? kBlack : source.Palette()[std::size_t(i)])
          << bits << " bits, x " << x;
      EXPECT_EQ(tc.PixelColor(x, 1), source.PixelColor(x, 1));
    }
  }
}

TEST(Bitmap, ToTrueColorExpandsThroughThePalette) {
  TBitmap bw(2, 1, 1);
  bw.Palette() = {kBlack, kWhite};
  bw.SetPixelIndex(1, 0, 1);
  const TBitmap tc = ToTrueColor(bw);
  ASSERT_EQ(tc.BitsPerPixel(), 24);
  EXPECT_EQ(tc.PixelColor(0, 0), kBlack);
  EXPECT_EQ(tc.PixelColor(1, 0), kWhite);
}

}  // namespace
}  // namespace plumvex
