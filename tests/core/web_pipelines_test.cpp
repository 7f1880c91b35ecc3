// The WebP and AVIF pipelines: the file they write reads back as the picture,
// their settings reach the file, and a source's metadata is kept or stripped
// by Keep_metadata in every format that carries metadata.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/pipelines/output_formats.h"
#include "core/platform/image_io.h"
#include "core/platform/image_reader.h"
#include "core/platform/picture_metadata.h"
#include "support/fixture_jpeg.h"
#include "support/fixture_photo.h"
#include "support/fixture_colour.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using test::MeanDifference;

using Bytes = std::vector<std::uint8_t>;

// One run of `format`'s pipeline, as the window runs it (read back on).
TPipelineResult RunFormat(TOutputFormat format, const TBitmap& picture, const TCompressionSettings& s,
                    const TPipelineTarget& target, const TPipelineProgress& progress = {}) {
  TPGImage work;
  return FormatOf(format).Run(picture, s, work, target, progress);
}

struct TPipelineCase {
  std::string Name;
  TOutputFormat Format;
  void (*Configure)(TCompressionSettings&);
  double MaxMeanDifference;  // 0: the exact pixels
  std::string Magic;         // bytes 8..11 of the file: "WEBP" or "ftyp" brand "avif"
};

void PrintTo(const TPipelineCase& c, std::ostream* os) { *os << c.Name; }

const TPipelineCase kCases[] = {
    {"WebpDefaults", TOutputFormat::WEBP, [](TCompressionSettings&) {}, 6.0, "WEBP"},
    {"WebpLossless", TOutputFormat::WEBP, [](TCompressionSettings& s) { s.WEBP_lossless = true; }, 0.0,
     "WEBP"},
    {"WebpLowestEffortAndQuality", TOutputFormat::WEBP,
     [](TCompressionSettings& s) { s.WEBP_effort = 0; s.WEBP_quality = 0; }, 20.0, "WEBP"},
    {"AvifDefaults", TOutputFormat::AVIF, [](TCompressionSettings&) {}, 6.0, "avif"},
    {"Avif444Best", TOutputFormat::AVIF,
     [](TCompressionSettings& s) { s.AVIF_chroma = acChroma444; s.AVIF_quality = 100; s.AVIF_speed = 10; },
     1.5, "avif"},
};

class WebPipeline : public ::testing::TestWithParam<TPipelineCase> {};

// What the window shows is the written file decoded again, of the picture's
// size; lossless WebP gives back every pixel. An odd size catches a pipeline
// that shows the picture it was given instead of the file.
TEST_P(WebPipeline, WritesTheFileAndReadsItBack) {
  const TPipelineCase& c = GetParam();
  test::TScratchDir dir;
  const TBitmap picture = test::MakePhotoLike(45, 29);
  TCompressionSettings s;
  c.Configure(s);
  const auto file = dir / ("temp" + std::string(FormatOf(c.Format).Extension));
  const TPipelineResult r = RunFormat(c.Format, picture, s, file);
  ASSERT_TRUE(r.Created) << r.Error;
  EXPECT_EQ(r.Width, 45);
  EXPECT_EQ(r.Height, 29);
  EXPECT_EQ(r.FileSize, std::filesystem::file_size(file));
  const Bytes bytes = test::ReadAll(file);
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), c.Magic);
  ASSERT_EQ(r.ReadBack.Width(), 45);
  ASSERT_EQ(r.ReadBack.BitsPerPixel(), 24);
  TIOParamsVals p;
  EXPECT_EQ(ReadImageFile(file, p), r.ReadBack);
  if (c.MaxMeanDifference == 0)
    EXPECT_EQ(r.ReadBack, picture);
  else
    EXPECT_LE(MeanDifference(r.ReadBack, picture), c.MaxMeanDifference);
}

