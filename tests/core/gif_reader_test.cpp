// GIF reader: indices and colour table of the first image, interlacing, the
// background colour outside the frame and under transparency, and refusal of
// damaged files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "support/fixture_gif.h"

namespace plumvex {
namespace {

using test::MakeGif;
using test::TGifFixture;
using test::TGifFrame;

std::vector<TColor> Ramp(int count) {
  std::vector<TColor> pal;
  for (int i = 0; i < count; ++i) pal.push_back(RGB(std::uint8_t(i), std::uint8_t(i * 3), 200));
  return pal;
}

TGifFrame Frame(int left, int top, int width, int height, int colors) {
  TGifFrame frame;
  frame.Left = left;
  frame.Top = top;
  frame.Width = width;
  frame.Height = height;
  for (int i = 0; i < width * height; ++i) frame.Indices.push_back(std::uint8_t((i * 5 + i / width) % colors));
  return frame;
}

TBitmap Read(const TGifFixture& f, const TReadOptions& options = {}) {
  TIOParamsVals params;
  return ReadImage(MakeGif(f), "f.gif", params, options);
}

// Interlaced and plain files of an odd width give the same indices and the
// file's colour table.
TEST(GifReader, KeepsIndicesAndTable) {
  for (bool interlaced : {false, true}) {
    TGifFixture f{13, 11, Ramp(16), {Frame(0, 0, 13, 11, 16)}};
    f.Frames[0].Interlaced = interlaced;
    const TBitmap bmp = Read(f);
    ASSERT_EQ(bmp.BitsPerPixel(), 8);
    EXPECT_EQ(bmp.Palette(), f.Palette);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 13; ++x)
        ASSERT_EQ(bmp.PixelIndex(x, y), f.Frames[0].Indices[std::size_t(y) * 13 + x])
            << x << "," << y << " interlaced " << interlaced;
  }
}

// Outside the frame and under the transparent index the background shows in
// the rows, and the alpha plane holds those pixels transparent (browsers show
// both transparent), so results that hold alpha keep them.
TEST(GifReader, TransparentAndUncoveredPixelsShowTheBackgroundWithAlphaZero) {
  TGifFixture f{6, 5, Ramp(4), {Frame(2, 1, 3, 3, 4)}};
  f.Frames[0].Transparent = 1;
  TReadOptions options;
  options.Background = RGB(9, 8, 7);
  const TBitmap bmp = Read(f, options);
  ASSERT_EQ(bmp.Width(), 6);
  ASSERT_EQ(bmp.Height(), 5);
  ASSERT_EQ(bmp.BitsPerPixel(), 24);
  ASSERT_TRUE(bmp.HasAlpha());
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 2 && x < 5 && y >= 1 && y < 4;
      const int index = inside ? f.Frames[0].Indices[std::size_t(y - 1) * 3 + (x - 2)] : -1;
      const bool shown = inside && index != 1;
      const TColor want = shown ? f.Palette[std::size_t(index)] : RGB(9, 8, 7);
      EXPECT_EQ(bmp.PixelColor(x, y), want) << x << "," << y;
      EXPECT_EQ(bmp.AlphaRow(y)[4 * x + 3], shown ? 255 : 0) << x << "," << y;
    }
}

// A transparent index that no pixel uses leaves the picture 8 bits with its
// own table, as every GIF without transparency reads.
TEST(GifReader, UnusedTransparentIndexStaysPaletteWithoutAlpha) {
  TGifFixture f{3, 1, Ramp(4), {Frame(0, 0, 3, 1, 4)}};
  f.Frames[0].Indices = {0, 2, 3};
  f.Frames[0].Transparent = 1;
  const TBitmap bmp = Read(f);
  EXPECT_EQ(bmp.BitsPerPixel(), 8);
  EXPECT_FALSE(bmp.HasAlpha());
  EXPECT_EQ(bmp.Palette(), f.Palette);
}

// Transparency with a full table: the table's colours stay exact.
TEST(GifReader, FullTableWithoutBackgroundGivesTrueColour) {
  TGifFixture f{4, 1, Ramp(256), {Frame(0, 0, 4, 1, 256)}};
  f.Frames[0].Indices = {0, 7, 255, 9};
  f.Frames[0].Transparent = 9;
  TReadOptions options;
  options.Background = RGB(1, 1, 1);
  const TBitmap bmp = Read(f, options);
  ASSERT_EQ(bmp.BitsPerPixel(), 24);
  EXPECT_EQ(bmp.PixelColor(1, 0), f.Palette[7]);
  EXPECT_EQ(bmp.PixelColor(2, 0), f.Palette[255]);
  EXPECT_EQ(bmp.PixelColor(3, 0), RGB(1, 1, 1));
}

TEST(GifReader, ReadsOnlyTheFirstImageAndEmptiesMarkers) {
  TGifFixture f{2, 1, Ramp(4), {Frame(0, 0, 2, 1, 4), Frame(0, 0, 2, 1, 4)}};
  f.Frames[0].Indices = {1, 2};
  f.Frames[1].Indices = {3, 3};
  TIOParamsVals params;
  params.DpiX = 33;
  params.JpegMarkers = {{0xFE, {1}}};
  const TBitmap bmp = ReadImage(MakeGif(f), "two.GIF", params);
  EXPECT_EQ(bmp.PixelIndex(0, 0), 1);
  EXPECT_EQ(bmp.PixelIndex(1, 0), 2);
  EXPECT_TRUE(params.JpegMarkers.empty());
  EXPECT_EQ(params.DpiX, 33);
}

TEST(GifReader, RefusesTruncatedAndImagelessFiles) {
  const TGifFixture f{40, 40, Ramp(16), {Frame(0, 0, 40, 40, 16)}};
  std::vector<std::uint8_t> bytes = MakeGif(f);
  bytes.resize(bytes.size() / 2);
  TIOParamsVals params;
  EXPECT_THROW(ReadImage(bytes, "cut.gif", params), EInvalidGraphic);
  const TGifFixture empty{4, 4, Ramp(2), {}};
  EXPECT_THROW(ReadImage(MakeGif(empty), "none.gif", params), EInvalidGraphic);
}

}  // namespace
}  // namespace plumvex
