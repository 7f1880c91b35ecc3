/*
 * Checks the edit-step parsers and how parsed steps are applied. Mirror, rotate and resize option
 * text becomes TEditStep values, or an EEditValueError quoting the rejected text. ResizeTarget
 * fills a missing side from the source's ratio. ApplyEdits runs the steps in list order and gives
 * the same picture as the platform calls chained by hand.
 */
#include "core/edit/edit_steps.h"

#include <gtest/gtest.h>

#include <string>

#include "core/platform/errors.h"
#include "core/platform/flip_rotate.h"

namespace plumvex {
namespace {

TEST(EditSteps, ParsesEachOptionValue) {
  EXPECT_EQ(ParseMirror("horizontal").Kind, TEditKind::ekMirrorHorizontal);
  EXPECT_EQ(ParseMirror("vertical").Kind, TEditKind::ekMirrorVertical);
  EXPECT_EQ(ParseRotate("270", true).Angle, 270);
  // With false as the second argument the angle is negated, so 90 becomes -90, and -90 is refused.
  EXPECT_EQ(ParseRotate("90", false).Angle, -90);
  EXPECT_EQ(ParseResizeQuality("normal"), TResampleQuality::rqNormal);
  EXPECT_EQ(ParseResizeQuality("high"), TResampleQuality::rqHigh);
}

struct ResizeCase { const char* text; int width, height; };
class ResizeValue : public ::testing::TestWithParam<ResizeCase> {};
void PrintTo(const ResizeCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

TEST_P(ResizeValue, GivesTheSidesNamed) {
  const TEditStep s = ParseResize(GetParam().text);
  EXPECT_EQ(s.Kind, TEditKind::ekResize);
  EXPECT_EQ(s.Width, GetParam().width);
  EXPECT_EQ(s.Height, GetParam().height);
}
// An empty side parses as 0, and the separator may be an upper-case X.
INSTANTIATE_TEST_SUITE_P(Values, ResizeValue,
                         ::testing::Values(ResizeCase{"800x600", 800, 600}, ResizeCase{"800x", 800, 0},
                                           ResizeCase{"x600", 0, 600}, ResizeCase{"1X1", 1, 1}));

class BadValue : public ::testing::TestWithParam<const char*> {};
TEST_P(BadValue, IsRefusedWithAMessageNamingIt) {
  const std::string v = GetParam();
  try {
    ParseResize(v);
    FAIL() << "accepted";
  } catch (const EEditValueError& e) {
    // The message must contain the refused value inside single quotes.
    EXPECT_NE(std::string(e.what()).find("'" + v + "'"), std::string::npos);
  }
}
// Zero, negative, spaced, non-numeric, three-part and oversized sides are all refused, including a
// side too large for an int.
INSTANTIATE_TEST_SUITE_P(Resize, BadValue,
                         ::testing::Values("x", "800", "0x600", "-5x5", "800x600x2", "axb",
                                           "800 x600", "100000x100000", "99999999999x1"));

TEST(EditSteps, RefusesOtherWords) {
  EXPECT_THROW(ParseMirror("diagonal"), EEditValueError);
  EXPECT_THROW(ParseRotate("45", true), EEditValueError);
  EXPECT_THROW(ParseRotate("-90", false), EEditValueError);
  EXPECT_THROW(ParseResizeQuality("best"), EEditValueError);
}

TEST(EditSteps, AMissingSideFollowsTheRatio) {
  int w = 0, h = 0;
  // For 800 wide from 1000 x 750, 800 * 750 / 1000 = 600; for x10, 10 * 1000 / 750 = 13.3, which
  // gives 13.
  ResizeTarget(ParseResize("800x"), 1000, 750, w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  ResizeTarget(ParseResize("x10"), 1000, 750, w, h);
  EXPECT_EQ(w, 13);
  EXPECT_EQ(h, 10);
  ResizeTarget(ParseResize("1x"), 10, 3000, w, h);  // never below one pixel
  EXPECT_EQ(h, 300);
  // Here 1 * 10 / 3000 comes to zero, so the width is held at one pixel.
  ResizeTarget(ParseResize("x1"), 10, 3000, w, h);
  EXPECT_EQ(w, 1);
}

// Edits apply in the order given: mirror then turn differs from turn then mirror.
TEST(EditSteps, ApplyInTheOrderGiven) {
  TBitmap p(3, 2, 24);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) p.SetPixelColor(x, y, RGB(x * 80, y * 100, 7));
  const std::vector<TEditStep> steps = {ParseMirror("horizontal"), ParseRotate("90", true),
                                        ParseResize("x6")};
  // The 3 x 2 picture stays 3 x 2 when mirrored and becomes 2 x 3 when turned; x6 then scales the
  // width to 2 * 6 / 3 = 4, hence 4 x 6 below.
  const TBitmap out = ApplyEdits(p, steps, TResampleQuality::rqNormal);
  const TBitmap expected =
      ResamplePicture(RotateByAngle(FlipHorizontal(p), 90), 4, 6, TResampleQuality::rqNormal);
  EXPECT_EQ(out, expected);
  EXPECT_NE(ApplyEdits(p, {steps[1], steps[0]}, TResampleQuality::rqNormal),
            ApplyEdits(p, {steps[0], steps[1]}, TResampleQuality::rqNormal));
}

// The side that follows the ratio can push the size past the limit.
TEST(EditSteps, RefusesAResizeBeyondThePixelLimit) {
  TBitmap tall(1, 1000, 24);
  // A width of 300000 on a 1 x 1000 picture makes the height 300000 * 1000 = 300,000,000.
  EXPECT_THROW(ApplyEdits(tall, {ParseResize("300000x")}, TResampleQuality::rqHigh), EInvalidGraphic);
}

}  // namespace
}  // namespace plumvex
