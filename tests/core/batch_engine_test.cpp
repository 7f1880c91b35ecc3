#include "core/batch/batch_engine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "core/batch/batch_paths.h"
#include "core/platform/image_reader.h"
#include "support/fixture_bmp.h"
#include "support/fixture_jpeg.h"
#include "support/fixture_png.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using test::TScratchDir;
using Bytes = std::vector<std::uint8_t>;

// A small RGB PNG with a few colours, so every branch has something to reduce.
Bytes SmallPng(int w = 6, int h = 5) {
  test::TPngFixture f;
  f.Width = w;
  f.Height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      f.Samples.push_back(std::uint16_t(x * 40));
      f.Samples.push_back(std::uint16_t(y * 50));
      f.Samples.push_back(std::uint16_t((x + y) % 2 ? 220 : 30));
    }
  return test::MakePng(f);
}

Bytes SmallJpeg(std::vector<TJpegMarker> markers = {}, int dpiX = 1, int dpiY = 1, int unit = 0) {
  test::TJpegFixture f;
  f.Width = 8;
  f.Height = 8;
  f.Samples.assign(8 * 8 * 3, 128);
  for (std::size_t i = 0; i < f.Samples.size(); i += 7) f.Samples[i] = 30;
  f.Markers = std::move(markers);
  f.DensityUnit = unit;
  f.DensityX = dpiX;
  f.DensityY = dpiY;
  return test::MakeJpeg(f);
}

// Everything a run reported, in order.
struct TRecorder {
  std::vector<int> Gauges;
  std::vector<std::string> Labels;
  std::vector<TBatchFileResult> Files;
  int Questions = 0;
  TBatchCallbacks Callbacks() {
    TBatchCallbacks c;
    c.Gauge = [this](int p) { Gauges.push_back(p); };
    c.Label = [this](const std::string& t) { Labels.push_back(t); };
    c.FileDone = [this](const TBatchFileResult& r) { Files.push_back(r); };
    c.AskStop = [this](std::string_view q) {
      EXPECT_EQ(q, "Would you like to stop compression?");
      ++Questions;
      return false;
    };
    return c;
  }
};

// A job over `names` in `src`, writing into `dst`.
TBatchJob JobOf(const TScratchDir& src, const std::vector<std::string>& names,
                const std::filesystem::path& dst, TOutputFormat type) {
  TBatchJob job;
  for (const auto& n : names) job.Files.push_back({src.Path().string() + "/", n});
  job.DestFolder = dst.string();
  job.FileType = type;
  return job;
}

// ---- Paths ----

struct TPathCase {
  const char* Folder;
  const char* Name;
  const char* DestFolder;
  TOutputFormat Type;
  const char* Expected;
};
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const TPathCase& c, std::ostream* os) {
  *os << "Folder=" << (c.Folder ? c.Folder : "") << " Name=" << (c.Name ? c.Name : "") << " DestFolder=" << (c.DestFolder ? c.DestFolder : "") << " Type=" << FormatOf(c.Type).Name << " Expected=" << (c.Expected ? c.Expected : "");
}


class BatchDestinationTest : public ::testing::TestWithParam<TPathCase> {};

