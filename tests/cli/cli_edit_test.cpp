// plumvex-cli's edit options: mirror, quarter turns and resize applied to
// every file, in the order given, before compression.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/pipelines/save_by_extension.h"
#include "core/platform/image_io.h"
#include "core/platform/image_reader.h"
#include "support/fixture_exif.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

struct TRun {
  int ExitCode;
  std::string Err;
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

TRun RunCli(const test::TScratchDir& dir, const std::vector<std::string>& args) {
  std::string cmd = Quote(PLUMVEX_CLI_PATH);
  for (const auto& a : args) cmd += " " + Quote(a);
  cmd += " >" + Quote((dir / "stdout.txt").string()) + " 2>" + Quote((dir / "stderr.txt").string());
  const int status = std::system(cmd.c_str());
  const auto err = test::ReadAll(dir / "stderr.txt");
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(err.begin(), err.end())};
}

// A 24 x 16 picture whose every pixel differs, written as PNG.
TBitmap WriteSource(const std::filesystem::path& path) {
  TBitmap b(24, 16, 24);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) b.SetPixelColor(x, y, RGB(x * 10, 80, y * 15));
  TImageEnIO io;
  io.AttachBitmap(&b);
  EXPECT_TRUE(SaveImageFile(io, path));
  return b;
}

TBitmap ReadResult(const std::filesystem::path& path) {
  TIOParamsVals params;
  return ReadImageFile(path, params);
}

struct SizeCase { const char* name; std::vector<std::string> edits; int width, height; };
class CliEdits : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CliEdits, GiveTheExpectedSize) {
  test::TScratchDir dir;
  WriteSource(dir / "in.png");
  std::vector<std::string> args = {(dir / "in.png").string(), "-o", (dir / "out").string(), "-t", "png"};
  args.insert(args.end(), GetParam().edits.begin(), GetParam().edits.end());
  const TRun run = RunCli(dir, args);
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const TBitmap out = ReadResult(dir / "out" / "in.png");
  EXPECT_EQ(out.Width(), GetParam().width);
  EXPECT_EQ(out.Height(), GetParam().height);
}
INSTANTIATE_TEST_SUITE_P(
    Orders, CliEdits,
    ::testing::Values(SizeCase{"TurnThenResizeWidth", {"--rotate-right", "90", "--resize", "12x"}, 12, 18},
                      SizeCase{"ResizeHeightThenTurn", {"--resize", "x8", "--rotate-left", "90"}, 8, 12},
                      SizeCase{"BothSides", {"--resize=30x5", "--resize-quality", "normal"}, 30, 5},
                      SizeCase{"HalfTurn", {"--rotate-left", "180"}, 24, 16}),
    [](const auto& info) { return std::string(info.param.name); });

