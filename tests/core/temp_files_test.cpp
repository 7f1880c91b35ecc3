#include "core/platform/temp_files.h"

#include <gtest/gtest.h>

#include "support/test_files.h"

namespace plumvex {
namespace {

namespace fs = std::filesystem;

// An absolute path built at run time (the root of the current drive).
std::string Abs(const std::string& relative) {
  return relative.empty() ? std::string() : (fs::current_path().root_path() / relative).string();
}

TEST(TempFiles, NamesTheFourResultFilesInTemp) {
  const TProgramFiles f = ProgramFilesFor("prog", true, {});
  EXPECT_EQ(f.FIniName, fs::path("prog") / "plumvex.ini");
  EXPECT_EQ(f.FHelpName, fs::path("prog") / "plumvex.hlp");
  EXPECT_EQ(f.Temp.FTempDir, fs::path("prog") / "Temp");
  EXPECT_EQ(f.Temp.FTempJpg, fs::path("prog") / "Temp" / "temp.jpg");
  EXPECT_EQ(f.Temp.FTempGif, fs::path("prog") / "Temp" / "temp.gif");
  EXPECT_EQ(f.Temp.FTempPng, fs::path("prog") / "Temp" / "temp.png");
  EXPECT_EQ(f.Temp.FTempTif, fs::path("prog") / "Temp" / "temp.tif");
  EXPECT_EQ(f.Temp.FTempWebp, fs::path("prog") / "Temp" / "temp.webp");
  EXPECT_EQ(f.Temp.FTempAvif, fs::path("prog") / "Temp" / "temp.avif");
}

struct FallbackCase {
  const char* Name;
  const char *Home, *Config, *Cache;  // relative: made absolute; "@rel" kept relative
  const char* Ini;
  const char* TempDir;
};
// Prints a case by its name, so that its test name reads the same in every run.
void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.Name; }


std::string Value(const char* v) { return v[0] == '@' ? std::string(v + 1) : Abs(v); }
class TempFallback : public ::testing::TestWithParam<FallbackCase> {};

// An installed (read-only) program folder must not make settings and results
// unwritable: they move to the user's config and cache folders.
TEST_P(TempFallback, UsesUserFoldersWhenProgramFolderIsReadOnly) {
  const auto c = GetParam();
  const TUserFolders user{Value(c.Home), Value(c.Config), Value(c.Cache)};
  const TProgramFiles f = ProgramFilesFor(Abs("opt/p"), false, user);
  EXPECT_EQ(f.FIniName, fs::path(Abs(c.Ini)));
  EXPECT_EQ(f.Temp.FTempDir, fs::path(Abs(c.TempDir)));
  EXPECT_EQ(f.FHelpName, fs::path(Abs("opt/p/plumvex.hlp")));
}
INSTANTIATE_TEST_SUITE_P(
    Cases, TempFallback,
    ::testing::Values(
        FallbackCase{"Xdg", "h", "cfg", "cache", "cfg/plumvex/plumvex.ini", "cache/plumvex/Temp"},
        FallbackCase{"Home", "h", "", "", "h/.config/plumvex/plumvex.ini", "h/.cache/plumvex/Temp"},
        FallbackCase{"RelativeXdgIgnored", "h", "@rel", "@rel", "h/.config/plumvex/plumvex.ini",
                     "h/.cache/plumvex/Temp"},
        FallbackCase{"RelativeHomeIgnored", "@h", "", "", "opt/p/plumvex.ini", "opt/p/Temp"},
        FallbackCase{"Nothing", "", "", "", "opt/p/plumvex.ini", "opt/p/Temp"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TempFiles, EnsureFolderCreatesParentsAndReportsFailure) {
  test::TScratchDir dir;
  EXPECT_TRUE(EnsureFolder(dir / "a/b/Temp"));
  EXPECT_TRUE(fs::is_directory(dir / "a/b/Temp"));
  EXPECT_TRUE(IsFolderWritable(dir / "a/b/Temp"));
  test::WriteAll(dir / "file", {1});
  EXPECT_FALSE(EnsureFolder(dir / "file/Temp"));
  EXPECT_FALSE(IsFolderWritable(dir / "file"));
}

}  // namespace
}  // namespace plumvex
