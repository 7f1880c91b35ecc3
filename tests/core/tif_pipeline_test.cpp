#include "core/pipelines/tif_pipeline.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <tuple>
#include <vector>

#include "support/test_files.h"

namespace plumvex {
namespace {

using test::TScratchDir;

// Left half dark grey, right half light grey, with a colourful top band: any
// dithering scatters mixed pixels through the flat halves.
TBitmap Greys(int w = 32, int h = 20) {
  TBitmap b(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t v = x < w / 2 ? 70 : 190;
      b.SetPixelColor(x, y, y < 3 ? RGB(std::uint8_t(x * 8), 40, 200) : RGB(v, v, v));
    }
  return b;
}

TCompressionSettings Tif(bool bw, int compression, int xDpi = 300, int yDpi = 300) {
  TCompressionSettings s;
  s.TIF_bw = bw;
  s.TIF_compression = compression;
  s.TIF_xdpi = xDpi;
  s.TIF_ydpi = yDpi;
  return s;
}

// Opens a written TIFF with libtiff for checking its tags and rows.
class TTiffFile {
 public:
  explicit TTiffFile(const std::filesystem::path& p) : tif_(TIFFOpen(p.c_str(), "r")) {}
  ~TTiffFile() {
    if (tif_) TIFFClose(tif_);
  }
  TIFF* Tif() const { return tif_; }
  std::uint16_t U16(ttag_t tag) const {
    std::uint16_t v = 0;
    TIFFGetField(tif_, tag, &v);
    return v;
  }
  float Float(ttag_t tag) const {
    float v = 0;
    TIFFGetField(tif_, tag, &v);
    return v;
  }

