// TIFF reader: bilevel pictures stay 1-bit under every compression the TIFF
// pipeline writes, other layouts come back as exact 24-bit pixels, resolution
// units, and damaged files refused without libtiff printing anything.
#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "support/fixture_tiff.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using test::MakeTiff;
using test::TTiffFixture;

// Every test reads through this helper under the name f.tif. params is passed on so the resolution
// tests can inspect what the read left in it.
TBitmap Read(const std::vector<std::uint8_t>& bytes, TIOParamsVals& params,
             const TReadOptions& options = {}) {
  return ReadImage(bytes, "f.tif", params, options);
}

// 13 x 7 checker-ish pattern where bit (x, y) is set when (x * y + x) % 3 == 0.
bool PatternBit(int x, int y) { return (x * y + x) % 3 == 0; }

// 13 pixels need two bytes per row, filled most significant bit first, so x = 8 lands in row[1] as
// 0x80. The last three bits of each row stay zero.
TTiffFixture Bilevel(int photometric, int compression) {
  TTiffFixture f;
  f.Width = 13;
  f.Height = 7;
  f.BitsPerSample = 1;
  f.SamplesPerPixel = 1;
  f.Photometric = photometric;
  f.Compression = compression;
  for (int y = 0; y < f.Height; ++y) {
    std::vector<std::uint8_t> row(2, 0);
    for (int x = 0; x < f.Width; ++x)
      if (PatternBit(x, y)) row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
    f.Rows.push_back(row);
  }
  return f;
}

// Parameters are a photometric value and a compression value.
class TiffBilevel : public ::testing::TestWithParam<std::tuple<int, int>> {};

// A set bit is black under min-is-white and white under min-is-black; either
// way the result is 1-bit with black at index 0.
TEST_P(TiffBilevel, StaysOneBitWithRightPolarity) {
  const auto [photometric, compression] = GetParam();
  TIOParamsVals params;
  const TBitmap bmp = Read(MakeTiff(Bilevel(photometric, compression)), params);
  ASSERT_EQ(bmp.BitsPerPixel(), 1);
  EXPECT_EQ(bmp.Palette(), (std::vector<TColor>{kBlack, kWhite}));
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x) {
      // Under min-is-white a set bit is black, and under min-is-black a clear bit is black. So a
      // pixel is black exactly when its bit matches whether the case is min-is-white.
      const bool black = PatternBit(x, y) == (photometric == PHOTOMETRIC_MINISWHITE);
      ASSERT_EQ(bmp.PixelColor(x, y), black ? kBlack : kWhite) << x << "," << y;
    }
}

// Ten combinations: both polarities under no compression, PackBits, the two CCITT schemes and LZW.
INSTANTIATE_TEST_SUITE_P(
    Compressions, TiffBilevel,
    ::testing::Combine(::testing::Values(PHOTOMETRIC_MINISWHITE, PHOTOMETRIC_MINISBLACK),
                       ::testing::Values(COMPRESSION_NONE, COMPRESSION_PACKBITS,
                                         COMPRESSION_CCITTFAX3, COMPRESSION_CCITTFAX4,
                                         COMPRESSION_LZW)));

// Each pixel stores x * 50, y * 60 and x ^ y. Every pixel differs from the others, so any swap of
// samples or rows shows up.
TTiffFixture Rgb(int compression) {
  TTiffFixture f;
  f.Width = 5;
  f.Height = 4;
  f.Compression = compression;
  for (int y = 0; y < f.Height; ++y) {
    std::vector<std::uint8_t> row;
    for (int x = 0; x < f.Width; ++x)
      row.insert(row.end(), {std::uint8_t(x * 50), std::uint8_t(y * 60), std::uint8_t(x ^ y)});
    f.Rows.push_back(row);
  }
  return f;
}

class TiffRgb : public ::testing::TestWithParam<int> {};

TEST_P(TiffRgb, DecodesExactPixels) {
  TIOParamsVals params;
  const TBitmap bmp = Read(MakeTiff(Rgb(GetParam())), params);
  ASSERT_EQ(bmp.BitsPerPixel(), 24);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      ASSERT_EQ(bmp.PixelColor(x, y), RGB(std::uint8_t(x * 50), std::uint8_t(y * 60), std::uint8_t(x ^ y)));
}

// The same exact pixels must come back uncompressed and under three compressions.
INSTANTIATE_TEST_SUITE_P(Compressions, TiffRgb,
                         ::testing::Values(COMPRESSION_NONE, COMPRESSION_LZW,
                                           COMPRESSION_ADOBE_DEFLATE, COMPRESSION_PACKBITS));

