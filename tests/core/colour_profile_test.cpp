// True colour: a picture with a wide-gamut ICC profile must look the same in
// every result, whether the result carries the profile (pixels unchanged) or
// was converted to sRGB (GIF, palette results, stripped metadata). Each result
// is decoded colour-managed here with Little CMS directly, not with the
// program's own conversion, and compared with the source in sRGB.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/batch/batch_worker.h"
#include "core/pipelines/colour_plan.h"
#include "core/pipelines/output_formats.h"
#include "core/pipelines/save_by_extension.h"
#include "core/platform/colour_profile.h"
#include "core/platform/file_extension.h"
#include "core/platform/image_reader.h"
#include "core/platform/picture_metadata.h"
#include "core/writers/tiff_graphic.h"
#include "support/fixture_jpeg.h"
#include "support/fixture_photo.h"
#include "support/fixture_colour.h"
#include "support/fixture_heif.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using test::MeanDifference;
using test::WideGamutProfile;

using Bytes = std::vector<std::uint8_t>;

Bytes SavedProfile(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  Bytes bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

// Device CMYK to Lab for the CMYK profile below: plain ink arithmetic as far
// as sRGB, then warmed, so that a reader ignoring the profile shows.
int CmykToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
  const double c = in[0] / 65535.0, m = in[1] / 65535.0, y = in[2] / 65535.0, k = in[3] / 65535.0;
  const double rgb[3] = {std::min(1.0, (1 - c) * (1 - k) * 1.1), (1 - m) * (1 - k),
                         (1 - y) * (1 - k) * 0.8};
  cmsCIELab lab;
  cmsDoTransform(static_cast<cmsHTRANSFORM>(cargo), rgb, &lab, 1);
  cmsFloat2LabEncoded(out, &lab);
  return TRUE;
}

// The colorimetric table of the two-table profile below: the same inks a
// good deal darker, so that a reader taking it instead of the perceptual one
// shows.
int CmykToDarkerLab(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
  CmykToLab(in, out, cargo);
  out[0] = cmsUInt16Number(out[0] * 0.7);
  return TRUE;
}

// A CMYK printing profile with the perceptual table (AToB0) and, when
// `colorimetricTable`, a different colorimetric one (AToB1), as printing
// profiles carry both.
Bytes MakeCmykProfile(bool colorimetricTable) {
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL,
                                           INTENT_RELATIVE_COLORIMETRIC, 0);
  cmsHPROFILE p = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(p, 2.1);  // a lone table is a lut16Type, which v4 files lack
  cmsSetDeviceClass(p, cmsSigOutputClass);
  cmsSetColorSpace(p, cmsSigCmykData);
  cmsSetPCS(p, cmsSigLabData);
  const auto writeTable = [&](cmsTagSignature tag, cmsSAMPLER16 sampler) {
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 4, 3);
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
    cmsStageSampleCLut16bit(clut, sampler, toLab, 0);
    cmsPipelineInsertStage(lut, cmsAT_BEGIN, clut);
    cmsWriteTag(p, tag, lut);
    cmsPipelineFree(lut);
  };
  writeTable(cmsSigAToB0Tag, CmykToLab);
  if (colorimetricTable) writeTable(cmsSigAToB1Tag, CmykToDarkerLab);
  cmsWriteTag(p, cmsSigMediaWhitePointTag, cmsD50_XYZ());
  cmsDeleteTransform(toLab);
  cmsCloseProfile(lab);
  cmsCloseProfile(srgb);
  return SavedProfile(p);
}

// A CMYK printing profile with only the table a reader needs (AToB0).
const Bytes& CmykProfile() {
  static const Bytes profile = MakeCmykProfile(false);
  return profile;
}

// `pixels` (blue-green-red, or CMYK in `format`) converted to sRGB by Little
// CMS from `profile`, as a colour-managed viewer shows them.
TBitmap ManagedView(const TBitmap& picture, const Bytes& profile) {
  if (profile.empty()) return picture;
  cmsHPROFILE source = cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size()));
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHTRANSFORM t = cmsCreateTransform(source, TYPE_BGR_8, srgb, TYPE_BGR_8,
                                       INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION);
  EXPECT_NE(t, nullptr);
  TBitmap view = picture;
  for (int y = 0; t && y < view.Height(); ++y)
    cmsDoTransform(t, picture.Row(y), view.Row(y), cmsUInt32Number(view.Width()));
  if (t) cmsDeleteTransform(t);
  cmsCloseProfile(srgb);
  cmsCloseProfile(source);
  return view;
}

