#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/colour/dither_limits.h"
#include "core/colour/pixel_graphic.h"

namespace plumvex {
namespace {

std::unique_ptr<TPixelGraphic> Uniform(int w, int h, TColor c) {
  auto pg = std::make_unique<TPixelGraphic>();
  pg->SetSizeAndFormat(w, h, bc24Bit);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pg->SetPixelColor(x, y, c);
  return pg;
}

std::unique_ptr<TPixelGraphic> FromRows(const std::vector<std::vector<TColor>>& rows) {
  auto pg = std::make_unique<TPixelGraphic>();
  pg->SetSizeAndFormat(int(rows[0].size()), int(rows.size()), bc24Bit);
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < rows[y].size(); ++x) pg->SetPixelColor(int(x), int(y), rows[y][x]);
  return pg;
}

TColor Grey(int v) { return RGB(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)); }

std::vector<int> RowIndexes(const TPixelGraphic& pg, int y) {
  std::vector<int> out;
  for (int x = 0; x < pg.Width(); ++x) out.push_back(int(pg.GetPixelIndex(x, y)));
  return out;
}

// ---- Lookup rules per palette kind ----

struct LookupCase {
  const char* name;
  TPaletteIdent kind;
  TColor colour;
  int index;
};
// Prints a case by its name, so that its test name reads the same in every run.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class PredefinedLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(PredefinedLookup, MapsColourToIndex) {
  const auto c = GetParam();
  TPixelGraphic pg;
  pg.SetPaletteIdent(c.kind);
  EXPECT_EQ(pg.NearestColorIndex(c.colour), c.index);
}
INSTANTIATE_TEST_SUITE_P(
    Kinds, PredefinedLookup,
    ::testing::Values(
        // Brightness 381 and 384 lie either side of the threshold 383.
        LookupCase{"bw127", pBlackWhite, Grey(127), 0}, LookupCase{"bw128", pBlackWhite, Grey(128), 1},
        LookupCase{"sysgray4_192", pSysGray4, RGB(64, 64, 64), 0},
        LookupCase{"sysgray4_193", pSysGray4, RGB(64, 65, 64), 1},
        LookupCase{"sysgray4_671", pSysGray4, Grey(224), 3}, LookupCase{"gray4", pGray4, Grey(43), 1},
        LookupCase{"gray16", pGray16, Grey(9), 1}, LookupCase{"gray256", pGray256, RGB(0, 2, 0), 1},
        LookupCase{"cube125_224", pSpecial125, RGB(224, 0, 0), 100},
        LookupCase{"cube125_223", pSpecial125, RGB(223, 0, 0), 75},
        LookupCase{"cube216", pSpecial216, RGB(27, 25, 255), 36 + 0 + 5},
        // Cell (1,2,3) tries 7, 8, 14: grey 128 is exactly as near as 192 and
        // only a strictly nearer candidate replaces the first.
        LookupCase{"sys16_tie", pSys16, RGB(96, 160, 224), 7},
        LookupCase{"sys16_second", pSys16, RGB(250, 250, 250), 15},
        LookupCase{"sys16_blue", pSys16, RGB(0, 0, 200), 12},
        // Brightness 384 / 3 = 128 is grey 118; 18 / 3 = 6 lies midway
        // between greys 5 (index 5) and 7 (index 6): the lower index wins.
        LookupCase{"gray236", pGray236, RGB(129, 128, 128), 118},
        LookupCase{"gray236_tie", pGray236, Grey(6), 5},
        LookupCase{"special252", pSpecial252, RGB(30, 34, 30), 125}),
    [](const auto& info) { return std::string(info.param.name); });

// The inverse map pre-fills by cell steps, not colour distance: (39,0,0) is 4
// cells from both entries, so the lower index wins although entry 1 is
// nearer; the exact search picks entry 1.
TEST(InverseColourMap, CellStepTiesGoToTheLowerIndex) {
  TPixelGraphic pg;
  pg.SetColorCount(2);
  pg.SetPaletteColor(0, RGB(0, 0, 0));
  pg.SetPaletteColor(1, RGB(64, 0, 0));
  EXPECT_EQ(pg.NearestColorIndex(RGB(39, 0, 0)), 0);
  pg.SetUseColorCache(false);
  EXPECT_EQ(pg.NearestColorIndex(RGB(39, 0, 0)), 1);
}

