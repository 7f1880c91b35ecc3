// JPEG XL: the writer's files decode back to the picture (closely when lossy,
// exactly when lossless, with alpha, profile and EXIF), a JPEG recompressed
// from its coefficients rebuilds to its very bytes, JPEGs libjxl cannot take
// are refused with a reason, bad files are refused naming the file, and the
// pipeline reads its own file back.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/batch/batch_worker.h"
#include "core/pipelines/colour_plan.h"
#include "core/pipelines/jxl_pipeline.h"
#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "core/platform/picture_metadata.h"
#include "core/writers/jxl_jpeg_recompression.h"
#include "core/writers/jxl_writer.h"
#include "support/fixture_exif.h"
#include "support/fixture_jpeg.h"
#include "support/fixture_photo.h"
#include "support/jpeg_rebuild.h"
#include "support/fixture_colour.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using test::MeanDifference;
using test::WideGamutProfile;

using Bytes = std::vector<std::uint8_t>;

bool SamePixels(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    if (!std::equal(a.Row(y), a.Row(y) + a.Width() * 3, b.Row(y))) return false;
  return true;
}

// The photo with a diagonal ramp of transparency: fully clear at the top
// left, opaque at the bottom right.
TBitmap WithAlpha(TBitmap picture) {
  picture.AddAlphaPlane();
  for (int y = 0; y < picture.Height(); ++y) {
    std::uint8_t* row = picture.AlphaRow(y);
    for (int x = 0; x < picture.Width(); ++x) {
      row[4 * x + 0] = picture.Row(y)[3 * x + 0];
      row[4 * x + 1] = picture.Row(y)[3 * x + 1];
      row[4 * x + 2] = picture.Row(y)[3 * x + 2];
      row[4 * x + 3] = std::uint8_t(255 * (x + y) / (picture.Width() + picture.Height() - 2));
    }
  }
  return picture;
}

// The writer's JPEG XL fields of one encode.
struct TJxlFields {
  int Quality = 75;
  int Effort = 7;
  bool Lossless = false;
};

Bytes Encode(const TBitmap& picture, TIOParamsVals params, const TJxlFields& fields) {
  params.JxlQuality = fields.Quality;
  params.JxlEffort = fields.Effort;
  params.JxlLossless = fields.Lossless;
  Bytes bytes;
  TIOProgressContext context;
  EXPECT_TRUE(WriteJxlStream(bytes, picture, params, context));
  return bytes;
}

// One run of the pipeline, with `uneditedJpeg` as the target's JPEG source.
TPipelineResult RunJxl(const TBitmap& picture, const TCompressionSettings& settings,
                       const std::filesystem::path& uneditedJpeg, TPipelineTarget target,
                       const TPipelineProgress& progress = {}) {
  target.UneditedJpeg = uneditedJpeg;
  TPGImage work;
  return RunJxlPipeline(picture, settings, work, target, progress);
}

TBitmap Decode(const Bytes& file, TIOParamsVals& params) {
  test::TScratchDir dir;
  test::WriteAll(dir / "out.jxl", file);
  return ReadImageFile(dir / "out.jxl", params);
}

// A photo-like JPEG of libjpeg's making.
test::TJpegFixture PhotoJpeg(int width, int height, int components = 3) {
  test::TJpegFixture fixture;
  fixture.Width = width;
  fixture.Height = height;
  fixture.Components = components;
  fixture.Quality = 85;
  const TBitmap photo = test::MakePhotoLike(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = photo.Row(y) + 3 * x;
      if (components == 1) fixture.Samples.push_back(p[1]);
      if (components >= 3) fixture.Samples.insert(fixture.Samples.end(), {p[2], p[1], p[0]});
      if (components == 4) fixture.Samples.push_back(40);
    }
  return fixture;
}

// --- Distance from quality ------------------------------------------------------

struct TDistanceCase {
  int Quality;
  float Distance;
};

void PrintTo(const TDistanceCase& c, std::ostream* os) { *os << "quality " << c.Quality; }

std::string DistanceCaseName(const ::testing::TestParamInfo<TDistanceCase>& info) {
  const int q = info.param.Quality;
  return q < 0 ? "BelowRange" : q > 100 ? "AboveRange" : "Quality" + std::to_string(q);
}