// A photo with strong colours, where a wide gamut and sRGB differ most.
TBitmap VividPhoto() {
  TBitmap photo = test::MakePhotoLike(96, 64);
  for (int y = 0; y < photo.Height(); ++y) {
    std::uint8_t* p = photo.Row(y);
    for (int x = 0; x < photo.Width(); ++x, p += 3) {
      const int band = (x * 4 / photo.Width() + y * 2 / photo.Height()) % 4;
      if (band < 3) p[band] = std::uint8_t(std::min(255, p[band] / 2 + 128));
    }
  }
  return photo;
}

// Writes `picture` as `name` (its extension chooses the format) with `profile`.
std::filesystem::path WriteSource(const test::TScratchDir& dir, const std::string& name,
                                  const TBitmap& picture, const Bytes& profile) {
  const std::filesystem::path path = dir / name;
  TPictureMetadata metadata;
  metadata.Icc = profile;
  if (LowerExtension(path) == ".tif") {
    TTiffGraphic tiff;
    tiff.NewImage(picture.Width(), picture.Height(), ifTrueColor, nullptr, 72, 72);
    tiff.Canvas() = picture;
    tiff.SetIccProfile(profile);
    test::WriteAll(path, tiff.WriteTiffStream());
    return path;
  }
  if (LowerExtension(path) == ".heic") {
    test::THeifFixture heif;
    heif.Picture = picture;
    heif.Icc = profile;
    heif.Quality = 100;
    test::WriteAll(path, test::MakeHeif(heif));
    return path;
  }
  TIOParamsVals params;
  params.JpegQuality = 95;
  params.WebpLossless = true;
  params.JxlLossless = true;
  params.AvifQuality = 100;
  params.AvifChroma444 = true;
  params.JpegMarkers = MarkersFromMetadata(metadata);
  TIOProgressContext context;
  Bytes bytes;
  EXPECT_TRUE(FindStreamWriter(path)(bytes, picture, params, context));
  test::WriteAll(path, bytes);
  return path;
}

struct TDecoded {
  TBitmap Pixels;  // as stored
  Bytes Profile;   // the profile the file carries
};

TDecoded Decode(const std::filesystem::path& file) {
  TIOParamsVals params;
  TDecoded decoded;
  decoded.Pixels = ReadImageFile(file, params);
  decoded.Profile = IccProfileOf(params);
  return decoded;
}

// One result type with its settings: whether it can carry a profile at all,
// whether it is lossless, and how much further from the picture than its own
// coding loss (measured on a plain sRGB source) it may go: the rounding of
// two conversions, and for lossy coders the noise of coding other pixels.
struct TResultCase {
  const char* Name;
  TOutputFormat Format;
  void (*Configure)(TCompressionSettings&);
  bool CanCarry;
  bool Lossless;
  double Tolerance;
};

const TResultCase kResults[] = {
    {"Jpg", TOutputFormat::JPG, [](TCompressionSettings& s) { s.JPG_quality = 90; }, true, false, 1.0},
    {"Gif", TOutputFormat::GIF, [](TCompressionSettings& s) { s.GIF_differing = true; }, false, false, 1.0},
    {"PngLossless", TOutputFormat::PNG, [](TCompressionSettings& s) { s.Losless_PNG = true; }, true, true, 0.5},
    {"PngReduced", TOutputFormat::PNG, [](TCompressionSettings& s) { s.Losless_PNG = false; }, false, false, 1.0},
    {"TifColour", TOutputFormat::TIF, [](TCompressionSettings& s) { s.TIF_bw = false; }, true, true, 0.5},
    {"Webp", TOutputFormat::WEBP, [](TCompressionSettings& s) { s.WEBP_quality = 90; }, true, false, 1.0},
    {"Avif", TOutputFormat::AVIF, [](TCompressionSettings& s) { s.AVIF_quality = 90; }, true, false, 1.0},
    // Pixels, not a JPEG source's coefficients: those keep the profile always
    // (jxl_test.cpp). A lossy JPEG XL file is stored in XYB and decoded into
    // sRGB, so only the lossless one gives its profile back.
    {"JxlLossless", TOutputFormat::JXL,
     [](TCompressionSettings& s) {
       s.JXL_lossless = true;
       s.JXL_lossless_JPEG = false;
     },
     true, true, 0.5},
};

struct TColourCase {
  std::string Source;  // file name of the source, its extension the container
  TResultCase Result;
  bool KeepMetadata;
};

