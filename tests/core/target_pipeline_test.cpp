// Creating results that must fit a size limit, through the same call the
// window, the batch and the command line use (TWorkspaceEngines::Run).
#include "core/quality/target_pipeline.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "core/quality/target_formats.h"
#include "core/quality/workspace_engines.h"
#include "support/fixture_photo.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

const TBitmap& Photo() {
  static const TBitmap photo = test::MakePhotoLike(120, 90);
  return photo;
}

std::tm FixedTime() {
  std::tm t{};
  t.tm_year = 120;
  t.tm_mday = 1;
  return t;
}

struct TLimitCase {
  std::string Name;
  TOutputFormat Format;
  bool BlackWhiteTif = true;
  bool LosslessPng = false;
  bool LosslessWebp = false;
};

void PrintTo(const TLimitCase& c, std::ostream* os) { *os << c.Name; }

TCompressionSettings WithLimit(const TLimitCase& c, std::uint64_t bytes) {
  TCompressionSettings s;
  s.TIF_bw = c.BlackWhiteTif;
  s.Losless_PNG = c.LosslessPng;
  s.WEBP_lossless = c.LosslessWebp;
  s.Targets.*FormatOf(c.Format).Target = {true, bytes};
  return s;
}

// The file the plain pipeline writes with `settings` (no limit), in bytes.
std::uint64_t PlainSize(TOutputFormat format, TCompressionSettings settings,
                        const std::filesystem::path& file) {
  settings.Targets = {};
  TWorkspaceEngines engines;
  TPipelineTarget target(file);
  target.Clock = FixedTime;
  const TPipelineResult r = engines.Run(format, Photo(), settings, target);
  EXPECT_TRUE(r.Created) << r.Error;
  return r.FileSize;
}

class TargetRun : public testing::TestWithParam<TLimitCase> {
 protected:
  test::TScratchDir dir;

  // Runs into dir/NAME.<extension>: the reading back chooses its reader by extension.
  TPipelineResult Run(std::uint64_t limit, const std::string& name, int* stages = nullptr) {
    TWorkspaceEngines engines;
    TPipelineTarget target(dir / (name + std::string(FormatOf(GetParam().Format).Extension)));
    target.Clock = FixedTime;
    target.MeasureQuality = true;
    const TPipelineProgress progress =
        stages ? TPipelineProgress::Steps([stages] { ++*stages; }) : TPipelineProgress();
    return engines.Run(GetParam().Format, Photo(), WithLimit(GetParam(), limit), target, progress);
  }
};

// Guards against a limit that fits being exceeded on disk, a result that
// cannot be reproduced from the setting the palette then shows, and a batch
// gauge that moves a different number of steps than the plain pipeline.
TEST_P(TargetRun, FileOnDiskFitsAndIsWhatTheChosenSettingWrites) {
  const TLimitCase& c = GetParam();
  // A limit between the smallest and the largest file of the search, so that
  // the search has to choose.
  const TPipelineResult loosest = Run(std::uint64_t(1) << 40, "loose");
  ASSERT_TRUE(loosest.Created) << loosest.Error;
  const TPipelineResult tightest = Run(1, "tight");
  ASSERT_TRUE(tightest.Created) << tightest.Error;
  const std::uint64_t limit = (loosest.FileSize + tightest.FileSize) / 2;

  int stages = 0;
  const auto file = dir / ("result" + std::string(FormatOf(c.Format).Extension));
  const TPipelineResult r = Run(limit, "result", &stages);
  ASSERT_TRUE(r.Created) << r.Error;
  ASSERT_TRUE(r.Target);
  EXPECT_EQ(stages, FormatOf(c.Format).BatchStages);
  EXPECT_EQ(r.FileSize, std::filesystem::file_size(file));
  EXPECT_EQ(r.Target->Size, r.FileSize);
  EXPECT_EQ(r.Target->Target, limit);
  if (tightest.FileSize <= limit) {
    EXPECT_TRUE(r.Target->Met);
    EXPECT_LE(r.FileSize, limit);
  }
  EXPECT_EQ(PlainSize(c.Format, r.Target->Chosen, dir / ("plain" + std::string(FormatOf(c.Format).Extension))),
            r.FileSize);
  EXPECT_FALSE(TargetChoiceText(c.Format, *r.Target).empty());
  // Read back and measured like any created result.
  EXPECT_EQ(r.Width, Photo().Width());
  ASSERT_TRUE(r.Quality);
  EXPECT_GT(r.Quality->Ssim, 0.0);
}

// Guards against a miss passing as a fit, or leaving no result: the smallest
// file is kept, created, and the miss says by how much.
TEST_P(TargetRun, LimitNothingFitsIsReportedAsAMissWithTheSmallestFile) {
  const TPipelineResult r = Run(10, "miss");
  ASSERT_TRUE(r.Created) << r.Error;
  ASSERT_TRUE(r.Target);
  EXPECT_FALSE(r.Target->Met);
  EXPECT_EQ(r.Target->MissedBy(), r.FileSize - 10);
  EXPECT_EQ(TargetMissText(*r.Target).rfind("Target 10 bytes missed by ", 0), 0u) << TargetMissText(*r.Target);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, TargetRun,
    testing::Values(TLimitCase{"Jpg", TOutputFormat::JPG}, TLimitCase{"Gif", TOutputFormat::GIF},
                    TLimitCase{"ReducedPng", TOutputFormat::PNG},
                    TLimitCase{"BlackWhiteTif", TOutputFormat::TIF},
                    TLimitCase{"ColourTif", TOutputFormat::TIF, false},
                    TLimitCase{"LosslessPng", TOutputFormat::PNG, true, true},
                    TLimitCase{"Webp", TOutputFormat::WEBP},
                    TLimitCase{"LosslessWebp", TOutputFormat::WEBP, true, false, true},
                    TLimitCase{"Avif", TOutputFormat::AVIF}),
    [](const testing::TestParamInfo<TLimitCase>& info) { return info.param.Name; });

// A limit that is off runs the plain pipeline: no outcome, the palette's value used.
TEST(TargetRunOff, PlainPipelineWhenTheLimitIsOff) {
  test::TScratchDir dir;
  TCompressionSettings s;
  s.Targets.JPG = {false, 10};
  TWorkspaceEngines engines;
  const TPipelineResult r = engines.Run(TOutputFormat::JPG, Photo(), s, dir / "a.jpg");
  ASSERT_TRUE(r.Created);
  EXPECT_FALSE(r.Target);
  EXPECT_FALSE(r.Quality);  // nobody asked for the figures
}

// A target that cannot be written leaves the result not created and an
// existing file as it was, as the plain pipelines do.
TEST(TargetRunOff, UnwritableTargetIsNotCreated) {
  test::TScratchDir dir;
  TCompressionSettings s;
  s.Targets.GIF = {true, 100000};
  TWorkspaceEngines engines;
  const TPipelineResult r =
      engines.Run(TOutputFormat::GIF, Photo(), s, dir / "missing folder" / "a.gif");
  EXPECT_FALSE(r.Created);
  EXPECT_FALSE(r.Error.empty());
}

}  // namespace
}  // namespace plumvex
