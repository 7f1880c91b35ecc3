#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/colour/pixel_graphic.h"

namespace plumvex {
namespace {

// A 24-bit picture whose pixels are `colours`, `width` per row, top row first.
std::unique_ptr<TPixelGraphic> TrueColorPicture(const std::vector<TColor>& colours, int width) {
  auto pg = std::make_unique<TPixelGraphic>();
  const int height = int(colours.size()) / width;
  pg->SetSizeAndFormat(width, height, bc24Bit);
  for (int i = 0; i < int(colours.size()); ++i) pg->SetPixelColor(i % width, i / width, colours[std::size_t(i)]);
  return pg;
}

std::vector<TColor> PaletteFor(const TPixelGraphic& source, int n) {
  TPixelGraphic target;
  target.CreateOptimizedPalette(source, n, false);
  EXPECT_EQ(target.PaletteIdent(), pUnknown);
  return target.Palette();
}

struct MedianCutCase {
  const char* name;
  std::vector<TColor> pixels;
  int n;
  std::vector<TColor> expected;
};
// Prints a case by its name, so that its test name reads the same in every run.
void PrintTo(const MedianCutCase& c, std::ostream* os) { *os << c.name; }

class MedianCut : public ::testing::TestWithParam<MedianCutCase> {};

// Palette entries and their order go straight into the GIF colour table.
TEST_P(MedianCut, GivesTheExactPalette) {
  const auto& c = GetParam();
  const auto source = TrueColorPicture(c.pixels, int(c.pixels.size()));
  EXPECT_EQ(PaletteFor(*source, c.n), c.expected);
}

// Cells: (80,240,80) is (10,60,10), (112,252,112) is (14,63,14); with black
// and (248,0,0) the first cut (green) leaves a long red line (Spread 246016,
// Volume 32) and a small cube (Spread 9488, Volume 100). With 4 colours the
// second cut still goes by volume (the cube, across red), with 3 by spread.
INSTANTIATE_TEST_SUITE_P(
    Cases, MedianCut,
    ::testing::Values(
        MedianCutCase{"OneColourGivesItsCellCentre", {RGB(100, 150, 200), RGB(100, 150, 200)}, 256,
                      {RGB(100, 150, 204)}},
        MedianCutCase{"BlackAndWhiteGiveCellCentresBlackFirst", {kWhite, kBlack, kWhite}, 4,
                      {RGB(4, 2, 4), RGB(252, 254, 252)}},
        MedianCutCase{"FewerCellsThanColoursGiveOneEntryEach",
                      {RGB(0, 0, 0), RGB(1, 1, 1), RGB(0, 200, 0), RGB(255, 0, 0)}, 16,
                      {RGB(4, 2, 4), RGB(4, 202, 4), RGB(252, 2, 4)}},
        MedianCutCase{"HalfTargetStillCutsByVolume",
                      {RGB(0, 0, 0), RGB(248, 0, 0), RGB(80, 240, 80), RGB(112, 252, 112)}, 4,
                      {RGB(4, 2, 4), RGB(84, 242, 84), RGB(116, 254, 116), RGB(252, 2, 4)}},
        MedianCutCase{"AboveHalfTargetCutsBySpread",
                      {RGB(0, 0, 0), RGB(248, 0, 0), RGB(80, 240, 80), RGB(112, 252, 112)}, 3,
                      {RGB(4, 2, 4), RGB(100, 248, 100), RGB(252, 2, 4)}},
        // Equal weighted spans: green (12 x 4 = 48) against blue (16 x 3 = 48):
        // green wins, so the lower half keeps both low-green colours.
        MedianCutCase{"GreenWinsTies",
                      {RGB(0, 0, 0), RGB(0, 16, 24), RGB(0, 0, 24), RGB(0, 16, 0)}, 2,
                      {RGB(4, 2, 16), RGB(4, 18, 16)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Counters stop at 65,535: 200,465 black pixels weigh no more than 65,535.
TEST(MedianCutCounters, SaturateAt65535) {
  const int w = 1000, h = 266;
  std::vector<TColor> pixels(std::size_t(w) * h, kBlack);
  for (int i = 0; i < 65535; ++i) pixels[std::size_t(i)] = RGB(16, 0, 0);
  const auto source = TrueColorPicture(pixels, w);
  // Unsaturated the mean red would be 8; saturated both cells weigh alike.
  EXPECT_EQ(PaletteFor(*source, 1), std::vector<TColor>{RGB(12, 2, 4)});
}

// Aborting from the first progress call must keep the first row's count only,
// and the counting pass reports Step = row, Max = last row.
TEST(MedianCutProgress, AbortAfterFirstRowUsesThatRowOnly) {
  const auto source = TrueColorPicture({kBlack, kBlack, kWhite, kWhite, kWhite, kWhite}, 2);
  TPixelGraphic target;
  std::vector<std::pair<int, int>> calls;
  target.OnProgress = [&](TPixelGraphic&, int step, int max, bool& abort) {
    calls.emplace_back(step, max);
    abort = true;
  };
  target.CreateOptimizedPalette(*source, 4, false);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 2}}));
  EXPECT_EQ(target.Palette(), std::vector<TColor>{RGB(4, 2, 4)});

  const auto oneRow = TrueColorPicture({kBlack, kWhite}, 2);
  calls.clear();
  target.OnProgress = [&](TPixelGraphic&, int step, int max, bool&) { calls.emplace_back(step, max); };
  target.CreateOptimizedPalette(*oneRow, 4, false);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 0}}));
}