// The batch target (no read-back) writes the very bytes the window writes.
TEST_P(WebPipeline, BatchTargetWritesTheWindowsBytes) {
  const TPipelineCase& c = GetParam();
  test::TScratchDir dir;
  const TBitmap picture = test::MakePhotoLike(32, 24);
  TCompressionSettings s;
  c.Configure(s);
  const std::string ext(FormatOf(c.Format).Extension);
  ASSERT_TRUE(RunFormat(c.Format, picture, s, dir / ("window" + ext)).Created);
  TPipelineTarget batch(dir / ("batch" + ext));
  batch.ReadBack = false;
  const TPipelineResult r = RunFormat(c.Format, picture, s, batch);
  ASSERT_TRUE(r.Created) << r.Error;
  EXPECT_TRUE(r.ReadBack.Empty());
  EXPECT_EQ(r.Width, 32);
  EXPECT_EQ(test::ReadAll(dir / ("batch" + ext)), test::ReadAll(dir / ("window" + ext)));
}

INSTANTIATE_TEST_SUITE_P(Cases, WebPipeline, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.Name; });

// The settings steer the encoder: a lower quality or 4:2:0 chroma makes a
// smaller file, lossless a larger one than lossy.
TEST(WebPipelineSettings, SettingsChangeTheFile) {
  test::TScratchDir dir;
  const TBitmap picture = test::MakePhotoLike(64, 48);
  auto size = [&](TOutputFormat format, void (*configure)(TCompressionSettings&)) {
    TCompressionSettings s;
    configure(s);
    const TPipelineResult r = RunFormat(format, picture, s, dir / ("x" + std::string(FormatOf(format).Extension)));
    EXPECT_TRUE(r.Created) << r.Error;
    return r.FileSize;
  };
  EXPECT_LT(size(TOutputFormat::WEBP, [](TCompressionSettings& s) { s.WEBP_quality = 10; }),
            size(TOutputFormat::WEBP, [](TCompressionSettings& s) { s.WEBP_quality = 90; }));
  EXPECT_LT(size(TOutputFormat::WEBP, [](TCompressionSettings&) {}),
            size(TOutputFormat::WEBP, [](TCompressionSettings& s) { s.WEBP_lossless = true; }));
  EXPECT_LT(size(TOutputFormat::AVIF, [](TCompressionSettings& s) { s.AVIF_quality = 10; }),
            size(TOutputFormat::AVIF, [](TCompressionSettings& s) { s.AVIF_quality = 90; }));
  EXPECT_LT(size(TOutputFormat::AVIF, [](TCompressionSettings&) {}),
            size(TOutputFormat::AVIF, [](TCompressionSettings& s) { s.AVIF_chroma = acChroma444; }));
}

// Writing is stage 1 of 2 and reading back stage 2 of 2, ending at 100.
TEST(WebPipelineSettings, ProgressRunsThroughBothStages) {
  for (TOutputFormat format : {TOutputFormat::WEBP, TOutputFormat::AVIF, TOutputFormat::JXL}) {
    test::TScratchDir dir;
    std::vector<std::pair<int, int>> marks;  // (stage, percent)
    const TPipelineResult r =
        RunFormat(format, test::MakePhotoLike(40, 30), TCompressionSettings{},
            dir / ("p" + std::string(FormatOf(format).Extension)),
            [&](int stage, int stages, int percent) {
              EXPECT_EQ(stages, 2);
              marks.emplace_back(stage, percent);
            });
    ASSERT_TRUE(r.Created) << r.Error;
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks.front().first, 1) << FormatOf(format).Name;
    EXPECT_EQ(marks.back(), std::make_pair(2, 100)) << FormatOf(format).Name;
  }
}

// A failure leaves the slot not created, with the reason, and never throws.
TEST(WebPipelineSettings, UnwritableTargetIsNotCreated) {
  test::TScratchDir dir;
  for (TOutputFormat format : {TOutputFormat::WEBP, TOutputFormat::AVIF, TOutputFormat::JXL}) {
    const TPipelineResult r = RunFormat(format, test::MakePhotoLike(8, 8), TCompressionSettings{},
                                  dir / "no" / "such" / ("x" + std::string(FormatOf(format).Extension)));
    EXPECT_FALSE(r.Created);
    EXPECT_FALSE(r.Error.empty());
  }
}

// --- Metadata ---------------------------------------------------------------

struct TKeepCase {
  std::string Name;
  TOutputFormat Format;
  bool Keep;
};