// Entries sharing a cell: the cell belongs to the lower index, even for the
// higher entry's own colour.
TEST(InverseColourMap, SharedCellGoesToTheLowerIndex) {
  TPixelGraphic pg;
  pg.SetColorCount(2);
  pg.SetPaletteColor(0, RGB(252, 254, 252));
  pg.SetPaletteColor(1, kWhite);
  EXPECT_EQ(pg.NearestColorIndex(kWhite), 0);
}

// ---- Error limiter ----

TEST(DitherLimits, TableForOptimisedAndBlackWhitePalettes) {
  int t32[511], t255[511];
  FillDitherLimitTable(32, true, t32);
  FillDitherLimitTable(255, true, t255);
  struct Point { const int* table; int j, value; };
  for (const Point p : {Point{t32, 15, 15}, {t32, 16, 16}, {t32, 17, 16}, {t32, 18, 17},
                        {t32, 47, 31}, {t32, 48, 32}, {t32, 49, 32}, {t32, 255, 32},
                        {t32, -17, -16}, {t32, -255, -32}, {t255, 126, 126}, {t255, 127, 126},
                        {t255, 128, 127}, {t255, 254, 190}, {t255, 255, 255},
                        {t255, -254, -190}, {t255, -255, -255}})
    EXPECT_EQ(p.table[p.j + 255], p.value) << "t(" << p.j << ")";
}

// ---- ConvertFrom ----

std::unique_ptr<TPixelGraphic> BlackWhiteTarget(int w, int h, bool dither) {
  auto pg = std::make_unique<TPixelGraphic>();
  pg->SetSizeAndFormat(w, h, bc1Bit);
  pg->SetPaletteIdent(pBlackWhite);
  pg->SetDither(dither);
  return pg;
}

// Undithered black and white is a plain threshold on brightness 383.
TEST(ConvertFrom, UnditheredGreysThresholdAt128) {
  for (auto [grey, white] : {std::pair{128, 1}, std::pair{127, 0}}) {
    const auto source = Uniform(5, 3, Grey(grey));
    const auto target = BlackWhiteTarget(5, 3, false);
    target->ConvertFrom(*source);
    for (int y = 0; y < 3; ++y) EXPECT_EQ(RowIndexes(*target, y), std::vector<int>(5, white));
  }
}

TEST(ConvertFrom, DitheredMidGreyMixesBlackAndWhite) {
  const auto source = Uniform(8, 8, Grey(128));
  const auto target = BlackWhiteTarget(8, 8, true);
  target->ConvertFrom(*source);
  int whites = 0;
  for (int y = 0; y < 8; ++y)
    for (int v : RowIndexes(*target, y)) whites += v;
  EXPECT_GT(whites, 16);
  EXPECT_LT(whites, 48);
}

// Row 1 runs right to left, carrying its error leftwards: traced by hand,
// 100 -> black (+100), 144 -> white (-111), 151 -> white. Left to right the
// same row would come out white, black, white.
TEST(ConvertFrom, OddRowsAreScannedRightToLeft) {
  const auto source = FromRows({{Grey(0), Grey(0), Grey(0)}, {Grey(200), Grey(100), Grey(100)}});
  const auto target = BlackWhiteTarget(3, 2, true);
  target->ConvertFrom(*source);
  EXPECT_EQ(RowIndexes(*target, 1), (std::vector<int>{1, 1, 0}));
}

// (128,128,128) and (128,128,135) share a cell 5 steps from both entries, so
// whichever the serpentine scan meets first decides the whole cell.
TEST(ConvertFrom, UnclaimedCellKeepsTheFirstAnswer) {
  const TColor a = Grey(128), b = RGB(128, 128, 135);
  struct Case { std::vector<std::vector<TColor>> rows; int row; std::vector<int> expected; };
  for (const auto& c : {Case{{{a, b}}, 0, {0, 0}},
                        Case{{{RGB(128, 128, 88), RGB(128, 128, 88)}, {a, b}}, 1, {1, 1}}}) {
    const auto source = FromRows(c.rows);
    TPixelGraphic target;
    target.SetSizeAndFormat(2, int(c.rows.size()), bc8Bit);
    target.SetColorCount(2);
    target.SetPaletteColor(0, RGB(128, 128, 88));
    target.SetPaletteColor(1, RGB(128, 128, 175));
    target.SetDither(false);
    target.ConvertFrom(*source);
    EXPECT_EQ(RowIndexes(target, c.row), c.expected);
  }
}

