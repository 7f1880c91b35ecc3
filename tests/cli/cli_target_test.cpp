// plumvex-cli --target-size: the size given on the line, the files it writes,
// and how a kept file and a missed limit are reported, plainly and in JSON.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "core/quality/target_encoders.h"
#include "support/fixture_photo.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

std::string Text(const std::filesystem::path& p) {
  const auto b = test::ReadAll(p);
  return std::string(b.begin(), b.end());
}

// The value of `key` in one flat JSON line, as written.
std::string Value(const std::string& line, const std::string& key) {
  const std::string tag = "\"" + key + "\":";
  const std::size_t at = line.find(tag);
  if (at == std::string::npos) return "<missing>";
  const std::size_t start = at + tag.size();
  if (line[start] == '"') return line.substr(start, line.find('"', start + 1) - start + 1);
  return line.substr(start, line.find_first_of(",}", start) - start);
}

// A photo-like source of 320 x 240 as a lossless PNG, whose JPEG at quality 75
// is some tens of kilobytes.
std::filesystem::path WritePhoto(const test::TScratchDir& dir) {
  TCompressionSettings lossless;
  test::WriteAll(dir / "photo.png", PngColourEncoder(test::MakePhotoLike(320, 240), lossless)(7));
  return dir / "photo.png";
}

// Runs plumvex-cli on the photo with `extra` options; returns stdout, or
// fails the test on a non-zero exit.
std::string RunCli(const test::TScratchDir& dir, const std::string& extra) {
  const std::string cmd = std::string("'") + PLUMVEX_CLI_PATH + "' '" + WritePhoto(dir).string() +
                          "' -o '" + (dir / "out").string() + "' " + extra + " >'" +
                          (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << "\n" << Text(dir / "out.txt");
  return Text(dir / "out.txt");
}

struct TSizeCase {
  std::string Name;
  std::string Text;      // as given on the line
  std::uint64_t Bytes;   // the limit it means
};
void PrintTo(const TSizeCase& c, std::ostream* os) { *os << c.Name; }

class CliTargetSize : public testing::TestWithParam<TSizeCase> {};

// Guards the suffixes and the JSON keys: the limit reaches every chosen type
// in bytes, and a file said to meet it is no larger on disk.
TEST_P(CliTargetSize, EveryChosenTypeGetsTheLimitInBytes) {
  test::TScratchDir dir;
  const std::string out = RunCli(dir, "-t jpg,gif,webp,avif --json --target-size " + GetParam().Text);
  std::istringstream lines(out);
  int seen = 0;
  for (std::string line; std::getline(lines, line); ++seen) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Value(line, "target"), std::to_string(GetParam().Bytes));
    const std::string dest = Value(line, "destination");
    const auto size = std::filesystem::file_size(dest.substr(1, dest.size() - 2));
    EXPECT_EQ(Value(line, "target_met"), size <= GetParam().Bytes ? "true" : "false");
    EXPECT_NE(Value(line, "target_setting"), "null");
  }
  EXPECT_EQ(seen, 4);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CliTargetSize,
                         testing::Values(TSizeCase{"Kilobytes", "200K", 204800},
                                         TSizeCase{"Megabyte", "1M", 1048576},
                                         TSizeCase{"PlainBytes", "5000", 5000},
                                         TSizeCase{"DecimalKilobytes", "2.5k", 2560}),
                         [](const testing::TestParamInfo<TSizeCase>& info) { return info.param.Name; });

// Guards the plain output: each file with its size and SSIM, the chosen
// setting of a limited run, and a miss said with its excess.
TEST(CliTargetPlain, ListsSsimAndAMissedLimit) {
  test::TScratchDir dir;
  std::string out = RunCli(dir, "-t png");
  EXPECT_NE(out.find("photo.png ("), std::string::npos) << out;
  EXPECT_NE(out.find(", lossless)"), std::string::npos) << out;

  out = RunCli(dir, "-t jpg --target-size 100");
  EXPECT_NE(out.find(", SSIM 0."), std::string::npos) << out;
  EXPECT_NE(out.find(", quality 1; Target 100 bytes missed by "), std::string::npos) << out;

  out = RunCli(dir, "-t jpg --json --target-size 100");
  EXPECT_EQ(Value(out, "target_met"), "false") << out;
  EXPECT_EQ(Value(out, "target_setting"), "\"quality 1\"") << out;

  // WebP and AVIF search their quality from 0; lossless WebP has none to vary.
  out = RunCli(dir, "-t webp,avif --target-size 100");
  EXPECT_NE(out.find(".webp ("), std::string::npos) << out;
  EXPECT_NE(out.find(".avif ("), std::string::npos) << out;
  const std::string miss = ", quality 0; Target 100 bytes missed by ";
  EXPECT_NE(out.find(miss), out.rfind(miss)) << "a miss on each line expected:\n" << out;
  out = RunCli(dir, "-t webp --webp-lossless --json --target-size 1M");
  EXPECT_EQ(Value(out, "target_met"), "true") << out;
  EXPECT_EQ(Value(out, "target_setting"), "\"lossless\"") << out;
}

// Without --target-size there is no limit: the JSON keys are null and the
// palette value is used.
TEST(CliTargetPlain, NoLimitGivesNullKeys) {
  test::TScratchDir dir;
  const std::string out = RunCli(dir, "-t jpg --json");
  EXPECT_EQ(Value(out, "target"), "null") << out;
  EXPECT_EQ(Value(out, "target_met"), "null") << out;
  EXPECT_NE(Value(out, "ssim"), "null") << out;
}

}  // namespace
}  // namespace plumvex