class JxlDistance : public ::testing::TestWithParam<TDistanceCase> {};

// cjxl's mapping: lossless at 100, visually lossless (1.0) at 90, linear
// down to 30, steeper below and capped at what libjxl accepts.
TEST_P(JxlDistance, FollowsCjxlsMapping) {
  EXPECT_NEAR(JxlDistanceForQuality(GetParam().Quality), GetParam().Distance, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, JxlDistance,
                         ::testing::Values(TDistanceCase{100, 0.0f}, TDistanceCase{90, 1.0f},
                                           TDistanceCase{75, 2.35f}, TDistanceCase{30, 6.4f},
                                           TDistanceCase{20, 9.0667f}, TDistanceCase{0, 15.0f},
                                           TDistanceCase{-5, 15.0f}, TDistanceCase{120, 0.0f}),
                         DistanceCaseName);

TEST(JxlDistanceOrder, FallsAsQualityRises) {
  for (int q = 1; q <= 100; ++q) EXPECT_LE(JxlDistanceForQuality(q), JxlDistanceForQuality(q - 1)) << q;
}

// --- The writer's round trip ----------------------------------------------------

struct TRoundTripCase {
  std::string Name;
  TJxlFields Encoding;
  bool Alpha;
  double MaxMeanDifference;  // 0: the exact pixels (and alpha)
};

void PrintTo(const TRoundTripCase& c, std::ostream* os) { *os << c.Name; }

class JxlRoundTrip : public ::testing::TestWithParam<TRoundTripCase> {};

// An odd size catches row and stride mistakes; the colours catch a swap of
// red and blue, which a grey picture would hide.
TEST_P(JxlRoundTrip, DecodesToThePicture) {
  const TRoundTripCase& c = GetParam();
  const TBitmap photo = test::MakePhotoLike(61, 37);
  const TBitmap picture = c.Alpha ? WithAlpha(photo) : photo;
  TIOParamsVals params;
  const Bytes file = Encode(picture, params, c.Encoding);
  ASSERT_GT(file.size(), 12u);

  TIOParamsVals found;
  TBitmap back = Decode(file, found);
  ASSERT_EQ(back.Width(), 61);
  ASSERT_EQ(back.Height(), 37);
  ASSERT_EQ(back.HasAlpha(), c.Alpha);
  EXPECT_TRUE(found.JpegMarkers.empty());
  if (c.Alpha) {
    // Compared before compositing: the straight samples and their alpha.
    int worstAlpha = 0;
    for (int y = 0; y < 37; ++y)
      for (int x = 0; x < 61; ++x)
        worstAlpha = std::max(worstAlpha, std::abs(back.AlphaRow(y)[4 * x + 3] - picture.AlphaRow(y)[4 * x + 3]));
    EXPECT_LE(worstAlpha, c.MaxMeanDifference == 0 ? 0 : 8);
  }
  if (c.MaxMeanDifference == 0) {
    if (c.Alpha) {
      for (int y = 0; y < 37; ++y)
        ASSERT_TRUE(std::equal(back.AlphaRow(y), back.AlphaRow(y) + 61 * 4, picture.AlphaRow(y))) << y;
    } else {
      EXPECT_TRUE(SamePixels(back, picture));
    }
  } else if (!c.Alpha) {
    const double difference = MeanDifference(back, picture);
    EXPECT_GT(difference, 0.0);
    EXPECT_LT(difference, c.MaxMeanDifference);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JxlRoundTrip,
    ::testing::Values(TRoundTripCase{"LossyDefaults", {}, false, 10.0},
                      TRoundTripCase{"LossyLowQualityFastest", {10, 1, false}, false, 20.0},
                      TRoundTripCase{"Lossless", {75, 7, true}, false, 0},
                      TRoundTripCase{"QualityHundredIsLossless", {100, 3, false}, false, 0},
                      TRoundTripCase{"LosslessAlpha", {75, 3, true}, true, 0},
                      TRoundTripCase{"LossyAlpha", {}, true, 4.0}),
    [](const auto& info) { return info.param.Name; });

// Without KeepAlpha a picture's alpha plane is left out: the composited rows
// are written, opaque.
TEST(JxlWriter, AlphaLeftOutWhenNotKept) {
  const TBitmap picture = WithAlpha(test::MakePhotoLike(20, 10));
  TIOParamsVals params;
  params.KeepAlpha = false;
  TIOParamsVals found;
  const TBitmap back = Decode(Encode(picture, params, {75, 3, true}), found);
  EXPECT_FALSE(back.HasAlpha());
  EXPECT_TRUE(SamePixels(back, picture));
}

// A lossy file's quality setting reaches the encoder: more quality, a larger file.
TEST(JxlWriter, QualityChangesTheFile) {
  const TBitmap picture = test::MakePhotoLike(64, 64);
  const TIOParamsVals params;
  EXPECT_LT(Encode(picture, params, {40, 3, false}).size(), Encode(picture, params, {95, 3, false}).size());
}

// The source's profile travels into the file and back out of it, exactly
// when the samples stay in it (lossless); left out without KeepMetadata.
TEST(JxlWriter, IccProfileKeptOrLeftOut) {
  const Bytes icc = WideGamutProfile();
  const TBitmap picture = test::MakePhotoLike(24, 16);
  TIOParamsVals params;
  params.JpegMarkers = MarkersFromMetadata({{}, icc});

  TIOParamsVals kept;
  const TBitmap back = Decode(Encode(picture, params, {75, 3, true}), kept);
  EXPECT_TRUE(SamePixels(back, picture));
  EXPECT_EQ(MetadataFromMarkers(kept.JpegMarkers).Icc, icc);

  params.KeepMetadata = false;
  TIOParamsVals stripped;
  Decode(Encode(picture, params, {75, 3, true}), stripped);
  EXPECT_TRUE(stripped.JpegMarkers.empty());
}

// A grey profile (a grey JPEG source's) cannot describe the RGB samples
// written: the file is marked sRGB instead of failing.
TEST(JxlWriter, GreyProfileOnColourPictureLeftOut) {
  cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
  cmsHPROFILE grey = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
  cmsFreeToneCurve(gamma);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(grey, nullptr, &size);
  Bytes icc(size);
  cmsSaveProfileToMem(grey, icc.data(), &size);
  cmsCloseProfile(grey);
  const TBitmap picture = test::MakePhotoLike(16, 12);
  TIOParamsVals params;
  params.JpegMarkers = MarkersFromMetadata({{}, icc});
  TIOParamsVals found;
  EXPECT_TRUE(SamePixels(Decode(Encode(picture, params, {75, 3, true}), found), picture));
  EXPECT_TRUE(found.JpegMarkers.empty());
}

// A lossy file is coded in XYB: what it gives back is the picture rendered
// into sRGB from its profile (and no profile), as the window would show the
// source, not the samples of the wide profile taken for sRGB.
TEST(JxlWriter, LossyWithProfileReadsBackInSrgb) {
  const TBitmap picture = test::MakePhotoLike(48, 32);
  TIOParamsVals params;
  params.JpegMarkers = MarkersFromMetadata({{}, WideGamutProfile()});
  TBitmap shown = picture;
  TIOParamsVals shownParams = params;
  TakeIntoSrgb(shown, shownParams);
  ASSERT_GT(MeanDifference(shown, picture), 8.0);  // the profile matters for this picture

  TIOParamsVals found;
  const TBitmap back = Decode(Encode(picture, params, {95, 7, false}), found);
  EXPECT_TRUE(found.JpegMarkers.empty());
  // Lossy noise alone is about 3 here (as for an sRGB picture at this quality).
  EXPECT_LT(MeanDifference(back, shown), 5.0);
}

// A source whose EXIF says "turn a quarter clockwise" is read upright; its
// JPEG XL result stores the upright picture with an EXIF block saying 1 and
// an upright codestream, so it is shown as the source was.
TEST(JxlWriter, UprightPictureAndExifStayUpright) {
  test::TScratchDir dir;
  test::TJpegFixture fixture;
  const TBitmap quadrants = test::Quadrants(32, 16);
  fixture.Width = 32;
  fixture.Height = 16;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      const std::uint8_t* p = quadrants.Row(y) + 3 * x;
      fixture.Samples.insert(fixture.Samples.end(), {p[2], p[1], p[0]});
    }
  fixture.Markers = {test::ExifSegment(test::ExifBlock(6))};
  test::WriteAll(dir / "turned.jpg", test::MakeJpeg(fixture));
  TIOParamsVals sourceParams;
  const TBitmap upright = ReadImageFile(dir / "turned.jpg", sourceParams);
  ASSERT_EQ(upright.Width(), 16);

  const Bytes file = Encode(upright, sourceParams, {});
  EXPECT_EQ(test::OrientationInFile(file), 1);
  TIOParamsVals found;
  const TBitmap back = Decode(file, found);
  ASSERT_EQ(back.Width(), 16);
  ASSERT_EQ(back.Height(), 32);
  const test::TQuadrantColours want = test::UprightQuadrants(6);
  const test::TQuadrantColours got = test::QuadrantColoursOf(back);
  EXPECT_TRUE(test::Near(got.TopLeft, want.TopLeft, 24));
  EXPECT_TRUE(test::Near(got.BottomRight, want.BottomRight, 24));
  EXPECT_EQ(MetadataFromMarkers(found.JpegMarkers).Exif, MetadataFromMarkers(sourceParams.JpegMarkers).Exif);
}

// --- Reversible JPEG recompression ----------------------------------------------

struct TRecompressCase {
  std::string Name;
  test::TJpegFixture Jpeg;
};

void PrintTo(const TRecompressCase& c, std::ostream* os) { *os << c.Name; }

TRecompressCase WithMetadata() {
  test::TJpegFixture fixture = PhotoJpeg(48, 40);
  fixture.Markers = MarkersFromMetadata({test::ExifBlock(6), WideGamutProfile()});
  fixture.Markers.push_back({0xFE, {'a', ' ', 'c', 'o', 'm', 'm', 'e', 'n', 't'}});
  return {"ExifProfileAndComment", fixture};
}

class JxlRecompress : public ::testing::TestWithParam<TRecompressCase> {};

// The file rebuilds to the source JPEG byte for byte, and is smaller (the
// pictures are large enough for the container and rebuild data to pay off).
TEST_P(JxlRecompress, RebuildsTheSourceBytes) {
  const Bytes jpeg = test::MakeJpeg(GetParam().Jpeg);
  const TJpegRecompression made = RecompressJpeg(jpeg, 7, 0, true);
  ASSERT_TRUE(made.Done()) << made.Refusal;
  EXPECT_LT(made.File.size(), jpeg.size());
  EXPECT_EQ(test::RebuiltJpeg(made.File), jpeg);
}

INSTANTIATE_TEST_SUITE_P(Cases, JxlRecompress,
                         ::testing::Values(TRecompressCase{"Colour", PhotoJpeg(131, 97)},
                                           TRecompressCase{"Grey", PhotoJpeg(128, 96, 1)}, WithMetadata()),
                         [](const auto& info) { return info.param.Name; });

// Without metadata the EXIF block and the comment are taken out before the
// recompression, the profile stays: what rebuilds is the JPEG without them.
TEST(JxlRecompressMetadata, LeftOutSegmentsAreGoneFromTheRebuiltJpeg) {
  test::TJpegFixture source = WithMetadata().Jpeg;
  source.Markers[0] = test::ExifSegment(test::ExifBlock(1));
  test::TJpegFixture withoutMetadata = source;
  withoutMetadata.Markers = MarkersFromMetadata({{}, WideGamutProfile()});
  const TJpegRecompression made = RecompressJpeg(test::MakeJpeg(source), 7, 0, false);
  ASSERT_TRUE(made.Done()) << made.Refusal;
  EXPECT_EQ(test::RebuiltJpeg(made.File), test::MakeJpeg(withoutMetadata));
}

// The picture the recompressed file shows is the source's, upright (the
// EXIF orientation of the JPEG becomes the file's) and in the source's
// colours (its profile comes with the samples; libjxl may hand back an
// equivalent profile of its own making rather than the bytes it was given).
TEST(JxlRecompressMetadata, ShowsTheSourceUprightInItsColours) {
  test::TScratchDir dir;
  const test::TJpegFixture source = WithMetadata().Jpeg;
  test::WriteAll(dir / "source.jpg", test::MakeJpeg(source));
  TIOParamsVals sourceParams;
  TBitmap upright = ReadImageFile(dir / "source.jpg", sourceParams);
  ASSERT_EQ(upright.Width(), source.Height);
  const TJpegRecompression made = RecompressJpeg(test::ReadAll(dir / "source.jpg"), 7, 0, true);
  ASSERT_TRUE(made.Done()) << made.Refusal;
  TIOParamsVals found;
  TBitmap back = Decode(made.File, found);
  ASSERT_EQ(back.Width(), upright.Width());
  ASSERT_EQ(back.Height(), upright.Height());
  ASSERT_FALSE(MetadataFromMarkers(found.JpegMarkers).Icc.empty());
  TakeIntoSrgb(upright, sourceParams);
  TakeIntoSrgb(back, found);
  EXPECT_LT(MeanDifference(back, upright), 2.0);
}

struct TRefusalCase {
  std::string Name;
  Bytes (*Jpeg)();
  std::string Reason;
  bool KeepMetadata = true;
};

void PrintTo(const TRefusalCase& c, std::ostream* os) { *os << c.Name; }

// A baseline JPEG whose frame header is relabelled as `marker`.
Bytes Relabelled(int marker) {
  Bytes jpeg = test::MakeJpeg(PhotoJpeg(16, 16));
  for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 1] = std::uint8_t(marker);
      break;
    }
  return jpeg;
}

