#include "core/writers/gif_writer.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "core/platform/errors.h"
#include "support/fixture_gif.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A 24-bit picture whose pixel (x, y) has colour f(x, y).
template <class F>
TBitmap Picture(int width, int height, F f) {
  TBitmap b(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.SetPixelColor(x, y, f(x, y));
  return b;
}

Bytes Encoded(TBitmap b, bool interlaced = false, bool transparent = false, TColor tc = 0,
              const TPercentProgress& progress = {}) {
  Bytes out;
  EXPECT_TRUE(EncodeGif(out, b, interlaced, transparent, tc, progress));
  return out;
}

// Offset of the graphic control extension (right after the colour table).
std::size_t GceOffset(const Bytes& gif) { return 13 + 3 * (std::size_t(2) << (gif[10] & 7)); }

// What giflib makes of a file: size, palette and the picture in display order.
struct TDecoded {
  int Width = 0, Height = 0;
  bool Interlaced = false;
  std::vector<TColor> Palette;
  std::vector<std::uint8_t> Indexes;  // display order
  int TransparentIndex = -1;
};

TDecoded DecodeWithGiflib(const Bytes& file) {
  test::TGifMemorySource src{&file, 0};
  int error = 0;
  GifFileType* gif = test::OpenGifInMemory(src, &error);
  TDecoded d;
  EXPECT_NE(gif, nullptr) << GifErrorString(error);
  if (!gif) return d;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
  EXPECT_EQ(gif->ImageCount, 1);
  if (gif->ImageCount == 1) {
    const SavedImage& im = gif->SavedImages[0];
    d.Width = im.ImageDesc.Width;
    d.Height = im.ImageDesc.Height;
    d.Interlaced = im.ImageDesc.Interlace;
    d.Indexes.assign(im.RasterBits, im.RasterBits + std::size_t(d.Width) * d.Height);
    GraphicsControlBlock gcb;
    if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK) d.TransparentIndex = gcb.TransparentColor;
  }
  for (int i = 0; gif->SColorMap && i < gif->SColorMap->ColorCount; ++i) {
    const GifColorType c = gif->SColorMap->Colors[i];
    d.Palette.push_back(RGB(c.Red, c.Green, c.Blue));
  }
  DGifCloseFile(gif, &error);
  return d;
}

// ---------------------------------------------------------------------------
// Exact bytes

// Header, screen descriptor and colour table: a wrong size field or order
// breaks every file; the palette must follow first-seen order.
TEST(GifWriter, HeaderScreenAndColourTableInFirstSeenOrder) {
  const TColor colours[3] = {RGB(10, 20, 30), RGB(200, 0, 5), RGB(1, 2, 3)};
  // Row 0: c0 c1 c0; row 1: c2 c2 c1.
  const int map[2][3] = {{0, 1, 0}, {2, 2, 1}};
  const Bytes gif = Encoded(Picture(3, 2, [&](int x, int y) { return colours[map[y][x]]; }));
  const Bytes head{'G', 'I', 'F', '8', '9', 'a', 3, 0, 2, 0, 0x81, 0, 0,
                   10, 20, 30, 200, 0, 5, 1, 2, 3, 0, 0, 0};
  ASSERT_GE(gif.size(), head.size());
  EXPECT_EQ(Bytes(gif.begin(), gif.begin() + head.size()), head);
  // Graphic control extension even without transparency, then the descriptor.
  const Bytes rest{0x21, 0xF9, 0x04, 0x00, 0, 0, 0, 0x00, 0x2C, 0, 0, 0, 0, 3, 0, 2, 0, 0x00, 0x02};
  EXPECT_EQ(Bytes(gif.begin() + 25, gif.begin() + 25 + rest.size()), rest);
}

struct TTableCase {
  int Colours;
  std::uint8_t Packed;
  int Entries;
};
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const TTableCase& c, std::ostream* os) {
  *os << "Colours=" << ::testing::PrintToString(c.Colours) << " Packed=" << ::testing::PrintToString(c.Packed) << " Entries=" << ::testing::PrintToString(c.Entries);
}

class GifColourTableSize : public ::testing::TestWithParam<TTableCase> {};