// Guards against a doubled or missing separator, a wrong base-name cut and an
// extension that keeps the source's case.
TEST_P(BatchDestinationTest, FollowsTheTextRules) {
  const TPathCase& c = GetParam();
  EXPECT_EQ(BatchDestination(c.DestFolder, {c.Folder, c.Name}, c.Type), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, BatchDestinationTest,
    ::testing::Values(
        TPathCase{"/in/", "Image.JPEG", "/out", TOutputFormat::JPG, "/out/Image.jpg"},
        TPathCase{"/in/", "Image.JPEG", "/out/", TOutputFormat::JPG, "/out/Image.jpg"},
        // A trailing backslash once wrote "out\\Image.jpg" beside the folder.
        TPathCase{"/in/", "Image.JPEG", "/out\\", TOutputFormat::JPG, "/out/Image.jpg"},
        TPathCase{"/in/", "Image.JPEG", "/out//", TOutputFormat::JPG, "/out/Image.jpg"},
        TPathCase{"/in/", "Image.JPEG", "/", TOutputFormat::JPG, "/Image.jpg"},
        TPathCase{"/in/", "noext", "/out", TOutputFormat::JPG, "/out/noext.jpg"},
        TPathCase{"/in/", "x.y.bmp", "/out", TOutputFormat::GIF, "/out/x.y.gif"},
        TPathCase{"/in/", "a.PNG", "  /out/  ", TOutputFormat::PNG, "/out/a.png"},
        TPathCase{" /in/ ", " b.tif ", "/out", TOutputFormat::TIF, "/out/b.tif"}));

TEST(BatchPaths, TrailingSeparatorsOfEitherKindNameTheSameFolder) {
  EXPECT_EQ(BatchFolder(" out\\ "), "out");
  EXPECT_EQ(BatchFolder("out/\\"), "out");
  EXPECT_EQ(BatchFolder("/"), "/");
  EXPECT_EQ(BatchFolder(""), "");
}

TEST(BatchPaths, SourceIsTrimmedFolderAndName) {
  EXPECT_EQ(BatchSourcePath({" /in/ ", "\tpic.bmp "}), "/in/pic.bmp");
}

// ---- Gauge and label sequences ----

struct TSequenceCase {
  TOutputFormat Type;
  std::vector<bool> Readable;  // one per file; false = not a picture
  std::vector<int> Gauges;
  std::vector<std::string> Labels;
};
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const TSequenceCase& c, std::ostream* os) {
  *os << "Type=" << FormatOf(c.Type).Name << " Readable=" << ::testing::PrintToString(c.Readable) << " Gauges=" << ::testing::PrintToString(c.Gauges) << " Labels=" << ::testing::PrintToString(c.Labels);
}


class BatchSequenceTest : public ::testing::TestWithParam<TSequenceCase> {};

// Guards the gauge arithmetic (single-precision steps, jump to the failure
// position, halves to even) and the count phrases.
TEST_P(BatchSequenceTest, ReportsGaugeAndCount) {
  const TSequenceCase& c = GetParam();
  TScratchDir src, dst;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < c.Readable.size(); ++i) {
    const std::string name = "f" + std::to_string(i) + ".png";
    test::WriteAll(src / name, c.Readable[i] ? SmallPng() : Bytes{'n', 'o', 't'});
    names.push_back(name);
  }
  TRecorder rec;
  const TBatchSummary s = RunBatch(JobOf(src, names, dst.Path(), c.Type), rec.Callbacks());
  EXPECT_EQ(rec.Gauges, c.Gauges);
  EXPECT_EQ(rec.Labels, c.Labels);
  EXPECT_EQ(s.Succeeded, int(std::count(c.Readable.begin(), c.Readable.end(), true)));
  EXPECT_FALSE(s.Stopped);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BatchSequenceTest,
    ::testing::Values(
        TSequenceCase{TOutputFormat::JPG,
                      {true},
                      {0, 50, 100, 100},
                      {"0 of 1 file was successfully compressed!",
                       "1 of 1 file was successfully compressed!"}},
        TSequenceCase{TOutputFormat::GIF,
                      {true, false, true},
                      {0, 11, 22, 33, 67, 78, 89, 100, 100},
                      {"0 of 3 files were successfully compressed!",
                       "1 of 3 files was successfully compressed!",
                       "2 of 3 files were successfully compressed!"}},
        TSequenceCase{TOutputFormat::JPG,
                      {true, false, true, true},
                      {0, 12, 25, 50, 62, 75, 88, 100, 100},
                      {"0 of 4 files were successfully compressed!",
                       "1 of 4 files was successfully compressed!",
                       "2 of 4 files were successfully compressed!",
                       "3 of 4 files were successfully compressed!"}},
        TSequenceCase{TOutputFormat::PNG,
                      {true, false, true, true},
                      {0, 8, 17, 25, 50, 58, 67, 75, 83, 92, 100, 100},
                      {"0 of 4 files were successfully compressed!",
                       "1 of 4 files was successfully compressed!",
                       "2 of 4 files were successfully compressed!",
                       "3 of 4 files were successfully compressed!"}},
        TSequenceCase{TOutputFormat::TIF,
                      {true, true, true, true},
                      {0, 8, 17, 25, 33, 42, 50, 58, 67, 75, 83, 92, 100, 100},
                      {"0 of 4 files were successfully compressed!",
                       "1 of 4 files was successfully compressed!",
                       "2 of 4 files were successfully compressed!",
                       "3 of 4 files were successfully compressed!",
                       "4 of 4 files were successfully compressed!"}},
        TSequenceCase{TOutputFormat::WEBP,
                      {true, false, true, true},
                      {0, 12, 25, 50, 62, 75, 88, 100, 100},
                      {"0 of 4 files were successfully compressed!",
                       "1 of 4 files was successfully compressed!",
                       "2 of 4 files were successfully compressed!",
                       "3 of 4 files were successfully compressed!"}},
        TSequenceCase{TOutputFormat::AVIF,
                      {true},
                      {0, 50, 100, 100},
                      {"0 of 1 file was successfully compressed!",
                       "1 of 1 file was successfully compressed!"}},
        TSequenceCase{TOutputFormat::GIF, {}, {0, 100},
                      {"0 of 0 files were successfully compressed!"}}));

