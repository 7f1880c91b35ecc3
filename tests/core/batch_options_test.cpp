// The batch options (never bigger, suffix, dates, fit), several types in one
// run, and the run's summary, all through the engine the window runs.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/batch/batch_engine.h"
#include "core/batch/batch_summary.h"
#include "core/batch/fit_box.h"
#include "core/platform/image_reader.h"
#include "support/fixture_bmp.h"
#include "support/fixture_jpeg.h"
#include "support/fixture_png.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

namespace fs = std::filesystem;
using test::TScratchDir;
using Bytes = std::vector<std::uint8_t>;

// A few hundred bytes of PNG: any JPG made from it is larger (its tables
// alone are).
Bytes TinyPng(int w, int h) {
  // Each pixel pushes three samples, so the fixture holds w*h*3 values; the first two channels
  // step by 7 and 13 per pixel and the third alternates between 220 and 30.
  test::TPngFixture f;
  f.Width = w;
  f.Height = h;
  for (int i = 0; i < w * h; ++i) {
    f.Samples.push_back(std::uint16_t(i * 7 % 256));
    f.Samples.push_back(std::uint16_t(i * 13 % 256));
    f.Samples.push_back(std::uint16_t(i % 2 ? 220 : 30));
  }
  return test::MakePng(f);
}

// An uncompressed 24-bit BMP of one colour: every compressed result is smaller.
Bytes FlatBmp(int w, int h) {
  test::TBmpFixture f;
  f.Width = w;
  f.Height = h;
  // BMP rows are padded up to a multiple of four bytes: an 8-pixel row is 24 bytes and stays 24,
  // while a 6-pixel row is 18 bytes and becomes 20.
  const int stride = (w * 3 + 3) / 4 * 4;
  f.Pixels.assign(std::size_t(stride) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 3; ++x) f.Pixels[std::size_t(y * stride + x)] = std::uint8_t(90 + x % 3 * 40);
  return test::MakeBmp(f);
}

std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // Sorted so the comparisons against expected name lists do not depend on the order the directory
  // iterator returns entries.
  std::sort(names.begin(), names.end());
  return names;
}

// One option case: the files it starts with, the job it runs and what it checks.
struct TOptionCase {
  const char* Name;
  // Arrange runs after the test has pointed the job at the out folder, so a case may replace
  // DestFolder as well as add rows and options.
  std::function<void(const TScratchDir& in, const TScratchDir& out, TBatchJob& job)> Arrange;
  std::function<void(const TScratchDir& in, const TScratchDir& out, const TBatchSummary& s,
                     const std::vector<TBatchFileResult>& files)>
      Check;
};
// Lets gtest print a case by its name instead of dumping the struct, which holds std::function
// members.
void PrintTo(const TOptionCase& c, std::ostream* os) { *os << c.Name; }

test::TJpegFixture SmallJpegFixture() {
  test::TJpegFixture f;
  f.Width = 8;
  f.Height = 8;
  // 8 by 8 pixels of three samples each, all 128: a uniform grey picture.
  f.Samples.assign(8 * 8 * 3, 128);
  return f;
}

TBitmap ReadBack(const fs::path& path) {
  TIOParamsVals params;
  return ReadImageFile(path, params);
}

void AddRow(const TScratchDir& in, TBatchJob& job, const std::string& name, const Bytes& bytes) {
  test::WriteAll(in / name, bytes);
  // The row keeps the folder, with a trailing slash, apart from the file name; the file is written
  // to disk before the row is queued.
  job.Files.push_back({in.Path().string() + "/", name});
}