// The table is sized to the colours used: one colour still gets two entries
// (the second black), 3 colours four entries, 129 colours 256 entries.
TEST_P(GifColourTableSize, SizedToColoursUsed) {
  const auto c = GetParam();
  const Bytes gif = Encoded(Picture(c.Colours, 1, [](int x, int) { return RGB(x, 255 - x, 7); }));
  EXPECT_EQ(gif[10], c.Packed);
  const std::size_t table = 13;
  for (int i = c.Colours; i < c.Entries; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(gif[table + 3 * i + k], 0) << "entry " << i;
  EXPECT_EQ(gif[table + 3 * c.Entries], 0x21);  // the control extension follows the table
  EXPECT_EQ(gif[GceOffset(gif) + 18], c.Colours <= 2 ? 2 : (c.Packed & 7) + 1);  // min code size
}
INSTANTIATE_TEST_SUITE_P(Sizes, GifColourTableSize,
                         ::testing::Values(TTableCase{1, 0x80, 2}, TTableCase{2, 0x80, 2},
                                           TTableCase{3, 0x81, 4}, TTableCase{5, 0x82, 8},
                                           TTableCase{129, 0x87, 256},
                                           TTableCase{256, 0x87, 256}));

// The transparent colour is flagged with its palette index; absent from the
// picture, the control byte and the index stay 0.
TEST(GifWriter, GraphicControlFlagsTransparentColourIndex) {
  const TBitmap pic = Picture(4, 1, [](int x, int) { return RGB(x * 50, 0, 0); });
  const Bytes flagged = Encoded(pic, false, true, RGB(100, 0, 0));
  const std::size_t g = GceOffset(flagged);
  EXPECT_EQ(Bytes(flagged.begin() + g, flagged.begin() + g + 8),
            (Bytes{0x21, 0xF9, 0x04, 0x01, 0, 0, 2, 0x00}));
  // Only red, green and blue count: a stray top byte does not hide the colour.
  EXPECT_EQ(Encoded(pic, false, true, RGB(100, 0, 0) | 0x01000000u), flagged);

  const Bytes absent = Encoded(pic, false, true, RGB(1, 2, 3));
  EXPECT_EQ(Bytes(absent.begin() + g, absent.begin() + g + 8),
            (Bytes{0x21, 0xF9, 0x04, 0x00, 0, 0, 0, 0x00}));
  EXPECT_EQ(Encoded(pic, false, false, RGB(100, 0, 0)), absent);
}

// Index 255 (the 256th colour met) must be flagged like any other.
TEST(GifWriter, TransparentColourCanBeTheLastOf256) {
  const TBitmap pic = Picture(16, 16, [](int x, int y) { return RGB(x, y, 9); });
  const Bytes gif = Encoded(pic, false, true, RGB(15, 15, 9));
  const std::size_t g = GceOffset(gif);
  EXPECT_EQ(gif[g + 3], 0x01);
  EXPECT_EQ(gif[g + 6], 255);
  EXPECT_EQ(DecodeWithGiflib(gif).TransparentIndex, 255);
}

// Interlaced files store rows pass by pass; the palette follows that order
// (3 rows: 0, 2, 1; 5 rows: 0, 4, 2, 1, 3) and the descriptor has bit 0x40.
TEST(GifWriter, InterlacedRowOrderDecidesPaletteOrder) {
  for (const auto& [height, order] :
       {std::pair{3, std::vector<int>{0, 2, 1}}, std::pair{5, std::vector<int>{0, 4, 2, 1, 3}}}) {
    EXPECT_EQ(GifRowOrder(height, true), order);
    const TBitmap pic = Picture(2, height, [](int, int y) { return RGB(y * 40, 1, 1); });
    const Bytes gif = Encoded(pic, true);
    for (int k = 0; k < height; ++k) EXPECT_EQ(gif[13 + 3 * k], order[k] * 40) << height;
    EXPECT_EQ(gif[GceOffset(gif) + 8 + 9], 0x40);
    EXPECT_EQ(Encoded(pic, false)[13 + 3], 40) << "without interlacing rows go in order";
  }
  // Every row is visited exactly once for every height.
  for (int h = 0; h < 40; ++h) {
    auto rows = GifRowOrder(h, true);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, GifRowOrder(h, false)) << h;
  }
}

