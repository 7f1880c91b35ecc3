#include "core/pipelines/gif_pipeline.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <tuple>

#include "core/pipelines/reduce_colours.h"
#include "core/pipelines/reduce_progress.h"
#include "core/platform/errors.h"
#include "core/writers/gif_writer.h"
#include "support/fixture_gif.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A 24-bit test picture: smooth gradients plus a red bottom-left corner and a
// red square elsewhere.
TBitmap Photo(int width, int height) {
  TBitmap b(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.SetPixelColor(x, y, RGB(std::uint8_t(x * 255 / width), std::uint8_t(y * 255 / height),
                                std::uint8_t((x + y) * 3)));
  auto red = [&](int x0, int y0, int x1, int y1) {
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, width); ++x)
        b.SetPixelColor(x, y, RGB(255, 0, 0));
  };
  red(0, height - 4, 4, height);
  red(width - 6, 2, width - 2, 6);
  return b;
}

TCompressionSettings GifSettings(int colorIndex, bool dither = false, bool interlaced = false,
                                 bool transparent = false) {
  TCompressionSettings s;
  s.GIF_colors = colorIndex;
  s.GIF_differing = dither;
  s.Interlaced_GIF = interlaced;
  s.Transparent_GIF = transparent;
  return s;
}

// The file the pipeline must leave: the writer's bytes for the reduced picture
// with the credit comment (21 FE 7E, 126 bytes, 00) cut off before the trailer.
Bytes ExpectedFile(const TPixelGraphic& work, bool interlaced, bool transparent) {
  TBitmap b;
  work.SaveToBitmap(b);
  const TColor tc = BottomLeftColor(b);
  Bytes gif;
  EXPECT_TRUE(EncodeGif(gif, b, interlaced, transparent, tc));
  gif.resize(gif.size() - (3 + kGifCreditText.size() + 1 + 1));
  gif.push_back(0x3B);
  return gif;
}

// giflib's view of a file: decodes without error and holds no comment block.
struct TGiflibView {
  bool Ok = false;
  bool HasComment = false;
};
TGiflibView ViewWithGiflib(const Bytes& file) {
  test::TGifMemorySource src{&file, 0};
  int error = 0;
  TGiflibView view;
  GifFileType* gif = test::OpenGifInMemory(src, &error);
  if (!gif) return view;
  view.Ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1;
  for (int i = 0; i < gif->ExtensionBlockCount; ++i)
    view.HasComment |= gif->ExtensionBlocks[i].Function == COMMENT_EXT_FUNC_CODE;
  DGifCloseFile(gif, &error);
  return view;
}

// ---------------------------------------------------------------------------
// Comment removal

struct TScanCase {
  const char* Name;
  Bytes Buffer;
  std::size_t Start;
};
// Prints a case by its name, so that its test name reads the same in every run.
void PrintTo(const TScanCase& c, std::ostream* os) { *os << c.Name; }

class GifCommentScan : public ::testing::TestWithParam<TScanCase> {};