// ---- Stop handling ----

// Stop is pressed at the first moment the gauge shows `pressAtGauge` (a stage
// of a file, or the jump of a failed file); the question is answered with
// `answer`.
struct TStopRun {
  TRecorder Rec;
  TBatchSummary Summary;
  int AskedAfterFiles = -1;  // rows finished when the question came
};

TStopRun RunWithStop(const std::vector<bool>& readable, int pressAtGauge, bool answer,
                     TScratchDir& dst) {
  TScratchDir src;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < readable.size(); ++i) {
    const std::string name = "s" + std::to_string(i) + ".png";
    test::WriteAll(src / name, readable[i] ? SmallPng() : Bytes{'x'});
    names.push_back(name);
  }
  TStopRun run;
  TBatchCallbacks c = run.Rec.Callbacks();
  bool pressed = false;
  c.StopRequested = [&] {
    if (!pressed && !run.Rec.Gauges.empty() && run.Rec.Gauges.back() == pressAtGauge) {
      pressed = true;
      return true;
    }
    return false;
  };
  c.AskStop = [&](std::string_view) {
    ++run.Rec.Questions;
    run.AskedAfterFiles = int(run.Rec.Files.size());
    return answer;
  };
  run.Summary = RunBatch(JobOf(src, names, dst.Path(), TOutputFormat::PNG), c);
  return run;
}

// Guards against a run that stops without asking, or ignores a "No".
TEST(BatchStop, AnsweringNoFinishesAllFiles) {
  TScratchDir dst;
  const TStopRun run = RunWithStop({true, true, true, true, true}, 7, false, dst);  // file 1, stage 1
  EXPECT_EQ(run.Rec.Questions, 1);
  EXPECT_EQ(run.AskedAfterFiles, 1);
  EXPECT_EQ(run.Summary.Succeeded, 5);
  EXPECT_FALSE(run.Summary.Stopped);
}

// Guards against going on after "Yes", and a gauge left short of 100.
TEST(BatchStop, AnsweringYesEndsAfterTheFirstFile) {
  TScratchDir dst;
  const TStopRun run = RunWithStop({true, true, true, true, true}, 7, true, dst);
  EXPECT_EQ(run.Summary.Succeeded, 1);
  EXPECT_TRUE(run.Summary.Stopped);
  EXPECT_EQ(run.Rec.Files.size(), 1u);
  EXPECT_EQ(run.Rec.Gauges.back(), 100);
  EXPECT_TRUE(std::filesystem::exists(dst / "s0.png"));
  EXPECT_FALSE(std::filesystem::exists(dst / "s1.png"));
}

// Guards against asking after a failed file or forgetting the press there.
TEST(BatchStop, PressDuringAFailingFileIsAskedAfterTheNextSuccess) {
  TScratchDir dst;
  const TStopRun run = RunWithStop({true, false, false, true, true}, 40, false, dst);  // file 2 fails
  EXPECT_EQ(run.Rec.Questions, 1);
  EXPECT_EQ(run.AskedAfterFiles, 4);
}

