// plumvex-cli's input side: folders named on the command line, and two
// sources of one run that would write the same result.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "core/pipelines/jpeg_pipeline.h"
#include "core/pipelines/save_by_extension.h"
#include "core/platform/image_io.h"
#include "core/settings/compression_settings.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

namespace fs = std::filesystem;

struct TFolderRun {
  int ExitCode;
  std::string Out, Err;
};

std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string FileText(const fs::path& p) {
  const std::vector<std::uint8_t> b = test::ReadAll(p);
  return std::string(b.begin(), b.end());
}

TFolderRun Cli(const test::TScratchDir& dir, const std::vector<std::string>& args) {
  std::string cmd = ShellQuote(PLUMVEX_CLI_PATH);
  for (const auto& a : args) cmd += " " + ShellQuote(a);
  cmd += " >" + ShellQuote((dir / "stdout.txt").string()) + " 2>" +
         ShellQuote((dir / "stderr.txt").string());
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileText(dir / "stdout.txt"),
          FileText(dir / "stderr.txt")};
}

void Picture(const fs::path& path) {
  fs::create_directories(path.parent_path());
  TBitmap b(12, 9, 24);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) b.SetPixelColor(x, y, RGB(std::uint8_t(x * 20), 60, std::uint8_t(y * 25)));
  TImageEnIO io;
  io.AttachBitmap(&b);
  ApplyJpegSettings(TCompressionSettings{}, io.Params);
  ASSERT_TRUE(SaveImageFile(io, path));
}

std::vector<std::string> OutputLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// A folder adds its pictures in name order; a file of another type inside it
// is skipped without a message, and subfolders are left out without -r.
TEST(CliFolders, FolderAddsItsPicturesSortedAndSkipsOtherFiles) {
  test::TScratchDir dir;
  Picture(dir / "in" / "b.png");
  Picture(dir / "in" / "a.jpg");
  Picture(dir / "in" / "sub" / "c.png");
  test::WriteAll(dir / "in" / "notes.txt", {'h', 'i'});
  const TFolderRun r = Cli(dir, {(dir / "in").string(), "-t", "png", "-o", (dir / "out").string()});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  const auto lines = OutputLines(r.Out);
  ASSERT_EQ(lines.size(), 3u) << r.Out;  // the two pictures and the run's summary
  EXPECT_EQ(lines[2].rfind("2 done, 0 failed, 0 skipped; ", 0), 0u) << lines[2];
  EXPECT_NE(lines[0].find("a.jpg"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("b.png"), std::string::npos) << lines[1];
  EXPECT_TRUE(fs::exists(dir / "out" / "a.png"));
  EXPECT_TRUE(fs::exists(dir / "out" / "b.png"));
  EXPECT_FALSE(fs::exists(dir / "out" / "sub"));
  EXPECT_FALSE(fs::exists(dir / "out" / "notes.png"));
}

// -r descends into subfolders and keeps their structure under the output folder.
TEST(CliFolders, RecursiveKeepsTheRelativeStructure) {
  test::TScratchDir dir;
  Picture(dir / "in" / "top.png");
  Picture(dir / "in" / "sub" / "deep" / "low.png");
  const TFolderRun r =
      Cli(dir, {"-r", (dir / "in").string(), "-t", "gif,tif", "-o", (dir / "out").string()});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  for (const char* name : {"top.gif", "top.tif", "sub/deep/low.gif", "sub/deep/low.tif"})
    EXPECT_TRUE(fs::exists(dir / "out" / name)) << name;
}

// An output folder typed with a trailing separator of either kind is that
// folder: "out\\" once made a folder named "out\\" and wrote "out\\a.png" beside it.
TEST(CliFolders, TrailingSeparatorOfTheOutputFolderNamesTheSameFolder) {
  for (const char* separator : {"\\", "/"}) {
    test::TScratchDir dir;
    Picture(dir / "a.jpg");
    const TFolderRun r =
        Cli(dir, {(dir / "a.jpg").string(), "-t", "png", "-o", (dir / "out").string() + separator});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_TRUE(fs::exists(dir / "out" / "a.png")) << separator;
    EXPECT_FALSE(fs::exists(dir / "out\\")) << separator;
    EXPECT_FALSE(fs::exists(dir / "out\\a.png")) << separator;
  }
}

// A file named on the command line still fails loudly, whatever its type.
TEST(CliFolders, NamedFileOfAnotherTypeFailsLoudly) {
  test::TScratchDir dir;
  test::WriteAll(dir / "notes.txt", {'h', 'i'});
  const TFolderRun r = Cli(dir, {(dir / "notes.txt").string(), "-o", (dir / "out").string()});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Err.find("notes.txt"), std::string::npos) << r.Err;
}