 private:
  TIFF* tif_;
};

struct TSchemeCase { int Choice; std::uint16_t Tag; };
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const TSchemeCase& c, std::ostream* os) {
  *os << "Choice=" << ::testing::PrintToString(c.Choice) << " Tag=" << ::testing::PrintToString(c.Tag);
}

class TifBlackWhite : public ::testing::TestWithParam<TSchemeCase> {};

// Black-and-white mode stores 1 bit per pixel, the chosen scheme and both
// resolutions unchanged, even when they differ.
TEST_P(TifBlackWhite, StoresOneBitWithSchemeAndResolution) {
  TScratchDir dir;
  TPGImage work;
  const auto r = RunTifPipeline(Greys(), Tif(true, GetParam().Choice, 200, 100), work, dir / "temp.tif");
  TTiffFile file(dir / "temp.tif");
  ASSERT_TRUE(file.Tif()) << r.Error;
  EXPECT_EQ(file.U16(TIFFTAG_BITSPERSAMPLE), 1);
  EXPECT_EQ(file.U16(TIFFTAG_COMPRESSION), GetParam().Tag);
  EXPECT_EQ(file.Float(TIFFTAG_XRESOLUTION), 200.0f);
  EXPECT_EQ(file.Float(TIFFTAG_YRESOLUTION), 100.0f);
  EXPECT_EQ(work.PixelGraphic()->BitCount(), bc1Bit);
  ASSERT_TRUE(r.Created) << r.Error;
  EXPECT_EQ(r.Width, 32);
  EXPECT_EQ(r.Height, 20);
  EXPECT_EQ(r.FileSize, std::filesystem::file_size(dir / "temp.tif"));
  EXPECT_EQ(ToTrueColor(r.ReadBack).PixelColor(31, 5), kWhite);
}
INSTANTIATE_TEST_SUITE_P(Schemes, TifBlackWhite,
                         ::testing::Values(TSchemeCase{tcNone, COMPRESSION_NONE},
                                           TSchemeCase{tcPackBits, COMPRESSION_PACKBITS},
                                           TSchemeCase{tcCcittG3_1D, COMPRESSION_CCITTFAX3},
                                           TSchemeCase{tcCcittG3_2D, COMPRESSION_CCITTFAX3},
                                           TSchemeCase{tcCcittG4, COMPRESSION_CCITTFAX4}));

// The conversion must never dither, even when the persistent work image was
// left with dithering on: each flat grey half comes out as one colour.
TEST(TifPipeline, BlackAndWhiteIsNeverDithered) {
  TScratchDir dir;
  TPGImage work;
  work.PixelGraphic()->SetDither(true);
  RunTifPipeline(Greys(), Tif(true, tcPackBits), work, dir / "temp.tif");
  const TPixelGraphic& w = *work.PixelGraphic();
  ASSERT_EQ(w.Width(), 32);
  for (int half = 0; half < 2; ++half) {
    const TColor first = w.GetPixelColor(half * 16, 5);
    for (int y = 5; y < 20; ++y)
      for (int x = half * 16; x < half * 16 + 16; ++x) ASSERT_EQ(w.GetPixelColor(x, y), first) << x << "," << y;
  }
  EXPECT_EQ(w.GetPixelColor(0, 5), kBlack);
  EXPECT_EQ(w.GetPixelColor(31, 5), kWhite);
}

// Colour mode stores 24-bit RGB rows equal to the picture.
TEST(TifPipeline, ColourModeStoresThePicture) {
  TScratchDir dir;
  TPGImage work;
  const TBitmap source = Greys();
  const auto r = RunTifPipeline(source, Tif(false, tcPackBits), work, dir / "temp.tif");
  TTiffFile file(dir / "temp.tif");
  ASSERT_TRUE(file.Tif()) << r.Error;
  EXPECT_EQ(file.U16(TIFFTAG_SAMPLESPERPIXEL), 3);
  std::vector<std::uint8_t> line(std::size_t(TIFFScanlineSize(file.Tif())));
  for (int y = 0; y < source.Height(); ++y) {
    ASSERT_EQ(TIFFReadScanline(file.Tif(), line.data(), std::uint32_t(y), 0), 1);
    for (int x = 0; x < source.Width(); ++x)
      ASSERT_EQ(RGB(line[x * 3], line[x * 3 + 1], line[x * 3 + 2]), source.PixelColor(x, y));
  }
  ASSERT_TRUE(r.Created) << r.Error;
  EXPECT_EQ(ToTrueColor(r.ReadBack), source);
}

// The fixed marks 25, 50, 75, 100 (stage 1 of 1), with the conversion drawn
// as stage 2 of 4 between the first two.
TEST(TifPipeline, ReportsFixedMarksAroundTheConversion) {
  TScratchDir dir;
  TPGImage work;
  std::vector<std::tuple<int, int, int>> calls;
  RunTifPipeline(Greys(), Tif(true, tcCcittG4), work, dir / "temp.tif",
           [&](int stage, int stages, int percent) { calls.emplace_back(stage, stages, percent); });
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(calls.front(), std::make_tuple(1, 1, 25));
  const std::vector<std::tuple<int, int, int>> tail(calls.end() - 3, calls.end());
  EXPECT_EQ(tail, (std::vector<std::tuple<int, int, int>>{{1, 1, 50}, {1, 1, 75}, {1, 1, 100}}));
  for (std::size_t i = 1; i + 3 < calls.size(); ++i) {
    EXPECT_EQ(std::get<0>(calls[i]), 2);
    EXPECT_EQ(std::get<1>(calls[i]), 4);
  }
  EXPECT_EQ(calls[calls.size() - 4], std::make_tuple(2, 4, 100));
}

// A refused scheme (CCITT for colour) or an unwritable folder must give a
// result that is not created and leave the previous file as it was.
TEST(TifPipeline, FailureLeavesResultNotCreatedAndFileIntact) {
  TScratchDir dir;
  TPGImage work;
  const std::vector<std::uint8_t> previous{'o', 'l', 'd'};
  test::WriteAll(dir / "temp.tif", previous);
  auto r = RunTifPipeline(Greys(), Tif(false, tcCcittG3_1D), work, dir / "temp.tif");
  EXPECT_FALSE(r.Created);
  EXPECT_EQ(r.Error, "CCITT Group 3, 1D compression not supported with True color images");
  EXPECT_EQ(test::ReadAll(dir / "temp.tif"), previous);

  r = RunTifPipeline(Greys(), Tif(true, tcCcittG4), work, dir / "missing" / "temp.tif");
  EXPECT_FALSE(r.Created);
  EXPECT_TRUE(r.ReadBack.Empty());
}

}  // namespace
}  // namespace plumvex