class JxlRecompressRefusal : public ::testing::TestWithParam<TRefusalCase> {};

TEST_P(JxlRecompressRefusal, SaysWhy) {
  const TJpegRecompression made = RecompressJpeg(GetParam().Jpeg(), 7, 0, GetParam().KeepMetadata);
  EXPECT_FALSE(made.Done());
  EXPECT_TRUE(made.File.empty());
  EXPECT_EQ(made.Refusal, GetParam().Reason);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JxlRecompressRefusal,
    ::testing::Values(
        TRefusalCase{"Cmyk", [] { return test::MakeJpeg(PhotoJpeg(16, 16, 4)); }, "CMYK JPEG"},
        TRefusalCase{"Arithmetic", [] { return Relabelled(0xC9); }, "arithmetic-coded JPEG"},
        TRefusalCase{"Lossless", [] { return Relabelled(0xC3); }, "lossless JPEG"},
        TRefusalCase{"Truncated",
                     [] {
                       Bytes jpeg = test::MakeJpeg(PhotoJpeg(16, 16));
                       jpeg.resize(60);
                       return jpeg;
                     },
                     "truncated JPEG"},
        TRefusalCase{"TurnedButMetadataLeftOut", [] { return test::MakeJpeg(WithMetadata().Jpeg); },
                     "its orientation is in the EXIF block left out", false},
        TRefusalCase{"NotAJpeg", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}; }, "not a JPEG file"}),
    [](const auto& info) { return info.param.Name; });