TEST(BatchStop, PressWithNoLaterSuccessIsNeverAsked) {
  TScratchDir dst;
  const TStopRun run = RunWithStop({true, false, false}, 67, true, dst);  // file 2 fails
  EXPECT_EQ(run.Rec.Questions, 0);
  EXPECT_EQ(run.Summary.Succeeded, 1);
}

class BatchAbandon : public ::testing::TestWithParam<TOutputFormat> {};

// Guards against an abandoned file that lands anyway, replaces an older
// file, leaves a scratch file, is reported, or lets the run go on: the run is
// given up during the first stage of the second file.
TEST_P(BatchAbandon, TheFileInHandNeverLands) {
  TScratchDir src, dst;
  for (const char* name : {"a.png", "b.png", "c.png"}) test::WriteAll(src / name, SmallPng(24, 16));
  const TOutputFormat type = GetParam();
  const std::string ext(FormatOf(type).Extension);
  const Bytes older{'o', 'l', 'd'};
  test::WriteAll(dst / ("b" + ext), older);
  TRecorder rec;
  TBatchCallbacks c = rec.Callbacks();
  bool givenUp = false;
  c.Gauge = [&](int percent) {
    rec.Gauges.push_back(percent);
    if (rec.Files.size() == 1 && percent > 33) givenUp = true;
  };
  c.Abandoned = [&] { return givenUp; };
  const TBatchSummary summary = RunBatch(JobOf(src, {"a.png", "b.png", "c.png"}, dst.Path(), type), c);
  EXPECT_TRUE(summary.Stopped);
  EXPECT_EQ(summary.Succeeded, 1);
  ASSERT_EQ(rec.Files.size(), 1u) << "the abandoned file was reported";
  EXPECT_EQ(test::ReadAll(dst / ("b" + ext)), older);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dst.Path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a" + ext, "b" + ext})) << "a scratch file or a later file was left";
}

INSTANTIATE_TEST_SUITE_P(Types, BatchAbandon,
                         ::testing::Values(TOutputFormat::PNG, TOutputFormat::GIF, TOutputFormat::AVIF,
                                           TOutputFormat::JXL),
                         [](const auto& info) { return std::string(FormatOf(info.param).Name); });

// ---- Destinations ----

