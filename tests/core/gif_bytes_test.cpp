// Whole reduced GIF files pinned byte for byte: palette building, mapping or
// dithering, the frame indexes and the LZW coder together. Any change of a
// single index, palette entry or code changes the file's hash, so speed work on
// those loops cannot drift from the bytes every earlier version wrote.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/colour/pixel_graphic.h"
#include "core/writers/gif_writer.h"

namespace plumvex {
namespace {

// A photo-like 24-bit picture: smooth gradients, a flat area, hard edges and
// noise, so that dithering, unclaimed cells of the inverse map and LZW table
// clears all occur.
std::unique_ptr<TPixelGraphic> PhotoLike(int w, int h) {
  auto pg = std::make_unique<TPixelGraphic>();
  pg->SetSizeAndFormat(w, h, bc24Bit);
  std::uint32_t seed = 12345;
  auto noise = [&seed](int span) {
    seed = seed * 1664525u + 1013904223u;
    return int((seed >> 24) % std::uint32_t(span)) - span / 2;
  };
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = pg->ScanLine(y);
    for (int x = 0; x < w; ++x, row += 3) {
      int r = x * 255 / w, g = y * 255 / h, b = (x + y) * 127 / (w + h) + 60;
      if (x > w / 2 && y < h / 3) r = 200, g = 40, b = 90;  // flat area
      if ((x / 23 + y / 17) % 5 == 0) b = 255 - b;           // hard edges
      r += noise(24), g += noise(16), b += noise(32);
      row[0] = std::uint8_t(std::clamp(b, 0, 255));
      row[1] = std::uint8_t(std::clamp(g, 0, 255));
      row[2] = std::uint8_t(std::clamp(r, 0, 255));
    }
  }
  return pg;
}

std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

struct TPinnedGif {
  const char* Name;
  int Colors;
  bool Dither;
  bool Interlaced;
  std::size_t Size;
  std::uint64_t Hash;
};
void PrintTo(const TPinnedGif& c, std::ostream* os) { *os << c.Name; }

class ReducedGifBytes : public ::testing::TestWithParam<TPinnedGif> {};

// The reduction in the pipelines' order: size, optimised palette (or black
// and white), dithering flag, conversion, hand-over, GIF encoding.
TEST_P(ReducedGifBytes, StayAsTheyWere) {
  const TPinnedGif c = GetParam();
  const auto source = PhotoLike(331, 197);
  TPixelGraphic work;
  if (c.Colors == 2) {
    work.SetSizeAndFormat(source->Width(), source->Height(), bc1Bit);
    work.SetPaletteIdent(pBlackWhite);
  } else {
    work.SetSizeAndFormat(source->Width(), source->Height(), c.Colors <= 16 ? bc4Bit : bc8Bit);
    work.CreateOptimizedPalette(*source, c.Colors, false);
  }
  work.SetDither(c.Dither);
  work.ConvertFrom(*source);
  TBitmap bitmap;
  work.SaveToBitmap(bitmap);
  std::vector<std::uint8_t> gif;
  ASSERT_TRUE(EncodeGif(gif, bitmap, c.Interlaced, true, bitmap.PixelColor(0, bitmap.Height() - 1)));
  EXPECT_EQ(gif.size(), c.Size);
  EXPECT_EQ(Fnv1a(gif), c.Hash);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ReducedGifBytes,
    ::testing::Values(TPinnedGif{"c256_dither", 256, true, false, 34580, 561517002757315775ull},
                      TPinnedGif{"c256_plain", 256, false, false, 30164, 6760617714865235034ull},
                      TPinnedGif{"c256_dither_interlaced", 256, true, true, 42002, 3117868624197385997ull},
                      TPinnedGif{"c64_dither", 64, true, false, 21372, 13291326497740986880ull},
                      TPinnedGif{"c16_dither", 16, true, false, 13276, 16554761579919447732ull},
                      TPinnedGif{"c16_plain", 16, false, true, 7844, 4373648025605894874ull},
                      TPinnedGif{"c2_dither", 2, true, false, 7091, 17744283018313922193ull},
                      TPinnedGif{"c2_plain", 2, false, false, 1487, 15545458828112276328ull}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace plumvex
