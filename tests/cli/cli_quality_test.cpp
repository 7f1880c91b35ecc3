// The quality figures in plumvex-cli --json: ssim and psnr per written result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "core/quality/target_encoders.h"
#include "support/fixture_photo.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

// The value of `key` in one flat JSON line, as written (number or null).
std::string Value(const std::string& line, const std::string& key) {
  const std::string tag = "\"" + key + "\":";
  const std::size_t at = line.find(tag);
  if (at == std::string::npos) return "<missing>";
  const std::size_t start = at + tag.size();
  return line.substr(start, line.find_first_of(",}", start) - start);
}

// Runs the program on a photo-like PNG for three result types and returns the
// --json line of each type.
std::map<std::string, std::string> JsonLinesByType(const test::TScratchDir& dir,
                                                   const std::string& extra = "") {
  TCompressionSettings lossless;
  lossless.Losless_PNG = true;
  const TBitmap photo = test::MakePhotoLike(64, 48);
  test::WriteAll(dir / "photo.png", PngColourEncoder(photo, lossless)(7));
  const std::string cmd = std::string("'") + PLUMVEX_CLI_PATH + "' '" +
                          (dir / "photo.png").string() + "' -t jpg,png,gif --json " + extra + " -o '" +
                          (dir / "out").string() + "' >'" + (dir / "out.txt").string() + "'";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  const auto bytes = test::ReadAll(dir / "out.txt");
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::map<std::string, std::string> byType;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("{\"summary\":", 0) != 0) byType[Value(line, "type")] = line;  // the run's summary ends the output
  return byType;
}

TEST(CliQuality, JsonGivesSsimAndPsnrOfEachResult) {
  test::TScratchDir dir;
  auto lines = JsonLinesByType(dir);
  ASSERT_EQ(lines.size(), 3u);

  // A lossless PNG: SSIM exactly 1, and no finite PSNR to give.
  EXPECT_EQ(Value(lines["\"png\""], "ssim"), "1.000000") << lines["\"png\""];
  EXPECT_EQ(Value(lines["\"png\""], "psnr"), "null");

  for (const char* type : {"\"jpg\"", "\"gif\""}) {
    SCOPED_TRACE(type);
    const double ssim = std::stod(Value(lines[type], "ssim"));
    const double psnr = std::stod(Value(lines[type], "psnr"));
    EXPECT_GT(ssim, 0.5);
    EXPECT_LT(ssim, 1.0);
    EXPECT_GT(psnr, 15.0);
    EXPECT_LT(psnr, 80.0);
  }
}

// Guards the switch that leaves the figures out: every result is still
// written and listed, without an SSIM or PSNR.
TEST(CliQuality, NoQualityLeavesTheFiguresOut) {
  test::TScratchDir dir;
  auto lines = JsonLinesByType(dir, "--no-quality");
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& [type, line] : lines) {
    SCOPED_TRACE(type);
    EXPECT_EQ(Value(line, "ok"), "true");
    EXPECT_EQ(Value(line, "ssim"), "null");
    EXPECT_EQ(Value(line, "psnr"), "null");
  }
  const std::string cmd = std::string("'") + PLUMVEX_CLI_PATH + "' '" + (dir / "photo.png").string() +
                          "' -t jpg --no-quality -o '" + (dir / "plain").string() + "' >'" +
                          (dir / "plain.txt").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const auto bytes = test::ReadAll(dir / "plain.txt");
  const std::string said(bytes.begin(), bytes.end());
  EXPECT_NE(said.find("photo.jpg"), std::string::npos) << said;
  EXPECT_EQ(said.find("SSIM"), std::string::npos) << said;
}

}  // namespace
}  // namespace plumvex
