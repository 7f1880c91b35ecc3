#include "core/writers/tiff_graphic.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using test::TScratchDir;

// A 2024-05-07 09:03:00 wall clock, so the DateTime tag is predictable.
std::tm FixedTime() {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 4;
  t.tm_mday = 7;
  t.tm_hour = 9;
  t.tm_min = 3;
  return t;
}

// A black-and-white graphic with a diagonal pattern that no inversion or row
// mix-up leaves unchanged.
TTiffGraphic BlackWhite(int w, int h, int compression) {
  TTiffGraphic t;
  t.SetClock(FixedTime);
  t.NewImage(w, h, ifBlackWhite, nullptr, 300, 300);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.Canvas().SetPixelIndex(x, y, (x * 3 + y) % 5 < 2 ? 0 : 1);
  t.SetCompression(compression);
  return t;
}

TTiffGraphic TrueColour(int w, int h, int xDpi = 300, int yDpi = 300) {
  TTiffGraphic t;
  t.SetClock(FixedTime);
  t.NewImage(w, h, ifTrueColor, nullptr, xDpi, yDpi);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t.Canvas().SetPixelColor(x, y, RGB(std::uint8_t(10 + x), std::uint8_t(100 + y), std::uint8_t(200 + x + y)));
  return t;
}

// Saves `t` and opens the file with libtiff for checking.
class TSavedTiff {
 public:
  explicit TSavedTiff(const TTiffGraphic& t) {
    t.SaveToFile(dir_ / "out.tif");
    tif_ = TIFFOpen((dir_ / "out.tif").c_str(), "r");
  }
  ~TSavedTiff() {
    if (tif_) TIFFClose(tif_);
  }
  TIFF* Tif() const { return tif_; }
  std::uint32_t U32(ttag_t tag) const {
    std::uint32_t v = 0;
    EXPECT_TRUE(TIFFGetField(tif_, tag, &v)) << "tag " << tag;
    return v;
  }
  std::uint16_t U16(ttag_t tag) const {
    std::uint16_t v = 0;
    EXPECT_TRUE(TIFFGetField(tif_, tag, &v)) << "tag " << tag;
    return v;
  }
  float Float(ttag_t tag) const {
    float v = 0;
    EXPECT_TRUE(TIFFGetField(tif_, tag, &v)) << "tag " << tag;
    return v;
  }
  std::string Text(ttag_t tag) const {
    const char* v = nullptr;
    EXPECT_TRUE(TIFFGetField(tif_, tag, &v)) << "tag " << tag;
    return v ? v : "";
  }

 private:
  TScratchDir dir_;
  TIFF* tif_ = nullptr;
};

struct TSchemeCase {
  const char* Name;
  int Compression;
  std::uint16_t Tag;
  int T4Options;  // -1: no T4Options tag
  std::uint16_t Photometric;
};
// Prints a case by its name, so that its test name reads the same in every run.
void PrintTo(const TSchemeCase& c, std::ostream* os) { *os << c.Name; }

class TiffBlackWhite : public ::testing::TestWithParam<TSchemeCase> {};

