/*
 * Checks SavingText against a table of size pairs: each case carries its name, the original and
 * result sizes, and the expected text, and one parameterized test compares the call's output with
 * that text.
 */
#include "core/platform/saving_text.h"

#include <gtest/gtest.h>

#include <string>

namespace plumvex {
namespace {

// Sizes before and after, and the text the window shows for them.
struct SavingCase {
  const char* name;
  std::uint64_t original, result;
  const char* text;
};
// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const SavingCase& c, std::ostream* os) { *os << c.name; }

class SavingTextTable : public ::testing::TestWithParam<SavingCase> {};

TEST_P(SavingTextTable, ShowsTheChangeInWholePerCent) {
  EXPECT_EQ(SavingText(GetParam().original, GetParam().result), GetParam().text);
}

// Worked rounding: 200 to 101 is −49.5 %, shown as −50; 1000 to 995 is −0.5 %, shown as −1; 100000
// to 99600 is −0.4 %, shown as 0 with no sign. A zero original gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SavingTextTable,
    ::testing::Values(SavingCase{"Smaller", 100000, 38000, "\u221262\u00a0%"},
                      SavingCase{"Larger", 1000, 1080, "+8\u00a0%"},
                      SavingCase{"Same", 5000, 5000, "0\u00a0%"},
                      SavingCase{"AlmostSame", 100000, 99600, "0\u00a0%"},
                      SavingCase{"HalfRoundsAwayFromZero", 200, 101, "\u221250\u00a0%"},
                      SavingCase{"HalfPercentDown", 1000, 995, "\u22121\u00a0%"},
                      SavingCase{"EmptyResult", 4096, 0, "\u2212100\u00a0%"},
                      SavingCase{"ManyTimesLarger", 10, 1000, "+9900\u00a0%"},
                      SavingCase{"UnknownOriginal", 0, 1000, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plumvex