// --- The reader's refusals --------------------------------------------------------

struct TBadFileCase {
  std::string Name;
  Bytes (*File)();
  std::string Reason;
};

void PrintTo(const TBadFileCase& c, std::ostream* os) { *os << c.Name; }

Bytes GoodFile() { return Encode(test::MakePhotoLike(40, 30), TIOParamsVals{}, {75, 3, false}); }

class JxlBadFile : public ::testing::TestWithParam<TBadFileCase> {};

TEST_P(JxlBadFile, RefusedNamingTheFile) {
  test::TScratchDir dir;
  const auto path = dir / "bad.jxl";
  test::WriteAll(path, GetParam().File());
  TIOParamsVals params;
  params.DpiX = 123;
  try {
    ReadImageFile(path, params);
    FAIL() << "read without error";
  } catch (const EInvalidGraphic& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().Reason), std::string::npos) << message;
  }
  EXPECT_EQ(params.DpiX, 123);  // a failed read leaves the record alone
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JxlBadFile,
    ::testing::Values(TBadFileCase{"Empty", [] { return Bytes{}; }, "empty file"},
                      TBadFileCase{"Garbage", [] { return Bytes(300, 0x5A); }, "not a JPEG XL file"},
                      TBadFileCase{"Truncated",
                                   [] {
                                     Bytes file = GoodFile();
                                     file.resize(file.size() / 2);
                                     return file;
                                   },
                                   "truncated JPEG XL data"},
                      TBadFileCase{"SignatureOnly", [] { return Bytes{0xFF, 0x0A}; }, "JPEG XL"},
                      TBadFileCase{"DamagedBody",
                                   [] {
                                     Bytes file = GoodFile();
                                     for (std::size_t i = file.size() / 3; i < file.size(); i += 7) file[i] ^= 0xA5;
                                     return file;
                                   },
                                   "JPEG XL"}),
    [](const auto& info) { return info.param.Name; });