// A picture without a palette must fail at its first pixel and write nothing.
TEST(ConvertFrom, NoPaletteRaisesBeforeAnyPixelIsWritten) {
  for (bool dither : {false, true}) {
    const auto source = Uniform(3, 2, Grey(50));
    TPixelGraphic target;
    target.SetSizeAndFormat(3, 2, bc8Bit);
    target.SetBackground(7);
    target.SetSizeAndFormat(3, 2, bc8Bit);
    target.SetDither(dither);
    int ends = 0;
    target.OnProgressEnd = [&](TPixelGraphic&) { ++ends; };
    try {
      target.ConvertFrom(*source);
      ADD_FAILURE() << "no exception";
    } catch (const EPGNoPalette& e) {
      EXPECT_EQ(std::string(e.what()), "No palette");
    }
    EXPECT_EQ(ends, 0);
    for (int y = 0; y < 2; ++y) EXPECT_EQ(RowIndexes(target, y), std::vector<int>(3, 7));
  }
}

// Abort leaves the rows below untouched, and the end events still fire.
TEST(ConvertFrom, AbortKeepsLaterRowsAndStillEnds) {
  const auto source = Uniform(4, 3, kWhite);
  const auto target = BlackWhiteTarget(4, 3, true);
  std::vector<std::string> events;
  target->OnProgressStart = [&](TPixelGraphic&) { events.push_back("start"); };
  target->OnProgress = [&](TPixelGraphic&, int step, int max, bool& abort) {
    events.push_back(std::to_string(step) + "/" + std::to_string(max));
    abort = true;
  };
  target->OnProgressEnd = [&](TPixelGraphic&) { events.push_back("end"); };
  target->OnChange = [&](TPixelGraphic&) { events.push_back("change"); };
  target->ConvertFrom(*source);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "0/2", "end", "change"}));
  EXPECT_EQ(RowIndexes(*target, 0), std::vector<int>(4, 1));
  EXPECT_EQ(RowIndexes(*target, 1), std::vector<int>(4, 0));
}

TEST(ConvertFrom, OneRowReportsStepZeroOfZero) {
  const auto source = Uniform(4, 1, kWhite);
  const auto target = BlackWhiteTarget(4, 1, false);
  std::vector<std::pair<int, int>> calls;
  target->OnProgress = [&](TPixelGraphic&, int s, int m, bool&) { calls.emplace_back(s, m); };
  target->ConvertFrom(*source);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 0}}));
}

// True colour to true colour is a row copy with no progress.
TEST(ConvertFrom, TrueColourRowsAreCopied) {
  const auto source = FromRows({{RGB(1, 2, 3), RGB(4, 5, 6)}, {RGB(7, 8, 9), kWhite}});
  TPixelGraphic target;
  target.SetSizeAndFormat(2, 2, bc24Bit);
  int calls = 0;
  target.OnProgress = [&](TPixelGraphic&, int, int, bool&) { ++calls; };
  target.ConvertFrom(*source);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(target.GetPixelColor(0, 1), RGB(7, 8, 9));
}

