#include "core/colour/pixel_graphic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace plumvex {
namespace {

template <typename E>
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return "<nothing raised>";
}

struct StrideCase {
  int width;
  TBitCount format;
  int stride;
};
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const StrideCase& c, std::ostream* os) {
  *os << "width=" << ::testing::PrintToString(c.width) << " bits=" << BitCountNum(c.format) << " stride=" << ::testing::PrintToString(c.stride);
}

class PixelGraphicStride : public ::testing::TestWithParam<StrideCase> {};

// A wrong stride shifts every row the writers read from the store.
TEST_P(PixelGraphicStride, PadsRowsToFourBytes) {
  const auto c = GetParam();
  TPixelGraphic pg;
  pg.SetSizeAndFormat(c.width, 3, c.format);
  EXPECT_EQ(pg.RowStride(), c.stride);
  EXPECT_EQ(pg.ImageSize(), c.stride * 3);
}
INSTANTIATE_TEST_SUITE_P(Formats, PixelGraphicStride,
                         ::testing::Values(StrideCase{1, bc1Bit, 4}, StrideCase{1, bc4Bit, 4},
                                           StrideCase{1, bc8Bit, 4}, StrideCase{1, bc24Bit, 4},
                                           StrideCase{3, bc24Bit, 12}, StrideCase{33, bc1Bit, 8},
                                           StrideCase{9, bc4Bit, 8}, StrideCase{5, bc8Bit, 8}));

// Every message is part of the program's fixed texts; the width is checked
// before the height.
TEST(PixelGraphicErrors, MessagesAreExact) {
  TPixelGraphic pg;
  EXPECT_EQ(MessageOf<EPGInvalidSize>([&] { pg.SetSizeAndFormat(-1, -1, bc8Bit); }),
            "Negative width");
  EXPECT_EQ(MessageOf<EPGInvalidSize>([&] { pg.SetSizeAndFormat(1, -1, bc8Bit); }),
            "Negative height");
  EXPECT_EQ(MessageOf<EPGNoPalette>([&] { pg.SetPaletteColor(0, kWhite); }), "No palette");
  EXPECT_EQ(MessageOf<EPGNoPalette>([&] { pg.NearestColorIndex(kWhite); }), "No palette");
  pg.SetPaletteIdent(pGray4);
  EXPECT_EQ(MessageOf<EPGInvalidPaletteIndex>([&] { pg.PaletteColor(4); }),
            "Invalid palette index");
  EXPECT_EQ(MessageOf<EPGInvalidPaletteIndex>([&] { pg.SetPaletteColor(-1, 0); }),
            "Invalid palette index");
  pg.SetSizeAndFormat(2, 2, bc8Bit);
  pg.SetRaiseOnOutOfRange(true);
  EXPECT_EQ(MessageOf<EPGXYIndexOutOfRange>([&] { pg.GetPixelIndex(2, 0); }),
            "X, Y index out of range");
  EXPECT_EQ(EPGInvalidBitCountNum(16).what(), std::string("Invalid value for 16"));
  EXPECT_EQ(EPGUnknownFileFormat().what(), std::string("Unknown file format"));
}

// Sizes whose store cannot exist must fail cleanly instead of wrapping
// ImageSize around or crashing, and leave no geometry without a store.
TEST(PixelGraphicErrors, OversizedStoreRaisesAndLeavesPictureEmpty) {
  for (auto [w, h, f] : {std::tuple{70000, 70000, bc24Bit}, std::tuple{0x7FFFFFFF, 2, bc24Bit},
                         std::tuple{0x7FFFFFFF, 0x7FFFFFFF, bc1Bit}}) {
    TPixelGraphic pg;
    EXPECT_EQ(MessageOf<EPixelGraphic>([&] { pg.SetSizeAndFormat(w, h, f); }),
              "Pixel store allocation failed");
    EXPECT_EQ(pg.Width(), 0);
    EXPECT_EQ(pg.ImageSize(), 0);
    EXPECT_EQ(pg.GetPixelIndex(0, 0), 0u);
  }
}

// A failed lookup must fail again for the same colour instead of answering
// from the memo.
TEST(PixelGraphicErrors, NoPaletteLookupRaisesEveryTime) {
  TPixelGraphic pg;
  pg.SetPaletteIdent(pGray4);
  pg.SetColorCount(0);
  EXPECT_EQ(pg.PaletteIdent(), pNone);
  EXPECT_THROW(pg.NearestColorIndex(RGB(1, 2, 3)), EPGNoPalette);
  EXPECT_THROW(pg.NearestColorIndex(RGB(1, 2, 3)), EPGNoPalette);
}

