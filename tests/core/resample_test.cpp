#include "core/edit/resample.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/platform/errors.h"
#include "core/platform/flip_rotate.h"

namespace plumvex {
namespace {

TBitmap Filled(int width, int height, TColor colour) {
  TBitmap b(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.SetPixelColor(x, y, colour);
  return b;
}

TEST(Lanczos3, IsOneAtZeroAndZeroAtTheOtherWholeNumbers) {
  EXPECT_DOUBLE_EQ(Lanczos3(0), 1.0);
  for (double x : {1.0, 2.0, 3.0, 3.5, -1.0, -2.0}) EXPECT_NEAR(Lanczos3(x), 0.0, 1e-12) << x;
  EXPECT_DOUBLE_EQ(Lanczos3(0.7), Lanczos3(-0.7));
  EXPECT_LT(Lanczos3(1.5), 0.0);  // the negative lobe that sharpens
}

struct SizeCase { const char* name; int sw, sh, dw, dh; };
class LanczosSizes : public ::testing::TestWithParam<SizeCase> {};

// Normalised weights: a flat picture stays flat at every scale, edges too.
TEST_P(LanczosSizes, ConstantPictureStaysConstant) {
  const auto c = GetParam();
  const TBitmap out = ResampleLanczos3(Filled(c.sw, c.sh, RGB(200, 17, 99)), c.dw, c.dh);
  ASSERT_EQ(out.Width(), c.dw);
  ASSERT_EQ(out.Height(), c.dh);
  for (int y = 0; y < c.dh; ++y)
    for (int x = 0; x < c.dw; ++x) ASSERT_EQ(out.PixelColor(x, y), RGB(200, 17, 99)) << x << "," << y;
}
INSTANTIATE_TEST_SUITE_P(
    Scales, LanczosSizes,
    ::testing::Values(SizeCase{"Half", 40, 30, 20, 15}, SizeCase{"Double", 20, 15, 40, 30},
                      SizeCase{"OddShrink", 37, 23, 11, 7}, SizeCase{"OddGrow", 3, 5, 17, 13},
                      SizeCase{"ToOnePixel", 9, 9, 1, 1}, SizeCase{"FromOnePixel", 1, 1, 5, 4},
                      SizeCase{"StretchOneWay", 10, 10, 40, 3},
                      SizeCase{"LineAcross", 30, 30, 3000, 1}, SizeCase{"LineDown", 30, 30, 1, 3000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lanczos, SameSizeIsTheIdentity) {
  TBitmap p(9, 7, 24);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) p.SetPixelColor(x, y, RGB(x * 28, y * 36, (x * y) % 256));
  EXPECT_EQ(ResampleLanczos3(p, 9, 7), p);
}

struct LineCase { const char* name; int size, target; bool vertical; };
class LanczosLine : public ::testing::TestWithParam<LineCase> {};

// A one-pixel line on grey keeps its total intensity across the scale change
// (sum of differences from the background, in source pixels): weights that
// do not sum to one, or a kernel not widened when shrinking, lose or gain it.
TEST_P(LanczosLine, KeepsItsTotalIntensity) {
  const auto c = GetParam();
  const int sw = c.vertical ? c.size : 4, sh = c.vertical ? 4 : c.size;
  TBitmap p = Filled(sw, sh, RGB(100, 100, 100));
  const int at = c.size / 2;
  for (int i = 0; i < 4; ++i)
    c.vertical ? p.SetPixelColor(at, i, RGB(200, 200, 200)) : p.SetPixelColor(i, at, RGB(200, 200, 200));
  const int dw = c.vertical ? c.target : 4, dh = c.vertical ? 4 : c.target;
  const TBitmap out = ResampleLanczos3(p, dw, dh);
  double total = 0;
  for (int i = 0; i < c.target; ++i)
    total += GetRValue(c.vertical ? out.PixelColor(i, 1) : out.PixelColor(1, i)) - 100.0;
  EXPECT_NEAR(total * c.size / c.target, 100.0, 3.0);
}
INSTANTIATE_TEST_SUITE_P(Scales, LanczosLine,
                         ::testing::Values(LineCase{"ColumnHalved", 40, 20, true},
                                           LineCase{"ColumnDoubled", 40, 80, true},
                                           LineCase{"RowThird", 60, 20, false},
                                           LineCase{"RowDoubled", 40, 80, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Upscaling commutes with mirroring: the kernel is placed symmetrically.
TEST(Lanczos, UpscalingTwoByTwoIsSymmetric) {
  TBitmap p(2, 2, 24);
  p.SetPixelColor(0, 0, RGB(250, 10, 90));
  p.SetPixelColor(1, 0, RGB(30, 200, 60));
  p.SetPixelColor(0, 1, RGB(120, 40, 220));
  p.SetPixelColor(1, 1, RGB(5, 160, 15));
  for (int size : {7, 8}) {
    const TBitmap a = FlipHorizontal(ResampleLanczos3(p, size, size));
    const TBitmap b = ResampleLanczos3(FlipHorizontal(p), size, size);
    const TBitmap c = FlipVertical(ResampleLanczos3(p, size, size));
    const TBitmap d = ResampleLanczos3(FlipVertical(p), size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        for (int shift : {0, 8, 16}) {
          EXPECT_LE(std::abs(int((a.PixelColor(x, y) >> shift) & 255) - int((b.PixelColor(x, y) >> shift) & 255)), 1);
          EXPECT_LE(std::abs(int((c.PixelColor(x, y) >> shift) & 255) - int((d.PixelColor(x, y) >> shift) & 255)), 1);
        }
  }
}

// A checkerboard of single pixels halved must come out an even grey; a kernel
// that is not widened when shrinking samples every other pixel and keeps a
// strong pattern (aliasing).
TEST(Lanczos, HalvingAFineCheckerboardGivesEvenGrey) {
  TBitmap p(64, 64, 24);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) p.SetPixelColor(x, y, (x + y) % 2 ? kWhite : kBlack);
  const TBitmap out = ResampleLanczos3(p, 32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_NEAR(int(GetGValue(out.PixelColor(x, y))), 128, 8) << x << "," << y;
}

TEST(Lanczos, ExpandsPalettePictures) {
  TBitmap p(4, 4, 8);
  p.Palette() = {RGB(10, 20, 30)};
  const TBitmap out = ResampleLanczos3(p, 6, 6);
  EXPECT_EQ(out.BitsPerPixel(), 24);
  EXPECT_EQ(out.PixelColor(3, 3), RGB(10, 20, 30));
}

TEST(Stretch, CopiesTheNearestPixelAndKeepsTheDepth) {
  TBitmap p(2, 1, 1);
  p.Palette() = {kBlack, kWhite};
  p.SetPixelIndex(1, 0, 1);
  const TBitmap out = ResamplePicture(p, 5, 2, TResampleQuality::rqHigh);  // 1-bit: always stretched
  ASSERT_EQ(out.BitsPerPixel(), 1);
  EXPECT_EQ(out.Palette(), p.Palette());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(out.PixelIndex(x, y), x >= 2 ? 1 : 0) << x;  // centres 0.2, 0.6, 1.0 ...
  const TBitmap grey = Filled(3, 3, RGB(1, 2, 3));
  EXPECT_EQ(ResamplePicture(grey, 3, 3, TResampleQuality::rqNormal), grey);
}

TEST(Resample, RefusesEmptyAndOversizedTargets) {
  const TBitmap p = Filled(4, 4, kWhite);
  for (auto q : {TResampleQuality::rqNormal, TResampleQuality::rqHigh}) {
    EXPECT_THROW(ResamplePicture(p, 0, 4, q), EInvalidGraphic);
    EXPECT_THROW(ResamplePicture(p, 4, -1, q), EInvalidGraphic);
    EXPECT_THROW(ResamplePicture(p, 100000, 100000, q), EInvalidGraphic);
  }
}


// A result much longer one way and much shorter the other (1200x1200 to a
// line of 1200000 pixels) is made with work and memory of its own size: with
// every source row widened to the target width first it would hold 1200 such
// rows of floats (17 GB). Its pixels match the two steps done one by one
// (within the rounding of the step in between).
TEST(Lanczos, ExtremeShapesFollowTheResultsSize) {
  TBitmap p(1200, 1200, 24);
  for (int y = 0; y < 1200; ++y)
    for (int x = 0; x < 1200; ++x)
      p.SetPixelColor(x, y, RGB(std::uint8_t(x * 3), std::uint8_t(y / 5), std::uint8_t((x ^ y) & 0xC0)));
  struct TShape { int W, H; } shapes[] = {{1200000, 1}, {1, 1200000}};
  for (const TShape s : shapes) {
    const TBitmap out = ResampleLanczos3(p, s.W, s.H);
    const TBitmap firstStep = ResampleLanczos3(p, s.W == 1 ? 1 : 1200, s.H == 1 ? 1 : 1200);
    const TBitmap reference = ResampleLanczos3(firstStep, s.W, s.H);
    ASSERT_EQ(out.Width(), s.W);
    ASSERT_EQ(out.Height(), s.H);
    for (int i = 0; i < 1200000; i += 997) {
      const int x = s.W == 1 ? 0 : i, y = s.H == 1 ? 0 : i;
      const TColor a = out.PixelColor(x, y), b = reference.PixelColor(x, y);
      for (int shift : {0, 8, 16})
        ASSERT_LE(std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)), 1) << s.W << "x" << s.H << " at " << i;
    }
  }
}

}  // namespace
}  // namespace plumvex