void PrintTo(const TColourCase& c, std::ostream* os) {
  *os << c.Source << "_" << c.Result.Name << (c.KeepMetadata ? "_Kept" : "_Stripped");
}

std::vector<TColourCase> ColourCases() {
  std::vector<TColourCase> cases;
  for (const char* source :
       {"source.jpg", "source.png", "source.tif", "source.webp", "source.avif", "source.heic", "source.jxl"})
    for (const TResultCase& result : kResults)
      for (bool keep : {true, false}) cases.push_back({source, result, keep});
  return cases;
}

std::string ColourCaseName(const ::testing::TestParamInfo<TColourCase>& info) {
  std::string source = info.param.Source.substr(info.param.Source.find('.') + 1);
  source[0] = char(std::toupper(source[0]));
  return source + "To" + info.param.Result.Name + (info.param.KeepMetadata ? "Kept" : "Stripped");
}

class ColourTrueResult : public ::testing::TestWithParam<TColourCase> {};

// The fixture must show the fault: read as sRGB, the wide-gamut pixels are
// far from what they mean, further than any tolerance below.
TEST(ColourProfile, WideGamutPixelsReadAsSrgbAreVisiblyWrong) {
  const TBitmap photo = VividPhoto();
  EXPECT_GT(MeanDifference(photo, ManagedView(photo, WideGamutProfile())), 8.0);
  EXPECT_EQ(ProfileKindOf(WideGamutProfile()), TProfileKind::pkRgb);
  EXPECT_EQ(ProfileKindOf(CmykProfile()), TProfileKind::pkCmyk);
}

// CMYK is shown through the profile's perceptual table, as browsers and
// image viewers read a CMYK JPEG, not through its colorimetric one.
TEST(ColourProfile, CmykConvertsThroughThePerceptualTable) {
  const Bytes bothTables = MakeCmykProfile(true);
  const auto chosen = TSrgbTransform::Make(bothTables, TSourceLayout::slCmyk);
  const auto perceptual = TSrgbTransform::Make(CmykProfile(), TSourceLayout::slCmyk);
  ASSERT_TRUE(chosen && perceptual);
  const std::uint8_t inks[4 * 4] = {0, 0, 0, 0, 200, 30, 0, 10, 0, 180, 220, 0, 60, 60, 60, 120};
  std::uint8_t got[4 * 3], want[4 * 3];
  chosen->Apply(inks, got, 4);
  perceptual->Apply(inks, want, 4);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(got[i], want[i], 1) << "sample " << i;
}