// A handler that raises ends the call with an empty palette, not a half one.
TEST(MedianCutProgress, RaisingHandlerLeavesPaletteEmpty) {
  const auto source = TrueColorPicture({kBlack, kWhite}, 1);
  TPixelGraphic target;
  target.SetPaletteIdent(pGray16);
  target.OnProgress = [](TPixelGraphic&, int, int, bool&) { throw std::runtime_error("stop"); };
  EXPECT_THROW(target.CreateOptimizedPalette(*source, 4, false), std::runtime_error);
  EXPECT_EQ(target.ColorCount(), 0);
}

struct EmptySourceCase {
  int width, n;
  bool addSys16;
  int count;
  TPaletteIdent kind;
};
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const EmptySourceCase& c, std::ostream* os) {
  *os << "width=" << ::testing::PrintToString(c.width) << " n=" << ::testing::PrintToString(c.n) << " addSys16=" << ::testing::PrintToString(c.addSys16) << " count=" << ::testing::PrintToString(c.count) << " kind=" << ::testing::PrintToString(c.kind);
}

class EmptySource : public ::testing::TestWithParam<EmptySourceCase> {};

// No source pixels (or no room left after the system colours) is no error:
// the target gets the head of the system palette.
TEST_P(EmptySource, GivesSystemColours) {
  const auto c = GetParam();
  TPixelGraphic source;
  source.SetSizeAndFormat(c.width, 1, bc24Bit);
  TPixelGraphic target;
  target.CreateOptimizedPalette(source, c.n, c.addSys16);
  ASSERT_EQ(target.ColorCount(), c.count);
  EXPECT_EQ(target.PaletteIdent(), c.kind);
  for (int i = 0; i < c.count; ++i)
    EXPECT_EQ(target.PaletteColor(i), PredefinedPalette(pSys16)[std::size_t(i)]);
}
INSTANTIATE_TEST_SUITE_P(Cases, EmptySource,
                         ::testing::Values(EmptySourceCase{0, 256, false, 16, pSys16},
                                           EmptySourceCase{0, 4, false, 4, pUnknown},
                                           EmptySourceCase{5, 16, true, 16, pSys16},
                                           EmptySourceCase{0, 0, false, 0, pNone}));

TEST(AddSys16Colors, AppendsSystemColoursAfterTheBuiltOnes) {
  const auto source = TrueColorPicture({RGB(100, 150, 200)}, 1);
  TPixelGraphic target;
  target.CreateOptimizedPalette(*source, 20, true);
  ASSERT_EQ(target.ColorCount(), 17);
  EXPECT_EQ(target.PaletteColor(0), RGB(100, 150, 204));
  EXPECT_EQ(target.PaletteColor(16), kWhite);
}

std::unique_ptr<TPixelGraphic> PalettePicture(const std::vector<TColor>& palette,
                                             const std::vector<int>& indexes) {
  TBitmap b(int(indexes.size()), 1, 8);
  b.Palette() = palette;
  for (std::size_t i = 0; i < indexes.size(); ++i) b.SetPixelIndex(int(i), 0, indexes[i]);
  auto pg = std::make_unique<TPixelGraphic>();
  pg->LoadFromBitmap(b);
  return pg;
}

// Black-and-white sources take the octree: child 0 (black) before child 7.
TEST(Octree, BlackAndWhiteSourceGivesBlackThenWhite) {
  TBitmap b(3, 2, 1);
  b.Palette() = {kBlack, kWhite};
  b.SetPixelIndex(1, 1, 1);
  TPixelGraphic source;
  source.LoadFromBitmap(b);
  EXPECT_EQ(PaletteFor(source, 4), (std::vector<TColor>{kBlack, kWhite}));
}

// Only used entries count, weighted by use: (12,0,0) passes the level-5 node
// of (10,0,0) and (13,0,0) into an existing child, so that node is the one
// reduced, to the weighted mean (10 + 4 x 13 + 12) / 6 = 12 (11 unweighted).
TEST(Octree, MergesUsedColoursByWeight) {
  const auto source = PalettePicture(
      {RGB(10, 0, 0), RGB(13, 0, 0), RGB(12, 0, 0), RGB(200, 0, 0), RGB(0, 0, 99)},
      {0, 1, 1, 1, 1, 2, 3});
  EXPECT_EQ(PaletteFor(*source, 2), (std::vector<TColor>{RGB(12, 0, 0), RGB(200, 0, 0)}));
}

// Colours parting in their top bit never fill a reducible list; the tree
// must still come down to the target instead of looping or overflowing.
TEST(Octree, ColoursPartingAtTheRootStillReduce) {
  const auto source = PalettePicture(
      {RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0), RGB(0, 0, 128), RGB(128, 128, 0)},
      {0, 1, 2, 3, 4});
  const auto palette = PaletteFor(*source, 4);
  EXPECT_GE(palette.size(), 1u);
  EXPECT_LE(palette.size(), 4u);
}

}  // namespace
}  // namespace plumvex
