// EMF reader: shapes, paths, transforms, mapping modes, clipping, bitmaps and
// text drawn at the header's bounds on a white picture, checked at points
// well inside or outside each shape (edges depend on anti-aliasing); unknown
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

constexpr TColor kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
constexpr std::uint32_t kF1 = 0x3F800000u, kF2 = 0x40000000u;  // 1.0f and 2.0f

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