// The file ends with the credit comment (126 printable bytes, one sub-block)
// and the trailer; the callers' comment cut relies on that.
TEST(GifWriter, EndsWithCreditCommentAndTrailer) {
  ASSERT_EQ(kGifCreditText.size(), 126u);
  for (char ch : kGifCreditText) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F);
  const Bytes gif = Encoded(Picture(5, 5, [](int x, int y) { return RGB(x, y, 0); }));
  std::string tail = "\x21\xFE\x7E";
  tail += kGifCreditText;
  tail += std::string("\x00\x3B", 2);
  ASSERT_GT(gif.size(), tail.size());
  EXPECT_EQ(Bytes(gif.end() - tail.size(), gif.end()), Bytes(tail.begin(), tail.end()));
  EXPECT_EQ(gif[gif.size() - tail.size() - 1], 0x00) << "image data terminator";
}

// Long comments are cut into sub-blocks of 255; an empty one writes nothing.
TEST(GifWriter, CommentSubBlocks) {
  Bytes none;
  WriteGifComment(none, "");
  EXPECT_TRUE(none.empty());
  Bytes out;
  WriteGifComment(out, std::string(300, 'a'));
  ASSERT_EQ(out.size(), 2u + 1 + 255 + 1 + 45 + 1);
  EXPECT_EQ(out[2], 255);
  EXPECT_EQ(out[258], 45);
  EXPECT_EQ(out.back(), 0);
}

// ---------------------------------------------------------------------------
// Decoding with giflib

struct TRoundTrip {
  int Width, Height, Colours;
  bool Interlaced;
  unsigned Seed;
};
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const TRoundTrip& c, std::ostream* os) {
  *os << "Width=" << ::testing::PrintToString(c.Width) << " Height=" << ::testing::PrintToString(c.Height) << " Colours=" << ::testing::PrintToString(c.Colours) << " Interlaced=" << ::testing::PrintToString(c.Interlaced) << " Seed=" << ::testing::PrintToString(c.Seed);
}

class GifWriterRoundTrip : public ::testing::TestWithParam<TRoundTrip> {};

// Whatever the picture, giflib must read back exactly its pixels: guards the
// LZW data (including strings the hash table forgets), the table and the
// interlaced row order together.
TEST_P(GifWriterRoundTrip, GiflibReadsBackThePixels) {
  const auto c = GetParam();
  std::mt19937 rng(c.Seed);
  std::vector<TColor> colours;
  for (int i = 0; i < c.Colours; ++i) colours.push_back(RGB(i, (i * 7) & 255, rng() & 255));
  int last = 0;
  TBitmap pic = Picture(c.Width, c.Height, [&](int, int) {
    if (rng() % 3) last = int(rng() % unsigned(c.Colours));  // runs of a colour, many zeros
    return colours[last];
  });
  const TBitmap original = pic;
  const TDecoded d = DecodeWithGiflib(Encoded(pic, c.Interlaced));
  ASSERT_EQ(d.Width, c.Width);
  ASSERT_EQ(d.Height, c.Height);
  EXPECT_EQ(d.Interlaced, c.Interlaced);
  for (int y = 0; y < c.Height; ++y)
    for (int x = 0; x < c.Width; ++x)
      ASSERT_EQ(d.Palette.at(d.Indexes[std::size_t(y) * c.Width + x]), original.PixelColor(x, y))
          << x << "," << y;
}
INSTANTIATE_TEST_SUITE_P(Pictures, GifWriterRoundTrip,
                         ::testing::Values(TRoundTrip{1, 1, 1, false, 1},
                                           TRoundTrip{7, 3, 2, true, 2},
                                           TRoundTrip{64, 64, 2, false, 3},
                                           TRoundTrip{97, 61, 5, true, 4},
                                           TRoundTrip{200, 150, 16, false, 5},
                                           TRoundTrip{256, 200, 256, true, 6},
                                           TRoundTrip{301, 211, 200, false, 7}));

