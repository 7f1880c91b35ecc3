#include "core/platform/temp_files.h"

#include <gtest/gtest.h>

#include <memory>

#include <sys/wait.h>
#include <unistd.h>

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


// The id of a process that has ended (a child made and reaped here).
long EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return long(child);
}

// Two windows at once: each has its own result files, so one never shows or
// saves the other's picture, and ending one leaves the other's files.
TEST(ProcessTempFolder, EachRunHasItsOwnFilesAndRemovesOnlyThem) {
  test::TScratchDir dir;
  auto first = std::make_unique<TProcessTempFolder>(dir / "Temp");
  auto second = std::make_unique<TProcessTempFolder>(dir / "Temp", long(::getppid()));
  ASSERT_NE(first->Files().FTempPng, second->Files().FTempPng);
  EXPECT_EQ(first->Files().FTempPng.parent_path().parent_path(), dir / "Temp");
  test::WriteAll(first->Files().FTempPng, {1});
  test::WriteAll(second->Files().FTempPng, {2});
  EXPECT_EQ(test::ReadAll(first->Files().FTempPng), std::vector<std::uint8_t>{1});
  const fs::path secondFolder = second->Files().FTempDir;
  second.reset();
  EXPECT_FALSE(fs::exists(secondFolder));
  EXPECT_EQ(test::ReadAll(first->Files().FTempPng), std::vector<std::uint8_t>{1});
  const fs::path firstFolder = first->Files().FTempDir;
  first.reset();
  EXPECT_FALSE(fs::exists(firstFolder));
  EXPECT_TRUE(fs::is_directory(dir / "Temp"));
}

// A crashed run's folder goes at the next start; a running one's stays, and
// so does anything else in Temp. A run folder that is a link goes as a link,
// never the folder it leads to.
TEST(ProcessTempFolder, StartRemovesOnlyTheFoldersOfEndedRuns) {
  test::TScratchDir dir;
  const std::string ended = "run-" + std::to_string(EndedProcessId());
  const std::string running = "run-" + std::to_string(::getppid());
  for (const std::string& name : {ended, running, std::string("notes")}) {
    fs::create_directories(dir / "Temp" / name);
    test::WriteAll(dir / "Temp" / name / "temp.jpg", {7});
  }
  fs::create_directory(dir / "elsewhere");
  test::WriteAll(dir / "elsewhere" / "keep.jpg", {8});
  const std::string linked = "run-" + std::to_string(EndedProcessId());
  fs::create_directory_symlink(dir / "elsewhere", dir / "Temp" / linked);

  const TProcessTempFolder run(dir / "Temp");
  EXPECT_FALSE(fs::exists(dir / "Temp" / ended));
  EXPECT_TRUE(fs::exists(dir / "Temp" / running / "temp.jpg"));
  EXPECT_TRUE(fs::exists(dir / "Temp" / "notes" / "temp.jpg"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "Temp" / linked)));
  EXPECT_TRUE(fs::exists(dir / "elsewhere" / "keep.jpg"));
  EXPECT_TRUE(fs::is_directory(run.Files().FTempDir));
}

}  // namespace
}  // namespace plumvex