// Independent model of the colour dithering (exact search, optimised-palette
// limit c = 32 soft): guards the kernel's directions and weights, the
// rounding of stored sixteenths and the limiter.
std::vector<std::vector<int>> ReferenceDither(const std::vector<std::vector<TColor>>& rows,
                                              const std::vector<TColor>& palette) {
  auto limit = [](int j) {
    const int a = std::abs(j);
    int v = a < 16 ? a : a <= 48 ? a / 2 + 8 : 32;
    return j < 0 ? -v : v;
  };
  auto read = [](int a) { return a >= 0 ? (a + 8) >> 4 : -((-a + 8) >> 4); };
  const int h = int(rows.size()), w = int(rows[0].size());
  std::vector<std::vector<int>> out(static_cast<std::size_t>(h), std::vector<int>(static_cast<std::size_t>(w)));
  std::vector<std::array<int, 3>> cur(std::size_t(w + 2)), next(std::size_t(w + 2));
  for (int y = 0; y < h; ++y) {
    cur = next;
    for (auto& e : next) e = {0, 0, 0};
    const int dir = y % 2 ? -1 : 1;
    for (int i = 0; i < w; ++i) {
      const int x = dir > 0 ? i : w - 1 - i;
      const TColor c = rows[std::size_t(y)][std::size_t(x)];
      const int in[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
      int v[3];
      for (int ch = 0; ch < 3; ++ch)
        v[ch] = std::clamp(in[ch] + limit(read(cur[std::size_t(x + 1)][std::size_t(ch)])), 0, 255);
      int best = 0, bestD = 1 << 30;
      for (std::size_t k = 0; k < palette.size(); ++k) {
        const int p[3] = {GetRValue(palette[k]), GetGValue(palette[k]), GetBValue(palette[k])};
        const int d = (v[0] - p[0]) * (v[0] - p[0]) + (v[1] - p[1]) * (v[1] - p[1]) +
                      (v[2] - p[2]) * (v[2] - p[2]);
        if (d < bestD) best = int(k), bestD = d;
      }
      out[std::size_t(y)][std::size_t(x)] = best;
      const int p[3] = {GetRValue(palette[std::size_t(best)]), GetGValue(palette[std::size_t(best)]),
                        GetBValue(palette[std::size_t(best)])};
      for (int ch = 0; ch < 3; ++ch) {
        const int d = v[ch] - p[ch];
        cur[std::size_t(x + 1 + dir)][std::size_t(ch)] += 7 * d;
        next[std::size_t(x + 1 + dir)][std::size_t(ch)] += d;
        next[std::size_t(x + 1)][std::size_t(ch)] += 5 * d;
        next[std::size_t(x + 1 - dir)][std::size_t(ch)] += 3 * d;
      }
    }
  }
  return out;
}

TEST(ConvertFrom, ColourDitheringMatchesReferenceModel) {
  std::mt19937 random(7);
  const int w = 13, h = 9;
  std::vector<std::vector<TColor>> rows(h, std::vector<TColor>(w));
  for (auto& row : rows)
    for (auto& c : row) c = TColor(random() & 0xFFFFFF);
  const std::vector<TColor> palette = {RGB(20, 30, 40), RGB(200, 10, 10), RGB(10, 180, 60),
                                       RGB(30, 60, 220), RGB(240, 240, 200), RGB(128, 128, 128)};
  const auto source = FromRows(rows);
  TPixelGraphic target;
  target.SetSizeAndFormat(w, h, bc8Bit);
  target.SetColorCount(int(palette.size()));
  for (std::size_t i = 0; i < palette.size(); ++i) target.SetPaletteColor(int(i), palette[i]);
  target.SetUseColorCache(false);
  target.ConvertFrom(*source);
  const auto expected = ReferenceDither(rows, palette);
  for (int y = 0; y < h; ++y) EXPECT_EQ(RowIndexes(target, y), expected[std::size_t(y)]) << "row " << y;
}

// Dithering onto an optimised palette goes through the inverse map, whose
// per-cell answers are not the exact search's: the indexes are pinned. A
// smooth picture with noise brings dithered colours back to cells already
// answered; with black at index 0 an answer packs to 0, the "not known yet"
// value, and must still come out the same.
struct TPinnedDither {
  const char* Name;
  std::vector<TColor> Palette;
  std::uint64_t Hash;
  friend void PrintTo(const TPinnedDither& c, std::ostream* os) { *os << c.Name; }
};

class InverseMapDithering : public ::testing::TestWithParam<TPinnedDither> {};

TEST_P(InverseMapDithering, StaysAsItWas) {
  const TPinnedDither& c = GetParam();
  const int w = 160, h = 90;
  std::mt19937 random(11);
  std::vector<std::vector<TColor>> rows(h, std::vector<TColor>(w));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int noise = int(random() % 17) - 8;
      rows[std::size_t(y)][std::size_t(x)] =
          RGB(std::uint8_t(std::clamp(x * 255 / w + noise, 0, 255)), std::uint8_t(y * 255 / h),
              std::uint8_t(std::clamp((x + y) * 255 / (w + h) - noise, 0, 255)));
    }
  const auto source = FromRows(rows);
  TPixelGraphic target;
  target.SetSizeAndFormat(w, h, bc8Bit);
  target.SetColorCount(int(c.Palette.size()));
  for (std::size_t i = 0; i < c.Palette.size(); ++i) target.SetPaletteColor(int(i), c.Palette[i]);
  target.SetDither(true);
  target.ConvertFrom(*source);
  std::uint64_t hash = 14695981039346656037ull;
  for (int y = 0; y < h; ++y)
    for (int k : RowIndexes(target, y)) hash = (hash ^ std::uint64_t(k)) * 1099511628211ull;
  EXPECT_EQ(hash, c.Hash);
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, InverseMapDithering,
    ::testing::Values(TPinnedDither{"six_colours",
                                    {RGB(20, 30, 40), RGB(200, 10, 10), RGB(10, 180, 60),
                                     RGB(30, 60, 220), RGB(240, 240, 200), RGB(128, 128, 128)},
                                    14751088226822585589ull},
                      TPinnedDither{"black_first",
                                    {kBlack, kWhite, RGB(200, 10, 10), RGB(10, 180, 60),
                                     RGB(30, 60, 220), RGB(90, 90, 90)},
                                    10624633569380892163ull}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace plumvex