// A palette bitmap (bottom-up rows, colour table) is written with the colours
// it shows, and the caller gets it back converted to 24 bits.
TEST(GifWriter, PaletteBitmapIsWrittenByColourAndBecomesTrueColour) {
  TBitmap pic(5, 4, 4);
  pic.Palette() = {RGB(1, 1, 1), RGB(255, 0, 0), RGB(0, 0, 255)};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) pic.SetPixelIndex(x, y, (x + y) % 3);
  const TBitmap original = pic;
  Bytes gif;
  ASSERT_TRUE(EncodeGif(gif, pic, false, false, 0));
  EXPECT_EQ(pic.BitsPerPixel(), 24);
  const TDecoded d = DecodeWithGiflib(gif);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(d.Palette.at(d.Indexes[std::size_t(y) * 5 + x]), original.PixelColor(x, y));
}

// The keeping form writes the same file and leaves the picture as it was.
TEST(GifWriter, KeepingFormWritesTheSameBytesAndLeavesThePicture) {
  TBitmap pic(7, 5, 8);
  pic.Palette() = {RGB(9, 9, 9), RGB(200, 0, 0), RGB(0, 90, 255), RGB(9, 9, 9)};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) pic.SetPixelIndex(x, y, (x * 3 + y) % 4);
  const TBitmap original = pic;
  Bytes kept;
  ASSERT_TRUE(EncodeGifKeeping(kept, pic, true, true, RGB(200, 0, 0)));
  EXPECT_EQ(pic, original);
  Bytes converted;
  ASSERT_TRUE(EncodeGif(converted, pic, true, true, RGB(200, 0, 0)));
  EXPECT_EQ(kept, converted);
}

// ---------------------------------------------------------------------------
// Files, refusals, progress

// 256 colours are written; a 257th makes the writer return false and leave
// an existing file of that name exactly as it was.
// Palette bitmaps are translated per palette index rather than per pixel;
// the file must be the one the same picture in 24 bits gives, down to the
// palette order, the transparent index and every progress report. The
// colour tables hold a repeated colour and leave indexes without an entry
// (those show black).
struct TPaletteCase {
  const char* Name;
  int Bits, Width, Height;
  bool Interlaced;
};
void PrintTo(const TPaletteCase& c, std::ostream* os) { *os << c.Name; }
class GifPaletteBitmap : public ::testing::TestWithParam<TPaletteCase> {};