TEST(JxlReader, MissingFileNamed) {
  test::TScratchDir dir;
  TIOParamsVals params;
  EXPECT_THROW(ReadImageFile(dir / "none.jxl", params), EInvalidGraphic);
}

// --- The pipeline -------------------------------------------------------------------

// The window's run: the file written and read back at the picture's size,
// close to it; the batch's run writes the same bytes without reading back.
TEST(JxlPipeline, WritesAndReadsItsFileBack) {
  test::TScratchDir dir;
  const TBitmap picture = test::MakePhotoLike(45, 27);
  TCompressionSettings settings;
  const TPipelineResult window = RunJxl(picture, settings, {}, dir / "window.jxl");
  ASSERT_TRUE(window.Created) << window.Error;
  EXPECT_FALSE(window.JpegRecompressed);
  EXPECT_EQ(window.FileSize, std::filesystem::file_size(dir / "window.jxl"));
  ASSERT_EQ(window.ReadBack.Width(), 45);
  ASSERT_EQ(window.ReadBack.Height(), 27);
  EXPECT_LT(MeanDifference(window.ReadBack, picture), 10.0);

  TPipelineTarget batch(dir / "batch.jxl");
  batch.ReadBack = false;
  int stages = 0;
  const TPipelineResult run = RunJxl(picture, settings, {}, batch, TPipelineProgress::Steps([&] { ++stages; }));
  ASSERT_TRUE(run.Created);
  EXPECT_TRUE(run.ReadBack.Empty());
  EXPECT_EQ(run.Width, 45);
  EXPECT_EQ(stages, 2);
  EXPECT_EQ(test::ReadAll(dir / "batch.jxl"), test::ReadAll(dir / "window.jxl"));
}