// Every result, decoded colour-managed (its own profile, or sRGB without one),
// shows the source's colours; a result carries the profile exactly when its
// type can and metadata is kept, and is otherwise converted.
TEST_P(ColourTrueResult, LooksLikeTheSourceInSrgb) {
  const TColourCase& c = GetParam();
  test::TScratchDir dir;
  const std::filesystem::path source = WriteSource(dir, c.Source, VividPhoto(), WideGamutProfile());
  const TDecoded read = Decode(source);
  ASSERT_EQ(read.Profile, WideGamutProfile()) << "the reader must hand the profile on";
  const TBitmap expected = ManagedView(read.Pixels, WideGamutProfile());

  TCompressionSettings settings;
  c.Result.Configure(settings);
  settings.Keep_metadata = c.KeepMetadata;
  TBatchWorker worker;
  worker.MeasureQuality = true;
  const std::string extension(FormatOf(c.Result.Format).Extension);
  const auto run = [&](const std::filesystem::path& from, const std::string& to) {
    const TBatchFileResult written =
        worker.CompressFile(from.string(), (dir / to).string(), c.Result.Format, settings, TSourceGuard());
    EXPECT_TRUE(written.Ok) << written.Error;
    return written;
  };
  const TBatchFileResult written = run(source, "result" + extension);
  ASSERT_TRUE(written.Ok);
  // What the format's own coding costs: the same result made from the sRGB
  // picture itself, without a profile.
  run(WriteSource(dir, "srgb.png", expected, {}), "plain" + extension);
  const double codingLoss = MeanDifference(Decode(dir / ("plain" + extension)).Pixels, expected);

  const TDecoded result = Decode(dir / ("result" + extension));
  const bool carries = c.Result.CanCarry && c.KeepMetadata;
  EXPECT_EQ(result.Profile, carries ? WideGamutProfile() : Bytes());
  EXPECT_LE(MeanDifference(ManagedView(result.Pixels, result.Profile), expected),
            codingLoss + c.Result.Tolerance);
  // The figures compare in sRGB on both sides: a lossless result stays lossless.
  ASSERT_TRUE(written.Quality.has_value());
  if (c.Result.Lossless) {
    EXPECT_TRUE(written.Quality->Lossless);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryResultType, ColourTrueResult, ::testing::ValuesIn(ColourCases()),
                         ColourCaseName);

// A CMYK JPEG (Adobe-inverted, as libjpeg writes it with its Adobe marker)
// of flat patches, so that JPEG coding hardly touches them.
struct TCmykSource {
  test::TJpegFixture Fixture;
  std::vector<std::array<std::uint8_t, 4>> Patches;
};

TCmykSource CmykSource(const Bytes& profile) {
  TCmykSource s;
  s.Patches = {{255, 255, 255, 255}, {40, 200, 230, 255}, {230, 60, 200, 220},
               {200, 220, 50, 240},  {128, 128, 128, 180}, {255, 255, 255, 30}};
  s.Fixture.Width = 16 * int(s.Patches.size());
  s.Fixture.Height = 16;
  s.Fixture.Components = 4;
  for (int y = 0; y < s.Fixture.Height; ++y)
    for (int x = 0; x < s.Fixture.Width; ++x)
      for (std::uint8_t v : s.Patches[std::size_t(x / 16)]) s.Fixture.Samples.push_back(v);
  TPictureMetadata metadata;
  metadata.Icc = profile;
  s.Fixture.Markers = MarkersFromMetadata(metadata);
  return s;
}

// The colour each patch should have in sRGB: through the profile when there
// is one, by plain ink arithmetic otherwise.
std::array<std::uint8_t, 3> ExpectedBgr(const std::array<std::uint8_t, 4>& inverted,
                                        const Bytes& profile) {
  if (profile.empty()) {
    const int k = inverted[3];
    return {std::uint8_t((inverted[2] * k + 127) / 255), std::uint8_t((inverted[1] * k + 127) / 255),
            std::uint8_t((inverted[0] * k + 127) / 255)};
  }
  cmsHPROFILE source = cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size()));
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHTRANSFORM t = cmsCreateTransform(source, TYPE_CMYK_8_REV, srgb, TYPE_BGR_8,
                                       INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION);
  std::array<std::uint8_t, 3> bgr{};
  cmsDoTransform(t, inverted.data(), bgr.data(), 1);
  cmsDeleteTransform(t);
  cmsCloseProfile(srgb);
  cmsCloseProfile(source);
  return bgr;
}

class CmykJpegSource : public ::testing::TestWithParam<bool> {};

// A CMYK JPEG's results are RGB pictures: they show the CMYK colours (through
// the embedded profile when there is one) and never carry the CMYK profile.
TEST_P(CmykJpegSource, GivesRgbResultsInTheRightColoursWithoutItsProfile) {
  const Bytes profile = GetParam() ? CmykProfile() : Bytes();
  const TCmykSource cmyk = CmykSource(profile);
  test::TScratchDir dir;
  test::WriteAll(dir / "cmyk.jpg", test::MakeJpeg(cmyk.Fixture));

  TBatchWorker worker;
  TCompressionSettings settings;
  settings.Keep_metadata = true;
  settings.JPG_quality = 95;
  settings.TIF_bw = false;
  for (TOutputFormat format : {TOutputFormat::JPG, TOutputFormat::PNG, TOutputFormat::TIF}) {
    const std::string destination = (dir / ("out" + std::string(FormatOf(format).Extension))).string();
    const TBatchFileResult written =
        worker.CompressFile((dir / "cmyk.jpg").string(), destination, format, settings, TSourceGuard());
    ASSERT_TRUE(written.Ok) << written.Error;
    const TDecoded result = Decode(destination);
    EXPECT_TRUE(result.Profile.empty()) << destination;
    for (std::size_t i = 0; i < cmyk.Patches.size(); ++i) {
      const std::array<std::uint8_t, 3> want = ExpectedBgr(cmyk.Patches[i], profile);
      const std::uint8_t* got = result.Pixels.Row(8) + (16 * i + 8) * 3;
      for (int ch = 0; ch < 3; ++ch)
        EXPECT_NEAR(got[ch], want[std::size_t(ch)], 3) << destination << " patch " << i << " sample " << ch;
    }
  }
  if (GetParam()) {
    // The profile made a difference the test can see.
    EXPECT_NE(ExpectedBgr(cmyk.Patches[1], profile), ExpectedBgr(cmyk.Patches[1], {}));
  }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutProfile, CmykJpegSource, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("EmbeddedCmykProfile") : std::string("NoProfile");
                         });

