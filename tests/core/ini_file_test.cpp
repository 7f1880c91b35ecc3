#include "core/platform/ini_file.h"

#include <gtest/gtest.h>

#include "core/platform/errors.h"
#include "support/folder_watch.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

void WriteText(const std::filesystem::path& p, const std::string& text) {
  test::WriteAll(p, std::vector<std::uint8_t>(text.begin(), text.end()));
}
std::string ReadText(const std::filesystem::path& p) {
  const auto b = test::ReadAll(p);
  return std::string(b.begin(), b.end());
}

struct IntCase {
  const char* Value;
  int Expected;  // with default -7
};
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const IntCase& c, std::ostream* os) {
  *os << "Value=" << (c.Value ? c.Value : "") << " Expected=" << ::testing::PrintToString(c.Expected);
}

class IniIntegers : public ::testing::TestWithParam<IntCase> {};

// Hex only with "0x"/"0X" and more than two characters, or "$"; anything else
// that is not a whole number falls back to the default.
TEST_P(IniIntegers, ParsesLikeThePrivateProfile) {
  test::TScratchDir dir;
  WriteText(dir / "a.ini", std::string("[S]\nK=") + GetParam().Value + "\n");
  EXPECT_EQ(TIniFile(dir / "a.ini").ReadInteger("S", "K", -7), GetParam().Expected)
      << GetParam().Value;
}
INSTANTIATE_TEST_SUITE_P(
    Values, IniIntegers,
    ::testing::Values(IntCase{"80", 80}, IntCase{"0x50", 80}, IntCase{"0X50", 80},
                      IntCase{"$1F", 31}, IntCase{"-3", -3}, IntCase{" 12 ", 12},
                      IntCase{"12abc", -7}, IntCase{"0x", -7}, IntCase{"$", -7},
                      IntCase{"", -7}, IntCase{"abc", -7}, IntCase{"0xZZ", -7},
                      IntCase{"99999999999", -7}, IntCase{"0xFFFFFFFF", -1},
                      IntCase{"2147483647", 2147483647}, IntCase{"-2147483648", -2147483647 - 1}));

TEST(IniFile, ReadsSectionsAndKeysCaseInsensitively) {
  test::TScratchDir dir;
  WriteText(dir / "a.ini", "; note\r\n[Path]\r\nOpen = /x y \r\n[Window]\r\nLeft=5\r\nOn=1\r\n");
  const TIniFile ini(dir / "a.ini");
  EXPECT_EQ(ini.ReadString("path", "OPEN", "d"), "/x y");
  EXPECT_EQ(ini.ReadString("Path", "Left", "d"), "d");  // other section
  EXPECT_EQ(ini.ReadInteger("Window", "left", 0), 5);
  EXPECT_TRUE(ini.ReadBool("Window", "On", false));
  EXPECT_TRUE(ini.ReadBool("Window", "Missing", true));
  EXPECT_FALSE(TIniFile(dir / "missing.ini").ReadBool("Window", "On", false));
}

// A 1024-byte read buffer gives back at most 1023 characters.
TEST(IniFile, LongValuesAreCutTo1023Characters) {
  test::TScratchDir dir;
  WriteText(dir / "a.ini", "[S]\nK=" + std::string(1024, 'v') + "\n");
  EXPECT_EQ(TIniFile(dir / "a.ini").ReadString("S", "K", ""), std::string(1023, 'v'));
}

// Writes keep other lines, the order of keys, and add new keys to their own
// section; nothing reaches the disk before UpdateFile.
TEST(IniFile, WritesInPlaceAndAppendsToTheRightSection) {
  test::TScratchDir dir;
  const std::string original = "; keep me\n[A]\nx=1\ny=2\n[B]\nz=3\n";
  WriteText(dir / "a.ini", original);
  TIniFile ini(dir / "a.ini");
  ini.WriteInteger("A", "Y", 20);
  ini.WriteBool("A", "w", true);
  ini.WriteString("C", "v", "text");
  ini.WriteBool("B", "z", false);
  EXPECT_EQ(ReadText(dir / "a.ini"), original);
  EXPECT_EQ(ini.ReadInteger("a", "y", 0), 20);  // the object sees its own writes
  ini.UpdateFile();
  EXPECT_EQ(ReadText(dir / "a.ini"),
            "; keep me\n[A]\nx=1\nY=20\nw=1\n[B]\nz=0\n[C]\nv=text\n");
  EXPECT_EQ(TIniFile(dir / "a.ini").ReadInteger("a", "y", 0), 20);
}

// Many keys, one replace: a single scratch file renamed over the file once,
// not a rewrite of the whole file per key.
TEST(IniFile, UpdateFileReplacesTheFileOnce) {
  test::TScratchDir dir;
  WriteText(dir / "a.ini", "[S]\nK0=old\n");
  test::TFolderWatch watch(dir.Path());
  if (!watch.Active()) GTEST_SKIP() << "no inotify";
  TIniFile ini(dir / "a.ini");
  for (int i = 0; i < 35; ++i) ini.WriteInteger("S", "K" + std::to_string(i), i);
  EXPECT_EQ(watch.RenamesOnto("a.ini"), 0);
  ini.UpdateFile();
  EXPECT_EQ(watch.RenamesOnto("a.ini"), 1);
  EXPECT_EQ(watch.FilesCreated(), 1);
  EXPECT_EQ(TIniFile(dir / "a.ini").ReadInteger("S", "K34", -1), 34);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no scratch file left
}

// A write that cannot reach the disk raises the message the settings code
// expects.
TEST(IniFile, WriteFailureRaisesUnableToWriteTo) {
  test::TScratchDir dir;
  WriteText(dir / "file", "x");
  TIniFile ini(dir / "file" / "a.ini");
  ini.WriteString("S", "K", "v");
  try {
    ini.UpdateFile();
    FAIL() << "no error";
  } catch (const EFileError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + (dir / "file" / "a.ini").string());
  }
}

// A read-only settings file is left alone, also for root, whom the system
// would let write (the read-only mark is the user's "keep this").
TEST(IniFile, ReadOnlyFileIsNotReplaced) {
  test::TScratchDir dir;
  WriteText(dir / "a.ini", "[S]\nK=1\n");
  std::filesystem::permissions(dir / "a.ini", std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::group_read |
                                                  std::filesystem::perms::others_read);
  TIniFile ini(dir / "a.ini");
  ini.WriteString("S", "K", "2");
  EXPECT_THROW(ini.UpdateFile(), EFileError);
  EXPECT_EQ(ReadText(dir / "a.ini"), "[S]\nK=1\n");
}

}  // namespace
}  // namespace plumvex