// The backward scan must find the 0x21 0xFE that opens the last comment and
// must skip the byte before a lone 0xFE, exactly as the rule is written.
TEST_P(GifCommentScan, FindsCommentStart) {
  EXPECT_EQ(GifCommentStart(GetParam().Buffer), GetParam().Start) << GetParam().Name;
}
INSTANTIATE_TEST_SUITE_P(
    Rule, GifCommentScan,
    ::testing::Values(
        TScanCase{"empty", {}, 0}, TScanCase{"no pair", {1, 2, 3, 0x3B}, 4},
        TScanCase{"lone FE at 0", {0xFE}, 1}, TScanCase{"pair at 0", {0x21, 0xFE}, 0},
        TScanCase{"last pair wins", {0x21, 0xFE, 0, 0x21, 0xFE, 7, 0, 0x3B}, 3},
        // 21 FE FE at the end: the 0x21 is only ever looked at as the byte
        // before a 0xFE, so the scan goes on further back.
        TScanCase{"21 FE FE at the end", {0x21, 0xFE, 0, 0x21, 0xFE, 0xFE}, 0},
        TScanCase{"skipped byte not seen as FE", {0x21, 0xFE, 0xFE, 5}, 4}),
    [](const auto& info) {
      std::string n = info.param.Name;
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

// The stored file ends with the image data's terminator and the trailer and
// holds no comment; a file without a comment gets a second trailer.
TEST(GifCommentStrip, CutsCommentAndEndsWithTrailer) {
  TBitmap pic(7, 5, 24);
  pic.SetPixelColor(3, 3, RGB(1, 2, 3));
  Bytes gif;
  ASSERT_TRUE(EncodeGif(gif, pic, false, false, 0));
  Bytes stripped = gif;
  CutGifComment(stripped);
  ASSERT_EQ(stripped.size(), gif.size() - 130);
  EXPECT_TRUE(std::equal(stripped.begin(), stripped.end() - 1, gif.begin()));
  EXPECT_EQ(stripped[stripped.size() - 2], 0x00);
  EXPECT_EQ(stripped.back(), 0x3B);
  const auto view = ViewWithGiflib(stripped);
  EXPECT_TRUE(view.Ok);
  EXPECT_FALSE(view.HasComment);

  Bytes twice = stripped;
  CutGifComment(twice);
  Bytes expected = stripped;
  expected.push_back(0x3B);
  EXPECT_EQ(twice, expected);
}

// ---------------------------------------------------------------------------
// Pieces

struct TPercentCase {
  int Step, Max, Percent;
};
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const TPercentCase& c, std::ostream* os) {
  *os << "Step=" << ::testing::PrintToString(c.Step) << " Max=" << ::testing::PrintToString(c.Max) << " Percent=" << ::testing::PrintToString(c.Percent);
}

class ReducePercentTable : public ::testing::TestWithParam<TPercentCase> {};

// Halves go to the even neighbour; Max = 0 (one-row picture) must not fail.
TEST_P(ReducePercentTable, RoundsHalfToEven) {
  EXPECT_EQ(ReducePercent(GetParam().Step, GetParam().Max), GetParam().Percent);
}
INSTANTIATE_TEST_SUITE_P(Cases, ReducePercentTable,
                         ::testing::Values(TPercentCase{1, 3, 33}, TPercentCase{2, 3, 67},
                                           TPercentCase{1, 8, 12}, TPercentCase{3, 8, 38},
                                           TPercentCase{0, 5, 0}, TPercentCase{5, 5, 100},
                                           TPercentCase{0, 0, 100}));

struct TBranchCase {
  int ColorIndex;
  TBitCount Format;
};
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const TBranchCase& c, std::ostream* os) {
  *os << "ColorIndex=" << ::testing::PrintToString(c.ColorIndex) << " Format=" << ::testing::PrintToString(c.Format);
}

class ReduceColoursBranch : public ::testing::TestWithParam<TBranchCase> {};

// 2 colours are black and white in 1 bit; 4..16 colours a 4-bit work image,
// 32..256 an 8-bit one, with at most the chosen number of colours.
TEST_P(ReduceColoursBranch, ChoosesFormatAndPalette) {
  const auto c = GetParam();
  TPixelGraphic source, work;
  source.LoadFromBitmap(Photo(24, 16));
  ReduceColours(source, work, c.ColorIndex, false);
  EXPECT_EQ(work.BitCount(), c.Format);
  EXPECT_EQ(work.Width(), 24);
  EXPECT_EQ(work.Height(), 16);
  EXPECT_LE(work.ColorCount(), ColorCountOfIndex(c.ColorIndex));
  if (c.ColorIndex == 0) {
    EXPECT_EQ(work.PaletteIdent(), pBlackWhite);
    for (TColor p : work.Palette()) EXPECT_TRUE(p == kBlack || p == kWhite);
  }
}
INSTANTIATE_TEST_SUITE_P(Table, ReduceColoursBranch,
                         ::testing::Values(TBranchCase{0, bc1Bit}, TBranchCase{1, bc4Bit},
                                           TBranchCase{2, bc4Bit}, TBranchCase{3, bc4Bit},
                                           TBranchCase{4, bc8Bit}, TBranchCase{5, bc8Bit},
                                           TBranchCase{6, bc8Bit}, TBranchCase{7, bc8Bit}));

