// Colours stated as code points: an AVIF or HEIF file whose nclx box gives
// wide primaries (Display P3, BT.2020) or another transfer curve, without an
// ICC profile, is read with the profile those describe, so that results look
// as browsers show the file. The expected colours come from profiles built
// here with Little CMS from the published chromaticities, not from the
// program's own table.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <avif/avif.h>

#include <string>
#include <vector>

#include "core/pipelines/colour_plan.h"
#include "core/platform/cicp_profile.h"
#include "core/platform/image_reader.h"
#include "core/platform/picture_metadata.h"
#include "support/fixture_avif.h"
#include "support/fixture_colour.h"
#include "support/fixture_heif.h"
#include "support/fixture_photo.h"

namespace plumvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One colour space as H.273 numbers it and as its standard defines it.
struct TSpace {
  std::string Name;
  int Primaries;
  int Transfer;
  cmsCIExyYTRIPLE Rgb;
  cmsCIExyY White;
  double Curve[5];  // parametric type 4: (aX + b)^g above d, cX below
};

constexpr cmsCIExyY kD65{0.3127, 0.3290, 1};
constexpr double kSrgbCurve[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};

TSpace DisplayP3() {
  return {"DisplayP3", 12, 13, {{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}}, kD65,
          {kSrgbCurve[0], kSrgbCurve[1], kSrgbCurve[2], kSrgbCurve[3], kSrgbCurve[4]}};
}
// The BT.709 transfer (1) is shown through the sRGB curve, as browsers do.
TSpace Bt2020() {
  return {"Bt2020", 9, 1, {{0.708, 0.292, 1}, {0.170, 0.797, 1}, {0.131, 0.046, 1}}, kD65,
          {kSrgbCurve[0], kSrgbCurve[1], kSrgbCurve[2], kSrgbCurve[3], kSrgbCurve[4]}};
}
TSpace Bt2020Linear() {
  return {"Bt2020Linear", 9, 8, {{0.708, 0.292, 1}, {0.170, 0.797, 1}, {0.131, 0.046, 1}}, kD65,
          {1, 1, 0, 0, 0}};
}

// `photo` (sRGB) converted into `space` with Little CMS: the samples a file
// in that space stores for the same colours.
TBitmap InSpace(const TBitmap& photo, const TSpace& space) {
  cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, space.Curve);
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE target = cmsCreateRGBProfile(&space.White, &space.Rgb, curves);
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_BGR_8, target, TYPE_BGR_8,
                                       INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION);
  TBitmap out = photo;
  for (int y = 0; y < out.Height(); ++y)
    cmsDoTransform(t, photo.Row(y), out.Row(y), cmsUInt32Number(out.Width()));
  cmsDeleteTransform(t);
  cmsCloseProfile(srgb);
  cmsCloseProfile(target);
  cmsFreeToneCurve(curve);
  return out;
}

// An AVIF of `picture` at (nearly) lossless settings, its colour given only by
// the nclx numbers.
Bytes AvifWithCicp(const TBitmap& picture, int primaries, int transfer) {
  const int width = picture.Width(), height = picture.Height();
  Bytes bgr;
  for (int y = 0; y < height; ++y) bgr.insert(bgr.end(), picture.Row(y), picture.Row(y) + width * 3);
  avifImage* image = avifImageCreate(width, height, 8, AVIF_PIXEL_FORMAT_YUV444);
  image->colorPrimaries = avifColorPrimaries(primaries);
  image->transferCharacteristics = avifTransferCharacteristics(transfer);
  image->matrixCoefficients = AVIF_MATRIX_COEFFICIENTS_BT601;
  image->yuvRange = AVIF_RANGE_FULL;
  avifRGBImage rgb;
  avifRGBImageSetDefaults(&rgb, image);
  rgb.format = AVIF_RGB_FORMAT_BGR;
  rgb.depth = 8;
  rgb.pixels = bgr.data();
  rgb.rowBytes = std::uint32_t(width * 3);
  EXPECT_EQ(avifImageRGBToYUV(image, &rgb), AVIF_RESULT_OK);
  return test::WriteLosslessAvif(image);
}