TEST(TiffReader, PaletteAndGreyPictures) {
  TTiffFixture pal;
  pal.Width = 3;
  pal.Height = 1;
  // With 4 bits per sample, each byte packs two indices, high nibble first. 0x12, 0x00 gives
  // indices 1, 2 and 0, hence the second, third and first map colours.
  pal.BitsPerSample = 4;
  pal.SamplesPerPixel = 1;
  pal.Photometric = PHOTOMETRIC_PALETTE;
  pal.ColorMap = {RGB(10, 20, 30), RGB(200, 100, 0), RGB(0, 0, 255)};
  pal.Rows = {{0x12, 0x00}};
  TIOParamsVals params;
  TBitmap bmp = Read(MakeTiff(pal), params);
  EXPECT_EQ(bmp.PixelColor(0, 0), RGB(200, 100, 0));
  EXPECT_EQ(bmp.PixelColor(1, 0), RGB(0, 0, 255));
  EXPECT_EQ(bmp.PixelColor(2, 0), RGB(10, 20, 30));

  TTiffFixture grey;
  grey.Width = 2;
  grey.Height = 1;
  grey.SamplesPerPixel = 1;
  grey.Photometric = PHOTOMETRIC_MINISBLACK;
  grey.Rows = {{0, 77}};
  // params is reused from the palette read. Stored values 0 and 77 must each become an
  // equal-channel grey.
  bmp = Read(MakeTiff(grey), params);
  EXPECT_EQ(bmp.PixelColor(0, 0), kBlack);
  EXPECT_EQ(bmp.PixelColor(1, 0), RGB(77, 77, 77));
}