// Only the mapping reports, and the work image's own handler (the holder's
// forwarding) is given back afterwards, also after an error.
TEST(ReduceColours, ReportsMappingAndRestoresHandler) {
  TPGImage holder;
  int forwarded = 0;
  holder.OnPixelGraphicProgress = [&](TPixelGraphic&, int, int, bool&) { ++forwarded; };
  TPixelGraphic source;
  source.LoadFromBitmap(Photo(10, 6));
  TPixelGraphic& work = *holder.PixelGraphic();
  std::vector<int> steps;
  ReduceColours(source, work, 5, false,
               [&](TPixelGraphic&, int step, int, bool&) { steps.push_back(step); });
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(forwarded, 0);
  EXPECT_THROW(ReduceColours(source, work, 8, false), std::out_of_range);
  work.ConvertFrom(source);
  EXPECT_EQ(forwarded, 6);
}

// ---------------------------------------------------------------------------
// Whole runs

struct TRunCase {
  int ColorIndex;
  bool Dither, Interlaced, Transparent;
};
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const TRunCase& c, std::ostream* os) {
  *os << "ColorIndex=" << ::testing::PrintToString(c.ColorIndex) << " Dither=" << ::testing::PrintToString(c.Dither) << " Interlaced=" << ::testing::PrintToString(c.Interlaced) << " Transparent=" << ::testing::PrintToString(c.Transparent);
}

class GifPipelineRun : public ::testing::TestWithParam<TRunCase> {};

// The stored file is exactly the writer's file for the reduced picture and
// its bottom-left colour, without the comment; it reads back at full size.
TEST_P(GifPipelineRun, WritesStrippedFileOfReducedPicture) {
  const auto c = GetParam();
  test::TScratchDir dir;
  TPGImage work;
  const auto result = RunGifPipeline(Photo(40, 30), GifSettings(c.ColorIndex, c.Dither,
                                                                c.Interlaced, c.Transparent),
                                     work, dir / "temp.gif");
  const Bytes file = test::ReadAll(dir / "temp.gif");
  EXPECT_EQ(file, ExpectedFile(*work.PixelGraphic(), c.Interlaced, c.Transparent));
  EXPECT_EQ(result.FileSize, file.size());
  EXPECT_EQ(file[file.size() - 2], 0x00);
  EXPECT_EQ(file.back(), 0x3B);
  const auto view = ViewWithGiflib(file);
  EXPECT_TRUE(view.Ok);
  EXPECT_FALSE(view.HasComment);
  ASSERT_TRUE(result.TransparentColor.has_value());
  TBitmap reduced;
  work.PixelGraphic()->SaveToBitmap(reduced);
  EXPECT_EQ(*result.TransparentColor, reduced.PixelColor(0, 29));
  ASSERT_TRUE(result.Created) << result.Error;
  EXPECT_EQ(result.Width, 40);
  EXPECT_EQ(result.Height, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      if (!c.Transparent || reduced.PixelColor(x, y) != *result.TransparentColor) {
        ASSERT_EQ(result.ReadBack.PixelColor(x, y), reduced.PixelColor(x, y)) << x << "," << y;
      }
}
INSTANTIATE_TEST_SUITE_P(Settings, GifPipelineRun,
                         ::testing::Values(TRunCase{0, false, false, false},
                                           TRunCase{0, true, true, false},
                                           TRunCase{2, false, false, true},
                                           TRunCase{3, true, false, false},
                                           TRunCase{5, false, true, true},
                                           TRunCase{7, false, false, false},
                                           TRunCase{7, true, true, true}));

// Two colours give only black and white, whatever the picture.
TEST(GifPipeline, TwoColoursAreBlackAndWhite) {
  test::TScratchDir dir;
  TPGImage work;
  RunGifPipeline(Photo(20, 20), GifSettings(0), work, dir / "temp.gif");
  const Bytes file = test::ReadAll(dir / "temp.gif");
  ASSERT_GT(file.size(), 20u);
  EXPECT_EQ(file[10] & 7, 0);  // a two-entry table
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(file[13 + k] == 0 || file[13 + k] == 255);
}

// The transparent colour is the reduced picture's bottom-left pixel (the red
// corner after reduction), flagged with that colour's index, so the red
// square elsewhere turns transparent too.
TEST(GifPipeline, TransparentColourFromBottomLeftPixel) {
  test::TScratchDir dir;
  TPGImage work;
  const auto result =
      RunGifPipeline(Photo(32, 32), GifSettings(7, false, false, true), work, dir / "t.gif");
  ASSERT_TRUE(result.TransparentColor.has_value());
  TBitmap reduced;
  work.PixelGraphic()->SaveToBitmap(reduced);
  const TColor tc = *result.TransparentColor;
  EXPECT_EQ(tc, reduced.PixelColor(0, 31));
  EXPECT_GE(GetRValue(tc), 240);  // what the reduction made of pure red
  EXPECT_EQ(reduced.PixelColor(27, 3), tc) << "the red square shares the colour";
  const Bytes file = test::ReadAll(dir / "t.gif");
  const std::size_t table = 13, gce = table + 3 * (std::size_t(2) << (file[10] & 7));
  ASSERT_EQ(file[gce + 3], 0x01);
  const int index = file[gce + 6];
  EXPECT_EQ(RGB(file[table + 3 * index], file[table + 3 * index + 1], file[table + 3 * index + 2]),
            tc);
}

// The four stages report in order: mapping, hand-over, writing (ending at
// 100), reading back; a one-row picture (Max = 0) does not fail the run.
TEST(GifPipeline, ReportsStagesInOrder) {
  for (int height : {12, 1}) {
    test::TScratchDir dir;
    TPGImage work;
    std::vector<std::tuple<int, int, int>> seen;
    const auto result =
        RunGifPipeline(Photo(16, height), GifSettings(6), work, dir / "p.gif",
                       [&](int stage, int stages, int percent) {
                         seen.emplace_back(stage, stages, percent);
                       });
    ASSERT_FALSE(seen.empty());
    int lastStage = 0, stage3 = 0;
    for (const auto& [stage, stages, percent] : seen) {
      EXPECT_EQ(stages, 4);
      EXPECT_GE(stage, lastStage);
      EXPECT_GE(percent, 0);
      EXPECT_LE(percent, 100);
      lastStage = stage;
      if (stage == 3) ++stage3;
    }
    EXPECT_EQ(seen.front(), std::make_tuple(1, 4, height == 1 ? 100 : 0));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), std::make_tuple(1, 4, 100)), 1) << height;
    EXPECT_EQ(stage3, 1) << "small pictures: only the writer's final 100";
    EXPECT_TRUE(result.Created) << result.Error;
    EXPECT_EQ(std::get<0>(seen.back()), 4) << "reading back reports last";
  }
}