TEST_P(GifPaletteBitmap, WritesTheBytesOfItsTrueColourForm) {
  const TPaletteCase c = GetParam();
  TBitmap pic(c.Width, c.Height, c.Bits);
  const int indexes = 1 << c.Bits;
  for (int i = 0; i < indexes - 1 && i < 200; ++i)
    pic.Palette().push_back(i == 3 ? RGB(0, 0, 0) : RGB(std::uint8_t(i * 7), std::uint8_t(255 - i), 90));
  std::mt19937 random(11);
  for (int y = 0; y < c.Height; ++y)
    for (int x = 0; x < c.Width; ++x)
      pic.SetPixelIndex(x, y, (x / 5 + y / 3 + int(random() % 3)) % indexes);
  const TBitmap trueColour = ToTrueColor(pic);
  const TColor transparent = trueColour.PixelColor(0, c.Height - 1);

  std::vector<int> reportsOfPalette, reportsOfTrueColour;
  const Bytes fromPalette = Encoded(pic, c.Interlaced, true, transparent,
                                    [&](int p) { reportsOfPalette.push_back(p); });
  const Bytes fromTrueColour = Encoded(trueColour, c.Interlaced, true, transparent,
                                       [&](int p) { reportsOfTrueColour.push_back(p); });
  EXPECT_EQ(fromPalette, fromTrueColour);
  EXPECT_EQ(reportsOfPalette, reportsOfTrueColour);
  EXPECT_GT(reportsOfPalette.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Depths, GifPaletteBitmap,
    ::testing::Values(TPaletteCase{"bits8", 8, 517, 203, false},
                      TPaletteCase{"bits8_interlaced", 8, 321, 333, true},
                      TPaletteCase{"bits4", 4, 401, 301, false},
                      TPaletteCase{"bits1_interlaced", 1, 333, 331, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(GifWriterFile, MoreThan256ColoursLeavesExistingFileUntouched) {
  test::TScratchDir dir;
  const auto path = dir / "out.gif";
  TBitmap ok = Picture(16, 16, [](int x, int y) { return RGB(x, y, 0); });
  ASSERT_TRUE(SaveGifFile(path, ok, false, false, 0));
  const Bytes before = test::ReadAll(path);
  EXPECT_EQ(DecodeWithGiflib(before).Palette.size(), 256u);

  TBitmap tooMany = Picture(257, 1, [](int x, int) { return RGB(x & 255, x >> 8, 0); });
  EXPECT_FALSE(SaveGifFile(path, tooMany, false, false, 0));
  EXPECT_EQ(test::ReadAll(path), before);
  EXPECT_FALSE(SaveGifFile(dir / "new.gif", tooMany, false, false, 0));
  EXPECT_FALSE(std::filesystem::exists(dir / "new.gif"));
}

// GIF's 16-bit sizes cannot hold 65536: refused with a clear error before the
// caller's bitmap or any file is touched. An empty picture is refused too.
TEST(GifWriterFile, RefusesSidesAbove65535AndEmptyPictures) {
  test::TScratchDir dir;
  const auto path = dir / "out.gif";
  test::WriteAll(path, {1, 2, 3});
  for (auto [w, h] : {std::pair{65536, 1}, std::pair{1, 65536}}) {
    TBitmap wide(w, h, 8);
    try {
      SaveGifFile(path, wide, false, false, 0);
      ADD_FAILURE() << "accepted " << w << "x" << h;
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find("65535"), std::string::npos) << e.what();
    }
    EXPECT_EQ(wide.BitsPerPixel(), 8);
  }
  TBitmap empty;
  EXPECT_THROW(SaveGifFile(path, empty, false, false, 0), EInvalidGraphic);
  EXPECT_EQ(test::ReadAll(path), (Bytes{1, 2, 3}));
  // 65535 itself is fine.
  TBitmap widest(65535, 1, 24);
  EXPECT_TRUE(SaveGifFile(path, widest, false, false, 0));
  EXPECT_EQ(DecodeWithGiflib(test::ReadAll(path)).Width, 65535);
}

// The file holds exactly the bytes built in memory.
TEST(GifWriterFile, WritesTheEncodedBytes) {
  test::TScratchDir dir;
  TBitmap pic = Picture(9, 7, [](int x, int y) { return RGB(x * 9, y * 3, 1); });
  const Bytes expected = Encoded(pic, true, true, RGB(0, 0, 1));
  ASSERT_TRUE(SaveGifFile(dir / "a.gif", pic, true, true, RGB(0, 0, 1)));
  EXPECT_EQ(test::ReadAll(dir / "a.gif"), expected);
}

// An unwritable destination is an error, not a false "too many colours".
TEST(GifWriterFile, UnwritableFolderThrowsFileError) {
  test::TScratchDir dir;
  TBitmap pic = Picture(2, 2, [](int, int) { return kWhite; });
  EXPECT_THROW(SaveGifFile(dir / "missing" / "x.gif", pic, false, false, 0), EFileError);
}

// Only pictures above 100000 pixels get the coder's reports; every write with
// a handler ends with a final 100.
TEST(GifWriterProgress, CoderReportsOnlyForLargePictures) {
  auto reports = [](int w, int h) {
    std::vector<int> seen;
    Encoded(Picture(w, h, [](int x, int y) { return RGB(x & 1, y & 3, 0); }), false, false, 0,
            [&](int p) { seen.push_back(p); });
    return seen;
  };
  EXPECT_EQ(reports(100, 100), std::vector<int>{100});
  const auto large = reports(300, 400);
  ASSERT_GT(large.size(), 100u);
  EXPECT_EQ(large.back(), 100);
  EXPECT_TRUE(std::is_sorted(large.begin(), large.end()));
}

}  // namespace
}  // namespace plumvex