// Guards against "out" and "out/" writing different files.
TEST(BatchDestinations, TrailingSeparatorGivesTheSameFiles) {
  TScratchDir src, dst;
  test::WriteAll(src / "Image.JPEG", SmallJpeg());
  for (const std::string& folder :
       {dst.Path().string(), dst.Path().string() + "/", dst.Path().string() + "\\"}) {
    TRecorder rec;
    RunBatch(JobOf(src, {"Image.JPEG"}, folder, TOutputFormat::JPG), rec.Callbacks());
    ASSERT_EQ(rec.Files.size(), 1u);
    EXPECT_TRUE(rec.Files[0].Ok) << rec.Files[0].Error;
    EXPECT_EQ(std::filesystem::path(rec.Files[0].Destination), dst / "Image.jpg");
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dst.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

// The mend: a batch never writes over a picture it reads. Without it the
// first row destroys the second row's source before it is read, and a row
// whose destination is its own source replaces the user's original.
TEST(BatchDestinations, NeverOverwritesASourceOfTheJob) {
  TScratchDir dir;
  const Bytes png = SmallPng(), jpg = SmallJpeg();
  test::WriteAll(dir / "p.png", png);
  test::WriteAll(dir / "p.jpg", jpg);
  test::WriteAll(dir / "q.png", png);
  TRecorder rec;
  // Same folder spelled another way, so only the file identity can tell.
  const TBatchSummary s = RunBatch(
      JobOf(dir, {"p.png", "p.jpg", "q.png"}, dir.Path() / "." / "", TOutputFormat::JPG),
      rec.Callbacks());
  ASSERT_EQ(rec.Files.size(), 3u);
  EXPECT_FALSE(rec.Files[0].Ok);  // p.jpg is row 2's source, not yet read
  EXPECT_FALSE(rec.Files[1].Ok);  // its own source
  EXPECT_TRUE(rec.Files[2].Ok) << rec.Files[2].Error;
  EXPECT_EQ(s.Succeeded, 1);
  EXPECT_EQ(test::ReadAll(dir / "p.jpg"), jpg);
  EXPECT_EQ(test::ReadAll(dir / "p.png"), png);
  EXPECT_EQ(rec.Labels.back(), "1 of 3 files was successfully compressed!");
}

// Guards against replacing a folder of the destination's name (or its content).
TEST(BatchDestinations, RefusesADestinationThatIsAFolder) {
  TScratchDir src, dst;
  test::WriteAll(src / "a.png", SmallPng());
  std::filesystem::create_directory(dst / "a.gif");
  test::WriteAll(dst / "a.gif" / "keep", {1, 2, 3});
  TRecorder rec;
  RunBatch(JobOf(src, {"a.png"}, dst.Path(), TOutputFormat::GIF), rec.Callbacks());
  ASSERT_EQ(rec.Files.size(), 1u);
  EXPECT_FALSE(rec.Files[0].Ok);
  EXPECT_EQ(test::ReadAll(dst / "a.gif" / "keep"), (Bytes{1, 2, 3}));
}

// A destination folder that does not exist fails the row, it does not crash.
TEST(BatchDestinations, MissingFolderFailsTheRow) {
  TScratchDir src, dst;
  test::WriteAll(src / "a.png", SmallPng());
  TRecorder rec;
  const TBatchSummary s =
      RunBatch(JobOf(src, {"a.png"}, dst / "no" / "such", TOutputFormat::TIF), rec.Callbacks());
  EXPECT_EQ(s.Succeeded, 0);
  EXPECT_EQ(rec.Gauges, (std::vector<int>{0, 33, 67, 100, 100}));
}

// Two rows with the same base name write one file; the later row wins and
// both are counted.
TEST(BatchDestinations, LaterRowWinsASharedDestination) {
  TScratchDir a, b, dst;
  test::WriteAll(a / "same.png", SmallPng(3, 3));
  test::WriteAll(b / "same.png", SmallPng(7, 2));
  TBatchJob job = JobOf(a, {"same.png"}, dst.Path(), TOutputFormat::PNG);
  job.Files.push_back({b.Path().string() + "/", "same.png"});
  TRecorder rec;
  EXPECT_EQ(RunBatch(job, rec.Callbacks()).Succeeded, 2);
  TIOParamsVals p;
  const TBitmap out = ReadImageFile(dst / "same.png", p);
  EXPECT_EQ(out.Width(), 7);
  EXPECT_EQ(out.Height(), 2);
}

// ---- What the files hold ----

// A JPG made from a JPEG source carries the source's EXIF APP1, COM and
// densities; the next, non-JPEG source of the same run carries none of them
// (the record is reset per file, so nothing leaks from one picture to another).
TEST(BatchContent, JpgFromJpegCarriesMarkersAndDensities) {
  TScratchDir src, dst;
  const std::vector<TJpegMarker> markers{
      {0xE1, {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42}},
      {0xFE, {'h', 'e', 'l', 'l', 'o'}}};
  test::WriteAll(src / "photo.jpg", SmallJpeg(markers, 200, 100, 1));
  test::WriteAll(src / "plain.png", SmallPng());
  TRecorder rec;
  RunBatch(JobOf(src, {"photo.jpg", "plain.png"}, dst.Path(), TOutputFormat::JPG),
           rec.Callbacks());
  TIOParamsVals carried;
  ReadImageFile(dst / "photo.jpg", carried);
  EXPECT_EQ(carried.JpegMarkers, markers);
  EXPECT_EQ(carried.DpiX, 200);
  EXPECT_EQ(carried.DpiY, 100);
  TIOParamsVals fresh;
  ReadImageFile(dst / "plain.jpg", fresh);
  EXPECT_TRUE(fresh.JpegMarkers.empty());
  EXPECT_EQ(fresh.DpiX, 0);
}

// Guards each branch's output form: GIF without the credit comment, lossless
// PNG equal to the source, TIF a TIFF file, WebP, AVIF and JPEG XL files
// that read back, and the sizes reported.
TEST(BatchContent, EachTypeWritesItsFormat) {
  TScratchDir src, dst;
  test::WriteAll(src / "pic.png", SmallPng());
  TIOParamsVals p;
  const TBitmap original = ReadImageFile(src / "pic.png", p);
  for (TOutputFormat type : kOutputFormats) {
    TRecorder rec;
    RunBatch(JobOf(src, {"pic.png"}, dst.Path(), type), rec.Callbacks());
    ASSERT_EQ(rec.Files.size(), 1u);
    const TBatchFileResult& r = rec.Files[0];
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Width, 6);
    EXPECT_EQ(r.Height, 5);
    const Bytes bytes = test::ReadAll(r.Destination);
    EXPECT_EQ(r.Bytes, bytes.size());
    switch (type) {
      case TOutputFormat::JPG: EXPECT_EQ(bytes[0], 0xFF); break;
      case TOutputFormat::GIF: {
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
        EXPECT_EQ(bytes[bytes.size() - 2], 0x00);
        EXPECT_EQ(bytes.back(), 0x3B);
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_EQ(text.find("Plumvex"), std::string::npos);
        break;
      }
      case TOutputFormat::PNG: {
        TIOParamsVals q;
        EXPECT_EQ(ReadImageFile(r.Destination, q), original);
        break;
      }
      case TOutputFormat::TIF: EXPECT_EQ(bytes[0], bytes[1]); break;
      case TOutputFormat::WEBP: {
        EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "WEBP");
        TIOParamsVals q;
        EXPECT_EQ(ReadImageFile(r.Destination, q).Width(), 6);
        break;
      }
      case TOutputFormat::AVIF: {
        EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 12), "ftypavif");
        TIOParamsVals q;
        EXPECT_EQ(ReadImageFile(r.Destination, q).Width(), 6);
        break;
      }
      case TOutputFormat::JXL: {
        // A bare codestream or the container's signature box.
        const bool bare = bytes[0] == 0xFF && bytes[1] == 0x0A;
        EXPECT_TRUE(bare || std::string(bytes.begin() + 4, bytes.begin() + 8) == "JXL ");
        TIOParamsVals q;
        EXPECT_EQ(ReadImageFile(r.Destination, q).Width(), 6);
        break;
      }
    }
  }
}

