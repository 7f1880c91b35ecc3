// AVI reader: the first video frame of files written with lossless codecs
// (raw, PNG, FFV1), compared pixel by pixel; later frames are not shown; a
// file with only an audio stream is refused with its own message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "support/fixture_avi.h"

namespace plumvex {
namespace {

constexpr int kW = 6, kH = 4;

TColor Pixel(int x, int y, int frame) {
  return RGB(std::uint8_t(x * 40 + frame), std::uint8_t(y * 60), std::uint8_t(200 - x * 3 - frame));
}

std::vector<std::uint8_t> Frame(int n) {
  std::vector<std::uint8_t> bgr;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const TColor c = Pixel(x, y, n);
      bgr.insert(bgr.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
    }
  return bgr;
}

class AviCodecs : public ::testing::TestWithParam<const char*> {};

TEST_P(AviCodecs, FirstFrameIsDecodedExactly) {
  test::TAviFixture f;
  f.Width = kW, f.Height = kH, f.Codec = GetParam(), f.Frames = {Frame(0), Frame(7), Frame(9)};
  TIOParamsVals params;
  const TBitmap bmp = ReadImage(test::MakeAvi(f), "clip.avi", params);
  ASSERT_EQ(bmp.Width(), kW);
  ASSERT_EQ(bmp.Height(), kH);
  ASSERT_EQ(bmp.BitsPerPixel(), 24);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(bmp.PixelColor(x, y), Pixel(x, y, 0)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Codecs, AviCodecs, ::testing::Values("rawvideo", "png", "ffv1"));

TEST(AviReader, AudioOnlyFileIsRefused) {
  TIOParamsVals params;
  try {
    ReadImage(test::MakeAvi({}), "sound.avi", params);
    FAIL() << "decoded an AVI without video";
  } catch (const EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "sound.avi: AVI file without a video stream");
  }
}

}  // namespace
}  // namespace plumvex