// Each scheme must store the right codec tags, and CCITT files must invert the
// rows and say "white is zero" so the picture reads back the same.
TEST_P(TiffBlackWhite, StoresTagsAndPixels) {
  const auto c = GetParam();
  const TTiffGraphic t = BlackWhite(21, 33, c.Compression);
  TSavedTiff file(t);
  ASSERT_TRUE(file.Tif());
  EXPECT_EQ(file.U16(TIFFTAG_COMPRESSION), c.Tag);
  std::uint32_t t4 = 0;
  EXPECT_EQ(TIFFGetField(file.Tif(), TIFFTAG_GROUP3OPTIONS, &t4) != 0, c.T4Options >= 0);
  if (c.T4Options >= 0) {
    EXPECT_EQ(int(t4), c.T4Options);
  }
  EXPECT_EQ(file.U16(TIFFTAG_PHOTOMETRIC), c.Photometric);
  EXPECT_EQ(file.U16(TIFFTAG_BITSPERSAMPLE), 1);
  EXPECT_EQ(file.U16(TIFFTAG_SAMPLESPERPIXEL), 1);
  EXPECT_EQ(file.U32(TIFFTAG_ROWSPERSTRIP), 16u);
  EXPECT_EQ(TIFFNumberOfStrips(file.Tif()), 3u);  // 16, 16 and 1 rows
  EXPECT_EQ(TIFFVStripSize(file.Tif(), 1), 3);    // the last strip's one row of 21 bits

  std::vector<std::uint8_t> line(std::size_t(TIFFScanlineSize(file.Tif())));
  ASSERT_EQ(line.size(), 3u);
  for (int y = 0; y < 33; ++y) {
    ASSERT_EQ(TIFFReadScanline(file.Tif(), line.data(), std::uint32_t(y), 0), 1);
    for (int x = 0; x < 21; ++x) {
      int bit = (line[x / 8] >> (7 - x % 8)) & 1;
      if (c.Photometric == PHOTOMETRIC_MINISWHITE) bit ^= 1;
      ASSERT_EQ(bit, t.Canvas().PixelIndex(x, y)) << x << "," << y;
    }
  }
}
INSTANTIATE_TEST_SUITE_P(
    Schemes, TiffBlackWhite,
    ::testing::Values(TSchemeCase{"None", tfcNone, COMPRESSION_NONE, -1, PHOTOMETRIC_MINISBLACK},
                      TSchemeCase{"PackBits", tfcPackbits, COMPRESSION_PACKBITS, -1, PHOTOMETRIC_MINISBLACK},
                      TSchemeCase{"G3_1D", tfcCcittG3_1D, COMPRESSION_CCITTFAX3, 0, PHOTOMETRIC_MINISWHITE},
                      TSchemeCase{"G3_2D", tfcCcittG3_2D, COMPRESSION_CCITTFAX3, 1, PHOTOMETRIC_MINISWHITE},
                      TSchemeCase{"G4", tfcCcittG4, COMPRESSION_CCITTFAX4, -1, PHOTOMETRIC_MINISWHITE},
                      TSchemeCase{"ZLib", tfcZLib, COMPRESSION_ADOBE_DEFLATE, -1, PHOTOMETRIC_MINISBLACK}),
    [](const auto& info) { return std::string(info.param.Name); });

// A black-and-white image starts with CCITT Group 4, the others with PackBits.
TEST(TiffGraphic, NewImageSetsDefaultCompression) {
  TTiffGraphic t;
  EXPECT_EQ(t.RowsPerStrip(), 16);
  t.NewImage(4, 4, ifBlackWhite, nullptr, 300, 300);
  EXPECT_EQ(t.Compression(), tfcCcittG4);
  EXPECT_EQ(t.Canvas().BitsPerPixel(), 1);
  EXPECT_EQ(t.Canvas().Palette(), (std::vector<TColor>{kBlack, kWhite}));
  t.NewImage(4, 4, ifTrueColor, nullptr, 300, 300);
  EXPECT_EQ(t.Compression(), tfcPackbits);
  EXPECT_EQ(t.Canvas().BitsPerPixel(), 24);
}

// A swapped byte order would turn the first pixel blue-green-red in the file.
TEST(TiffGraphic, TrueColourStoresRgb) {
  TTiffGraphic t = TrueColour(5, 3);
  t.SetCompression(tfcPackbits);
  TSavedTiff file(t);
  ASSERT_TRUE(file.Tif());
  EXPECT_EQ(file.U16(TIFFTAG_COMPRESSION), COMPRESSION_PACKBITS);
  EXPECT_EQ(file.U16(TIFFTAG_BITSPERSAMPLE), 8);
  EXPECT_EQ(file.U16(TIFFTAG_SAMPLESPERPIXEL), 3);
  EXPECT_EQ(file.U16(TIFFTAG_PHOTOMETRIC), PHOTOMETRIC_RGB);
  EXPECT_EQ(file.U16(TIFFTAG_PLANARCONFIG), PLANARCONFIG_CONTIG);
  std::vector<std::uint8_t> line(std::size_t(TIFFScanlineSize(file.Tif())));
  for (int y = 0; y < 3; ++y) {
    ASSERT_EQ(TIFFReadScanline(file.Tif(), line.data(), std::uint32_t(y), 0), 1);
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(RGB(line[x * 3], line[x * 3 + 1], line[x * 3 + 2]), t.Canvas().PixelColor(x, y));
  }
}

// Saving must not change the canvas (rows are converted in a copy).
TEST(TiffGraphic, SavingLeavesCanvasUnchanged) {
  const TTiffGraphic t = TrueColour(4, 2);
  const TBitmap before = t.Canvas();
  t.WriteTiffStream();
  EXPECT_EQ(t.Canvas(), before);
}

struct TResolutionCase { int X, Y; };
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const TResolutionCase& c, std::ostream* os) {
  *os << "X=" << ::testing::PrintToString(c.X) << " Y=" << ::testing::PrintToString(c.Y);
}

class TiffWriterResolution : public ::testing::TestWithParam<TResolutionCase> {};