// Profiles the program cannot convert from: the picture reads as it is
// stored (taken as sRGB), and no result carries the profile.
struct TUnusableProfile {
  const char* Name;
  Bytes (*Make)();
};

const TUnusableProfile kUnusable[] = {
    {"Garbage", [] { return Bytes(300, 0x5A); }},
    {"Truncated", [] { return Bytes(WideGamutProfile().begin(), WideGamutProfile().begin() + 200); }},
    {"Grey", [] {
       cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
       Bytes bytes = SavedProfile(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
       cmsFreeToneCurve(gamma);
       return bytes;
     }},
};

class UnusableProfile : public ::testing::TestWithParam<TUnusableProfile> {};

TEST_P(UnusableProfile, IsIgnoredWithoutError) {
  const Bytes profile = GetParam().Make();
  EXPECT_EQ(ProfileKindOf(profile), TProfileKind::pkOther);
  const TBitmap photo = VividPhoto();
  test::TScratchDir dir;
  for (const char* name : {"source.jpg", "source.tif"}) {
    const std::filesystem::path source = WriteSource(dir, name, photo, profile);
    const TDecoded read = Decode(source);
    TCompressionSettings settings;
    settings.Keep_metadata = true;
    settings.Losless_PNG = true;
    TBatchWorker worker;
    for (TOutputFormat format : {TOutputFormat::PNG, TOutputFormat::JPG, TOutputFormat::GIF}) {
      const std::string destination = (dir / ("out" + std::string(FormatOf(format).Extension))).string();
      const TBatchFileResult written =
          worker.CompressFile(source.string(), destination, format, settings, TSourceGuard());
      ASSERT_TRUE(written.Ok) << name << ": " << written.Error;
      const TDecoded result = Decode(destination);
      EXPECT_TRUE(result.Profile.empty()) << name << " -> " << destination;
      if (format == TOutputFormat::PNG) {
        EXPECT_EQ(result.Pixels, read.Pixels) << name;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, UnusableProfile, ::testing::ValuesIn(kUnusable),
                         [](const ::testing::TestParamInfo<TUnusableProfile>& info) {
                           return std::string(info.param.Name);
                         });

// The window opens a picture straight into sRGB and keeps no profile.
TEST(ColourProfile, TakeIntoSrgbConvertsAndDropsTheProfile) {
  const TBitmap photo = VividPhoto();
  TIOParamsVals params;
  TPictureMetadata metadata;
  metadata.Icc = WideGamutProfile();
  params.JpegMarkers = MarkersFromMetadata(metadata);
  params.JpegMarkers.insert(params.JpegMarkers.begin(), TJpegMarker{0xFE, {'h', 'i'}});
  TBitmap picture = photo;
  TakeIntoSrgb(picture, params);
  EXPECT_EQ(picture, ManagedView(photo, WideGamutProfile()));
  ASSERT_EQ(params.JpegMarkers.size(), 1u);
  EXPECT_EQ(params.JpegMarkers[0].Code, 0xFE) << "the other markers stay";
}

}  // namespace
}  // namespace plumvex

namespace plumvex {
namespace {

// A transparent picture's alpha plane holds the straight colours in the same
// profile as its rows: converting the picture converts them alike (an opaque
// pixel stays equal in both) and leaves alpha as it was.
TEST(ColourProfile, ConversionTakesTheAlphaPlaneAlong) {
  TBitmap picture(2, 1, 24);
  picture.AddAlphaPlane();
  const std::uint8_t straight[8] = {30, 200, 60, 255, 30, 200, 60, 100};
  std::copy(straight, straight + 8, picture.AlphaRow(0));
  picture.SetPixelColor(0, 0, RGB(60, 200, 30));
  picture.SetPixelColor(1, 0, RGB(178, 233, 166));  // the same colour at alpha 100 over white
  ConvertToSrgb(picture, WideGamutProfile());
  const std::uint8_t* kept = picture.AlphaRow(0);
  EXPECT_EQ(RGB(kept[2], kept[1], kept[0]), picture.PixelColor(0, 0));
  EXPECT_NE(picture.PixelColor(0, 0), RGB(60, 200, 30));  // really converted
  EXPECT_EQ(kept[3], 255);
  EXPECT_EQ(kept[7], 100);
  EXPECT_EQ(RGB(kept[6], kept[5], kept[4]), picture.PixelColor(0, 0));  // same straight colour
}

}  // namespace
}  // namespace plumvex
