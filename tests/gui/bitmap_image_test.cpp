// The adapter from the core's device bitmap to the views' QImage: every depth,
// widths that end a row on each byte of a 4-byte group, and colour indexes
// past the table (shown black), compared pixel by pixel with the bitmap's own
// reading.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "gui/platform/bitmap_image.h"

namespace plumvex::gui {
namespace {

struct TImageCase {
  int Bits;
  int Width;
  friend void PrintTo(const TImageCase& c, std::ostream* os) { *os << c.Bits << "bit_w" << c.Width; }
};

// Pixels that use every byte of a row; indexed pictures get a table of five
// colours so that higher indexes must read as black.
TBitmap Sample(const TImageCase& c) {
  TBitmap b(c.Width, 3, c.Bits);
  if (c.Bits < 24) b.Palette() = {RGB(10, 20, 30), RGB(200, 100, 50), RGB(0, 255, 0), RGB(1, 2, 3), RGB(250, 0, 250)};
  const int maxIndex = c.Bits == 1 ? 1 : c.Bits == 4 ? 15 : 255;
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      if (c.Bits == 24) {
        b.SetPixelColor(x, y, RGB(x * 37 + y, 255 - x * 11, (x * y * 7) & 0xFF));
      } else {
        b.SetPixelIndex(x, y, (x * 3 + y) % (maxIndex + 1));
      }
    }
  }
  return b;
}

class BitmapToImage : public ::testing::TestWithParam<TImageCase> {};

// Guards the row conversions against reading the wrong bytes: a 24-bit row is
// read four bytes at a time except for its last pixel, an indexed row through
// a lookup table.
TEST_P(BitmapToImage, ShowsEveryPixelAsTheBitmapReadsIt) {
  const TBitmap bitmap = Sample(GetParam());
  const QImage image = ToQImage(bitmap);
  ASSERT_EQ(image.size(), QSize(bitmap.Width(), bitmap.Height()));
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TColor c = bitmap.PixelColor(x, y);
      ASSERT_EQ(image.pixel(x, y), qRgb(GetRValue(c), GetGValue(c), GetBValue(c))) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, BitmapToImage,
                         ::testing::Values(TImageCase{24, 1}, TImageCase{24, 4}, TImageCase{24, 5},
                                           TImageCase{24, 7}, TImageCase{8, 9}, TImageCase{4, 7},
                                           TImageCase{1, 13}),
                         [](const auto& info) {
                           return std::to_string(info.param.Bits) + "bit_width" + std::to_string(info.param.Width);
                         });

TEST(BitmapToImage, EmptyBitmapGivesNullImage) { EXPECT_TRUE(ToQImage(TBitmap()).isNull()); }

class StoredRows : public ::testing::TestWithParam<TImageCase> {};

// Guards the views' zero-copy form: every pixel reads as the bitmap's own, the
// rows counted from the bottom, an index past the palette as black; true colour
// and 8- and 1-bit pictures are the bitmap's own pixel block.
TEST_P(StoredRows, ShowsEveryPixelBottomRowFirst) {
  const auto bitmap = std::make_shared<const TBitmap>(Sample(GetParam()));
  const QImage image = StoredRowsImage(bitmap);
  ASSERT_EQ(image.size(), QSize(bitmap->Width(), bitmap->Height()));
  if (bitmap->BitsPerPixel() != 4) {
    EXPECT_EQ(image.constBits(), bitmap->Bits());
  }
  const int h = bitmap->Height();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < bitmap->Width(); ++x) {
      const TColor c = bitmap->PixelColor(x, y);
      ASSERT_EQ(image.pixel(x, h - 1 - y), qRgb(GetRValue(c), GetGValue(c), GetBValue(c))) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, StoredRows,
                         ::testing::Values(TImageCase{24, 1}, TImageCase{24, 5}, TImageCase{8, 9},
                                           TImageCase{4, 7}, TImageCase{1, 13}),
                         [](const auto& info) {
                           return std::to_string(info.param.Bits) + "bit_width" + std::to_string(info.param.Width);
                         });

// The image keeps the bitmap it shows alive after every other holder let go.
TEST(StoredRows, KeepsTheBitmapAlive) {
  auto bitmap = std::make_shared<const TBitmap>(Sample({24, 5}));
  const QRgb expected = ToQImage(*bitmap).pixel(1, 1);
  const std::weak_ptr<const TBitmap> watch = bitmap;
  QImage image = StoredRowsImage(std::move(bitmap));
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(image.pixel(1, image.height() - 2), expected);
  image = QImage();
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(StoredRowsImage(nullptr).isNull());
}

// A copy of the image (the view keeps one) outlives the converted original.
TEST(BitmapToImage, CopiesOutliveTheOriginal) {
  QImage copy;
  {
    const QImage image = ToQImage(Sample({24, 5}));
    copy = image;
  }
  EXPECT_EQ(copy.pixel(1, 1), ToQImage(Sample({24, 5})).pixel(1, 1));
}

}  // namespace
}  // namespace plumvex::gui
