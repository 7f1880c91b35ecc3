// Drives the built plumvex-cli binary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "core/pipelines/jpeg_pipeline.h"
#include "core/platform/image_io.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct TRun {
  int ExitCode;
  std::string Out, Err;
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string Text(const std::filesystem::path& p) {
  const Bytes b = test::ReadAll(p);
  return std::string(b.begin(), b.end());
}

TRun RunCli(const test::TScratchDir& dir, const std::vector<std::string>& args) {
  std::string cmd = Quote(PLUMVEX_CLI_PATH);
  for (const auto& a : args) cmd += " " + Quote(a);
  cmd += " >" + Quote((dir / "stdout.txt").string()) + " 2>" + Quote((dir / "stderr.txt").string());
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Text(dir / "stdout.txt"),
          Text(dir / "stderr.txt")};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Writes a small picture with the program's own writers (by extension).
void WritePicture(const std::filesystem::path& path, std::vector<TJpegMarker> markers = {}) {
  TBitmap b(24, 16, 24);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) b.SetPixelColor(x, y, RGB(std::uint8_t(x * 10), 80, std::uint8_t(y * 15)));
  TImageEnIO io;
  io.AttachBitmap(&b);
  ApplyJpegSettings(TCompressionSettings{}, io.Params);
  io.Params.JpegMarkers = std::move(markers);
  ASSERT_TRUE(io.SaveToFile(path));
}

bool HasMarker(const Bytes& f, int code) {
  for (std::size_t i = 2; i + 4 <= f.size() && f[i] == 0xFF && f[i + 1] != 0xDA;
       i += 2 + (std::size_t(f[i + 2]) << 8 | f[i + 3]))
    if (f[i + 1] == code) return true;
  return false;
}

// One bad file must not stop the others: one stderr line per bad file naming
// it, the good ones written, and a non-zero exit code.
TEST(Cli, BadFilesAreReportedAndTheOthersWritten) {
  test::TScratchDir dir;
  WritePicture(dir / "x.y.png");
  test::WriteAll(dir / "broken.jpg", {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'});
  const TRun r = RunCli(dir, {(dir / "x.y.png").string(), (dir / "missing.png").string(),
                              (dir / "broken.jpg").string(), "-o", (dir / "out").string()});
  EXPECT_EQ(r.ExitCode, 1);
  const auto errors = Lines(r.Err);
  ASSERT_EQ(errors.size(), 2u) << r.Err;
  EXPECT_NE(errors[0].find("missing.png"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("broken.jpg"), std::string::npos) << errors[1];
  // The base name keeps everything before the last full stop.
  TImageEnIO check;
  EXPECT_EQ(check.LoadFromFile(dir / "out" / "x.y.jpg").Width(), 24);
  EXPECT_FALSE(std::filesystem::exists(dir / "out" / "broken.jpg"));
}

// A JPEG source keeps its COM and EXIF segments in the result; the progressive
// switch reaches the writer.
TEST(Cli, CarriesMarkersAndHonoursProgressiveSwitch) {
  test::TScratchDir dir;
  WritePicture(dir / "photo.jpg", {{0xE1, {'E', 'x', 'i', 'f', 0, 0}}, {0xFE, {'h', 'i'}}});
  TRun r = RunCli(dir, {(dir / "photo.jpg").string(), "-o", (dir / "out").string(),
                        "--no-progressive", "--jpg-quality=90"});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  Bytes f = test::ReadAll(dir / "out" / "photo.jpg");
  EXPECT_TRUE(HasMarker(f, 0xE1));
  EXPECT_TRUE(HasMarker(f, 0xFE));
  EXPECT_TRUE(HasMarker(f, 0xC0));
  r = RunCli(dir, {(dir / "photo.jpg").string(), "-o", (dir / "out").string(), "--progressive"});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_TRUE(HasMarker(test::ReadAll(dir / "out" / "photo.jpg"), 0xC2));
}

struct UsageCase {
  std::vector<std::string> Args;
  const char* Expect;  // part of the one error line
};
class CliUsage : public ::testing::TestWithParam<UsageCase> {};

// Values outside a setting's range are refused with the option and its range,
// before any file is touched.
TEST_P(CliUsage, RefusesWithExitCode2) {
  test::TScratchDir dir;
  std::vector<std::string> args = GetParam().Args;
  const TRun r = RunCli(dir, args);
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_NE(r.Err.find(GetParam().Expect), std::string::npos) << r.Err;
  EXPECT_FALSE(std::filesystem::exists(dir / "o"));
}
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsage,
    ::testing::Values(UsageCase{{"a.png", "-o", "o", "--jpg-quality", "0"}, "--jpg-quality must be a whole number from 1 to 100"},
                      UsageCase{{"a.png", "-o", "o", "--jpg-quality=101"}, "from 1 to 100"},
                      UsageCase{{"a.png", "-o", "o", "--jpg-quality", "7x"}, "--jpg-quality"},
                      UsageCase{{"a.png", "-o", "o", "--jpg-smooth", "-1"}, "--jpg-smooth must be a whole number from 0 to 100"},
                      UsageCase{{"a.png", "-o", "o", "--jpg-smooth"}, "--jpg-smooth needs a value"},
                      UsageCase{{"a.png"}, "-o DIR"},
                      UsageCase{{"a.png", "-o", "o", "--bogus"}, "unknown option --bogus"}));

TEST(Cli, HelpAndVersion) {
  test::TScratchDir dir;
  TRun r = RunCli(dir, {"--help"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_NE(r.Out.find("--jpg-quality"), std::string::npos);
  r = RunCli(dir, {"--version"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_NE(r.Out.find(PLUMVEX_VERSION), std::string::npos);
}

// `make run` depends on the generated sample being readable.
TEST(Cli, MakesAReadableSample) {
  test::TScratchDir dir;
  const TRun r = RunCli(dir, {"--make-sample", (dir / "s.png").string()});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  TImageEnIO check;
  EXPECT_EQ(check.LoadFromFile(dir / "s.png").Width(), 640);
}

}  // namespace
}  // namespace plumvex