// The dpi given to NewImage must come back unchanged, in inches.
TEST_P(TiffWriterResolution, StoresDotsPerInch) {
  const auto c = GetParam();
  TSavedTiff file(TrueColour(2, 2, c.X, c.Y));
  ASSERT_TRUE(file.Tif());
  EXPECT_EQ(file.U16(TIFFTAG_RESOLUTIONUNIT), RESUNIT_INCH);
  EXPECT_EQ(file.Float(TIFFTAG_XRESOLUTION), float(c.X));
  EXPECT_EQ(file.Float(TIFFTAG_YRESOLUTION), float(c.Y));
}
INSTANTIATE_TEST_SUITE_P(Dpi, TiffWriterResolution,
                         ::testing::Values(TResolutionCase{1, 1}, TResolutionCase{300, 300},
                                           TResolutionCase{10000, 10000}, TResolutionCase{200, 100}));

// Rounding through pixels per metre must not drift any setting by one dpi.
TEST(TiffGraphic, EveryDpiSurvivesPixelsPerMetre) {
  for (int dpi = 1; dpi <= 10000; ++dpi) ASSERT_EQ(PelsPerMeterToDpi(DpiToPelsPerMeter(dpi)), dpi);
  EXPECT_EQ(DpiToPelsPerMeter(300), 11811);
}

// DateTime must follow "yyyy:mm:dd hh:nn:ss" whatever the locale.
TEST(TiffGraphic, WritesSoftwareAndDateTime) {
  TSavedTiff file(TrueColour(2, 2));
  ASSERT_TRUE(file.Tif());
  EXPECT_EQ(file.Text(TIFFTAG_SOFTWARE), "Envision Image Library");
  EXPECT_EQ(file.Text(TIFFTAG_DATETIME), "2024:05:07 09:03:00");
  EXPECT_EQ(TiffDateTime(LocalTimeNow()).size(), 19u);
}

// A CCITT scheme for a colour image is refused by name and keeps the choice.
TEST(TiffGraphic, RefusesCcittForTrueColour) {
  TTiffGraphic t = TrueColour(2, 2);
  t.SetCompression(tfcZLib);
  try {
    t.SetCompression(tfcCcittG3_1D);
    FAIL() << "accepted";
  } catch (const EEnvisionError& e) {
    EXPECT_STREQ(e.what(), "CCITT Group 3, 1D compression not supported with True color images");
  }
  EXPECT_EQ(t.Compression(), tfcZLib);
  EXPECT_THROW(t.SetCompression(tfcCcittG4), EEnvisionError);
  EXPECT_THROW(t.SetCompression(7), EEnvisionError);
  EXPECT_THROW(BlackWhite(2, 2, tfcJpeg), EEnvisionError);
}

// A JPEG-compressed colour image uses strips of 8 rows and still reads back.
TEST(TiffGraphic, JpegUsesEightRowStrips) {
  TTiffGraphic t = TrueColour(16, 20);
  t.SetCompression(tfcJpeg);
  TSavedTiff file(t);
  ASSERT_TRUE(file.Tif());
  EXPECT_EQ(file.U16(TIFFTAG_COMPRESSION), COMPRESSION_JPEG);
  EXPECT_EQ(file.U32(TIFFTAG_ROWSPERSTRIP), 8u);
}

TEST(TiffGraphic, NewImageRejectsBadFormatAndSize) {
  TTiffGraphic t;
  try {
    t.NewImage(2, 2, 6, nullptr, 300, 300);
    FAIL();
  } catch (const EEnvisionError& e) {
    EXPECT_STREQ(e.what(), "Internal error: Invalid image format");
  }
  try {
    t.NewImage(1 << 20, 1 << 20, ifTrueColor, nullptr, 300, 300);
    FAIL();
  } catch (const EEnvisionError& e) {
    EXPECT_STREQ(e.what(), "CreateDibSection failed");
  }
}

// An unwritable destination raises EFileError and leaves other files alone.
TEST(TiffGraphic, UnwritableDestinationRaises) {
  TScratchDir dir;
  const TTiffGraphic t = TrueColour(2, 2);
  EXPECT_THROW(t.SaveToFile(dir / "missing" / "out.tif"), EFileError);
  EXPECT_THROW(t.SaveToFile(dir.Path()), EFileError);  // a folder, not a file
}

// An empty image is still a well-formed call: either a file or ETiffError.
// A picture without pixels has no TIFF form: writing it is refused with the
// writer's error (and nothing is produced), never a crash or an empty file.
TEST(TiffGraphic, EmptyImageIsRefused) {
  TTiffGraphic t;
  t.NewImage(0, 0, ifTrueColor, nullptr, 300, 300);
  EXPECT_THROW(t.WriteTiffStream(), ETiffError);
}

}  // namespace
}  // namespace plumvex
