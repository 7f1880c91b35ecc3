// JPEG reader: pixels of each colour space, JFIF densities, the marker list
// handed to the writer, and refusal of damaged files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "support/fixture_jpeg.h"

namespace plumvex {
namespace {

using test::MakeJpeg;
using test::TJpegFixture;

constexpr int kTolerance = 8;  // quality 100 still rounds through the DCT

// A smooth RGB ramp, so that quality-100 JPEG keeps every pixel close.
TJpegFixture RgbRamp(int width, int height) {
  TJpegFixture f;
  f.Width = width;
  f.Height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      f.Samples.push_back(std::uint8_t(x * 255 / (width - 1)));
      f.Samples.push_back(std::uint8_t(y * 255 / (height - 1)));
      f.Samples.push_back(128);
    }
  return f;
}

void ExpectNear(TColor actual, int r, int g, int b, int x, int y) {
  EXPECT_NEAR(GetRValue(actual), r, kTolerance) << "red at " << x << "," << y;
  EXPECT_NEAR(GetGValue(actual), g, kTolerance) << "green at " << x << "," << y;
  EXPECT_NEAR(GetBValue(actual), b, kTolerance) << "blue at " << x << "," << y;
}

TJpegMarker Marker(int code, const std::string& text) {
  return {code, std::vector<std::uint8_t>(text.begin(), text.end())};
}

// Guards against swapped channels or rows (BGR order, bottom-up storage) and
// an odd width that does not fill whole MCUs.
TEST(JpegReader, DecodesRgbWithOddWidth) {
  const TJpegFixture f = RgbRamp(37, 21);
  TIOParamsVals params;
  const TBitmap bmp = ReadImage(MakeJpeg(f), "ramp.jpg", params);
  ASSERT_EQ(bmp.Width(), 37);
  ASSERT_EQ(bmp.Height(), 21);
  ASSERT_EQ(bmp.BitsPerPixel(), 24);
  for (int y = 0; y < 21; y += 5)
    for (int x = 0; x < 37; x += 6) {
      const std::uint8_t* s = &f.Samples[(std::size_t(y) * 37 + x) * 3];
      ExpectNear(bmp.PixelColor(x, y), s[0], s[1], s[2], x, y);
    }
}

// Greyscale files must come back as 24-bit RGB with equal channels.
TEST(JpegReader, GreyscaleBecomesTrueColour) {
  TJpegFixture f;
  f.Width = 16;
  f.Height = 8;
  f.Components = 1;
  for (int i = 0; i < 16 * 8; ++i) f.Samples.push_back(std::uint8_t((i % 16) * 16));
  TIOParamsVals params;
  const TBitmap bmp = ReadImage(MakeJpeg(f), "grey.JPEG", params);
  ASSERT_EQ(bmp.BitsPerPixel(), 24);
  for (int x = 0; x < 16; ++x) {
    const TColor c = bmp.PixelColor(x, 3);
    EXPECT_EQ(GetRValue(c), GetGValue(c));
    EXPECT_EQ(GetRValue(c), GetBValue(c));
    EXPECT_NEAR(GetRValue(c), x * 16, kTolerance);
  }
}

// Adobe CMYK is stored inverted (255 = no ink); reading it as plain ink turns
// white into black.
TEST(JpegReader, AdobeCmykIsInvertedBackToRgb) {
  TJpegFixture f;
  f.Width = 16;
  f.Height = 16;
  f.Components = 4;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Left half white paper, right half pure cyan ink.
      const bool cyan = x >= 8;
      f.Samples.insert(f.Samples.end(), {std::uint8_t(cyan ? 0 : 255), 255, 255, 255});
    }
  TIOParamsVals params;
  const TBitmap bmp = ReadImage(MakeJpeg(f), "cmyk.jpe", params);
  ExpectNear(bmp.PixelColor(2, 5), 255, 255, 255, 2, 5);
  ExpectNear(bmp.PixelColor(13, 5), 0, 255, 255, 13, 5);
}