TEST(PixelGraphic, SameGeometryClearsPixelsAndKeepsPalette) {
  TPixelGraphic pg;
  pg.SetSizeAndFormat(3, 2, bc8Bit);
  pg.SetPaletteIdent(pGray16);
  pg.SetPixelIndex(1, 1, 9);
  int changes = 0;
  pg.OnChange = [&](TPixelGraphic&) { ++changes; };
  pg.SetSizeAndFormat(3, 2, bc8Bit);
  EXPECT_EQ(pg.GetPixelIndex(1, 1), 0u);
  EXPECT_EQ(pg.PaletteIdent(), pGray16);
  EXPECT_EQ(pg.ColorCount(), 16);
  EXPECT_EQ(changes, 1);
  pg.SetBackground(7);
  pg.SetSizeAndFormat(3, 2, bc8Bit);
  EXPECT_EQ(pg.GetPixelIndex(2, 0), 7u);
  EXPECT_EQ(pg.ScanLine(0)[3], 0) << "padding beyond Width stays untouched";
}

// Narrowing the format keeps the palette's head; only SetPaletteIdent replaces it.
TEST(PixelGraphic, NarrowingFormatTruncatesPalette) {
  TPixelGraphic pg;
  pg.SetSizeAndFormat(2, 2, bc8Bit);
  pg.SetPaletteIdent(pGray256);
  pg.SetSizeAndFormat(2, 2, bc1Bit);
  EXPECT_EQ(pg.ColorCount(), 2);
  EXPECT_EQ(pg.PaletteIdent(), pUnknown);
  EXPECT_EQ(pg.PaletteColor(1), RGB(1, 1, 1));
  pg.SetPaletteIdent(pBlackWhite);
  EXPECT_EQ(pg.PaletteColor(1), kWhite);
  pg.SetSizeAndFormat(2, 2, bc24Bit);
  EXPECT_EQ(pg.PaletteIdent(), pTrueColor);
  EXPECT_EQ(pg.ColorCount(), 0);
  EXPECT_EQ(pg.PaletteColor(0x123456), TColor(0x123456));
}

TEST(PixelGraphic, PixelLayoutIsBottomUpMostSignificantFirst) {
  TPixelGraphic four;
  four.SetSizeAndFormat(3, 2, bc4Bit);
  four.SetPixelIndex(0, 0, 0x1A);  // only the low nibble is stored
  four.SetPixelIndex(1, 0, 5);
  EXPECT_EQ(four.Bits()[four.RowStride()], 0xA5);  // top row lies last
  TPixelGraphic one;
  one.SetSizeAndFormat(9, 1, bc1Bit);
  one.SetPixelIndex(0, 0, 1);
  one.SetPixelIndex(8, 0, 2);  // anything but 1 clears
  EXPECT_EQ(one.Bits()[0], 0x80);
  EXPECT_EQ(one.Bits()[1], 0x00);
  TPixelGraphic rgb;
  rgb.SetSizeAndFormat(1, 1, bc24Bit);
  rgb.SetPixelColor(0, 0, RGB(1, 2, 3));
  EXPECT_EQ(rgb.Bits()[0], 3);
  EXPECT_EQ(rgb.Bits()[2], 1);
}

TEST(PixelGraphic, OutOfRangeReadsGiveBackgroundAndWritesAreIgnored) {
  TPixelGraphic pg;
  pg.SetSizeAndFormat(2, 2, bc8Bit);
  pg.SetBackground(42);
  EXPECT_EQ(pg.GetPixelIndex(-1, 0), 42u);
  pg.SetPixelIndex(2, 0, 9);
  pg.SetPixelIndex(0, -1, 9);
  for (int i = 0; i < pg.ImageSize(); ++i) EXPECT_EQ(pg.Bits()[i], 0);
}

// The writers take palette and pixels from the bitmap: the colour table must
// have exactly ColorCount entries, not the format's capacity.
TEST(PixelGraphicExchange, SaveToBitmapKeepsDepthTableAndBytes) {
  TPixelGraphic pg;
  pg.SetSizeAndFormat(3, 2, bc4Bit);
  pg.SetColorCount(5);
  pg.SetPaletteColor(4, RGB(9, 8, 7));
  pg.SetPixelIndex(2, 1, 4);
  TBitmap b;
  pg.SaveToBitmap(b);
  ASSERT_EQ(b.BitsPerPixel(), 4);
  ASSERT_EQ(b.Palette().size(), 5u);
  EXPECT_EQ(b.Palette()[4], RGB(9, 8, 7));
  EXPECT_EQ(b.PixelIndex(2, 1), 4);
  ASSERT_EQ(b.ImageSize(), std::size_t(pg.ImageSize()));
  EXPECT_TRUE(std::equal(b.Bits(), b.Bits() + b.ImageSize(), pg.Bits()));
}