// The job's settings reach the writers: a run with settings other than the
// defaults writes other files than a default run, type by type (a batch that
// ignored its settings copy once passed every other test).
struct TSettingsCase {
  const char* Name;
  TOutputFormat Type;
  void (*Change)(TCompressionSettings&);
};
void PrintTo(const TSettingsCase& c, std::ostream* os) { *os << c.Name; }
class BatchSettings : public ::testing::TestWithParam<TSettingsCase> {};

TEST_P(BatchSettings, NonDefaultSettingsWriteOtherFiles) {
  TScratchDir src, plain, changed;
  test::WriteAll(src / "pic.png", SmallPng());
  TBatchJob job = JobOf(src, {"pic.png"}, plain.Path(), GetParam().Type);
  TRecorder first;
  RunBatch(job, first.Callbacks());
  job.DestFolder = changed.Path().string();
  GetParam().Change(job.Settings);
  ASSERT_FALSE(job.Settings == TCompressionSettings{});
  TRecorder second;
  RunBatch(job, second.Callbacks());
  ASSERT_EQ(first.Files.size(), 1u);
  ASSERT_EQ(second.Files.size(), 1u);
  ASSERT_TRUE(first.Files[0].Ok && second.Files[0].Ok) << first.Files[0].Error << second.Files[0].Error;
  EXPECT_NE(test::ReadAll(first.Files[0].Destination), test::ReadAll(second.Files[0].Destination));
}