void PrintTo(const TKeepCase& c, std::ostream* os) { *os << c.Name; }

class KeepMetadata : public ::testing::TestWithParam<TKeepCase> {};

// A JPEG source with EXIF, an ICC profile and a comment, read by the record
// the batch hands the pipelines: Keep_metadata on carries EXIF and profile
// into the result, off leaves every segment out — JPG included.
TEST_P(KeepMetadata, SourceMetadataFollowsTheSetting) {
  const TKeepCase& c = GetParam();
  test::TScratchDir dir;
  TPictureMetadata metadata;
  metadata.Exif = {'M', 'M', 0, 0x2A, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0};
  metadata.Icc.assign(3000, 0x5A);
  test::TJpegFixture fixture;
  fixture.Width = 20;
  fixture.Height = 12;
  fixture.Samples.assign(20 * 12 * 3, 90);
  fixture.Markers = MarkersFromMetadata(metadata);
  fixture.Markers.push_back({0xFE, {'c', 'o', 'm'}});
  test::WriteAll(dir / "source.jpg", test::MakeJpeg(fixture));
  TIOParamsVals sourceParams;
  const TBitmap picture = ReadImageFile(dir / "source.jpg", sourceParams);

  TCompressionSettings s;
  s.Keep_metadata = c.Keep;
  const auto out = dir / ("result" + std::string(FormatOf(c.Format).Extension));
  TPipelineTarget target(out);
  target.ReadBack = false;
  target.WriterParams = &sourceParams;
  ASSERT_TRUE(RunFormat(c.Format, picture, s, target).Created);

  TIOParamsVals found;
  ReadImageFile(out, found);
  const TPictureMetadata carried = MetadataFromMarkers(found.JpegMarkers);
  if (c.Keep) {
    EXPECT_EQ(carried.Exif, metadata.Exif);
    EXPECT_EQ(carried.Icc, metadata.Icc);
  } else {
    EXPECT_TRUE(found.JpegMarkers.empty()) << found.JpegMarkers.size() << " segments";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, KeepMetadata,
                         ::testing::Values(TKeepCase{"JpgKept", TOutputFormat::JPG, true},
                                           TKeepCase{"JpgStripped", TOutputFormat::JPG, false},
                                           TKeepCase{"WebpKept", TOutputFormat::WEBP, true},
                                           TKeepCase{"WebpStripped", TOutputFormat::WEBP, false},
                                           TKeepCase{"AvifKept", TOutputFormat::AVIF, true},
                                           TKeepCase{"AvifStripped", TOutputFormat::AVIF, false}),
                         [](const auto& info) { return info.param.Name; });

// --- The format table ---------------------------------------------------------

// The classic four stay the default set; the web formats are there on request,
// with their own texts.
TEST(FormatTable, WebFormatsFollowTheClassicFourAndAreNotDefault) {
  std::string defaults;
  for (TOutputFormat f : kOutputFormats)
    if (FormatOf(f).DefaultOn) defaults += std::string(FormatOf(f).Name) + " ";
  EXPECT_EQ(defaults, "jpg gif png tif ");
  ASSERT_EQ(FindFormat("webp"), &FormatOf(TOutputFormat::WEBP));
  ASSERT_EQ(FindFormat("avif"), &FormatOf(TOutputFormat::AVIF));
  EXPECT_EQ(FormatOf(TOutputFormat::WEBP).TabCaption, " WEBP");
  EXPECT_EQ(FormatOf(TOutputFormat::AVIF).SaveFilter, "AVIF image (AVIF) (*.avif)");
  EXPECT_EQ(FormatOf(TOutputFormat::WEBP).SaveFilter, "WebP image (WEBP) (*.webp)");
  ASSERT_EQ(FindFormat("jxl"), &FormatOf(TOutputFormat::JXL));
  EXPECT_EQ(FormatOf(TOutputFormat::JXL).TabCaption, " JXL");
  EXPECT_EQ(FormatOf(TOutputFormat::JXL).SaveHint, "Save JXL image as...");
  EXPECT_EQ(FormatOf(TOutputFormat::JXL).SaveFilter, "JPEG XL image (JXL) (*.jxl)");
}

}  // namespace
}  // namespace plumvex
