// Quality figures of a result against its picture: SSIM on luma and PSNR.
#include "core/quality/quality_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "core/quality/ssim_window.h"
#include "core/quality/target_encoders.h"
#include "support/fixture_photo.h"

namespace plumvex {
namespace {

// A deterministic pair whose figures were computed independently (scikit-image
// structural_similarity with Gaussian weights, sigma 1.5, population
// covariance, data range 255 on Y = 0.299 R + 0.587 G + 0.114 B; for a picture
// smaller than the window, the same map from scipy's gaussian_filter with
// mirrored edges, averaged over every pixel).
void MakeReferencePair(int w, int h, TBitmap& a, TBitmap& b) {
  a = TBitmap(w, h, 24);
  b = TBitmap(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int r = (x * 5 + y * 3) % 256, g = (x * x + y * 2) % 256, bl = (x * y) % 256;
      const int d = (x * 31 + y * 17) % 21 - 10;
      auto shift = [d](int c) { return std::uint8_t(std::clamp(c + d, 0, 255)); };
      a.SetPixelColor(x, y, RGB(std::uint8_t(r), std::uint8_t(g), std::uint8_t(bl)));
      b.SetPixelColor(x, y, RGB(shift(r), shift(g), shift(bl)));
    }
}

struct TReferenceCase {
  std::string Name;
  int Width, Height;
  double Ssim, Psnr;
};

class QualityReference : public testing::TestWithParam<TReferenceCase> {};

// Guards the window weights, the moments, the crop of the border and the
// mirrored edges of tiny pictures against an independent implementation.
TEST_P(QualityReference, MatchesAnIndependentImplementation) {
  const TReferenceCase& c = GetParam();
  TBitmap a, b;
  MakeReferencePair(c.Width, c.Height, a, b);
  const TQualityFigures q = MeasureQuality(a, b);
  EXPECT_FALSE(q.Lossless);
  EXPECT_NEAR(q.Ssim, c.Ssim, 1e-5);
  EXPECT_NEAR(q.Psnr, c.Psnr, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, QualityReference,
    testing::Values(TReferenceCase{"Cropped40x30", 40, 30, 0.9804455681243364, 32.602330841989},
                    TReferenceCase{"Mirrored8x6", 8, 6, 0.8372928689242958, 32.844492866984815}),
    [](const auto& info) { return info.param.Name; });

// A picture compared with itself, in every depth the readers deliver.
struct TSelfCase {
  std::string Name;
  int Bits;
  int Width, Height;
};

class QualitySelf : public testing::TestWithParam<TSelfCase> {};

TBitmap PaletteCopy(const TBitmap& photo, int bits) {
  TBitmap b(photo.Width(), photo.Height(), bits);
  const int entries = 1 << bits;
  for (int i = 0; i < entries; ++i)
    b.Palette().push_back(RGB(std::uint8_t(i * 37), std::uint8_t(255 - i * 11), std::uint8_t(i * 3)));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.SetPixelIndex(x, y, (x * 7 + y * 3) % entries);
  return b;
}

TEST_P(QualitySelf, IsLosslessWithSsimOneAndInfinitePsnr) {
  const TSelfCase& c = GetParam();
  const TBitmap photo = test::MakePhotoLike(c.Width, c.Height);
  const TBitmap picture = c.Bits == 24 ? photo : PaletteCopy(photo, c.Bits);
  const TQualityFigures q = MeasureQuality(picture, picture);
  EXPECT_TRUE(q.Lossless);
  EXPECT_EQ(q.Ssim, 1.0);
  EXPECT_TRUE(std::isinf(q.Psnr) && q.Psnr > 0);
  EXPECT_EQ(QualityText(q), "lossless");
}

INSTANTIATE_TEST_SUITE_P(Depths, QualitySelf,
                         testing::Values(TSelfCase{"TrueColour", 24, 64, 48},
                                         TSelfCase{"EightBit", 8, 33, 17},
                                         TSelfCase{"FourBit", 4, 31, 12},
                                         TSelfCase{"OneBit", 1, 29, 13},
                                         TSelfCase{"SmallerThanTheWindow", 24, 5, 3}),
                         [](const auto& info) { return info.param.Name; });

// A palette picture must be compared by its colours, not its indices: the
// same picture as 24 bits is an exact result.
TEST(QualityFigures, PalettePictureEqualsItsTrueColourCopy) {
  const TBitmap palette = PaletteCopy(test::MakePhotoLike(37, 21), 4);
  EXPECT_TRUE(MeasureQuality(palette, ToTrueColor(palette)).Lossless);
  EXPECT_TRUE(MeasureQuality(ToTrueColor(palette), palette).Lossless);

  // Indices past a short colour table read as black, as everywhere else.
  TBitmap shortTable = PaletteCopy(test::MakePhotoLike(19, 14), 8);
  shortTable.Palette().resize(100);
  EXPECT_TRUE(MeasureQuality(shortTable, ToTrueColor(shortTable)).Lossless);
}

// Two flat pictures: no variance, so SSIM is the luminance term alone.
TEST(QualityFigures, FlatPicturesGiveTheLuminanceTerm) {
  TBitmap a(20, 15, 24), b(20, 15, 24);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) {
      a.SetPixelColor(x, y, RGB(100, 100, 100));
      b.SetPixelColor(x, y, RGB(110, 110, 110));
    }
  const double c1 = (0.01 * 255) * (0.01 * 255);
  const double expected = (2.0 * 100 * 110 + c1) / (100.0 * 100 + 110.0 * 110 + c1);
  const TQualityFigures q = MeasureQuality(a, b);
  EXPECT_NEAR(q.Ssim, expected, 1e-5);  // float sums of 121 weights
  EXPECT_NEAR(q.Psnr, 10 * std::log10(255.0 * 255.0 / 100.0), 1e-9);
}

// One sample off by 255 in an otherwise equal picture: MSE = 255^2 / (3 w h).
// Also a change of colour alone (here blue) must not count as lossless.
TEST(QualityFigures, PsnrCountsEveryColourSample) {
  TBitmap a(16, 12, 24);
  TBitmap b = a;
  b.SetPixelColor(3, 4, RGB(0, 0, 255));
  const TQualityFigures q = MeasureQuality(a, b);
  EXPECT_FALSE(q.Lossless);
  EXPECT_NEAR(q.Psnr, 10 * std::log10(3.0 * 16 * 12), 1e-9);
  EXPECT_LT(q.Ssim, 1.0);
}

TEST(QualityFigures, RefusesPicturesOfDifferentSizesOrNone) {
  const TBitmap a = test::MakePhotoLike(20, 10);
  EXPECT_THROW(MeasureQuality(a, test::MakePhotoLike(10, 20)), EInvalidGraphic);
  EXPECT_THROW(MeasureQuality(TBitmap(), TBitmap()), EInvalidGraphic);
}

// The figure the user reads must fall as the JPEG quality drops, or it
// cannot guide the choice of a setting.
TEST(QualityFigures, SsimFallsAsJpegQualityDrops) {
  const TBitmap photo = test::MakePhotoLike(160, 120);
  const TEncodeAtSetting encode = JpegQualityEncoder(photo, TCompressionSettings{});
  double previousSsim = 1.0, previousPsnr = INFINITY;
  for (const int quality : {95, 85, 70, 50, 30, 15, 5}) {
    TIOParamsVals params;
    const TBitmap readBack = ReadImage(encode(quality), "result.jpg", params);
    const TQualityFigures q = MeasureQuality(photo, readBack);
    EXPECT_LT(q.Ssim, previousSsim) << "quality " << quality;
    EXPECT_LT(q.Psnr, previousPsnr) << "quality " << quality;
    EXPECT_GT(q.Ssim, 0.0) << "quality " << quality;
    previousSsim = q.Ssim;
    previousPsnr = q.Psnr;
  }
}

TEST(QualityFigures, LosslessPngReportsLossless) {
  const TBitmap photo = test::MakePhotoLike(90, 70);
  TCompressionSettings settings;
  settings.Losless_PNG = true;
  TIOParamsVals params;
  const TBitmap readBack = ReadImage(PngColourEncoder(photo, settings)(7), "result.png", params);
  const TQualityFigures q = MeasureQuality(photo, readBack);
  EXPECT_TRUE(q.Lossless);
  EXPECT_EQ(QualityText(q), "lossless");
}

struct TTextCase {
  std::string Name;
  double Ssim;
  std::string Text;
};

class QualityTextCases : public testing::TestWithParam<TTextCase> {};

// Three decimals, cut rather than rounded: a lossy result never reads 1.000.
TEST_P(QualityTextCases, ShowsThreeDecimalsCut) {
  TQualityFigures q;
  q.Lossless = false;
  q.Ssim = GetParam().Ssim;
  q.Psnr = 40;
  EXPECT_EQ(QualityText(q), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Values, QualityTextCases,
                         testing::Values(TTextCase{"Plain", 0.98765, "SSIM 0.987"},
                                         TTextCase{"ExactThousandth", 0.987, "SSIM 0.987"},
                                         TTextCase{"AlmostOne", 0.99996, "SSIM 0.999"},
                                         TTextCase{"Low", 0.25, "SSIM 0.250"},
                                         TTextCase{"Negative", -0.05, "SSIM -0.050"}),
                         [](const auto& info) { return info.param.Name; });

// Feeding rows one by one gives windows only once 11 rows have arrived, and
// only for the columns at least five pixels from each side.
TEST(SsimWindow, CountsOnlyWholeWindows) {
  std::vector<float> row(30, 100.0f);
  TSsimWindow window(30);
  for (int y = 0; y < 10; ++y) window.AddRows(row.data(), row.data());
  EXPECT_EQ(window.Windows(), 0u);
  EXPECT_TRUE(std::isnan(window.MeanSsim()));
  window.AddRows(row.data(), row.data());
  EXPECT_EQ(window.Windows(), 20u);
  window.AddRows(row.data(), row.data());
  EXPECT_EQ(window.Windows(), 40u);
  EXPECT_NEAR(window.MeanSsim(), 1.0, 1e-6);
}

}  // namespace
}  // namespace plumvex