INSTANTIATE_TEST_SUITE_P(
    Types, BatchSettings,
    ::testing::Values(
        TSettingsCase{"JpgQuality", TOutputFormat::JPG, [](TCompressionSettings& s) { s.JPG_quality = 20; }},
        TSettingsCase{"GifTwoColours", TOutputFormat::GIF, [](TCompressionSettings& s) { s.GIF_colors = 0; }},
        TSettingsCase{"PngReduced", TOutputFormat::PNG,
                      [](TCompressionSettings& s) {
                        s.Losless_PNG = false;
                        s.PNG_colors = 0;
                      }},
        TSettingsCase{"TifResolution", TOutputFormat::TIF, [](TCompressionSettings& s) { s.TIF_xdpi = 123; }},
        TSettingsCase{"WebpQuality", TOutputFormat::WEBP,
                      [](TCompressionSettings& s) {
                        s.WEBP_lossless = false;
                        s.WEBP_quality = 5;
                      }},
        TSettingsCase{"AvifQuality", TOutputFormat::AVIF, [](TCompressionSettings& s) { s.AVIF_quality = 5; }},
        TSettingsCase{"JxlQuality", TOutputFormat::JXL, [](TCompressionSettings& s) { s.JXL_quality = 5; }}),
    [](const auto& info) { return std::string(info.param.Name); });

// Guards against a window left without events for a whole stage of a long
// read or write: the idle call runs within the stages of the reader and the
// writers, and the gauge and label reports stay as they are without it.
TEST(BatchIdle, RunsWithinReadsAndWritesAndChangesNoReport) {
  TScratchDir src, dst;
  test::WriteAll(src / "pic.png", SmallPng(40, 30));
  for (TOutputFormat type : {TOutputFormat::JPG, TOutputFormat::PNG}) {
    TRecorder plain, idled;
    RunBatch(JobOf(src, {"pic.png"}, dst.Path(), type), plain.Callbacks());
    TBatchCallbacks callbacks = idled.Callbacks();
    int idle = 0;
    callbacks.Idle = [&idle] { ++idle; };
    RunBatch(JobOf(src, {"pic.png"}, dst.Path(), type), callbacks);
    EXPECT_GE(idle, 2) << FormatOf(type).Extension;
    EXPECT_EQ(idled.Gauges, plain.Gauges);
    EXPECT_EQ(idled.Labels, plain.Labels);
  }
}

// Guards the load step: a palette source (here an 8-bit BMP) must be expanded
// to true colour like a 1-bit one, so its GIF palette comes from median cut and
// equals the GIF of the same picture stored as 24-bit.
TEST(BatchContent, PaletteSourceIsReducedLikeItsTrueColourTwin) {
  const std::vector<TColor> palette{RGB(118, 89, 201), RGB(120, 92, 205), RGB(10, 200, 30),
                                    RGB(12, 198, 33), RGB(250, 250, 5)};
  std::vector<std::vector<int>> rows;
  for (int y = 0; y < 6; ++y) {
    rows.emplace_back();
    for (int x = 0; x < 7; ++x) rows.back().push_back((x * 3 + y) % 5);
  }
  test::TBmpFixture indexed;
  indexed.Width = 7;
  indexed.Height = 6;
  indexed.BitCount = 8;
  indexed.Palette = palette;
  indexed.Pixels = test::PackBmpIndices(rows, 8);
  test::TBmpFixture direct;
  direct.Width = 7;
  direct.Height = 6;
  direct.BitCount = 24;
  for (int y = 5; y >= 0; --y) {  // bottom-up rows of blue, green, red
    for (int x = 0; x < 7; ++x) {
      const TColor c = palette[rows[y][x]];
      direct.Pixels.insert(direct.Pixels.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
    }
    direct.Pixels.resize(direct.Pixels.size() + 3);  // 21 bytes padded to 24
  }
  TScratchDir src, dst8, dst24;
  test::WriteAll(src / "pic.bmp", test::MakeBmp(indexed));
  test::WriteAll(src / "pic.dib", test::MakeBmp(direct));
  TBatchJob job8 = JobOf(src, {"pic.bmp"}, dst8.Path(), TOutputFormat::GIF);
  job8.Settings.GIF_colors = 1;  // 4 colours: fewer than the picture has
  TBatchJob job24 = JobOf(src, {"pic.dib"}, dst24.Path(), TOutputFormat::GIF);
  job24.Settings.GIF_colors = 1;
  TRecorder rec8, rec24;
  RunBatch(job8, rec8.Callbacks());
  RunBatch(job24, rec24.Callbacks());
  EXPECT_EQ(test::ReadAll(dst8 / "pic.gif"), test::ReadAll(dst24 / "pic.gif"));
}

}  // namespace
}  // namespace plumvex