const TOptionCase kOptionCases[] = {
    {"SkipIfLargerLeavesNothingAndKeepsAnOlderDestination",
     [](const TScratchDir& in, const TScratchDir& out, TBatchJob& job) {
       AddRow(in, job, "tiny.png", TinyPng(4, 3));
       // A three-byte destination that the option must leave alone; reading it back below shows
       // whether it was overwritten.
       test::WriteAll(out / "tiny.jpg", {'o', 'l', 'd'});
       job.Options.SkipIfLarger = true;
     },
     [](const TScratchDir& in, const TScratchDir& out, const TBatchSummary& s,
        const std::vector<TBatchFileResult>& files) {
       ASSERT_EQ(files.size(), 1u);
       EXPECT_TRUE(files[0].Ok);
       EXPECT_TRUE(files[0].Skipped);
       EXPECT_EQ(files[0].SourceBytes, fs::file_size(in / "tiny.png"));
       // The skip is justified only if the encoded size reported in Bytes is not below the source
       // size.
       EXPECT_GE(files[0].Bytes, files[0].SourceBytes);
       EXPECT_EQ(test::ReadAll(out / "tiny.jpg"), (Bytes{'o', 'l', 'd'}));
       EXPECT_EQ(FolderNames(out.Path()), std::vector<std::string>{"tiny.jpg"});
       EXPECT_EQ(s.Totals.Skipped, 1);
       EXPECT_EQ(s.Totals.Failed, 0);
       // A skipped file counts neither as failed nor as succeeded.
       EXPECT_EQ(s.Succeeded, 0);
     }},
    {"SkipIfLargerWritesASmallerResult",
     [](const TScratchDir& in, const TScratchDir&, TBatchJob& job) {
       AddRow(in, job, "flat.bmp", FlatBmp(64, 48));
       job.Options.SkipIfLarger = true;
     },
     [](const TScratchDir& in, const TScratchDir& out, const TBatchSummary& s,
        const std::vector<TBatchFileResult>& files) {
       ASSERT_EQ(files.size(), 1u);
       EXPECT_TRUE(files[0].Ok);
       EXPECT_FALSE(files[0].Skipped);
       // Bytes must match the file actually on disk, not some earlier estimate.
       EXPECT_EQ(fs::file_size(out / "flat.jpg"), files[0].Bytes);
       EXPECT_LT(files[0].Bytes, fs::file_size(in / "flat.bmp"));
       EXPECT_EQ(FolderNames(out.Path()), std::vector<std::string>{"flat.jpg"});
       EXPECT_EQ(s.Totals.Done, 1);
       EXPECT_EQ(s.Totals.BytesBefore, fs::file_size(in / "flat.bmp"));
       EXPECT_EQ(s.Totals.BytesAfter, files[0].Bytes);
     }},
    {"SuffixGoesBetweenNameAndExtension",
     [](const TScratchDir& in, const TScratchDir&, TBatchJob& job) {
       // Two dots in the name: only the last extension is replaced, and the suffix goes before it,
       // giving x.y_web.jpg.
       AddRow(in, job, "x.y.bmp", FlatBmp(8, 8));
       job.Options.Suffix = "_web";
     },
     [](const TScratchDir&, const TScratchDir& out, const TBatchSummary&,
        const std::vector<TBatchFileResult>& files) {
       ASSERT_EQ(files.size(), 1u);
       EXPECT_TRUE(files[0].Ok) << files[0].Error;
       EXPECT_EQ(FolderNames(out.Path()), std::vector<std::string>{"x.y_web.jpg"});
     }},
    {"DestinationThatIsTheSourceIsRefusedAndSaysSo",
     [](const TScratchDir& in, const TScratchDir&, TBatchJob& job) {
       AddRow(in, job, "photo.jpg", test::MakeJpeg(SmallJpegFixture()));
       // Output into the source folder with no suffix would produce photo.jpg, the very file being
       // read.
       job.DestFolder = in.Path().string();
     },
     [](const TScratchDir& in, const TScratchDir&, const TBatchSummary& s,
        const std::vector<TBatchFileResult>& files) {
       ASSERT_EQ(files.size(), 1u);
       EXPECT_FALSE(files[0].Ok);
       EXPECT_NE(files[0].Error.find("is the source file itself"), std::string::npos) << files[0].Error;
       // The refused run must not have touched the source bytes.
       EXPECT_EQ(test::ReadAll(in / "photo.jpg"), test::MakeJpeg(SmallJpegFixture()));
       ASSERT_EQ(s.Totals.Failures.size(), 1u);
       // The failure records the source as folder plus name, and its reason is the same text the
       // file result carries.
       EXPECT_EQ(s.Totals.Failures[0].Source, (in / "photo.jpg").string());
       EXPECT_EQ(s.Totals.Failures[0].Reason, files[0].Error);
     }},
    {"SuffixWritesBesideTheSource",
     [](const TScratchDir& in, const TScratchDir&, TBatchJob& job) {
       AddRow(in, job, "photo.jpg", test::MakeJpeg(SmallJpegFixture()));
       // Same folder as the source, but the suffix gives a different name, so this run is allowed
       // and both files end up side by side.
       job.DestFolder = in.Path().string();
       job.Options.Suffix = "-small";
     },
     [](const TScratchDir& in, const TScratchDir&, const TBatchSummary&,
        const std::vector<TBatchFileResult>& files) {
       ASSERT_EQ(files.size(), 1u);
       EXPECT_TRUE(files[0].Ok) << files[0].Error;
       EXPECT_EQ(FolderNames(in.Path()), (std::vector<std::string>{"photo-small.jpg", "photo.jpg"}));
     }},
    {"KeepDatesGivesTheSourceModificationTime",
     [](const TScratchDir& in, const TScratchDir&, TBatchJob& job) {
       AddRow(in, job, "old.bmp", FlatBmp(8, 8));
       // utimensat takes the access time first and the modification time second; the nanoseconds
       // on the modification time check that sub-second precision is carried over as well.
       const struct timespec times[2] = {{1000000000, 0}, {1000000000, 123456789}};
       ASSERT_EQ(::utimensat(AT_FDCWD, (in / "old.bmp").c_str(), times, 0), 0);
       // Two output types, so the date has to be applied to every output of the row, not just the
       // first.
       job.FileTypes = {TOutputFormat::PNG, TOutputFormat::GIF};
       job.Options.KeepDates = true;
     },
     [](const TScratchDir&, const TScratchDir& out, const TBatchSummary&,
        const std::vector<TBatchFileResult>& files) {
       ASSERT_EQ(files.size(), 2u);
       for (const char* name : {"old.png", "old.gif"}) {
         struct stat info {};
         ASSERT_EQ(::stat((out / name).c_str(), &info), 0) << name;
         EXPECT_EQ(info.st_mtim.tv_sec, 1000000000) << name;
         EXPECT_EQ(info.st_mtim.tv_nsec, 123456789) << name;
       }
     }},
    {"WithoutKeepDatesResultsAreNew",
     [](const TScratchDir& in, const TScratchDir&, TBatchJob& job) {
       AddRow(in, job, "old.bmp", FlatBmp(8, 8));
       // Without KeepDates the output should get the time it was written, which is later than this
       // old source time.
       const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
       ASSERT_EQ(::utimensat(AT_FDCWD, (in / "old.bmp").c_str(), times, 0), 0);
     },
     [](const TScratchDir&, const TScratchDir& out, const TBatchSummary&,
        const std::vector<TBatchFileResult>&) {
       struct stat info {};
       ASSERT_EQ(::stat((out / "old.jpg").c_str(), &info), 0);
       // Only whole seconds are compared, since the new file's exact time is not known.
       EXPECT_GT(info.st_mtim.tv_sec, 1000000000);
     }},
    {"FitShrinksInsideTheBoxKeepingTheAspect",
     [](const TScratchDir& in, const TScratchDir&, TBatchJob& job) {
       AddRow(in, job, "wide.bmp", FlatBmp(40, 20));
       job.FileType = TOutputFormat::PNG;
       // 40 by 20 into 10 by 10: the scale is the smaller of 10/40 and 10/20, which is 0.25, so
       // the result is 10 by 5.
       job.Options.Fit = {10, 10};
     },
     [](const TScratchDir&, const TScratchDir& out, const TBatchSummary&,
        const std::vector<TBatchFileResult>& files) {
       ASSERT_EQ(files.size(), 1u);
       EXPECT_EQ(files[0].Width, 10);
       EXPECT_EQ(files[0].Height, 5);
       // Reading the file back checks the written pixels as well as the size the engine reported.
       const TBitmap written = ReadBack(out / "wide.png");
       EXPECT_EQ(written.Width(), 10);
       EXPECT_EQ(written.Height(), 5);
     }},
    {"FitNeverEnlarges",
     [](const TScratchDir& in, const TScratchDir&, TBatchJob& job) {
       AddRow(in, job, "small.bmp", FlatBmp(6, 5));
       job.FileType = TOutputFormat::PNG;
       // 6 by 5 already fits inside 100 by 100, so it must stay 6 by 5 rather than be scaled up.
       job.Options.Fit = {100, 100};
     },
     [](const TScratchDir&, const TScratchDir& out, const TBatchSummary&,
        const std::vector<TBatchFileResult>&) {
       const TBitmap written = ReadBack(out / "small.png");
       EXPECT_EQ(written.Width(), 6);
       EXPECT_EQ(written.Height(), 5);
     }},
};