// An unwritable folder is a failed run, not a crash and not a created result.
TEST(GifPipeline, UnwritableFolderFailsTheRun) {
  test::TScratchDir dir;
  TPGImage work;
  const auto result = RunGifPipeline(Photo(8, 8), GifSettings(7), work, dir / "no" / "t.gif");
  EXPECT_FALSE(result.Created);
  EXPECT_TRUE(result.ReadBack.Empty());
  EXPECT_NE(result.Error.find("t.gif"), std::string::npos) << result.Error;
}

// A picture GIF cannot describe fails the run before the old file is touched.
TEST(GifPipeline, TooWidePictureLeavesOldFile) {
  test::TScratchDir dir;
  test::WriteAll(dir / "t.gif", {1, 2, 3});
  TPGImage work;
  const auto result = RunGifPipeline(TBitmap(65536, 1, 24), GifSettings(0), work, dir / "t.gif");
  EXPECT_FALSE(result.Created);
  EXPECT_NE(result.Error.find("65535"), std::string::npos) << result.Error;
  EXPECT_EQ(test::ReadAll(dir / "t.gif"), (Bytes{1, 2, 3}));
}

// A colour index outside 0..7 is a failed run with a reason.
TEST(GifPipeline, BadColourIndexFailsTheRun) {
  test::TScratchDir dir;
  TPGImage work;
  const auto result = RunGifPipeline(Photo(4, 4), GifSettings(9), work, dir / "t.gif");
  EXPECT_FALSE(result.Created);
  EXPECT_FALSE(result.Error.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "t.gif"));
}

}  // namespace
}  // namespace plumvex
