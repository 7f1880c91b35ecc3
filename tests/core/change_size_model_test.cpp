/*
 * Tests a resize-dialog model that a test builds with settings and optionally locale separators,
 * then opens on a picture size with Open before any event method. The event methods (box edits,
 * unit and resolution choices, the ratio check box, OK and Cancel) rewrite the width and height
 * texts and the FNewWidth and FNewHeight results. Button1Click and Edit1Exit return an optional
 * message, which is empty when the step is accepted. Separate tables cover ReadNumber, which
 * parses the box texts under a locale's separators, and ThreeDecimalText, which writes them.
 */
#include "core/edit/change_size_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace plumvex {
namespace {

// Unit codes as the settings and the Box1Change and Box2Change calls take them; the clamp test
// below shows 2 is the largest width unit kept.
constexpr int kPixelsUnit = 0, kInches = 1, kCm = 2;

// One way through the dialog: settings, the picture it opens on, what the
// user does, and what the boxes and the result then hold.
struct DialogCase {
  const char* name;
  TChangeSizeSettings settings;
  int width, height;
  // May be nullptr, and the test then checks only what Open writes into the boxes.
  std::function<void(TChangeSizeModel&)> act;
  std::string widthText, heightText;
  // The model's results after the actions; they follow edits without OK (ten inches gives 720),
  // and Cancel sets both to 0.
  int newWidth, newHeight;
};

// Printing the case name keeps gtest from dumping the struct's bytes, which include a
// std::function.
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

// Width and height share one unit, and the resolution defaults to 72 per inch, so 1000 pixels read
// as 1000 / 72 = 13.889 inches.
TChangeSizeSettings Units(int unit, int resolutionUnit = 0, int resolution = 72) {
  TChangeSizeSettings s;
  s.U_width = s.U_height = unit;
  s.U_resolution = resolutionUnit;
  s.R_resolution = resolution;
  return s;
}

class ChangeSizeDialog : public ::testing::TestWithParam<DialogCase> {};

// The actions run only after Open, because they act on the size Open set.
TEST_P(ChangeSizeDialog, ShowsTheTextsAndSizes) {
  const DialogCase& c = GetParam();
  TChangeSizeModel model(c.settings);
  model.Open(c.width, c.height);
  if (c.act) c.act(model);
  EXPECT_EQ(model.WidthText(), c.widthText);
  EXPECT_EQ(model.HeightText(), c.heightText);
  EXPECT_EQ(model.FNewWidth, c.newWidth);
  EXPECT_EQ(model.FNewHeight, c.newHeight);
}

// An empty result means OK accepted; ASSERT inside the lambda returns only from the lambda, but
// the failure still marks the test.
const auto ok = [](TChangeSizeModel& m) { ASSERT_FALSE(m.Button1Click()); };

// Worked numbers: 1000 / 72 * 2.54 = 35.278 cm; Box3Change(1) makes the resolution 72 per cm, so
// 1000 pixels read as 13.889 cm; 501 * 750 / 1000 = 375.75 gives 376.
INSTANTIATE_TEST_SUITE_P(
    Examples, ChangeSizeDialog,
    ::testing::Values(
        DialogCase{"PixelsOpenAsThePictureSize", Units(kPixelsUnit), 1000, 750, nullptr, "1000",
                   "750", 1000, 750},
        // The inch texts are rounded to three decimals, so the pixels read
        // back from them are the picture's again.
        DialogCase{"InchesAt72", Units(kInches), 1000, 750, nullptr, "13.889", "10.417", 1000,
                   750},
        DialogCase{"TenInchesKeepsTheRatio", Units(kInches), 1000, 750,
                   [](TChangeSizeModel& m) { m.Edit1Change("10"); }, "10", "7.5", 720, 540},
        DialogCase{"CentimetresAt72", Units(kCm), 1000, 750, nullptr, "35.278", "26.458", 1000,
                   750},
        DialogCase{"CentimetresAt72PixelsPerCm", Units(kCm), 1000, 750,
                   [](TChangeSizeModel& m) { m.Box3Change(1); }, "13.889", "10.417", 1000, 750},
        DialogCase{"Pixels501RoundsTheHeightUp", Units(kPixelsUnit), 1000, 750,
                   [](TChangeSizeModel& m) { m.Edit1Change("501"); }, "501", "376", 501, 376},
        DialogCase{"HalfPixelRoundsToEvenOnOk", Units(kPixelsUnit), 1000, 750,
                   [](TChangeSizeModel& m) {
                     // With the ratio box off, the height stays 750 while the width changes.
                     m.CBox1Change(false);
                     m.Edit1Change("100.5");
                     ok(m);
                   },
                   "100.5", "750", 100, 750},
        DialogCase{"ThousandsSeparatorTypedInTheWidth", Units(kPixelsUnit), 1000, 750,
                   [](TChangeSizeModel& m) {
                     // "1,000" must read as one thousand pixels, not as one pixel.
                     m.Edit1Change("1,000");
                     ok(m);
                   },
                   "1,000", "750", 1000, 750},
        // Truncation would give 101 here.
        DialogCase{"OddHalfPixelRoundsUpOnOk", Units(kPixelsUnit), 1000, 750,
                   [](TChangeSizeModel& m) {
                     m.CBox1Change(false);
                     m.Edit1Change("101.5");
                     ok(m);
                   },
                   "101.5", "750", 102, 750},
        DialogCase{"HeightTypedAfterWidthUpdatesWidth", Units(kPixelsUnit), 1000, 750,
                   [](TChangeSizeModel& m) {
                     // The box typed last drives the other: 300 * 1000 / 750 gives a width of 400.
                     m.Edit1Change("501");
                     m.Edit2Change("300");
                   },
                   "400", "300", 400, 300},
        DialogCase{"DoublingTheResolutionDoublesThePixels", Units(kInches), 1000, 750,
                   [](TChangeSizeModel& m) { m.SpinEdit1Change(144); }, "13.889", "10.417", 2000,
                   1500},
        DialogCase{"CancelGivesZero", Units(kPixelsUnit), 1000, 750,
                   [](TChangeSizeModel& m) { m.Button2Click(); }, "1000", "750", 0, 0},
        DialogCase{"UnitChangeRewritesBothBoxes", Units(kPixelsUnit), 1000, 750,
                   [](TChangeSizeModel& m) { m.Box2Change(kInches); }, "13.889", "10.417", 1000,
                   750},
        DialogCase{"LeavingABoxKeepsThreeDecimals", Units(kPixelsUnit), 1000, 750,
                   [](TChangeSizeModel& m) {
                     // Leaving the box rewrites 12.34567 as 12.346, and the pixel width rounds to
                     // 12.
                     m.CBox1Change(false);
                     m.Edit1Change("12.34567");
                     ASSERT_FALSE(m.Edit1Exit());
                   },
                   "12.346", "750", 12, 750},
        DialogCase{"TypingWhileNotANumberChangesNothing", Units(kPixelsUnit), 1000, 750,
                   [](TChangeSizeModel& m) { m.Edit1Change("5x"); }, "5x", "750", 1000, 750},
        DialogCase{"NoRatioShowsZeroInTheOtherBox", Units(kPixelsUnit), 1000, 0,
                   [](TChangeSizeModel& m) { m.Edit1Change("10"); }, "10", "0", 10, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The message quotes the text with its blanks trimmed, but the box keeps the text exactly as
// typed.
TEST(ChangeSizeDialog, LeavingABoxWithTextThatIsNotANumberSaysSo) {
  TChangeSizeModel model;
  model.Open(1000, 750);
  model.Edit1Change(" abc ");
  const auto error = model.Edit1Exit();
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, "Invalid number: abc");
  EXPECT_EQ(model.WidthText(), " abc ");
  // A second exit with the same text says it again.
  EXPECT_EQ(model.Edit1Exit(), "Invalid number: abc");
  // OK refuses with the same words, names the box, and the dialog stays open.
  int badBox = 0;
  // The out-parameter receives 1, naming the width box as the one that holds the bad text.
  EXPECT_EQ(model.Button1Click(&badBox), "Invalid number: abc");
  EXPECT_EQ(badBox, 1);
}

// A slip such as 100000 x 100000 would ask for 30 GB; OK refuses it.
TEST(ChangeSizeDialog, OkRefusesASizeBeyondThePixelLimit) {
  TChangeSizeModel model;
  model.Open(1000, 750);
  // The ratio is off so that the height can be set on its own, giving 10^10 pixels in all.
  model.CBox1Change(false);
  model.Edit1Change("100000");
  model.Edit2Change("100000");
  const auto error = model.Button1Click();
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("too large"), std::string::npos);
}

// Box1Change sets the unit of both sizes, Box3Change the resolution unit, Box4Change the quality,
// and SpinEdit1Change the resolution.
TEST(ChangeSizeDialog, KeepsTheSettingsTheUserChose) {
  TChangeSizeModel model(Units(kPixelsUnit));
  model.Open(10, 10);
  model.Box1Change(kCm);
  model.Box3Change(1);
  model.Box4Change(1);
  model.SpinEdit1Change(300);
  const TChangeSizeSettings s = model.Settings();
  EXPECT_EQ(s.U_width, kCm);
  EXPECT_EQ(s.U_height, kCm);
  EXPECT_EQ(s.U_resolution, 1);
  EXPECT_EQ(s.R_quality, 1);
  EXPECT_EQ(s.R_resolution, 300);
}

// Values out of range are pulled to the nearest allowed one: unit 7 to 2, resolution 0 to 1, and
// quality -3 to 0.
TEST(ChangeSizeDialog, ClampsSettingsFromAnEditedFile) {
  TChangeSizeSettings s;
  s.U_width = 7;
  s.R_resolution = 0;
  s.R_quality = -3;
  const TChangeSizeSettings c = TChangeSizeModel(s).Settings();
  EXPECT_EQ(c.U_width, 2);
  EXPECT_EQ(c.R_resolution, 1);
  EXPECT_EQ(c.R_quality, 0);
}

// A text, the separators of the user's locale, and what it reads as.
struct NumberCase { const char* name; const char* text; bool ok; long double value;
                    // The first separator is the decimal point and the second the thousands
                    // separator, as kCommaDecimal's cases show.
                    TNumberSeparators separators = {}; };
class ReadNumberTable : public ::testing::TestWithParam<NumberCase> {};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

const TNumberSeparators kCommaDecimal{",", "."};
// A plain typed space is accepted where the locale groups with a non-breaking space, as in "1
// 000,5".
const TNumberSeparators kSpaceGrouped{",", "\u00a0"};

// The value is compared exactly, which holds here because each expected value is the exact parse
// of its text.
TEST_P(ReadNumberTable, ReadsWhatTheBoxesAccept) {
  const auto r = ReadNumber(GetParam().text, GetParam().separators);
  ASSERT_EQ(bool(r), GetParam().ok);
  if (r) {
    EXPECT_EQ(*r, GetParam().value);
  }
}
// Thousands groups must be exactly three digits and may not come after the decimal point, so
// "1,00", "1,0000" and "1.000,5" fail; inf, nan and hexadecimal are refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadNumberTable,
    ::testing::Values(
        NumberCase{"Whole", "10", true, 10}, NumberCase{"BlanksAround", " 7.5 ", true, 7.5},
        NumberCase{"PlusSign", "+3", true, 3}, NumberCase{"MinusSign", "-2", true, -2},
        NumberCase{"Exponent", "1e3", true, 1000}, NumberCase{"LeadingPoint", ".5", true, 0.5},
        // A "," in a locale that writes 1.5 separates thousands; it is never
        // a decimal point (it once made "1,000" one pixel).
        NumberCase{"ThousandsSeparated", "1,000", true, 1000},
        NumberCase{"MillionsWithDecimals", "12,345,678.5", true, 12345678.5},
        NumberCase{"CommaIsNoDecimalPoint", "2,5", false, 0},
        NumberCase{"ShortGroup", "1,00", false, 0}, NumberCase{"LongGroup", "1,0000", false, 0},
        NumberCase{"LeadingSeparator", ",500", false, 0},
        NumberCase{"SeparatorAfterPoint", "1.000,5", false, 0},
        NumberCase{"CommaLocaleDecimal", "2,5", true, 2.5, kCommaDecimal},
        NumberCase{"CommaLocaleThousands", "1.000,25", true, 1000.25, kCommaDecimal},
        NumberCase{"CommaLocalePointIsGrouping", "7.5", false, 0, kCommaDecimal},
        NumberCase{"SpaceTypedForNonBreakingSpace", "1 000,5", true, 1000.5, kSpaceGrouped},
        NumberCase{"Empty", "", false, 0}, NumberCase{"Letters", "abc", false, 0},
        NumberCase{"SignAlone", "-", false, 0}, NumberCase{"ExponentAlone", "1e", false, 0},
        NumberCase{"Infinity", "inf", false, 0}, NumberCase{"NotANumber", "nan", false, 0},
        NumberCase{"TwoPoints", "1..2", false, 0}, NumberCase{"Hexadecimal", "0x10", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The boxes are written with the user's decimal point and read back with it,
// so a locale with "," keeps the inch sizes instead of reading "13.889" as
// thirteen thousand.
TEST(ChangeSizeDialog, CommaLocaleWritesAndReadsItsOwnDecimalPoint) {
  // The separators passed here are used both when writing the box texts and when reading them
  // back.
  TChangeSizeModel model(Units(kInches), kCommaDecimal);
  model.Open(1000, 750);
  EXPECT_EQ(model.WidthText(), "13,889");
  EXPECT_EQ(model.HeightText(), "10,417");
  model.Edit1Change("10");
  EXPECT_EQ(model.HeightText(), "7,5");
  ASSERT_FALSE(model.Button1Click());
  EXPECT_EQ(model.FNewWidth, 720);
  EXPECT_EQ(model.FNewHeight, 540);
}

TEST(ThreeDecimalText, RoundsHalvesToEvenAndDropsTrailingZeros) {
  EXPECT_EQ(ThreeDecimalText(7.5L), "7.5");
  EXPECT_EQ(ThreeDecimalText(376.0L), "376");
  EXPECT_EQ(ThreeDecimalText(0.0005L), "0");
  EXPECT_EQ(ThreeDecimalText(0.0625L), "0.062");
  EXPECT_EQ(ThreeDecimalText(0.1875L), "0.188");
  EXPECT_EQ(ThreeDecimalText(-0.0001L), "0");
}

}  // namespace
}  // namespace plumvex