class BatchOptionTest : public ::testing::TestWithParam<TOptionCase> {};

// Guards against each option doing nothing, doing too much (a file left
// behind, an older file replaced) or reaching only one of the run's paths.
TEST_P(BatchOptionTest, ThroughTheEngine) {
  const TOptionCase& c = GetParam();
  TScratchDir in, out;
  TBatchJob job;
  // Set before Arrange, which lets a case override it.
  job.DestFolder = out.Path().string();
  c.Arrange(in, out, job);
  std::vector<TBatchFileResult> files;
  TBatchCallbacks callbacks;
  // FileDone collects one result per output, in the order the engine reports them, for the case's
  // checks.
  callbacks.FileDone = [&](const TBatchFileResult& r) { files.push_back(r); };
  const TBatchSummary summary = RunBatch(job, callbacks);
  c.Check(in, out, summary, files);
}

INSTANTIATE_TEST_SUITE_P(Options, BatchOptionTest, ::testing::ValuesIn(kOptionCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Several types in one run: every row into every type, each output one file
// of the count and the gauge, which ends at 100 and never goes back.
TEST(BatchSeveralTypes, EveryRowIntoEveryTypeCountedOnce) {
  TScratchDir in, out;
  TBatchJob job;
  job.DestFolder = out.Path().string();
  AddRow(in, job, "a.bmp", FlatBmp(8, 8));
  // Two bytes are not a BMP, so this row fails once for each of the two types.
  AddRow(in, job, "bad.bmp", {'n', 'o'});
  AddRow(in, job, "c.bmp", FlatBmp(8, 8));
  job.FileTypes = {TOutputFormat::JPG, TOutputFormat::TIF};
  std::vector<int> gauges;
  std::vector<std::string> labels;
  TBatchCallbacks callbacks;
  callbacks.Gauge = [&](int p) { gauges.push_back(p); };
  callbacks.Label = [&](const std::string& t) { labels.push_back(t); };
  const TBatchSummary s = RunBatch(job, callbacks);
  // Three rows times two types make six outputs, the failed ones included.
  EXPECT_EQ(s.Files, 6);
  EXPECT_EQ(s.Succeeded, 4);
  EXPECT_EQ(s.Totals.Failed, 2);
  EXPECT_EQ(FolderNames(out.Path()), (std::vector<std::string>{"a.jpg", "a.tif", "c.jpg", "c.tif"}));
  EXPECT_EQ(labels.back(), "4 of 6 files were successfully compressed!");
  // is_sorted here means the gauge never decreases.
  EXPECT_TRUE(std::is_sorted(gauges.begin(), gauges.end()));
  EXPECT_EQ(gauges.back(), 100);
  // The failed source's two outputs each end where the gauge of its type would.
  EXPECT_NE(std::find(gauges.begin(), gauges.end(), 50), gauges.end());
  EXPECT_NE(std::find(gauges.begin(), gauges.end(), 67), gauges.end());
}

// ---- Fit box ----

struct TFitCase {
  const char* Name;
  int W, H;
  TFitBox Box;
  int ExpectW, ExpectH;
};
void PrintTo(const TFitCase& c, std::ostream* os) { *os << c.Name; }

class FitSizeTest : public ::testing::TestWithParam<TFitCase> {};

// Guards against enlarging, a distorted aspect, a side rounded past the box
// and a side of 0 for a very thin picture.
TEST_P(FitSizeTest, KeepsAspectNeverEnlarges) {
  const TFitCase& c = GetParam();
  // Cases traced: 4000x3000 in 1920x1080 scales by min(0.48, 0.36) = 0.36, giving 1440x1080;
  // 1000x3000 in 800x800 scales by 0.2667, giving 266.7, rounded to 267; 10000x3 in 100x100 scales
  // by 0.01, giving 0.03 for the height, which is kept at 1; a {0, 0} box leaves the size as it
  // is.
  EXPECT_EQ(FitSize(c.W, c.H, c.Box), std::make_pair(c.ExpectW, c.ExpectH));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FitSizeTest,
    ::testing::Values(TFitCase{"WideLimitedByWidth", 4000, 3000, {1920, 1080}, 1440, 1080},
                      TFitCase{"PanoramaLimitedByWidth", 8000, 1000, {1920, 1080}, 1920, 240},
                      TFitCase{"TallLimitedByHeight", 1000, 3000, {800, 800}, 267, 800},
                      TFitCase{"AlreadyInside", 640, 480, {1920, 1080}, 640, 480},
                      TFitCase{"OneSideOver", 2000, 100, {1000, 1000}, 1000, 50},
                      TFitCase{"ThinKeepsOnePixel", 10000, 3, {100, 100}, 100, 1},
                      TFitCase{"BoxOff", 5000, 5000, {0, 0}, 5000, 5000}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(FitBoxText, ParsesBoxAndLongEdge) {
  EXPECT_EQ(ParseFitBox("1920x1080"), (TFitBox{1920, 1080}));
  // A single number sets both sides of the box to that number.
  EXPECT_EQ(ParseFitBox("800"), (TFitBox{800, 800}));
  // Rejected: empty text, no digits, a zero side, a missing height, three parts, a negative value,
  // a value too large, trailing letters and leading space.
  for (const char* bad : {"", "x", "0x10", "10x", "10x10x10", "-5", "66000", "12a", " 12"})
    EXPECT_FALSE(ParseFitBox(bad)) << bad;
}

// ---- Summary ----

TBatchFileResult Written(std::uint64_t before, std::uint64_t after) {
  // A successful result carrying only the two sizes, which are all the totals below need.
  TBatchFileResult r;
  r.Ok = true;
  r.SourceBytes = before;
  r.Bytes = after;
  return r;
}

// Guards against the wrong sums, a separator from the program's own locale,
// and a percent for a run that wrote nothing.
TEST(BatchSummaryText, CountsSizesAndSavingInTheGivenSeparator) {
  TBatchTotals t;
  // 1000 Kb becomes 250 Kb and 200.5 Kb becomes 50 Kb, for 1200.5 Kb before and 300 Kb after; 1 -
  // 300/1200.5 gives 75.01%, shown as 75%.
  t.Add(Written(1000 * 1024, 250 * 1024));
  t.Add(Written(200 * 1024 + 512, 50 * 1024));
  TBatchFileResult failed;
  failed.Source = "bad.png";
  failed.Error = "bad.png: not a PNG file";
  t.Add(failed);
  // The skipped result's 100 and 900 bytes must stay out of the size totals, or the sums checked
  // below would change.
  TBatchFileResult skipped = Written(100, 900);
  skipped.Skipped = true;
  t.Add(skipped);
  // Kb is 1024 bytes here, and the given separator replaces the decimal point in every number of
  // the line.
  EXPECT_EQ(BatchSummaryText(t, "."), "2 done, 1 failed, 1 skipped; 1200.5 Kb before, 300 Kb after, 75% saved");
  EXPECT_EQ(BatchSummaryText(t, ","), "2 done, 1 failed, 1 skipped; 1200,5 Kb before, 300 Kb after, 75% saved");
  ASSERT_EQ(t.Failures.size(), 1u);
  EXPECT_EQ(t.Failures[0].Reason, "bad.png: not a PNG file");

  TBatchTotals odd;
  odd.Add(Written(3000, 1000));
  // 3000 bytes is 2.93 Kb, shown as 2,9; 1000 bytes is 0.98 Kb, shown as 1 with no trailing zero
  // decimal; the saving is 66.67%, shown as 66,7.
  EXPECT_EQ(BatchSummaryText(odd, ","), "1 done, 0 failed, 0 skipped; 2,9 Kb before, 1 Kb after, 66,7% saved");
  TBatchTotals grew;
  grew.Add(Written(1000, 1500));
  // Growing from 1000 to 1500 bytes gives a negative saving, -50%.
  EXPECT_EQ(BatchSummaryText(grew, "."), "1 done, 0 failed, 0 skipped; 1 Kb before, 1.5 Kb after, -50% saved");
  TBatchTotals none;
  none.Add(failed);
  // With nothing written, the sizes and the percent are left out of the line entirely.
  EXPECT_EQ(BatchSummaryText(none, ","), "0 done, 1 failed, 0 skipped");
}

TEST(BatchSummaryText, SkippedLineHasBothSizes) {
  TBatchFileResult r = Written(1536, 2048);
  r.Source = "in/icon.png";
  r.Skipped = true;
  // 2048 bytes is 2 Kb and 1536 bytes is 1.5 Kb, and the result's size is given before the
  // original's.
  EXPECT_EQ(SkippedText(r, ","), "in/icon.png: skipped, the result (2 Kb) is not smaller than the original (1,5 Kb)");
}

}  // namespace
}  // namespace plumvex