// Lossless PNG output shows the exact pixels: mirror and turn in order.
TEST(CliEditPixels, MirrorThenTurnMovesEveryPixel) {
  test::TScratchDir dir;
  const TBitmap in = WriteSource(dir / "in.png");
  const TRun run = RunCli(dir, {(dir / "in.png").string(), "-o", (dir / "out").string(), "-t", "png",
                                "--mirror", "horizontal", "--rotate-right", "90"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const TBitmap out = ReadResult(dir / "out" / "in.png");
  ASSERT_EQ(out.Width(), 16);
  ASSERT_EQ(out.Height(), 24);
  // Mirrored: (x, y) -> (23 - x, y); turned clockwise: (x, y) -> (15 - y, x).
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) ASSERT_EQ(out.PixelColor(15 - y, 23 - x), in.PixelColor(x, y));
}

// A phone photo stored 1200 x 900 with EXIF orientation 6 is 900 x 1200
// upright: "800x" scales that, not the stored width (which gave 800 x 600).
TEST(CliEditPixels, ResizeUsesTheUprightWidthOfATurnedPhoto) {
  test::TScratchDir dir;
  TBitmap stored = test::Quadrants(1200, 900);
  TImageEnIO io;
  io.AttachBitmap(&stored);
  io.Params.JpegMarkers = {test::ExifSegment(test::ExifBlock(6))};
  ASSERT_TRUE(SaveImageFile(io, dir / "phone.jpg"));
  const TRun run = RunCli(dir, {(dir / "phone.jpg").string(), "-o", (dir / "out").string(), "-t",
                                "png", "--resize", "800x"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const TBitmap out = ReadResult(dir / "out" / "phone.png");
  EXPECT_EQ(out.Width(), 800);
  EXPECT_NEAR(out.Height(), 1067, 1);
}

struct BadCase { const char* name; std::vector<std::string> edit; const char* says; };
class CliBadEdits : public ::testing::TestWithParam<BadCase> {};

TEST_P(CliBadEdits, AreRefusedNamingTheOption) {
  test::TScratchDir dir;
  WriteSource(dir / "in.png");
  std::vector<std::string> args = {(dir / "in.png").string(), "-o", (dir / "out").string()};
  args.insert(args.end(), GetParam().edit.begin(), GetParam().edit.end());
  const TRun run = RunCli(dir, args);
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_NE(run.Err.find(GetParam().says), std::string::npos) << run.Err;
}
INSTANTIATE_TEST_SUITE_P(
    Values, CliBadEdits,
    ::testing::Values(BadCase{"Mirror", {"--mirror", "diagonal"}, "--mirror"},
                      BadCase{"Angle", {"--rotate-left", "45"}, "--rotate-left"},
                      BadCase{"Size", {"--resize", "big"}, "--resize"},
                      BadCase{"TooLarge", {"--resize", "100000x100000"}, "too large"},
                      BadCase{"Quality", {"--resize-quality", "best"}, "--resize-quality"},
                      BadCase{"Missing", {"--resize"}, "needs a value"}),
    [](const auto& info) { return std::string(info.param.name); });

// A side that follows the ratio can pass the pixel limit only for a given
// picture: that file fails with its name, nothing is written for it.
TEST(CliEditPixels, AResizePastThePixelLimitFailsTheFileByName) {
  test::TScratchDir dir;
  WriteSource(dir / "in.png");
  const TRun run = RunCli(dir, {(dir / "in.png").string(), "-o", (dir / "out").string(), "-t", "png",
                                "--rotate-left", "90", "--resize", "200000x"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Err.find("in.png"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("at most"), std::string::npos) << run.Err;
  EXPECT_FALSE(std::filesystem::exists(dir / "out" / "in.png"));
}


// A size a chosen type cannot hold fails the file by name for that type,
// before any resampling when no chosen type can hold it; a type that can
// hold it is still written.
struct TypeLimitCase {
  const char* name;
  const char* types;
  const char* size;
  const char* limit;    // the number the message gives
  const char* written;  // the result still made, or ""
};
void PrintTo(const TypeLimitCase& c, std::ostream* os) { *os << c.name; }
class CliTypeLimits : public ::testing::TestWithParam<TypeLimitCase> {};

TEST_P(CliTypeLimits, FailTheFileByNameForTheTypeThatCannotHoldIt) {
  const auto c = GetParam();
  test::TScratchDir dir;
  WriteSource(dir / "in.png");
  const TRun run = RunCli(dir, {(dir / "in.png").string(), "-o", (dir / "out").string(), "-t",
                                c.types, "--resize", c.size, "--no-quality"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Err.find((dir / "in.png").string() + ": "), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find(std::string("at most ") + c.limit + " pixels a side"), std::string::npos) << run.Err;
  const auto written = std::distance(std::filesystem::directory_iterator(dir / "out"),
                                     std::filesystem::directory_iterator());
  EXPECT_EQ(written, *c.written ? 1 : 0);
  if (*c.written) {
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / c.written));
  }
}

INSTANTIATE_TEST_SUITE_P(
    , CliTypeLimits,
    ::testing::Values(TypeLimitCase{"JpegLine", "jpg", "99999999x1", "65500", ""},
                      TypeLimitCase{"WebpColumn", "webp", "1x20000", "16383", ""},
                      TypeLimitCase{"JpegBesideTif", "jpg,tif", "70000x1", "65500", "in.tif"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plumvex
