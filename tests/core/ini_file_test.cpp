#include "core/platform/ini_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/platform/errors.h"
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
// section; each write is on disk at once.
TEST(IniFile, WritesInPlaceAndAppendsToTheRightSection) {
  test::TScratchDir dir;
  WriteText(dir / "a.ini", "; keep me\n[A]\nx=1\ny=2\n[B]\nz=3\n");
  TIniFile ini(dir / "a.ini");
  ini.WriteInteger("A", "Y", 20);
  ini.WriteBool("A", "w", true);
  ini.WriteString("C", "v", "text");
  ini.WriteBool("B", "z", false);
  EXPECT_EQ(ReadText(dir / "a.ini"),
            "; keep me\n[A]\nx=1\nY=20\nw=1\n[B]\nz=0\n[C]\nv=text\n");
  EXPECT_EQ(TIniFile(dir / "a.ini").ReadInteger("a", "y", 0), 20);
}

// A write that cannot reach the disk raises the message the settings code
// expects, and the file keeps its content.
TEST(IniFile, WriteFailureRaisesUnableToWriteTo) {
  test::TScratchDir dir;
  WriteText(dir / "file", "x");
  TIniFile ini(dir / "file" / "a.ini");
  try {
    ini.WriteString("S", "K", "v");
    FAIL() << "no error";
  } catch (const EFileError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + (dir / "file" / "a.ini").string());
  }
}

// A read-only settings file is left alone (when the test is not run as root,
// who may write anyway).
TEST(IniFile, ReadOnlyFileIsNotReplaced) {
  test::TScratchDir dir;
  WriteText(dir / "a.ini", "[S]\nK=1\n");
  std::filesystem::permissions(dir / "a.ini", std::filesystem::perms::owner_read);
  TIniFile ini(dir / "a.ini");
  if (geteuid() == 0) GTEST_SKIP() << "root writes anyway";
  EXPECT_THROW(ini.WriteString("S", "K", "2"), EFileError);
  EXPECT_EQ(ReadText(dir / "a.ini"), "[S]\nK=1\n");
}

}  // namespace
}  // namespace plumvex
