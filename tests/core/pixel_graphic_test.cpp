#include "core/colour/pixel_graphic.h"

#include <gtest/gtest.h>

namespace plumvex {
namespace {

// A wrong stride or bit order corrupts every file written from the store.
TEST(PixelGraphic, OnePixelRowsArePaddedToFourBytes) {
  for (TBitCount f : {bc1Bit, bc4Bit, bc8Bit, bc24Bit}) {
    TPixelGraphic pg;
    pg.SetSizeAndFormat(1, 1, f);
    EXPECT_EQ(pg.RowStride(), 4);
    EXPECT_EQ(pg.ImageSize(), 4);
  }
  TPixelGraphic pg;
  pg.SetSizeAndFormat(3, 2, bc24Bit);
  EXPECT_EQ(pg.RowStride(), 12);
}

}  // namespace
}  // namespace plumvex
