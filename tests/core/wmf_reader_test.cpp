// WMF reader: the picture size from the placeable header at 96 dpi, filled
// rectangles at their places on a white picture, and the size cap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "support/fixture_metafile.h"

namespace plumvex {
namespace {

constexpr TColor kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0);

struct TWmfCase {
  const char* Name;
  test::TWmfFixture Fixture;
  int ExpectedWidth, ExpectedHeight;
  // Points well inside or outside the shapes (edges depend on rasterising).
  std::vector<std::tuple<int, int, TColor>> Probes;
  friend void PrintTo(const TWmfCase& c, std::ostream* os) { *os << c.Name; }
};

const TWmfCase kCases[] = {
    {"pixels_at_96_units_per_inch",
     {100, 50, 96, {{10, 10, 40, 30, kRed}, {50, 5, 90, 45, kGreen}}},
     100, 50,
     {{25, 20, kRed}, {70, 40, kGreen}, {5, 5, kWhite}, {45, 20, kWhite}, {95, 48, kWhite}}},
    {"twips_scaled_to_96_dpi",
     {1440, 720, 1440, {{0, 0, 720, 720, kRed}}},
     96, 48,
     {{10, 10, kRed}, {40, 40, kRed}, {60, 10, kWhite}, {90, 40, kWhite}}},
    // 13499 twips are 899.93 pixels: the nearest whole pixel, not the one below.
    {"twips_rounded_to_the_nearest_pixel",
     {13499, 8999, 1440, {{0, 0, 7200, 7200, kRed}}},
     900, 600,
     {{10, 10, kRed}, {470, 470, kRed}, {890, 590, kWhite}}},
};

class WmfPictures : public ::testing::TestWithParam<TWmfCase> {};

TEST_P(WmfPictures, DrawsAtTheMetafileSize) {
  const TWmfCase& c = GetParam();
  TIOParamsVals params;
  const TBitmap bmp = ReadImage(test::MakeWmf(c.Fixture), "f.wmf", params);
  ASSERT_EQ(bmp.Width(), c.ExpectedWidth);
  ASSERT_EQ(bmp.Height(), c.ExpectedHeight);
  EXPECT_EQ(bmp.BitsPerPixel(), 24);
  for (const auto& [x, y, colour] : c.Probes) EXPECT_EQ(bmp.PixelColor(x, y), colour) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Cases, WmfPictures, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// 10000 units at 9 per inch is over 100000 pixels a side at 96 dpi.
TEST(WmfReader, GiantCanvasIsRefusedBeforeDrawing) {
  TIOParamsVals params;
  try {
    ReadImage(test::MakeWmf({10000, 10000, 9, {{0, 0, 10, 10, kRed}}}), "giant.wmf", params);
    FAIL() << "drew a giant metafile";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find("giant.wmf: WMF picture too large"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace plumvex