struct DetectCase {
  const char* name;
  int bits;
  std::function<std::vector<TColor>()> palette;
  TPaletteIdent kind;
};
// Prints a case by its name, so that its test name reads the same in every run.
void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }

class PixelGraphicDetect : public ::testing::TestWithParam<DetectCase> {};

std::vector<TColor> Entries(TPaletteIdent k) {
  const auto p = PredefinedPalette(k);
  return {p.begin(), p.end()};
}

// Detection decides the lookup rule of a loaded palette picture.
TEST_P(PixelGraphicDetect, RecognisesPredefinedPalettes) {
  const auto c = GetParam();
  TBitmap b(4, 2, c.bits);
  b.Palette() = c.palette();
  b.Row(1)[0] = 1;
  TPixelGraphic pg;
  int changes = 0;
  pg.OnChange = [&](TPixelGraphic&) { ++changes; };
  pg.LoadFromBitmap(b);
  EXPECT_EQ(pg.PaletteIdent(), c.kind);
  EXPECT_EQ(changes, 2) << "after the read and after the detection";
  EXPECT_EQ(pg.Width(), 4);
  EXPECT_EQ(pg.ScanLine(1)[0], 1);
}
// A view shows the bitmap's own bytes with the kind a loaded copy detects.
TEST_P(PixelGraphicDetect, ViewMatchesALoadedCopy) {
  const auto c = GetParam();
  TBitmap b(4, 2, c.bits);
  b.Palette() = c.palette();
  b.Row(1)[0] = 1;
  TPixelGraphic copy;
  copy.LoadFromBitmap(b);
  const auto view = TPixelGraphic::ViewOf(b);
  EXPECT_EQ(view->Bits(), b.Bits()) << "no copy of the pixels";
  EXPECT_EQ(view->PaletteIdent(), copy.PaletteIdent());
  EXPECT_EQ(view->Palette(), copy.Palette());
  EXPECT_EQ(view->BitCount(), copy.BitCount());
  EXPECT_EQ(view->RowStride(), copy.RowStride());
  EXPECT_EQ(view->ImageSize(), copy.ImageSize());
  EXPECT_EQ(view->ScanLine(1)[0], 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PixelGraphicDetect,
    ::testing::Values(
        DetectCase{"bw", 1, [] { return Entries(pBlackWhite); }, pBlackWhite},
        DetectCase{"wb", 1, [] { return std::vector<TColor>{kWhite, kBlack}; }, pUnknown},
        DetectCase{"gray4", 4, [] { return Entries(pGray4); }, pGray4},
        DetectCase{"sysgray4", 4, [] { return Entries(pSysGray4); }, pSysGray4},
        DetectCase{"gray16", 4, [] { return Entries(pGray16); }, pGray16},
        DetectCase{"sys16", 4, [] { return Entries(pSys16); }, pSys16},
        DetectCase{"gray236", 8, [] { return Entries(pGray236); }, pGray236},
        DetectCase{"gray256", 8, [] { return Entries(pGray256); }, pGray256},
        DetectCase{"cube125", 8, [] { return Entries(pSpecial125); }, pSpecial125},
        DetectCase{"cube216", 8, [] { return Entries(pSpecial216); }, pSpecial216},
        DetectCase{"special252", 8, [] { return Entries(pSpecial252); }, pSpecial252},
        DetectCase{"truecolor", 24, [] { return std::vector<TColor>{}; }, pTrueColor},
        DetectCase{"untabled8", 8, [] { return std::vector<TColor>{}; }, pNone}),
    [](const auto& info) { return std::string(info.param.name); });

// The 236 greys come from a real-valued formula; recompute it independently.
TEST(PredefinedPalettes, Gray236FollowsItsFormula) {
  const auto p = PredefinedPalette(pGray236);
  ASSERT_EQ(p.size(), 236u);
  for (int i = 0; i < 236; ++i) {
    const double v = (255.0 * i - 4.0 / 47.0) / 235.0;
    EXPECT_EQ(GetRValue(p[std::size_t(i)]), int(std::nearbyint(v))) << i;
    EXPECT_EQ(GetBValue(p[std::size_t(i)]), GetRValue(p[std::size_t(i)]));
  }
}

TEST(PredefinedPalettes, CubesAndSpecialTableHaveTheirFixedEntries) {
  EXPECT_EQ(PredefinedPalette(pSpecial125)[25 * 1 + 5 * 2 + 3], RGB(64, 128, 192));
  EXPECT_EQ(PredefinedPalette(pSpecial216)[36 * 5 + 6 * 1 + 2], RGB(255, 51, 102));
  const auto s = PredefinedPalette(pSpecial252);
  ASSERT_EQ(s.size(), 252u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(s[std::size_t(i)], PredefinedPalette(pSys16)[std::size_t(i)]);
  EXPECT_EQ(s[16], RGB(0, 0, 64));
  EXPECT_EQ(s[125], RGB(32, 32, 32));
  EXPECT_EQ(s[251], RGB(224, 96, 192));
  for (std::size_t i = 0; i < s.size(); ++i)
    for (std::size_t j = i + 1; j < s.size(); ++j) ASSERT_NE(s[i], s[j]) << i << " " << j;
}

// The TIFF writer draws the black-and-white work image onto its own 1-bit
// canvas: black must land as bit 0, white as bit 1, pixel for pixel.
TEST(PixelGraphicExchange, DrawAtOwnSizeCopiesPixels) {
  TPixelGraphic pg;
  pg.SetSizeAndFormat(10, 3, bc1Bit);
  pg.SetPaletteIdent(pBlackWhite);
  pg.SetPixelIndex(9, 2, 1);
  pg.SetPixelIndex(0, 0, 1);
  TBitmap mono(10, 3, 1);
  pg.Draw(mono, {0, 0, 10, 3});
  TBitmap rgb(10, 3, 24);
  pg.Draw(rgb, {0, 0, 10, 3});
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 10; ++x) {
      EXPECT_EQ(std::uint32_t(mono.PixelIndex(x, y)), pg.GetPixelIndex(x, y));
      EXPECT_EQ(rgb.PixelColor(x, y), pg.GetPixelColor(x, y));
    }
}

// The holder passes the picture's events through and owns the new picture.
TEST(PGImage, ForwardsEventsOfTheOwnedPicture) {
  TPGImage holder;
  ASSERT_NE(holder.PixelGraphic(), nullptr);
  int changes = 0, starts = 0, ends = 0, steps = 0;
  holder.OnPixelGraphicChange = [&](TPixelGraphic&) { ++changes; };
  holder.OnPixelGraphicProgressStart = [&](TPixelGraphic&) { ++starts; };
  holder.OnPixelGraphicProgressEnd = [&](TPixelGraphic&) { ++ends; };
  holder.OnPixelGraphicProgress = [&](TPixelGraphic& s, int step, int max, bool& abort) {
    EXPECT_EQ(&s, holder.PixelGraphic());
    EXPECT_EQ(max, 2);
    ++steps;
    abort = step == 1;
  };
  auto source = std::make_unique<TPixelGraphic>();
  source->SetSizeAndFormat(2, 3, bc24Bit);
  holder.SetPixelGraphic(std::make_unique<TPixelGraphic>());
  TPixelGraphic* w = holder.PixelGraphic();
  w->SetSizeAndFormat(2, 3, bc8Bit);
  EXPECT_EQ(holder.DisplayWidth(), 2);
  w->SetPaletteIdent(pGray256);
  w->ConvertFrom(*source);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(steps, 2) << "abort stops after the row that set it";
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(changes, 2);
  holder.SetPixelGraphic(std::move(source));
  EXPECT_EQ(holder.DisplayHeight(), 3);
  holder.PixelGraphic()->SetSizeAndFormat(1, 1, bc8Bit);
  EXPECT_EQ(changes, 3);
}

// A reduction from a view gives what it gives from a copy, and the view
// leaves the bitmap its pixels when it goes (a view that freed them would
// fail here, or under the sanitizers).
TEST(PixelGraphicView, ReducesLikeACopyAndLeavesTheBitmapItsPixels) {
  TBitmap b(37, 23, 24);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.SetPixelColor(x, y, RGB(x * 7, y * 11, (x * y) & 0xFF));
  const TBitmap before = b;
  TPixelGraphic copy;
  copy.LoadFromBitmap(b);
  auto reduce = [](const TPixelGraphic& source, TPixelGraphic& work) {
    work.SetSizeAndFormat(source.Width(), source.Height(), bc8Bit);
    work.CreateOptimizedPalette(source, 16, false);
    work.ConvertFrom(source);
  };
  TPixelGraphic fromCopy, fromView;
  reduce(copy, fromCopy);
  {
    const auto view = TPixelGraphic::ViewOf(b);
    reduce(*view, fromView);
  }
  EXPECT_EQ(b, before);
  EXPECT_EQ(fromView.Palette(), fromCopy.Palette());
  ASSERT_EQ(fromView.ImageSize(), fromCopy.ImageSize());
  EXPECT_EQ(std::memcmp(fromView.Bits(), fromCopy.Bits(), std::size_t(fromCopy.ImageSize())), 0);
}

}  // namespace
}  // namespace plumvex