// Two sources that map to one destination: the first is written, the later
// one fails with a message naming both, and the exit status says so.
TEST(CliFolders, SecondSourceOfOneDestinationFails) {
  test::TScratchDir dir;
  Picture(dir / "d1" / "z.png");
  Picture(dir / "d2" / "z.png");
  const auto first = test::ReadAll(dir / "d1" / "z.png");
  const TFolderRun r = Cli(dir, {(dir / "d1" / "z.png").string(), (dir / "d2" / "z.png").string(),
                                 "-t", "png", "-o", (dir / "out").string()});
  EXPECT_EQ(r.ExitCode, 1);
  const auto errors = OutputLines(r.Err);
  ASSERT_EQ(errors.size(), 1u) << r.Err;
  EXPECT_NE(errors[0].find((dir / "d1" / "z.png").string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find((dir / "d2" / "z.png").string()), std::string::npos) << errors[0];
  EXPECT_TRUE(fs::exists(dir / "out" / "z.png"));
}

// A run whose results land beside its sources: a later source whose own
// result is refused (its name is taken) must still not be overwritten by the
// earlier source's result, in either order and whether named or found in a folder.
struct TSourcesInPlace {
  const char* Name;
  std::vector<std::string> Sources;  // file names inside the folder "in"
  bool NameTheFolder;                // give "in" instead of the files
  const char* Type;
};

void PrintTo(const TSourcesInPlace& c, std::ostream* os) { *os << c.Name; }

class CliSourcesInPlace : public ::testing::TestWithParam<TSourcesInPlace> {};

TEST_P(CliSourcesInPlace, NoSourceIsOverwritten) {
  test::TScratchDir dir;
  std::vector<std::string> args;
  std::map<std::string, std::vector<std::uint8_t>> before;
  for (const std::string& name : GetParam().Sources) {
    Picture(dir / "in" / name);
    before[name] = test::ReadAll(dir / "in" / name);
    if (!GetParam().NameTheFolder) args.push_back((dir / "in" / name).string());
  }
  if (GetParam().NameTheFolder) args.push_back((dir / "in").string());
  for (const char* a : {"-t", GetParam().Type, "-o"}) args.push_back(a);
  args.push_back((dir / "in").string());
  const TFolderRun r = Cli(dir, args);
  EXPECT_EQ(r.ExitCode, 1) << r.Out << r.Err;
  for (const auto& [name, bytes] : before)
    EXPECT_EQ(test::ReadAll(dir / "in" / name), bytes) << name << " was overwritten";
  EXPECT_EQ(r.Out.find(" -> "), std::string::npos) << "nothing was written: " << r.Out;
}

INSTANTIATE_TEST_SUITE_P(
    , CliSourcesInPlace,
    ::testing::Values(TSourcesInPlace{"JpegIntoTheLaterPng", {"a.jpg", "a.png"}, false, "png"},
                      TSourcesInPlace{"PngIntoTheLaterJpeg", {"a.png", "a.jpg"}, false, "jpg"},
                      TSourcesInPlace{"FolderIntoItself", {"x.jpg", "x.png"}, true, "png"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace plumvex

namespace plumvex {
namespace {

// --help is generated from the settings table: every option is listed with
// its range and its default as the command line spells it.
TEST(CliHelp, ListsEveryTableOptionWithItsDefault) {
  test::TScratchDir dir;
  const TFolderRun r = Cli(dir, {"--help"});
  ASSERT_EQ(r.ExitCode, 0);
  for (const TSettingsField& f : kSettingsFields) {
    if (f.Option.empty()) continue;
    const std::string option = (f.Value == TCliValue::OnOff ? "--[no-]" : "--") + std::string(f.Option);
    const std::size_t at = r.Out.find("  " + option);
    ASSERT_NE(at, std::string::npos) << option;
    // The option's entry: its line and the lines that continue its help.
    std::size_t end = r.Out.find('\n', at);
    while (r.Out.compare(end + 1, 26, std::string(26, ' ')) == 0) end = r.Out.find('\n', end + 1);
    std::string line = r.Out.substr(at, end - at);
    for (std::size_t wrap; (wrap = line.find("\n" + std::string(26, ' '))) != std::string::npos;)
      line.replace(wrap, 27, " ");
    // A switch that only turns a field on or off has no default to show.
    if (f.Value != TCliValue::TurnsOn && f.Value != TCliValue::TurnsOff && f.Value != TCliValue::ColourCount) {
      EXPECT_NE(line.find("(default " + CliDefaultText(f) + ")"), std::string::npos) << line;
    }
  }
  EXPECT_NE(r.Out.find("--jpg-quality N         quality, 1..100 (default 75)"), std::string::npos);
  EXPECT_NE(r.Out.find("-r, --recursive"), std::string::npos);
}

// Every line of --help fits a terminal of 80 columns (the manual pages and
// the bash completion are made from it too).
TEST(CliHelp, EveryLineFitsEightyColumns) {
  test::TScratchDir dir;
  const TFolderRun r = Cli(dir, {"--help"});
  ASSERT_EQ(r.ExitCode, 0);
  std::istringstream in(r.Out);
  for (std::string line; std::getline(in, line);) {
    // Columns are characters: UTF-8 continuation bytes take none.
    const auto columns = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
    EXPECT_LE(columns, 80) << line;
  }
}

}  // namespace
}  // namespace plumvex