struct TJpegSourceCase {
  std::string Name;
  int Components;
  bool LosslessJpeg;
  bool Recompressed;
  std::string Refusal;
};

void PrintTo(const TJpegSourceCase& c, std::ostream* os) { *os << c.Name; }

class JxlPipelineJpegSource : public ::testing::TestWithParam<TJpegSourceCase> {};

// An unedited JPEG source is recompressed when the setting allows and libjxl
// takes it; otherwise its pixels are encoded, and a refusal says why.
TEST_P(JxlPipelineJpegSource, RecompressesOrEncodesPixels) {
  const TJpegSourceCase& c = GetParam();
  test::TScratchDir dir;
  const Bytes jpeg = test::MakeJpeg(PhotoJpeg(50, 34, c.Components));
  test::WriteAll(dir / "source.jpg", jpeg);
  TIOParamsVals sourceParams;
  const TBitmap picture = ReadImageFile(dir / "source.jpg", sourceParams);
  TCompressionSettings settings;
  settings.JXL_lossless_JPEG = c.LosslessJpeg;
  const TPipelineResult run = RunJxl(picture, settings, dir / "source.jpg", dir / "out.jxl");
  ASSERT_TRUE(run.Created) << run.Error;
  EXPECT_EQ(run.JpegRecompressed, c.Recompressed);
  EXPECT_EQ(run.RecompressionRefused, c.Refusal);
  const Bytes file = test::ReadAll(dir / "out.jxl");
  EXPECT_EQ(test::RebuiltJpeg(file) == jpeg, c.Recompressed);
  ASSERT_EQ(run.ReadBack.Width(), 50);
  EXPECT_LT(MeanDifference(run.ReadBack, picture), c.Recompressed ? 2.0 : 10.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JxlPipelineJpegSource,
    ::testing::Values(TJpegSourceCase{"Recompressed", 3, true, true, ""},
                      TJpegSourceCase{"SettingOff", 3, false, false, ""},
                      TJpegSourceCase{"CmykRefused", 4, true, false, "CMYK JPEG"}),
    [](const auto& info) { return info.param.Name; });

// A JPEG source that is gone by the time the result is made: the pixels are
// encoded, and the reason names the file.
TEST(JxlPipeline, MissingJpegSourceFallsBackToPixels) {
  test::TScratchDir dir;
  const TBitmap picture = test::MakePhotoLike(20, 20);
  const TPipelineResult run = RunJxl(picture, TCompressionSettings{}, dir / "gone.jpg", dir / "out.jxl");
  ASSERT_TRUE(run.Created) << run.Error;
  EXPECT_FALSE(run.JpegRecompressed);
  EXPECT_FALSE(run.RecompressionRefused.empty());
}

// --- The batch's JPEG sources -------------------------------------------------------

struct TBatchJpegCase {
  std::string Name;
  std::string SourceName;
  void (*Configure)(TBatchWorker&, TCompressionSettings&);
  bool Recompressed;
};

void PrintTo(const TBatchJpegCase& c, std::ostream* os) { *os << c.Name; }

class JxlBatchJpegSource : public ::testing::TestWithParam<TBatchJpegCase> {};

// A JPEG source the batch leaves as it is becomes a JPEG XL file that
// rebuilds it byte for byte; a resized, fitted or edited one is encoded from
// its pixels, since the JPEG no longer holds the picture written.
TEST_P(JxlBatchJpegSource, RecompressedOnlyWhenUnedited) {
  const TBatchJpegCase& c = GetParam();
  test::TScratchDir dir;
  const Bytes jpeg = test::MakeJpeg(PhotoJpeg(64, 48));
  test::WriteAll(dir / c.SourceName, jpeg);
  TBatchWorker worker;
  worker.MeasureQuality = true;
  TCompressionSettings settings;
  c.Configure(worker, settings);
  const TBatchFileResult r = worker.CompressFile((dir / c.SourceName).string(), (dir / "out.jxl").string(),
                                                 TOutputFormat::JXL, settings, TSourceGuard());
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(r.JpegRecompressed, c.Recompressed);
  EXPECT_EQ(test::RebuiltJpeg(test::ReadAll(dir / "out.jxl")) == jpeg, c.Recompressed);
  ASSERT_TRUE(r.Quality.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JxlBatchJpegSource,
    ::testing::Values(
        TBatchJpegCase{"Unedited", "photo.jpg", [](TBatchWorker&, TCompressionSettings&) {}, true},
        TBatchJpegCase{"UpperCaseJpegExtension", "photo.JPEG", [](TBatchWorker&, TCompressionSettings&) {}, true},
        TBatchJpegCase{"SettingOff", "photo.jpg",
                       [](TBatchWorker&, TCompressionSettings& s) { s.JXL_lossless_JPEG = false; }, false},
        TBatchJpegCase{"Fitted", "photo.jpg",
                       [](TBatchWorker& w, TCompressionSettings&) { w.Options.Fit = {32, 32}; }, false},
        TBatchJpegCase{"FitBoxLargerThanThePicture", "photo.jpg",
                       [](TBatchWorker& w, TCompressionSettings&) { w.Options.Fit = {640, 480}; }, true},
        TBatchJpegCase{"Edited", "photo.jpg",
                       [](TBatchWorker& w, TCompressionSettings&) {
                         w.EditPicture = [](TBitmap& p) { p = TBitmap(p.Width(), p.Height(), 24); };
                       },
                       false}),
    [](const auto& info) { return info.param.Name; });

// A target that cannot be written: not created, the reason naming it.
TEST(JxlPipeline, UnwritableTargetIsNotCreated) {
  test::TScratchDir dir;
  const auto target = dir / "missing-folder" / "out.jxl";
  TPGImage work;
  const TPipelineResult result = RunJxlPipeline(test::MakePhotoLike(8, 8), TCompressionSettings{}, work, target);
  EXPECT_FALSE(result.Created);
  EXPECT_NE(result.Error.find("out.jxl"), std::string::npos) << result.Error;
}

}  // namespace
}  // namespace plumvex