// Transparent pixels take the background colour; opaque ones keep their own.
TEST(TiffReader, AlphaIsCompositedOverBackground) {
  TTiffFixture f;
  f.Width = 2;
  f.Height = 1;
  f.SamplesPerPixel = 4;
  // Four samples with unassociated alpha. The first pixel has alpha 0 and must equal the
  // background exactly; the second has alpha 255 and must keep its colour.
  f.UnassociatedAlpha = true;
  f.Rows = {{200, 100, 50, 0, 200, 100, 50, 255}};
  TReadOptions options;
  options.Background = RGB(1, 2, 3);
  TIOParamsVals params;
  const TBitmap bmp = Read(MakeTiff(f), params, options);
  EXPECT_EQ(bmp.PixelColor(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(bmp.PixelColor(1, 0), RGB(200, 100, 50));
}

// Write false leaves the resolution tags out. DpiX and DpiY are the values the read must leave in
// params.
struct TResolutionCase {
  bool Write;
  float X, Y;
  int Unit;
  int DpiX, DpiY;
  // Printed field by field: gtest's byte dump would read the struct's padding.
  friend void PrintTo(const TResolutionCase& c, std::ostream* os) {
    *os << c.X << "x" << c.Y << " unit " << c.Unit;
  }
};

class TiffResolution : public ::testing::TestWithParam<TResolutionCase> {};

TEST_P(TiffResolution, SetsDpiAndEmptiesMarkers) {
  const TResolutionCase c = GetParam();
  TTiffFixture f = Rgb(COMPRESSION_NONE);
  f.WriteResolution = c.Write;
  f.XResolution = c.X;
  f.YResolution = c.Y;
  f.ResolutionUnit = c.Unit;
  TIOParamsVals params;
  // Starting from 1 and a stored marker shows the read resets both. A missing or unitless
  // resolution must give 0, and markers left from an earlier file must be cleared.
  params.DpiX = params.DpiY = 1;
  params.JpegMarkers = {{0xFE, {1, 2}}};
  Read(MakeTiff(f), params);
  EXPECT_EQ(params.DpiX, c.DpiX);
  EXPECT_EQ(params.DpiY, c.DpiY);
  EXPECT_TRUE(params.JpegMarkers.empty());
}

// Centimetres are multiplied by 2.54 and rounded. 118.11 gives 299.9994, hence 300, and 40 gives
// 101.6, hence 102.
INSTANTIATE_TEST_SUITE_P(Units, TiffResolution,
                         ::testing::Values(TResolutionCase{true, 300, 150, RESUNIT_INCH, 300, 150},
                                           TResolutionCase{true, 118.11f, 40, RESUNIT_CENTIMETER, 300, 102},
                                           TResolutionCase{true, 72, 72, RESUNIT_NONE, 0, 0},
                                           TResolutionCase{false, 0, 0, 0, 0, 0}));

// Captures what the process writes to stderr while `body` runs.
std::string StderrOf(const std::function<void()>& body) {
  test::TScratchDir dir;
  const auto path = dir / "stderr.txt";
  // Flushing first keeps output buffered earlier out of the file. dup keeps the real stderr
  // descriptor so it can be restored afterwards.
  std::fflush(stderr);
  const int saved = dup(2);
  FILE* sink = std::fopen(path.string().c_str(), "w");
  // Descriptor 2 now writes into the file, so anything printed to stderr during body is captured.
  dup2(fileno(sink), 2);
  body();
  // The second flush pushes anything body printed into the file before descriptor 2 is pointed
  // back.
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::fclose(sink);
  // The capture is read while the scratch directory still exists, since dir goes out of scope only
  // at return.
  const auto bytes = test::ReadAll(path);
  return std::string(bytes.begin(), bytes.end());
}

// Damaged files are refused with libtiff's reason, and libtiff prints nothing.
TEST(TiffReader, RefusesDamagedFilesSilently) {
  std::vector<std::uint8_t> good = MakeTiff(Rgb(COMPRESSION_LZW));
  // The first 40 bytes stop the file partway through. badOffset keeps the full length but changes
  // a byte of the first-directory offset held in bytes 4 to 7.
  std::vector<std::uint8_t> cut(good.begin(), good.begin() + 40);
  std::vector<std::uint8_t> badOffset = good;
  badOffset[4] = 0xF0;  // first directory far past the end
  const std::string printed = StderrOf([&] {
    for (const auto& bytes : {cut, badOffset}) {
      TIOParamsVals params;
      EXPECT_THROW(Read(bytes, params), EInvalidGraphic);
    }
  });
  // An empty capture means neither refused read printed anything to stderr.
  EXPECT_EQ(printed, "");
}

class TiffOversized : public ::testing::TestWithParam<int> {};

// A small file claiming a big picture must be refused before the reader
// allocates for it, whether its strips are stored raw or compressed.
TEST_P(TiffOversized, RefusesHeaderClaimingMoreThanTheFileHolds) {
  // Bilevel supplies only the compression under test. The fields after it turn the fixture into
  // one 8-bit RGB row of 16000 pixels, stored as 48000 zero bytes.
  TTiffFixture f = Bilevel(PHOTOMETRIC_MINISWHITE, GetParam());
  f.Photometric = PHOTOMETRIC_RGB;
  f.BitsPerSample = 8;
  f.SamplesPerPixel = 3;
  f.Width = 16000;
  f.Height = 1;
  f.Rows = {std::vector<std::uint8_t>(48000, 0)};
  // After encoding, the loop scans past the 8-byte header in steps of two for an entry with tag
  // bytes 01 01 and type byte 3. That is a SHORT ImageLength entry laid out low byte first.
  std::vector<std::uint8_t> bytes = MakeTiff(f);
  // Rewrite ImageLength (tag 257) to 16000 rows.
  for (std::size_t i = 8; i + 12 <= bytes.size(); i += 2)
    if (bytes[i] == 0x01 && bytes[i + 1] == 0x01 && bytes[i + 2] == 3) {
      // The value field at entry offset 8 becomes 0x80, 0x3E, which is 0x3E80 = 16000 read low
      // byte first. The header then claims 16000 x 16000 x 3 = 768000000 bytes while only one row
      // is stored.
      bytes[i + 8] = 0x80;
      bytes[i + 9] = 0x3E;
      break;
    }
  TIOParamsVals params;
  try {
    Read(bytes, params);
    // Reaching this line means the file was accepted. Any exception other than EInvalidGraphic
    // escapes the catch and fails the test as well.
    FAIL() << "accepted";
  } catch (const EInvalidGraphic& e) {
    // The message must mention the shortfall, so a refusal raised for some other reason does not
    // satisfy the test.
    EXPECT_NE(std::string(e.what()).find("more pixel data"), std::string::npos) << e.what();
  }
}

// Uncompressed, LZW and deflate strips must each be refused the same way.
INSTANTIATE_TEST_SUITE_P(Compressions, TiffOversized,
                         ::testing::Values(COMPRESSION_NONE, COMPRESSION_LZW,
                                           COMPRESSION_ADOBE_DEFLATE));

}  // namespace
}  // namespace plumvex
