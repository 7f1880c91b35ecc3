#include "core/pipelines/png_pipeline.h"

#include <gtest/gtest.h>
#include <png.h>

#include <set>
#include <tuple>
#include <vector>

#include "core/pipelines/reduce_progress.h"
#include "core/platform/image_reader.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using test::TScratchDir;

// A colourful picture: a smooth gradient with sharp blocks, so that any colour
// reduction shows and any row or channel mix-up changes pixels.
TBitmap Colourful(int w = 24, int h = 17) {
  TBitmap b(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixelColor(x, y, RGB(std::uint8_t(x * 10), std::uint8_t(y * 15), std::uint8_t((x ^ y) * 9)));
  return b;
}

TCompressionSettings Reduced(int colorIndex, bool dither = false) {
  TCompressionSettings s;
  s.Losless_PNG = false;
  s.PNG_colors = colorIndex;
  s.PNG_differing = dither;
  return s;
}

// IHDR bit depth and colour type of a written file.
std::pair<int, int> DepthAndColourType(const std::filesystem::path& file) {
  const auto bytes = test::ReadAll(file);
  if (bytes.size() < 26) return {-1, -1};
  return {bytes[24], bytes[25]};
}

std::set<TColor> DistinctColours(const TBitmap& b) {
  std::set<TColor> colours;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) colours.insert(b.PixelColor(x, y));
  return colours;
}

// Lossless mode must ignore the colour choice and give back every pixel.
TEST(PngPipeline, LosslessReadsBackTheSourcePixels) {
  TScratchDir dir;
  TPGImage work;
  TCompressionSettings s;
  s.Losless_PNG = true;
  s.PNG_colors = 0;
  const TBitmap source = Colourful();
  const auto r = RunPngPipeline(source, s, work, dir / "temp.png");
  ASSERT_TRUE(r.Created) << r.Error;
  EXPECT_EQ(r.Width, source.Width());
  EXPECT_EQ(r.Height, source.Height());
  EXPECT_EQ(r.FileSize, std::filesystem::file_size(dir / "temp.png"));
  // The file was checked against the picture as it was read back, so no
  // second copy of it is held; the file itself reads as the picture.
  EXPECT_TRUE(r.ReadBackIsPicture);
  EXPECT_TRUE(r.ReadBack.Empty());
  TIOParamsVals params;
  const TBitmap back = ReadImageFile(dir / "temp.png", params);
  for (int y = 0; y < source.Height(); ++y)
    for (int x = 0; x < source.Width(); ++x) ASSERT_EQ(back.PixelColor(x, y), source.PixelColor(x, y));
  EXPECT_EQ(work.PixelGraphic()->BitCount(), bc24Bit);  // the work image keeps what was written
  EXPECT_EQ(DepthAndColourType(dir / "temp.png"), std::make_pair(8, 2));
}

// A chart: flat areas and grid lines, where Zopfli finds more to save than zlib.
TBitmap Chart(int w = 200, int h = 150) {
  TBitmap b(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixelColor(x, y, x % 25 == 0 || y % 20 == 0 ? RGB(190, 190, 200)
                            : x > 60 && x < 90 && y > 50   ? RGB(40, 100, 210)
                                                           : RGB(250, 250, 250));
  return b;
}

// The chart with a half-transparent band across its middle.
TBitmap ChartWithAlpha() {
  TBitmap b = Chart();
  b.AddAlphaPlane();
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const TColor c = b.PixelColor(x, y);
      std::uint8_t* p = b.AlphaRow(y) + 4 * x;
      p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
      p[3] = y > 50 && y < 100 ? 128 : 255;
    }
  return b;
}

// The chart as an 8-bit palette picture, which the work image hands over.
TBitmap PaletteChart() {
  const TBitmap chart = Chart();
  TBitmap b(chart.Width(), chart.Height(), 8);
  b.Palette() = {RGB(250, 250, 250), RGB(190, 190, 200), RGB(40, 100, 210)};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const TColor c = chart.PixelColor(x, y);
      b.SetPixelIndex(x, y, c == b.Palette()[0] ? 0 : c == b.Palette()[1] ? 1 : 2);
    }
  return b;
}

struct TSmallestCase {
  const char* Name;
  bool Lossless;
  TBitmap (*Make)();
};
void PrintTo(const TSmallestCase& c, std::ostream* os) { *os << c.Name; }

class PngSmallest : public ::testing::TestWithParam<TSmallestCase> {};

// PNG_smallest makes the lossless file smaller with the same pixels (RGB,
// RGBA, and a palette picture through the work image); a reduced PNG is
// left byte for byte as it was.
TEST_P(PngSmallest, ShrinksOnlyTheLosslessFileKeepingItsPixels) {
  const TSmallestCase c = GetParam();
  TScratchDir dir;
  const TBitmap source = c.Make();
  TCompressionSettings s = c.Lossless ? TCompressionSettings{} : Reduced(4);
  TPGImage plainWork, smallestWork;
  const auto plain = RunPngPipeline(source, s, plainWork, dir / "plain.png");
  s.PNG_smallest = true;
  const auto smallest = RunPngPipeline(source, s, smallestWork, dir / "smallest.png");
  ASSERT_TRUE(plain.Created) << plain.Error;
  ASSERT_TRUE(smallest.Created) << smallest.Error;
  if (!c.Lossless) {
    EXPECT_EQ(test::ReadAll(dir / "smallest.png"), test::ReadAll(dir / "plain.png"));
    return;
  }
  EXPECT_LT(smallest.FileSize, plain.FileSize);
  EXPECT_EQ(smallest.FileSize, std::filesystem::file_size(dir / "smallest.png"));
  TIOParamsVals params;
  const TBitmap a = ReadImageFile(dir / "plain.png", params);
  const TBitmap b = ReadImageFile(dir / "smallest.png", params);
  EXPECT_EQ(b, a);
  EXPECT_EQ(b.HasAlpha(), source.HasAlpha());
}
INSTANTIATE_TEST_SUITE_P(Modes, PngSmallest,
                         ::testing::Values(TSmallestCase{"Lossless", true, [] { return Chart(); }},
                                           TSmallestCase{"LosslessWithAlpha", true, ChartWithAlpha},
                                           TSmallestCase{"LosslessFromPalette", true, PaletteChart},
                                           TSmallestCase{"Reduced", false, [] { return Chart(); }}),
                         [](const auto& info) { return std::string(info.param.Name); });

