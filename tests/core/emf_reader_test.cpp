// EMF reader: shapes, paths, transforms, mapping modes, clipping, bitmaps and
// text drawn at the header's bounds on a white picture, checked at points
// well inside or outside each shape (edges depend on anti-aliasing); hatched
// brushes, dashed pens and text backgrounds checked pixel by pixel; unknown
// records are skipped; a giant canvas and a truncated file are refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "support/fixture_metafile.h"

namespace plumvex {
namespace {

using test::TEmfBuilder;
using test::TEmfDib;

constexpr TColor kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
constexpr TColor kYellow = RGB(255, 255, 0);
constexpr std::uint32_t kF1 = 0x3F800000u, kF2 = 0x40000000u;  // 1.0f and 2.0f
constexpr std::uint32_t kFHalf = 0x3F000000u;                   // 0.5f
constexpr std::uint32_t kSetBkMode = 18, kSetBkColor = 25, kTransparent = 1, kOpaque = 2;
constexpr std::uint32_t kTextOpaque = 2, kTextClipped = 4;  // ETO_OPAQUE, ETO_CLIPPED

// A 2 x 2 DIB: red, green on the top row; blue, black below.
TEmfDib Quad(bool topDown = false) { return {2, 2, {kRed, kGreen, kBlue, kBlack}, topDown}; }

struct TEmfCase {
  const char* Name;
  std::function<TEmfBuilder()> Make;
  std::vector<std::tuple<int, int, TColor>> Probes;
  friend void PrintTo(const TEmfCase& c, std::ostream* os) { *os << c.Name; }
};

TEmfBuilder Canvas() { return TEmfBuilder(0, 0, 99, 49); }

std::vector<TEmfCase> Cases() {
  return {
      {"rectangle",
       [] { return std::move(Canvas().NullPen().SolidBrush(1, kRed).Rectangle(10, 10, 40, 30)); },
       {{25, 20, kRed}, {5, 5, kWhite}, {60, 20, kWhite}}},
      // Recorded on a 1200 dpi device: the frame gives the size at 96 dpi and
      // the records, in the device's pixels, are scaled down to it.
      {"recorded_at_1200_dpi",
       [] {
         return std::move(TEmfBuilder(0, 0, 1249, 624).ReferenceDevice(1200).NullPen().SolidBrush(1, kRed)
                              .Rectangle(125, 125, 500, 375));
       },
       {{25, 20, kRed}, {12, 12, kRed}, {38, 28, kRed}, {5, 5, kWhite}, {45, 20, kWhite}, {60, 40, kWhite}}},
      {"ellipse",
       [] { return std::move(Canvas().NullPen().SolidBrush(1, kGreen).Add(42, {0, 0, 100, 50})); },
       {{50, 25, kGreen}, {2, 2, kWhite}, {97, 47, kWhite}}},
      {"polygon16_and_unknown_record",
       [] {
         auto b = Canvas();
         b.NullPen().SolidBrush(1, kBlue).Add(5000, {1, 2, 3});
         // EMR_POLYGON16: bounds, count, points (0,0) (99,0) (0,49)
         b.Add(86, {0, 0, 99, 49, 3, 0, 99, 49u << 16});
         return b;
       },
       {{10, 10, kBlue}, {90, 40, kWhite}}},
      {"pen_line",
       [] {
         auto b = Canvas();
         b.Add(38, {2, 0, 6, 6, kRed});  // EMR_CREATEPEN: solid, 6 units wide
         b.Add(37, {2});
         b.Add(27, {0, 25}).Add(54, {99, 25});  // MOVETOEX, LINETO
         return b;
       },
       {{50, 25, kRed}, {50, 10, kWhite}}},
      {"pen_wider_than_the_picture_covers_it",
       [] {
         auto b = Canvas();
         b.Add(38, {2, 0, 0x7FFFFFFF, 0, kRed}).Add(37, {2});  // a pen 2^31 units wide
         return std::move(b.Add(27, {0, 25}).Add(54, {99, 25}));
       },
       {{5, 2, kRed}, {95, 47, kRed}}},
      {"world_transform_scales",
       [] {
         auto b = Canvas();
         b.Add(35, {kF2, 0, 0, kF2, 0, 0});  // SETWORLDTRANSFORM: scale 2
         return std::move(b.NullPen().SolidBrush(1, kRed).Rectangle(5, 5, 20, 15));
       },
       {{25, 20, kRed}, {45, 20, kWhite}, {8, 8, kWhite}}},
      {"modify_world_transform_translates",
       [] {
         auto b = Canvas();
         b.Add(36, {kF1, 0, 0, kF1, 0x42480000u, 0, 4});  // MWT_SET: move right by 50
         return std::move(b.NullPen().SolidBrush(1, kRed).Rectangle(0, 10, 20, 30));
       },
       {{60, 20, kRed}, {10, 20, kWhite}}},
      {"anisotropic_mapping",
       [] {
         auto b = Canvas();
         b.Add(17, {8}).Add(9, {200, 100}).Add(11, {100, 50});  // MM_ANISOTROPIC, window, viewport
         return std::move(b.NullPen().SolidBrush(1, kRed).Rectangle(20, 20, 80, 60));
       },
       {{25, 20, kRed}, {45, 20, kWhite}}},
      {"lometric_mapping_y_up",
       [] {
         auto b = Canvas();
         // MM_LOMETRIC (0.1 mm, y up); viewport origin at the bottom left.
         b.Add(17, {2}).Add(12, {0, 49});
         return std::move(b.NullPen().SolidBrush(1, kRed).Rectangle(0, 0, 50, 50));
       },
       {{2, 47, kRed}, {2, 25, kWhite}, {25, 47, kWhite}}},
      {"path_filled",
       [] {
         auto b = Canvas();
         b.NullPen().SolidBrush(1, kGreen).Add(59, {});
         b.Rectangle(10, 10, 40, 30).Rectangle(60, 10, 90, 30);
         return std::move(b.Add(60, {}).Add(62, {0, 0, 99, 49}));  // ENDPATH, FILLPATH
       },
       {{25, 20, kGreen}, {75, 20, kGreen}, {50, 20, kWhite}}},
      {"clip_rectangle",
       [] {
         auto b = Canvas();
         b.Add(30, {0, 0, 20, 50});  // INTERSECTCLIPRECT
         return std::move(b.NullPen().SolidBrush(1, kRed).Rectangle(10, 10, 40, 30));
       },
       {{15, 20, kRed}, {30, 20, kWhite}}},
      {"exclude_clip_rectangle",
       [] {
         auto b = Canvas();
         b.Add(29, {20, 0, 40, 50});  // EXCLUDECLIPRECT
         return std::move(b.NullPen().SolidBrush(1, kRed).Rectangle(10, 10, 60, 30));
       },
       {{15, 20, kRed}, {30, 20, kWhite}, {50, 20, kRed}}},
      {"select_clip_region_rectangles",
       [] {
         auto b = Canvas();
         // EXTSELECTCLIPRGN, RGN_COPY: two rectangles in device units.
         b.Add(75, {64, 5, 32, 1, 2, 32, 10, 10, 40, 40, 10, 10, 20, 40, 30, 10, 40, 40});
         return std::move(b.NullPen().SolidBrush(1, kRed).Rectangle(0, 0, 100, 50));
       },
       {{15, 20, kRed}, {25, 20, kWhite}, {35, 20, kRed}, {5, 5, kWhite}, {15, 45, kWhite}}},
      {"select_clip_region_difference",
       [] {
         auto b = Canvas();
         b.Add(75, {48, 4, 32, 1, 1, 16, 20, 0, 40, 50, 20, 0, 40, 50});  // RGN_DIFF
         return std::move(b.NullPen().SolidBrush(1, kRed).Rectangle(10, 10, 60, 30));
       },
       {{15, 20, kRed}, {30, 20, kWhite}, {50, 20, kRed}}},
      {"select_clip_region_without_region_ends_clipping",
       [] {
         auto b = Canvas();
         b.Add(30, {0, 0, 20, 50}).Add(75, {0, 5});  // INTERSECTCLIPRECT, then RGN_COPY of nothing
         return std::move(b.NullPen().SolidBrush(1, kRed).Rectangle(10, 10, 40, 30));
       },
       {{15, 20, kRed}, {30, 20, kRed}}},
      {"select_clip_path",
       [] {
         auto b = Canvas();
         b.Add(59, {}).Rectangle(50, 0, 100, 50).Add(60, {}).Add(67, {5});  // path, SELECTCLIPPATH RGN_COPY
         return std::move(b.NullPen().SolidBrush(1, kRed).Rectangle(0, 10, 100, 40));
       },
       {{75, 25, kRed}, {25, 25, kWhite}}},
      {"clip_inside_a_path_keeps_the_path",
       [] {
         auto b = Canvas();
         b.NullPen().SolidBrush(1, kGreen).Add(59, {}).Rectangle(10, 10, 40, 30);
         b.Add(30, {0, 0, 30, 50});  // INTERSECTCLIPRECT while the path is open
         return std::move(b.Add(60, {}).Add(62, {0, 0, 99, 49}));
       },
       {{20, 20, kGreen}, {35, 20, kWhite}}},
      {"save_and_restore_dc",
       [] {
         auto b = Canvas();
         b.Add(33, {}).Add(30, {0, 0, 20, 50}).Add(34, {0xFFFFFFFFu});  // SAVEDC, clip, RESTOREDC -1
         return std::move(b.NullPen().SolidBrush(1, kRed).Rectangle(10, 10, 40, 30));
       },
       {{15, 20, kRed}, {30, 20, kRed}}},
      {"stretched_dib",
       [] {
         auto b = Canvas();
         return std::move(b.StretchDib(60, 10, 20, 20, 2, 2, {kRed, kGreen, kBlue, kBlack}));
       },
       {{64, 14, kRed}, {75, 14, kGreen}, {64, 26, kBlue}, {75, 26, kBlack}, {50, 20, kWhite}}},
      // STRETCHDIBITS counts the source rectangle from the first stored row:
      // the bottom one of a bottom-up DIB, the top one of a top-down DIB.
      {"stretchdibits_bottom_up_source_from_the_bottom",
       [] {
         auto b = Canvas();
         b.StretchDib({10, 10, 20, 20}, {0, 0, 1, 1}, Quad());
         return std::move(b.StretchDib({40, 10, 20, 20}, {1, 1, 1, 1}, Quad()));
       },
       {{20, 20, kBlue}, {50, 20, kGreen}, {70, 20, kWhite}}},
      {"stretchdibits_top_down_source_from_the_top",
       [] {
         auto b = Canvas();
         b.StretchDib({10, 10, 20, 20}, {0, 0, 1, 1}, Quad(true));
         return std::move(b.StretchDib({40, 10, 20, 20}, {1, 1, 1, 1}, Quad(true)));
       },
       {{20, 20, kRed}, {50, 20, kBlack}, {70, 20, kWhite}}},
      {"stretchdibits_top_down_whole",
       [] { return std::move(Canvas().StretchDib({60, 10, 20, 20}, {0, 0, 2, 2}, Quad(true))); },
       {{64, 14, kRed}, {75, 14, kGreen}, {64, 26, kBlue}, {75, 26, kBlack}}},
      {"stretchdibits_with_a_dib_the_bmp_reader_refuses_is_skipped",
       [] {
         auto b = Canvas();
         // A 1 x 1 JPEG-compressed DIB (BI_JPEG) drawn at (60, 10, 20, 20).
         b.Add(81, {0, 0, 0, 0, 60, 10, 0, 0, 1, 1, 80, 40, 120, 4, 0, 0x00CC0020, 20, 20,
                    40, 1, 1, 1 | (24u << 16), 4, 4, 0, 0, 0, 0, 0});
         return std::move(b.NullPen().SolidBrush(1, kRed).Rectangle(10, 10, 40, 30));
       },
       {{25, 20, kRed}, {70, 20, kWhite}}},
      // BITBLT: source (10, 0) to (30, 20) in units of a tenth of a pixel is
      // the bitmap's right column and, past its edge, nothing.
      {"bitblt_source_transform_and_origin",
       [] {
         return std::move(Canvas().Blit({60, 10, 20, 20}, {10, 0, 0, 0}, {0.1f, 0, 0, 0.1f, 0, 0}, Quad(), false));
       },
       {{65, 15, kGreen}, {65, 25, kBlack}, {75, 15, kWhite}, {55, 15, kWhite}}},
      {"stretchblt_source_transform_moves",
       [] { return std::move(Canvas().Blit({10, 10, 20, 20}, {0, 0, 1, 1}, {1, 0, 0, 1, 1, 1}, Quad(), true)); },
       {{15, 15, kBlack}, {25, 25, kBlack}}},
      {"stretchblt_source_rectangle",
       [] { return std::move(Canvas().Blit({10, 10, 20, 20}, {1, 0, 1, 2}, {1, 0, 0, 1, 0, 0}, Quad(), true)); },
       {{20, 15, kGreen}, {20, 25, kBlack}}},
      {"stretchblt_negative_source_width_mirrors",
       [] { return std::move(Canvas().Blit({10, 10, 20, 20}, {2, 0, -2, 2}, {1, 0, 0, 1, 0, 0}, Quad(), true)); },
       {{15, 15, kGreen}, {25, 15, kRed}, {15, 25, kBlack}, {25, 25, kBlue}}},
      {"bitblt_zero_source_transform_taken_as_identity",
       [] { return std::move(Canvas().Blit({10, 10, 1, 1}, {1, 1, 0, 0}, {0, 0, 0, 0, 0, 0}, Quad(), false)); },
       {{10, 10, kBlack}, {11, 10, kWhite}}},
      // Text backgrounds: the OPAQUE mode fills the letters' cells (here
      // above the capitals), ETO_OPAQUE the record's rectangle in any mode.
      {"text_opaque_background",
       [] {
         auto b = Canvas();
         b.Add(kSetBkMode, {kOpaque}).Add(kSetBkColor, {kGreen});
         return std::move(b.Text(5, 5, 30, u"HH"));
       },
       {{7, 7, kGreen}, {95, 45, kWhite}}},
      {"text_transparent_background",
       [] {
         auto b = Canvas();
         b.Add(kSetBkMode, {kTransparent}).Add(kSetBkColor, {kGreen});
         return std::move(b.Text(5, 5, 30, u"HH"));
       },
       {{7, 7, kWhite}, {95, 45, kWhite}}},
      {"text_opaque_rectangle_without_letters",
       [] {
         auto b = Canvas();
         b.Add(kSetBkMode, {kTransparent}).Add(kSetBkColor, {kGreen});
         return std::move(b.Text(0, 0, 30, u"", kTextOpaque, {50, 10, 90, 40}));
       },
       {{70, 25, kGreen}, {51, 11, kGreen}, {45, 25, kWhite}, {95, 25, kWhite}}},
      {"bounds_offset",
       [] { return std::move(TEmfBuilder(100, 100, 199, 149).NullPen().SolidBrush(1, kRed).Rectangle(110, 110, 140, 130)); },
       {{25, 20, kRed}, {5, 5, kWhite}}},
  };
}

class EmfPictures : public ::testing::TestWithParam<TEmfCase> {};

TEST_P(EmfPictures, DrawsTheRecords) {
  TIOParamsVals params;
  const TBitmap bmp = ReadImage(GetParam().Make().Finish(), "f.emf", params);
  ASSERT_EQ(bmp.Width(), 100);
  ASSERT_EQ(bmp.Height(), 50);
  EXPECT_EQ(bmp.BitsPerPixel(), 24);
  for (const auto& [x, y, colour] : GetParam().Probes) EXPECT_EQ(bmp.PixelColor(x, y), colour) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Cases, EmfPictures, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// Text is drawn with a system font at the font's height: some dark pixels
// inside the text's box, none far from it.
TEST(EmfReader, TextIsDrawnAtTheFontHeight) {
  TIOParamsVals params;
  const TBitmap bmp = ReadImage(Canvas().Text(5, 5, 30, u"HH").Finish(), "text.emf", params);
  int dark = 0, stray = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) {
      const bool isDark = GetRValue(bmp.PixelColor(x, y)) < 128;
      const bool inBox = x < 60 && y < 40;
      dark += isDark && inBox;
      stray += isDark && !inBox;
    }
  EXPECT_GT(dark, 40);
  EXPECT_EQ(stray, 0);
}

// Hatched brushes: 8-pixel hatches of one-pixel lines in the brush colour,
// their gaps in the background colour (OPAQUE) or left as they were
// (TRANSPARENT). Each family of lines is a set of pixels where
// (a * x + b * y) mod 8 is one value; the value depends on the hatch cell's
// layout and is not checked.
struct THatchCase {
  const char* Name;
  std::uint32_t Hatch;                         // HS_*
  std::vector<std::pair<int, int>> Families;   // (a, b) of each family of lines
  bool Opaque;
  friend void PrintTo(const THatchCase& c, std::ostream* os) { *os << c.Name; }
};

class EmfHatches : public ::testing::TestWithParam<THatchCase> {};

TEST_P(EmfHatches, DrawsOnePixelLinesEveryEightPixels) {
  const THatchCase& c = GetParam();
  auto b = Canvas();
  b.NullPen().SolidBrush(1, kRed).Rectangle(0, 0, 100, 50);  // what TRANSPARENT gaps show
  b.Add(kSetBkMode, {c.Opaque ? kOpaque : kTransparent}).Add(kSetBkColor, {kYellow});
  b.Add(39, {2, 2, kBlue, c.Hatch}).Add(37, {2});  // BS_HATCHED
  b.Rectangle(8, 8, 72, 40);
  TIOParamsVals params;
  const TBitmap bmp = ReadImage(b.Finish(), "hatch.emf", params);
  const TColor gap = c.Opaque ? kYellow : kRed;

  std::vector<std::vector<bool>> onLine(50, std::vector<bool>(100, false));
  for (int y = 10; y < 38; ++y)
    for (int x = 10; x < 70; ++x) {
      const TColor pixel = bmp.PixelColor(x, y);
      ASSERT_TRUE(pixel == kBlue || pixel == gap) << x << "," << y << ": " << std::hex << pixel;
      onLine[std::size_t(y)][std::size_t(x)] = pixel == kBlue;
    }
  EXPECT_EQ(bmp.PixelColor(4, 4), kRed) << "outside the rectangle";
  // Some choice of one value per family gives exactly the pixels on lines.
  const std::size_t families = c.Families.size();
  bool matched = false;
  for (int phases = 0; phases < (families == 1 ? 8 : 64) && !matched; ++phases) {
    bool all = true;
    for (int y = 10; y < 38 && all; ++y)
      for (int x = 10; x < 70 && all; ++x) {
        bool expected = false;
        for (std::size_t f = 0; f < families; ++f) {
          const int phase = f == 0 ? phases % 8 : phases / 8;
          expected |= ((c.Families[f].first * x + c.Families[f].second * y) % 8 + 8) % 8 == phase;
        }
        all = expected == onLine[std::size_t(y)][std::size_t(x)];
      }
    matched = all;
  }
  EXPECT_TRUE(matched) << "the lines do not form the hatch's pattern";
}

INSTANTIATE_TEST_SUITE_P(Cases, EmfHatches,
                         ::testing::Values(THatchCase{"horizontal", 0, {{0, 1}}, true},
                                           THatchCase{"vertical", 1, {{1, 0}}, true},
                                           THatchCase{"forward_diagonal_down_to_the_right", 2, {{1, -1}}, true},
                                           THatchCase{"backward_diagonal_up_to_the_right", 3, {{1, 1}}, true},
                                           THatchCase{"cross", 4, {{0, 1}, {1, 0}}, true},
                                           THatchCase{"diagonal_cross", 5, {{1, -1}, {1, 1}}, true},
                                           THatchCase{"cross_transparent_gaps", 4, {{0, 1}, {1, 0}}, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Dashed pens: a horizontal line along row 25 over a red band, checked
// pixel by pixel: dashes in blue, gaps in the background colour (OPAQUE,
// white unless set) or red (TRANSPARENT).
struct TDashCase {
  const char* Name;
  std::function<void(TEmfBuilder&)> SelectPen;
  std::vector<int> Dashes;  // on, off, ... in pixels; empty: solid
  TColor Gap;
  friend void PrintTo(const TDashCase& c, std::ostream* os) { *os << c.Name; }
};

// EMR_CREATEPEN (LOGPEN) and EMR_EXTCREATEPEN (LOGPENEX without a brush
// bitmap) as handle 2, selected.
std::function<void(TEmfBuilder&)> OldPen(std::uint32_t style, std::uint32_t width) {
  return [=](TEmfBuilder& b) { b.Add(38, {2, style, width, 0, kBlue}).Add(37, {2}); };
}
std::function<void(TEmfBuilder&)> ExtPen(std::uint32_t style, std::uint32_t width, std::vector<std::uint32_t> entries = {}) {
  return [=](TEmfBuilder& b) {
    std::vector<std::uint32_t> words = {2, 0, 0, 0, 0, style, width, 0, kBlue, 0, std::uint32_t(entries.size())};
    words.insert(words.end(), entries.begin(), entries.end());
    b.Add(95, words).Add(37, {2});
  };
}
constexpr std::uint32_t kGeometric = 0x00010000;

std::vector<TDashCase> DashCases() {
  return {
      {"solid", OldPen(0, 0), {}, kWhite},
      {"dash", OldPen(1, 0), {18, 6}, kWhite},
      {"dot", OldPen(2, 0), {3, 3}, kWhite},
      {"dash_dot", OldPen(3, 0), {9, 6, 3, 6}, kWhite},
      {"dash_dot_dot", OldPen(4, 0), {9, 3, 3, 3, 3, 3}, kWhite},
      {"gaps_in_the_background_colour",
       [](TEmfBuilder& b) { b.Add(kSetBkColor, {kYellow}), OldPen(1, 0)(b); }, {18, 6}, kYellow},
      {"transparent_gaps",
       [](TEmfBuilder& b) { b.Add(kSetBkMode, {kTransparent}), OldPen(1, 0)(b); }, {18, 6}, kRed},
      {"old_style_pen_wider_than_one_is_solid", OldPen(1, 4), {}, kWhite},
      {"geometric_dash_scales_with_the_width", ExtPen(kGeometric | 1, 4), {12, 4}, kWhite},
      {"cosmetic_extended_dot", ExtPen(2, 1), {3, 3}, kWhite},
      {"cosmetic_user_style", ExtPen(7, 1, {5, 2}), {5, 2}, kWhite},
      {"geometric_user_style_in_logical_units", ExtPen(kGeometric | 7, 2, {4, 4}), {4, 4}, kWhite},
      {"user_style_without_lengths_is_solid", ExtPen(7, 1, {0, 0}), {}, kWhite},
  };
}

class EmfDashes : public ::testing::TestWithParam<TDashCase> {};

TEST_P(EmfDashes, DrawsThePatternAlongTheLine) {
  const TDashCase& c = GetParam();
  auto b = Canvas();
  b.NullPen().SolidBrush(1, kRed).Rectangle(0, 20, 100, 31);
  c.SelectPen(b);
  b.Add(35, {kF1, 0, 0, kF1, 0, kFHalf});  // lines on whole pixel rows
  b.Add(27, {0, 25}).Add(54, {100, 25});
  TIOParamsVals params;
  const TBitmap bmp = ReadImage(b.Finish(), "dash.emf", params);
  int period = 0;
  for (int d : c.Dashes) period += d;
  for (int x = 0; x < 96; ++x) {
    bool on = true;
    if (period > 0) {
      int at = x % period;
      for (std::size_t i = 0; i < c.Dashes.size() && at >= c.Dashes[i]; ++i) at -= c.Dashes[i], on = i % 2 == 1;
    }
    EXPECT_EQ(bmp.PixelColor(x, 25), on ? kBlue : c.Gap) << "x " << x;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EmfDashes, ::testing::ValuesIn(DashCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// Where letters land: "HH" 30 units high at (5, 5), dark pixels counted in
// columns where some must be and in columns where none may be.
struct TTextPlacementCase {
  const char* Name;
  std::function<TEmfBuilder()> Make;
  int InkFrom, InkTo;      // some dark pixels in these columns
  int BlankFrom, BlankTo;  // none in these
  friend void PrintTo(const TTextPlacementCase& c, std::ostream* os) { *os << c.Name; }
};

class EmfTextPlacement : public ::testing::TestWithParam<TTextPlacementCase> {};

TEST_P(EmfTextPlacement, PutsTheLettersWhereTheRecordSays) {
  const TTextPlacementCase& c = GetParam();
  TIOParamsVals params;
  const TBitmap bmp = ReadImage(c.Make().Finish(), "text.emf", params);
  int ink = 0, stray = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) {
      const bool dark = GetRValue(bmp.PixelColor(x, y)) < 128;
      ink += dark && x >= c.InkFrom && x < c.InkTo;
      stray += dark && x >= c.BlankFrom && x < c.BlankTo;
    }
  EXPECT_GT(ink, 10);
  EXPECT_EQ(stray, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmfTextPlacement,
    ::testing::Values(
        // ETO_CLIPPED keeps the letters inside the record's rectangle.
        TTextPlacementCase{"clipped_to_the_rectangle",
                           [] { return Canvas().Text(5, 5, 30, u"HH", kTextClipped, {0, 0, 12, 50}); }, 0, 12, 12, 100},
        // The writer's advances place the second letter 45 units on,
        // however wide the drawing font's letters are.
        TTextPlacementCase{"second_letter_at_the_writers_advance",
                           [] { return Canvas().Text(5, 5, 30, u"HH", 0, {}, 45); }, 50, 80, 32, 50}),
    [](const auto& info) { return std::string(info.param.Name); });

// Records that are not drawn are skipped without a word on the terminal
// (the record library warns about a few types it cannot check, such as
// POLYTEXTOUTW).
TEST(EmfReader, UnknownRecordsAreSkippedQuietly) {
  auto b = Canvas();
  b.Add(5000, {1, 2, 3}).Add(0, {}).Add(97, std::vector<std::uint32_t>(20, 0)).NullPen().SolidBrush(1, kRed).Rectangle(10, 10, 40, 30);
  TIOParamsVals params;
  ::testing::internal::CaptureStderr();
  const TBitmap bmp = ReadImage(b.Finish(), "unknown.emf", params);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(bmp.PixelColor(25, 20), kRed);
}

TEST(EmfReader, GiantCanvasIsRefusedBeforeDrawing) {
  TIOParamsVals params;
  try {
    ReadImage(TEmfBuilder(0, 0, 99999, 99999).Finish(), "giant.emf", params);
    FAIL() << "drew a giant metafile";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find("giant.emf: EMF picture too large"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace plumvex