struct TDensityCase {
  int Unit, X, Y, DpiX, DpiY;
};
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const TDensityCase& c, std::ostream* os) {
  *os << "Unit=" << ::testing::PrintToString(c.Unit) << " X=" << ::testing::PrintToString(c.X) << " Y=" << ::testing::PrintToString(c.Y) << " DpiX=" << ::testing::PrintToString(c.DpiX) << " DpiY=" << ::testing::PrintToString(c.DpiY);
}


class JpegDensity : public ::testing::TestWithParam<TDensityCase> {};

// Dots per centimetre must be converted; an aspect-only density is no resolution.
TEST_P(JpegDensity, SetsDpiFromJfif) {
  const TDensityCase c = GetParam();
  TJpegFixture f = RgbRamp(8, 8);
  f.DensityUnit = c.Unit;
  f.DensityX = c.X;
  f.DensityY = c.Y;
  TIOParamsVals params;
  params.DpiX = params.DpiY = 999;
  ReadImage(MakeJpeg(f), "d.jpg", params);
  EXPECT_EQ(params.DpiX, c.DpiX);
  EXPECT_EQ(params.DpiY, c.DpiY);
}

INSTANTIATE_TEST_SUITE_P(Units, JpegDensity,
                         ::testing::Values(TDensityCase{1, 72, 96, 72, 96},
                                           TDensityCase{2, 118, 40, 300, 102},
                                           TDensityCase{0, 1, 2, 0, 0}));

// The JFIF APP0 that opens the file is the writer's own and must not be copied
// again; every other COM/APPn is kept in file order.
TEST(JpegReader, MarkerListSkipsLeadingJfifApp0) {
  TJpegFixture f = RgbRamp(8, 8);
  const TJpegMarker exif = Marker(0xE1, std::string("Exif\0\0MM", 8));
  const TJpegMarker comment = Marker(0xFE, "made by a test");
  f.Markers = {exif, comment};
  TIOParamsVals params;
  params.JpegMarkers = {Marker(0xFE, "stale")};
  ReadImage(MakeJpeg(f), "m.jpg", params);
  EXPECT_EQ(params.JpegMarkers, (std::vector<TJpegMarker>{exif, comment}));
}

TEST(JpegReader, MarkerListKeepsApp0ThatIsNotFirst) {
  TJpegFixture f = RgbRamp(8, 8);
  f.WriteJfif = false;
  const TJpegMarker exif = Marker(0xE1, "Exif");
  const TJpegMarker app0 = Marker(0xE0, "JFXX");
  const TJpegMarker app15 = Marker(0xEF, "last");
  const TJpegMarker comment = Marker(0xFE, "c");
  f.Markers = {exif, app0, comment, app15};
  TIOParamsVals params;
  ReadImage(MakeJpeg(f), "m.jpg", params);
  EXPECT_EQ(params.JpegMarkers, (std::vector<TJpegMarker>{exif, app0, comment, app15}));
}

// A file cut short must not come back as a picture padded with grey.
TEST(JpegReader, RefusesTruncatedFile) {
  std::vector<std::uint8_t> bytes = MakeJpeg(RgbRamp(64, 64));
  bytes.resize(bytes.size() / 2);
  TIOParamsVals params;
  params.DpiX = 7;
  try {
    ReadImage(bytes, "cut.jpg", params);
    FAIL() << "truncated JPEG accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find("cut.jpg"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("truncated"), std::string::npos) << e.what();
  }
  EXPECT_EQ(params.DpiX, 7) << "a failed read must leave the record alone";
}

// A small file whose frame header claims a huge picture must be refused
// before the reader allocates the picture.
TEST(JpegReader, RefusesHeaderClaimingMoreThanTheFileHolds) {
  std::vector<std::uint8_t> bytes = MakeJpeg(RgbRamp(16, 16));
  for (std::size_t i = 2; i + 8 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {  // SOF0: height and width follow
      bytes[i + 5] = bytes[i + 7] = 0x3F;
      bytes[i + 6] = bytes[i + 8] = 0xFF;
      break;
    }
  TIOParamsVals params;
  try {
    ReadImage(bytes, "big.jpg", params);
    FAIL() << "accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find("more pixel data"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace plumvex