// "2" colours means the fixed black-and-white palette, stored as 8-bit RGB.
TEST(PngPipeline, TwoColoursGiveBlackAndWhiteRgb) {
  TScratchDir dir;
  TPGImage work;
  const auto r = RunPngPipeline(Colourful(), Reduced(0), work, dir / "temp.png");
  ASSERT_TRUE(r.Created) << r.Error;
  for (TColor c : DistinctColours(r.ReadBack)) EXPECT_TRUE(c == kBlack || c == kWhite) << std::hex << c;
  EXPECT_EQ(work.PixelGraphic()->BitCount(), bc1Bit);
  EXPECT_EQ(DepthAndColourType(dir / "temp.png"), std::make_pair(8, 2));
}

struct TColourCase { int Index; bool Dither; TBitCount Format; };
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const TColourCase& c, std::ostream* os) {
  *os << "Index=" << ::testing::PrintToString(c.Index) << " Dither=" << ::testing::PrintToString(c.Dither) << " Format=" << ::testing::PrintToString(c.Format);
}

class PngReduced : public ::testing::TestWithParam<TColourCase> {};

// Each colour choice must give the work format of its row and no more colours
// than chosen, dithered or not.
TEST_P(PngReduced, LimitsTheColourCount) {
  const auto c = GetParam();
  TScratchDir dir;
  TPGImage work;
  const auto r = RunPngPipeline(Colourful(), Reduced(c.Index, c.Dither), work, dir / "temp.png");
  ASSERT_TRUE(r.Created) << r.Error;
  EXPECT_LE(int(DistinctColours(r.ReadBack).size()), ColorCountOfIndex(c.Index));
  EXPECT_EQ(work.PixelGraphic()->BitCount(), c.Format);
  EXPECT_EQ(DepthAndColourType(dir / "temp.png"), std::make_pair(8, 2));
}
INSTANTIATE_TEST_SUITE_P(Counts, PngReduced,
                         ::testing::Values(TColourCase{1, false, bc4Bit}, TColourCase{3, false, bc4Bit},
                                           TColourCase{3, true, bc4Bit}, TColourCase{4, false, bc8Bit},
                                           TColourCase{7, true, bc8Bit}));

// The bar plan: mapping as stage 1, writing as stage 3 up to 100, reading
// back as stage 4, all of 4 and in that order.
TEST(PngPipeline, ReportsStagesInOrder) {
  TScratchDir dir;
  TPGImage work;
  std::vector<std::tuple<int, int, int>> calls;
  const TStageProgress progress = [&](int stage, int stages, int percent) {
    calls.emplace_back(stage, stages, percent);
  };
  const auto r = RunPngPipeline(Colourful(), Reduced(4), work, dir / "temp.png", progress);
  ASSERT_TRUE(r.Created) << r.Error;
  ASSERT_FALSE(calls.empty());
  int lastStage = 0;
  bool wroteAll = false;
  for (auto [stage, stages, percent] : calls) {
    EXPECT_EQ(stages, 4);
    EXPECT_GE(stage, lastStage);
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
    lastStage = stage;
    if (stage == 3 && percent == 100) wroteAll = true;
  }
  EXPECT_EQ(std::get<0>(calls.front()), 1);
  EXPECT_TRUE(wroteAll);
  EXPECT_EQ(work.OnPixelGraphicProgress, nullptr);  // detached after the run
}

// Row events become Round(step * 100 / max) with halves to even; a one-row
// picture (max 0) must not divide by zero and counts as done.
TEST(ReduceProgress, RoundsStepToPercent) {
  EXPECT_EQ(ReducePercent(1, 3), 33);
  EXPECT_EQ(ReducePercent(2, 3), 67);
  EXPECT_EQ(ReducePercent(1, 8), 12);  // 12.5 goes to the even neighbour
  EXPECT_EQ(ReducePercent(3, 8), 38);  // 37.5 likewise
  EXPECT_EQ(ReducePercent(0, 0), 100);
}

// A missing folder must fail the run cleanly; an encoder failure must leave
// the previous file as it was.
TEST(PngPipeline, FailureLeavesResultNotCreatedAndFileIntact) {
  TScratchDir dir;
  TPGImage work;
  TCompressionSettings s;
  auto r = RunPngPipeline(Colourful(), s, work, dir / "missing" / "temp.png");
  EXPECT_FALSE(r.Created);
  EXPECT_FALSE(r.Error.empty());
  EXPECT_TRUE(r.ReadBack.Empty());

  const std::vector<std::uint8_t> previous{'o', 'l', 'd'};
  test::WriteAll(dir / "temp.png", previous);
  r = RunPngPipeline(TBitmap(), s, work, dir / "temp.png");
  EXPECT_FALSE(r.Created);
  EXPECT_EQ(test::ReadAll(dir / "temp.png"), previous);
}

}  // namespace
}  // namespace plumvex
