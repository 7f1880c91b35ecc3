#include "core/platform/flip_rotate.h"

#include <gtest/gtest.h>

#include <string>

#include "core/edit/undo_slot.h"
#include "core/platform/exif_orientation.h"
#include "support/fixture_exif.h"

namespace plumvex {
namespace {

// A picture whose every pixel differs from its neighbours, so any misplaced
// pixel shows.
TBitmap Numbered(int width, int height, int bits = 24) {
  TBitmap b(width, height, bits);
  if (bits != 24) {
    const int colours = 1 << bits;
    for (int i = 0; i < colours; ++i) b.Palette().push_back(RGB(i, 255 - i, i / 2));
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (bits == 24)
        b.SetPixelColor(x, y, RGB(x & 255, y & 255, (x * 7 + y * 13) & 255));
      else
        b.SetPixelIndex(x, y, int(((unsigned(x) * 2654435761u) >> 9 ^ (unsigned(y) * 2246822519u) >> 11) % (1u << bits)));
    }
  return b;
}

class MirrorTwice : public ::testing::TestWithParam<int> {};

// Mirroring is its own inverse at every depth, the row padding included (a
// sub-byte flip that smears bits into the padding would break this).
TEST_P(MirrorTwice, RestoresThePicture) {
  const TBitmap p = Numbered(13, 5, GetParam());
  EXPECT_EQ(FlipHorizontal(FlipHorizontal(p)), p);
  EXPECT_EQ(FlipVertical(FlipVertical(p)), p);
  EXPECT_NE(FlipHorizontal(p), p);
  EXPECT_NE(FlipVertical(p), p);
}
INSTANTIATE_TEST_SUITE_P(Depths, MirrorTwice, ::testing::Values(1, 4, 8, 24),
                         [](const auto& info) { return std::to_string(info.param) + "bit"; });

TEST(Mirror, HorizontalReversesRowsVerticalReversesRowOrder) {
  const TBitmap p = Numbered(4, 3);
  const TBitmap h = FlipHorizontal(p);
  const TBitmap v = FlipVertical(p);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(h.PixelColor(3 - x, y), p.PixelColor(x, y));
      EXPECT_EQ(v.PixelColor(x, 2 - y), p.PixelColor(x, y));
    }
}

TEST(Rotate, QuarterTurnsMoveTheCornersTheRightWay) {
  const TBitmap p = Numbered(3, 2);
  const TBitmap left = TurnQuarterCounterClockwise(p);
  ASSERT_EQ(left.Width(), 2);
  ASSERT_EQ(left.Height(), 3);
  EXPECT_EQ(left.PixelColor(0, 0), p.PixelColor(2, 0));  // top right -> top left
  EXPECT_EQ(left.PixelColor(0, 2), p.PixelColor(0, 0));  // top left -> bottom left
  const TBitmap right = TurnQuarterClockwise(p);
  EXPECT_EQ(right.PixelColor(0, 0), p.PixelColor(0, 1));  // bottom left -> top left
  EXPECT_EQ(right.PixelColor(1, 0), p.PixelColor(0, 0));  // top left -> top right
}

TEST(Rotate, RightNinetySwapsTheSizesAndEqualsLeftTwoSeventy) {
  const TBitmap p = Numbered(300, 200);
  const TBitmap right90 = RotateByAngle(p, -90);
  EXPECT_EQ(right90.Width(), 200);
  EXPECT_EQ(right90.Height(), 300);
  EXPECT_EQ(RotateByAngle(p, 270), right90);
  EXPECT_EQ(RotateByAngle(right90, 90), p);
}

struct AngleCase { int angle; int counterClockwiseQuarters; };
class RotateAngle : public ::testing::TestWithParam<AngleCase> {};

// The angle is reduced modulo 360 keeping its sign, then turned a quarter at
// a time while more than 45 degrees remain.
TEST_P(RotateAngle, TurnsTheGivenQuarters) {
  const TBitmap p = Numbered(5, 3);
  TBitmap expected = p;
  const int q = GetParam().counterClockwiseQuarters;
  for (int i = 0; i < q; ++i) expected = TurnQuarterCounterClockwise(expected);
  for (int i = 0; i < -q; ++i) expected = TurnQuarterClockwise(expected);
  EXPECT_EQ(RotateByAngle(p, GetParam().angle), expected);
}
INSTANTIATE_TEST_SUITE_P(
    Angles, RotateAngle,
    ::testing::Values(AngleCase{90, 1}, AngleCase{180, 2}, AngleCase{270, 3}, AngleCase{-90, -1},
                      AngleCase{-180, -2}, AngleCase{-270, -3}, AngleCase{360, 0},
                      AngleCase{450, 1}, AngleCase{45, 0}, AngleCase{46, 1}, AngleCase{-46, -1}),
    [](const auto& info) {
      const int a = info.param.angle;
      return (a < 0 ? "minus" + std::to_string(-a) : std::to_string(a));
    });

TEST(Rotate, LeavesPicturesOfOtherDepthsUnchanged) {
  for (int bits : {1, 4, 8}) {
    const TBitmap p = Numbered(6, 4, bits);
    EXPECT_EQ(RotateByAngle(p, 90), p) << bits;
  }
}

TEST(Rotate, TurnsAPictureOnePixelHigh) {
  const TBitmap p = Numbered(7, 1);
  const TBitmap r = RotateByAngle(p, -90);
  EXPECT_EQ(r.Width(), 1);
  EXPECT_EQ(r.Height(), 7);
  EXPECT_EQ(r.PixelColor(0, 6), p.PixelColor(6, 0));
}

TEST(UndoSlot, StartsEmptyAndEmptiesWhenTaken) {
  TUndoSlot slot;
  EXPECT_FALSE(slot.Held());
  const TBitmap p = Numbered(4, 3);
  slot.Save(p);
  EXPECT_TRUE(slot.Held());
  EXPECT_EQ(slot.Take(), p);
  EXPECT_FALSE(slot.Held());
}

// A picture one pixel high or wide counts as an empty slot: the edit stands.
TEST(UndoSlot, APictureOnePixelHighOrWideCannotBeUndone) {
  TUndoSlot slot;
  slot.Save(Numbered(9, 1));
  EXPECT_FALSE(slot.Held());
  slot.Save(Numbered(1, 9));
  EXPECT_FALSE(slot.Held());
}

// Mirror twice, then undo: the once-mirrored picture comes back, and a
// second undo has nothing left (one level only).
TEST(UndoSlot, KeepsOnlyThePictureBeforeTheLastEdit) {
  TUndoSlot slot;
  TBitmap picture = Numbered(5, 4);
  const TBitmap original = picture;
  for (int i = 0; i < 2; ++i) {
    slot.Save(picture);
    picture = FlipHorizontal(picture);
  }
  EXPECT_EQ(picture, original);
  ASSERT_TRUE(slot.Held());
  picture = slot.Take();
  EXPECT_EQ(picture, FlipHorizontal(original));
  EXPECT_FALSE(slot.Held());
}

class UprightFromOrientation : public ::testing::TestWithParam<int> {};

// Each orientation puts the stored quadrants where the EXIF standard says they
// belong, with the sides swapped for 5..8.
TEST_P(UprightFromOrientation, PutsTheQuadrantsWhereTheyBelong) {
  const int orientation = GetParam();
  const TBitmap upright = Upright(test::Quadrants(6, 4), orientation);
  EXPECT_EQ(upright.Width(), OrientationSwapsSides(orientation) ? 4 : 6);
  EXPECT_EQ(upright.Height(), OrientationSwapsSides(orientation) ? 6 : 4);
  const test::TQuadrantColours got = test::QuadrantColoursOf(upright);
  const test::TQuadrantColours want = test::UprightQuadrants(orientation);
  EXPECT_EQ(got.TopLeft, want.TopLeft);
  EXPECT_EQ(got.TopRight, want.TopRight);
  EXPECT_EQ(got.BottomLeft, want.BottomLeft);
  EXPECT_EQ(got.BottomRight, want.BottomRight);
}

// Palette pictures turn like true-colour ones, bit for bit, padding included
// (a 1-bit TIFF read with an orientation stays 1-bit).
TEST_P(UprightFromOrientation, TurnsEveryDepthAlike) {
  for (const int bits : {1, 4, 8}) {
    SCOPED_TRACE(std::to_string(bits) + " bits");
    const TBitmap p = Numbered(13, 5, bits);
    const TBitmap upright = Upright(p, GetParam());
    EXPECT_EQ(upright.BitsPerPixel(), bits);
    EXPECT_EQ(ToTrueColor(upright), Upright(ToTrueColor(p), GetParam()));
    // Every orientation is undone by itself, except the quarter turns 6 and 8,
    // which undo each other.
    const int inverse = GetParam() == 6 ? 8 : GetParam() == 8 ? 6 : GetParam();
    EXPECT_EQ(Upright(upright, inverse), p);
  }
}
INSTANTIATE_TEST_SUITE_P(Orientations, UprightFromOrientation, ::testing::Range(1, 9),
                         [](const auto& info) { return "Orientation" + std::to_string(info.param); });

// Values outside 1..8 leave the picture as stored.
TEST(UprightFromOrientation, IgnoresValuesOutsideTheRange) {
  const TBitmap p = Numbered(5, 3);
  EXPECT_EQ(Upright(p, 0), p);
  EXPECT_EQ(Upright(p, 9), p);
}

}  // namespace
}  // namespace plumvex