Bytes HeifWithCicp(const TBitmap& picture, int primaries, int transfer) {
  test::THeifFixture f;
  f.Picture = picture;
  f.Primaries = primaries;
  f.Transfer = transfer;
  f.Quality = 100;
  return test::MakeHeif(f);
}

// A container that can state colours as code points, and how to write one.
struct TContainer {
  std::string Name;
  const char* FileName;
  Bytes (*Make)(const TBitmap& picture, int primaries, int transfer);
};

// One row of the table: a container and the colour space its file states.
struct TCicpCase {
  TContainer Container;
  TSpace Space;
};
void PrintTo(const TCicpCase& c, std::ostream* os) { *os << c.Container.Name << c.Space.Name; }

std::vector<TCicpCase> CicpCases() {
  const TContainer containers[] = {{"Avif", "wide.avif", AvifWithCicp},
                                   {"Heif", "wide.heic", HeifWithCicp}};
  std::vector<TCicpCase> cases;
  for (const TContainer& c : containers)
    for (const TSpace& s : {DisplayP3(), Bt2020()}) cases.push_back({c, s});
  // Linear light in 8 bits leaves the shadows coarse; only the (nearly)
  // lossless 4:4:4 AVIF keeps enough of them to compare.
  cases.push_back({containers[0], Bt2020Linear()});
  return cases;
}

class NclxColours : public ::testing::TestWithParam<TCicpCase> {};

// Read as sRGB the stored samples are far off; through the profile the
// reader hands on they are the photo's colours again.
TEST_P(NclxColours, ReadThroughThePrimariesAndCurveTheyName) {
  const TCicpCase& c = GetParam();
  const TBitmap photo = test::MakePhotoLike(64, 48);
  const TBitmap stored = InSpace(photo, c.Space);
  ASSERT_GT(test::MeanDifference(stored, photo), 4.0) << "the fixture must show the fault";
  TIOParamsVals params;
  TBitmap read = ReadImage(c.Container.Make(stored, c.Space.Primaries, c.Space.Transfer),
                           c.Container.FileName, params);
  ASSERT_FALSE(IccProfileOf(params).empty());
  // What the coder itself loses (HEVC subsamples the chroma), beside which
  // the conversion may add only rounding.
  const double codingLoss = test::MeanDifference(read, stored);
  TakeIntoSrgb(read, params);
  EXPECT_LT(test::MeanDifference(read, photo), codingLoss + 1.0);
}
INSTANTIATE_TEST_SUITE_P(Spaces, NclxColours, ::testing::ValuesIn(CicpCases()),
                         [](const auto& info) {
                           return info.param.Container.Name + info.param.Space.Name;
                         });

// sRGB stated as numbers (or left unspecified) needs no profile, so such
// files and every result made from them keep every byte as before (BT.709
// transfer included, which browsers show through the sRGB curve); HDR
// curves and unknown numbers give none either.
TEST(NclxColours, SrgbUnspecifiedAndUnknownGiveNoProfile) {
  EXPECT_TRUE(ProfileOfCicp(1, 13).empty());
  EXPECT_TRUE(ProfileOfCicp(2, 2).empty());
  EXPECT_TRUE(ProfileOfCicp(1, 2).empty());
  EXPECT_TRUE(ProfileOfCicp(1, 1).empty());  // BT.709 camera curve, shown as sRGB
  EXPECT_TRUE(ProfileOfCicp(1, 6).empty());
  EXPECT_TRUE(ProfileOfCicp(9, 16).empty());  // PQ
  EXPECT_TRUE(ProfileOfCicp(9, 18).empty());  // HLG
  EXPECT_TRUE(ProfileOfCicp(200, 13).empty());
  EXPECT_FALSE(ProfileOfCicp(12, 13).empty());
  TIOParamsVals params;
  const TBitmap photo = test::MakePhotoLike(16, 16);
  ReadImage(AvifWithCicp(photo, 1, 13), "srgb.avif", params);
  EXPECT_TRUE(params.JpegMarkers.empty());
}

}  // namespace
}  // namespace plumvex
