#include "core/platform/size_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "support/comma_locale.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

struct SizeCase {
  std::uint64_t Bytes;
  const char* Text;
};
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << "Bytes=" << ::testing::PrintToString(c.Bytes) << " Text=" << (c.Text ? c.Text : "");
}

class SizeTextTable : public ::testing::TestWithParam<SizeCase> {};

// Round half to even, one decimal, no trailing zeros: 256 bytes are 2.5 tenths
// and go to 0.2, 768 bytes (7.5 tenths) to 0.8; 15 * 0.1 must not print as
// 1.5000000000000002.
TEST_P(SizeTextTable, FormatsKilobytes) { EXPECT_EQ(SizeText(GetParam().Bytes), GetParam().Text); }
INSTANTIATE_TEST_SUITE_P(
    Examples, SizeTextTable,
    ::testing::Values(SizeCase{1536, "1.5 Kb"}, SizeCase{1024, "1 Kb"}, SizeCase{52, "0.1 Kb"},
                      SizeCase{51, "0 Kb"}, SizeCase{0, "0 Kb"}, SizeCase{256, "0.2 Kb"},
                      SizeCase{768, "0.8 Kb"}, SizeCase{1048576, "1024 Kb"},
                      SizeCase{10 * 1024 * 1024 + 512, "10240.5 Kb"}));

TEST(SizeText, FileSizeTextReadsTheFile) {
  test::TScratchDir dir;
  test::WriteAll(dir / "a.bin", std::vector<std::uint8_t>(1536, 7));
  EXPECT_EQ(FileSizeText(dir / "a.bin"), "1.5 Kb");
}

// A file deleted meanwhile (or never there) shows no size instead of failing.
TEST(SizeText, MissingFileAndEmptyPathGiveEmptyText) {
  test::TScratchDir dir;
  EXPECT_EQ(FileSizeText(dir / "gone.jpg"), "");
  EXPECT_EQ(FileSizeText(""), "");
}

TEST(SizeText, RawSizeCountsThreeBytesPerPixel) {
  EXPECT_EQ(RawSizeText(100, 100), "29.3 Kb");
  EXPECT_EQ(RawSizeText(0, 100), "0 Kb");
}

struct SeparatorCase {
  std::uint64_t Bytes;
  const char* Point;
  const char* Text;
};
class SizeTextSeparator : public ::testing::TestWithParam<SeparatorCase> {};

// The caller's separator replaces the point; whole kilobytes have none.
TEST_P(SizeTextSeparator, UsesTheCallersDecimalSeparator) {
  EXPECT_EQ(SizeText(GetParam().Bytes, GetParam().Point), GetParam().Text);
}
INSTANTIATE_TEST_SUITE_P(
    Separators, SizeTextSeparator,
    ::testing::Values(SeparatorCase{1536, ",", "1,5 Kb"}, SeparatorCase{1024, ",", "1 Kb"},
                      SeparatorCase{52, ",", "0,1 Kb"}, SeparatorCase{10 * 1024 * 1024 + 512, ",", "10240,5 Kb"},
                      SeparatorCase{1536, "\xd9\xab", "1\xd9\xab" "5 Kb"}),  // Arabic separator, two bytes
    [](const auto& info) { return "Bytes" + std::to_string(info.param.Bytes) + "_" + std::to_string(info.index); });

TEST(SizeText, FileAndRawTextsPassTheSeparatorOn) {
  test::TScratchDir dir;
  test::WriteAll(dir / "a.bin", std::vector<std::uint8_t>(1536, 7));
  EXPECT_EQ(FileSizeText(dir / "a.bin", ","), "1,5 Kb");
  EXPECT_EQ(RawSizeText(100, 100, ","), "29,3 Kb");
}

// The separator comes from the caller alone: a comma C locale in the process
// (as a desktop may set) must not leak into the texts, whose default stays ".".
TEST(SizeText, IgnoresTheProcessLocale) {
  test::TScratchDir dir;
  const auto comma = test::FindCommaLocale(dir.Path());
  if (!comma) GTEST_SKIP() << "no comma locale and no localedef";
  if (!comma->LocPath.empty()) ::setenv("LOCPATH", comma->LocPath.c_str(), 1);
  ASSERT_TRUE(std::setlocale(LC_NUMERIC, comma->Name.c_str()));
  const std::string text = SizeText(1536);
  std::setlocale(LC_NUMERIC, "C");
  ::unsetenv("LOCPATH");
  EXPECT_EQ(text, "1.5 Kb");
}

}  // namespace
}  // namespace plumvex
