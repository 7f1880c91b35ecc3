// The core's composed texts: placeholders filled in order, a look-up that a
// front end installs, and English when none is installed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/batch/batch_engine.h"
#include "core/platform/ui_text.h"

namespace plumvex {
namespace {

// One row of the FillIn table: a pattern, the arguments that fill %1, %2 and so on, and the text
// expected.
struct TFillCase {
  const char* Name;
  const char* Pattern;
  std::vector<std::string> Args;
  const char* Expected;
};

class FillInTable : public ::testing::TestWithParam<TFillCase> {};

TEST_P(FillInTable, ReplacesNumberedPlaceholders) {
  EXPECT_EQ(FillIn(GetParam().Pattern, GetParam().Args), GetParam().Expected);
}

// The number picks the argument, not its place: "%2 von %1" with {"3", "7"} gives "7 von 3". A %2
// beyond one argument, or a % with no digit after it, stays as written. An argument holding "%2"
// goes in as is and is not filled again.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillInTable,
    ::testing::Values(TFillCase{"InOrder", "%1 of %2", {"3", "7"}, "3 of 7"},
                      TFillCase{"OutOfOrder", "%2 von %1", {"3", "7"}, "7 von 3"},
                      TFillCase{"PercentAfterPlaceholder", "%1% saved", {"75"}, "75% saved"},
                      TFillCase{"NumberBeyondArgs", "%1 and %2", {"a"}, "a and %2"},
                      TFillCase{"PercentAtEnd", "100%", {}, "100%"},
                      TFillCase{"ArgumentHoldsPercentOne", "%1 then %2", {"%2", "x"}, "%2 then x"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A look-up that shouts the texts it knows, as a translation would change them.
std::string Shout(const char* context, const char* text) {
  // Only the plural batch text is known, and its translation swaps the placeholders, so the test
  // shows that BatchCountText fills by number.
  if (std::strcmp(context, "Batch") == 0 && std::strcmp(text, "%1 of %2 files were successfully compressed!") == 0)
    return "%2 FILES, %1 DONE";
  return text;
}

TEST(LocalText, FollowsTheInstalledLookupAndElseStaysEnglish) {
  EXPECT_EQ(BatchCountText(2, 5), "2 of 5 files were successfully compressed!");
  // The look-up is process-wide and stays installed until it is reset below; without that reset,
  // later tests would see shouted texts.
  SetUiTextLookup(&Shout);
  EXPECT_EQ(BatchCountText(2, 5), "5 FILES, 2 DONE");
  EXPECT_EQ(BatchCountText(1, 5), "1 of 5 files was successfully compressed!");  // not in the look-up
  SetUiTextLookup(nullptr);
  EXPECT_EQ(BatchCountText(2, 5), "2 of 5 files were successfully compressed!");
}

// The noun follows the total and the verb follows both counts. (1, 3) gives "files was", and (0,
// 1) gives "file was".
TEST(BatchCountText, OneFileRunsAndACountOfOneTakeTheSingularVerb) {
  EXPECT_EQ(BatchCountText(0, 1), "0 of 1 file was successfully compressed!");
  EXPECT_EQ(BatchCountText(1, 1), "1 of 1 file was successfully compressed!");
  EXPECT_EQ(BatchCountText(0, 3), "0 of 3 files were successfully compressed!");
  EXPECT_EQ(BatchCountText(1, 3), "1 of 3 files was successfully compressed!");
}

}  // namespace
}  // namespace plumvex
