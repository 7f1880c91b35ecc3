// The program's own files are read and replaced only when they are regular
// files (or links to one): never a device, a pipe or a folder, named directly
// or through a link; and a scratch name never passes the name-length limit.
#include "core/platform/regular_file.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "core/platform/errors.h"
#include "core/platform/file_replace.h"
#include "core/platform/ini_file.h"
#include "core/settings/settings_file.h"
#include "support/pipe_unblocker.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

namespace fs = std::filesystem;

// What the path "settings.ini" in the scratch folder is made to be.
enum class TKind { Fifo, Folder, LinkToFifo, LinkToFolder, LinkToNothing, LinkToDevice };

struct TNotRegularCase {
  const char* Name;
  TKind Kind;
};
void PrintTo(const TNotRegularCase& c, std::ostream* os) { *os << c.Name; }

// Makes `path` the kind asked for, every target inside `dir`; false when the
// system does not allow it (a device node needs the right to make one).
bool Make(TKind kind, const fs::path& dir, const fs::path& path) {
  switch (kind) {
    case TKind::Fifo:
      return ::mkfifo(path.c_str(), 0644) == 0;
    case TKind::Folder:
      return fs::create_directory(path);
    case TKind::LinkToFifo:
      if (::mkfifo((dir / "pipe").c_str(), 0644) != 0) return false;
      fs::create_symlink("pipe", path);
      return true;
    case TKind::LinkToFolder:
      fs::create_directory(dir / "folder");
      fs::create_symlink("folder", path);
      return true;
    case TKind::LinkToNothing:
      fs::create_symlink("missing", path);
      return true;
    case TKind::LinkToDevice:
      // A node of the zero device of the scratch folder's own: endless to read.
      if (::mknod((dir / "zero").c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0) return false;
      fs::create_symlink("zero", path);
      return true;
  }
  return false;
}

// The kind of every entry of `dir` and every link's target, to show that
// nothing was replaced, added or left behind.
std::string Snapshot(const fs::path& dir) {
  std::string s;
  for (const auto& e : fs::directory_iterator(dir)) {
    struct stat st {};
    ::lstat(e.path().c_str(), &st);
    s += e.path().filename().string() + ":" + std::to_string(st.st_mode & S_IFMT);
    if (S_ISLNK(st.st_mode)) s += "->" + fs::read_symlink(e.path()).string();
    s += ";";
  }
  return s;
}

class NotARegularFile : public ::testing::TestWithParam<TNotRegularCase> {};

TEST_P(NotARegularFile, IsNeitherReadNorReplaced) {
  test::TScratchDir dir;
  const fs::path path = dir / "settings.ini";
  if (!Make(GetParam().Kind, dir.Path(), path)) GTEST_SKIP() << "cannot make this kind of file here";
  const std::string before = Snapshot(dir.Path());
  const std::uint8_t text[] = {'[', 'a', ']', '\n'};
  try {
    WriteFileReplacing(path, text);
    ADD_FAILURE() << "written";
  } catch (const EFileError& e) {
    EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
  }
  TSettingsFileValues values;
  EXPECT_FALSE(WriteSettingsFile(path, values));
  EXPECT_EQ(Snapshot(dir.Path()), before);

  const test::TPipeUnblocker unblock(dir / (GetParam().Kind == TKind::Fifo ? "settings.ini" : "pipe"));
  if (GetParam().Kind == TKind::LinkToNothing) {
    EXPECT_FALSE(ReadRegularFile(path, 1 << 20));  // reads as not there yet
    return;
  }
  EXPECT_THROW(ReadRegularFile(path, 1 << 20), EFileError);
  EXPECT_THROW(TIniFile{path}, EFileError);
  EXPECT_THROW(ReadCompressionSettings(path), EFileError);
  EXPECT_EQ(Snapshot(dir.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(, NotARegularFile,
                         ::testing::Values(TNotRegularCase{"Fifo", TKind::Fifo},
                                           TNotRegularCase{"Folder", TKind::Folder},
                                           TNotRegularCase{"LinkToFifo", TKind::LinkToFifo},
                                           TNotRegularCase{"LinkToFolder", TKind::LinkToFolder},
                                           TNotRegularCase{"LinkToNothing", TKind::LinkToNothing},
                                           TNotRegularCase{"LinkToDevice", TKind::LinkToDevice}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A settings file kept elsewhere and linked in (as dotfile managers do): the
// link stays a link and its target gets the new text.
TEST(RegularFileLink, WritingReplacesTheTargetAndKeepsTheLink) {
  test::TScratchDir dir;
  fs::create_directory(dir / "dotfiles");
  test::WriteAll(dir / "dotfiles" / "plumvex.ini", {'[', 'P', 'a', 't', 'h', ']', '\n'});
  fs::create_symlink(fs::path("dotfiles") / "plumvex.ini", dir / "plumvex.ini");
  TSettingsFileValues values;
  values.FOpenPath = "pictures";
  ASSERT_TRUE(WriteSettingsFile(dir / "plumvex.ini", values));
  EXPECT_TRUE(fs::is_symlink(dir / "plumvex.ini"));
  EXPECT_EQ(ReadSettingsFile(dir / "dotfiles" / "plumvex.ini").FOpenPath, "pictures");
  EXPECT_EQ(ReadSettingsFile(dir / "plumvex.ini").FOpenPath, "pictures");
  // Nothing but the two files and the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "dotfiles"), fs::directory_iterator()), 1);
}

// Names near the 255-byte limit: the scratch file beside them must fit too.
class LongFileName : public ::testing::TestWithParam<int> {};

TEST_P(LongFileName, IsWrittenAndLeavesNoScratchFile) {
  test::TScratchDir dir;
  const fs::path path = dir / (std::string(std::size_t(GetParam()) - 4, 'n') + ".png");
  const std::uint8_t first[] = {1, 2, 3}, second[] = {4, 5};
  WriteFileReplacing(path, first);
  WriteFileReplacing(path, second);
  EXPECT_EQ(test::ReadAll(path), (std::vector<std::uint8_t>{4, 5}));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(, LongFileName, ::testing::Values(240, 244, 250, 255),
                         [](const auto& info) { return std::to_string(info.param) + "Bytes"; });


// The tests' own clean-up: links inside a scratch folder are removed as links,
// and what they lead to (here in another scratch folder) keeps its content
// and its permissions.
TEST(ScratchDirCleanUp, LeavesWhatItsLinksLeadToAsItWas) {
  test::TScratchDir outside;
  test::WriteAll(outside / "kept.txt", {'k'});
  fs::create_directory(outside / "kept");
  test::WriteAll(outside / "kept" / "inner.txt", {'i'});
  fs::permissions(outside / "kept.txt", fs::perms::owner_read);
  fs::permissions(outside / "kept", fs::perms::owner_read | fs::perms::owner_exec);
  {
    test::TScratchDir dir;
    fs::create_symlink(outside / "kept.txt", dir / "to-file");
    fs::create_directory_symlink(outside / "kept", dir / "to-folder");
  }
  EXPECT_EQ(fs::status(outside / "kept.txt").permissions(), fs::perms::owner_read);
  EXPECT_EQ(fs::status(outside / "kept").permissions(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(test::ReadAll(outside / "kept" / "inner.txt"), std::vector<std::uint8_t>{'i'});
}

}  // namespace
}  // namespace plumvex
