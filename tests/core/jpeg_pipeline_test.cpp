#include "core/pipelines/jpeg_pipeline.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/pipelines/save_by_extension.h"
#include "core/platform/image_io.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

// One JPEG run with a work holder of its own (the JPEG pipeline uses none).
TPipelineResult Jpeg(const TBitmap& picture, const TCompressionSettings& settings,
                     const TPipelineTarget& target, const TPipelineProgress& progress = {}) {
  TPGImage work;
  return RunJpegPipeline(picture, settings, work, target, progress);
}

using Bytes = std::vector<std::uint8_t>;

TBitmap Picture(int w, int h) {
  TBitmap b(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixelColor(x, y, RGB(std::uint8_t(x * 7), std::uint8_t(y * 5), std::uint8_t((x ^ y) * 3)));
  return b;
}

// The APPn/COM segments before the first scan, as (code, payload).
std::vector<std::pair<int, Bytes>> Segments(const Bytes& f) {
  std::vector<std::pair<int, Bytes>> out;
  std::size_t i = 2;
  while (i + 4 <= f.size() && f[i] == 0xFF && f[i + 1] != 0xDA) {
    const std::size_t len = std::size_t(f[i + 2]) << 8 | f[i + 3];
    const int code = f[i + 1];
    if ((code >= 0xE0 && code <= 0xEF) || code == 0xFE)
      out.emplace_back(code, Bytes(f.begin() + long(i + 4), f.begin() + long(i + 2 + len)));
    i += 2 + len;
  }
  return out;
}

TEST(JpegPipeline, WritesReadsBackAndReportsSize) {
  test::TScratchDir dir;
  TBitmap picture = Picture(40, 30);
  const TPipelineResult r = Jpeg(picture, TCompressionSettings{}, dir / "temp.jpg");
  ASSERT_TRUE(r.Created) << r.Error;
  EXPECT_EQ(r.Width, 40);
  EXPECT_EQ(r.Height, 30);
  EXPECT_EQ(r.ReadBack.Width(), 40);
  EXPECT_EQ(r.FileSize, std::filesystem::file_size(dir / "temp.jpg"));
  // The workspace's component never read a file: JFIF 0 x 0 dpi, nothing else.
  const auto segs = Segments(test::ReadAll(dir / "temp.jpg"));
  ASSERT_EQ(segs.size(), 1u);
  EXPECT_EQ(segs[0].first, 0xE0);
  EXPECT_EQ(segs[0].second[7], 1);
  EXPECT_EQ(segs[0].second[8] | segs[0].second[9] | segs[0].second[10] | segs[0].second[11], 0);
}

// Stage 1 of 2 is the writer's percent, stage 2 of 2 the reader's, in that order.
TEST(JpegPipeline, ReportsWritingThenReadingBack) {
  test::TScratchDir dir;
  TBitmap picture = Picture(8, 3);
  std::vector<int> writing;
  bool reading = false, stagesOk = true;
  const TPipelineResult r = Jpeg(
      picture, TCompressionSettings{}, dir / "temp.jpg", [&](int stage, int stages, int percent) {
        stagesOk = stagesOk && stages == 2 && percent >= 0 && percent <= 100;
        if (stage == 1) {
          stagesOk = stagesOk && !reading;
          writing.push_back(percent);
        } else {
          reading = stage == 2;
        }
      });
  ASSERT_TRUE(r.Created) << r.Error;
  EXPECT_TRUE(stagesOk);
  EXPECT_EQ(writing, (std::vector<int>{33, 66, 100}));
}

// Quality reaches the file: a bigger file at 100 than at 1, both readable.
TEST(JpegPipeline, QualityChangesTheFileSize) {
  test::TScratchDir dir;
  TBitmap picture = Picture(64, 64);
  TCompressionSettings low, high;
  low.JPG_quality = 1;
  high.JPG_quality = 100;
  const auto a = Jpeg(picture, low, dir / "a.jpg");
  const auto b = Jpeg(picture, high, dir / "b.jpg");
  ASSERT_TRUE(a.Created && b.Created);
  EXPECT_LT(a.FileSize, b.FileSize);
}

struct FailureCase {
  const char* Name;
  int Width;
  bool BadFolder;
};
// Prints a case by its name, so that its test name reads the same in every run.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.Name; }

class JpegPipelineFailures : public ::testing::TestWithParam<FailureCase> {};

// An encoder error or an unwritable destination leaves the result not created
// (never a truncated file shown as a result).
TEST_P(JpegPipelineFailures, MarksResultNotCreated) {
  test::TScratchDir dir;
  test::WriteAll(dir / "file", {1});
  TBitmap picture(GetParam().Width, 4, 24);
  const auto out = GetParam().BadFolder ? dir / "file" / "temp.jpg" : dir / "temp.jpg";
  const TPipelineResult r = Jpeg(picture, TCompressionSettings{}, out);
  EXPECT_FALSE(r.Created);
  EXPECT_TRUE(r.ReadBack.Empty());
  EXPECT_NE(r.Error.find("temp.jpg"), std::string::npos) << r.Error;
  EXPECT_FALSE(std::filesystem::exists(dir / "temp.jpg"));
}
INSTANTIATE_TEST_SUITE_P(Cases, JpegPipelineFailures,
                         ::testing::Values(FailureCase{"EncoderError", 0, false},
                                           FailureCase{"UnwritableFolder", 8, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Reading a JPEG and writing it with the same component (the batch path) keeps
// its EXIF APP1 and COM in order and its resolution, and does not copy the
// source's own JFIF APP0: the result has exactly one.
TEST(JpegPipeline, ReadThenWriteCarriesMarkersAndDensity) {
  test::TScratchDir dir;
  const Bytes exif{'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0};
  const Bytes comment{'s', 'h', 'o', 't'};
  {
    TBitmap source = Picture(16, 16);
    TImageEnIO io;
    io.AttachBitmap(&source);
    ApplyJpegSettings(TCompressionSettings{}, io.Params);
    io.Params.DpiX = 300;
    io.Params.DpiY = 200;
    io.Params.JpegMarkers = {{0xE1, exif}, {0xFE, comment}};
    ASSERT_TRUE(SaveImageFile(io, dir / "source.jpg"));
  }
  TImageEnIO io;
  io.LoadFromFile(dir / "source.jpg");
  ASSERT_EQ(io.Params.JpegMarkers.size(), 2u);
  ApplyJpegSettings(TCompressionSettings{}, io.Params);
  ASSERT_TRUE(SaveImageFile(io, dir / "result.jpg"));

  const auto segs = Segments(test::ReadAll(dir / "result.jpg"));
  ASSERT_EQ(segs.size(), 3u);
  EXPECT_EQ(segs[0].first, 0xE0);
  EXPECT_EQ((segs[0].second[8] << 8) | segs[0].second[9], 300);
  EXPECT_EQ((segs[0].second[10] << 8) | segs[0].second[11], 200);
  EXPECT_EQ(segs[1], std::make_pair(0xE1, exif));
  EXPECT_EQ(segs[2], std::make_pair(0xFE, comment));
}

}  // namespace
}  // namespace plumvex
