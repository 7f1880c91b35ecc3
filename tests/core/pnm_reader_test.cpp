// PNM reader: the six Netpbm forms with comments, odd widths and large
// maxvals, and refusal of truncated or inconsistent files.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TBitmap Read(const std::string& content, const char* name = "p.pxm") {
  TIOParamsVals params;
  return ReadImage(Bytes(content), name, params);
}

// The same 3 x 2 picture in each form: top row red, green, blue; bottom row
// black, grey, white (grey forms keep the luminance column only).
TEST(PnmReader, PlainAndRawPixmapsAgree) {
  const std::string plain = "P3\n# comment\n3 2 255\n255 0 0  0 255 0  0 0 255\n0 0 0 128 128 128 255 255 255\n";
  const std::string raw = std::string("P6 3 2\n#x\n255\n") +
                          std::string("\xFF\0\0\0\xFF\0\0\0\xFF\0\0\0\x80\x80\x80\xFF\xFF\xFF", 18);
  for (const std::string& content : {plain, raw}) {
    const TBitmap bmp = Read(content, "p.ppm");
    ASSERT_EQ(bmp.BitsPerPixel(), 24);
    EXPECT_EQ(bmp.PixelColor(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(bmp.PixelColor(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(bmp.PixelColor(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(bmp.PixelColor(0, 1), kBlack);
    EXPECT_EQ(bmp.PixelColor(1, 1), RGB(128, 128, 128));
    EXPECT_EQ(bmp.PixelColor(2, 1), kWhite);
  }
}

// Samples above 255 are scaled by the maxval, 16-bit raw samples are big-endian.
TEST(PnmReader, ScalesLargeMaxvals) {
  const TBitmap plain = Read("P2 3 1 1000 0 500 1000", "g.pgm");
  EXPECT_EQ(plain.PixelColor(0, 0), kBlack);
  EXPECT_EQ(plain.PixelColor(1, 0), RGB(128, 128, 128));
  EXPECT_EQ(plain.PixelColor(2, 0), kWhite);
  const TBitmap raw = Read(std::string("P5 2 1 65535\n\x80\x00\xFF\xFF", 17), "g.pgm");
  EXPECT_EQ(raw.PixelColor(0, 0), RGB(128, 128, 128));
  EXPECT_EQ(raw.PixelColor(1, 0), kWhite);
  const TBitmap low = Read("P2 2 1 3 1 2", "g.pgm");
  EXPECT_EQ(low.PixelColor(0, 0), RGB(85, 85, 85));
}

// Raw samples go through a table of scaled values rather than a division per
// sample: a wrong table entry, a lost channel order or uncleared row padding
// in that fast path shows up here.
TEST(PnmReader, RawSamplesOfEveryWidthAreScaledAndPaddingIsZero) {
  const TBitmap low = Read(std::string("P6 2 1 100\n") + std::string("\x64\x32\x00\x00\x64\x19", 6),
                           "c.ppm");
  EXPECT_EQ(low.PixelColor(0, 0), RGB(255, 128, 0));
  EXPECT_EQ(low.PixelColor(1, 0), RGB(0, 255, 64));
  const TBitmap wide = Read(std::string("P6 1 2 65535\n") +
                                std::string("\xFF\xFF\x80\x00\x00\x00\x00\x00\x00\x00\xFF\xFE", 12),
                            "c.ppm");
  EXPECT_EQ(wide.PixelColor(0, 0), RGB(255, 128, 0));
  EXPECT_EQ(wide.PixelColor(0, 1), RGB(0, 0, 255));
  const TBitmap grey = Read(std::string("P5 3 1 255\n\x00\x7F\xFF", 14), "g.pgm");
  EXPECT_EQ(grey.PixelColor(1, 0), RGB(127, 127, 127));
  EXPECT_EQ(grey.PixelColor(2, 0), kWhite);
  for (const TBitmap* bmp : {&low, &wide, &grey})
    for (int y = 0; y < bmp->Height(); ++y)
      for (std::size_t i = std::size_t(bmp->Width()) * 3; i < bmp->RowStride(); ++i)
        EXPECT_EQ(bmp->Row(y)[i], 0) << "row " << y << " byte " << i;
}

// PBM 1 is black: an inverted bit or a lost odd-width tail shows up here.
TEST(PnmReader, BitmapsComeBackAsOneBitBlackAndWhite) {
  const std::string plain = "P1\n# c\n10 2\n1010101011\n0000000001\n";
  const std::string raw = std::string("P4 10 2\n") + std::string("\xAA\xC0\x00\x40", 4);
  const std::string packedDigits = "P1 10 2 10101010110000000001";
  for (const std::string& content : {plain, raw, packedDigits}) {
    const TBitmap bmp = Read(content, "b.PBM");
    ASSERT_EQ(bmp.BitsPerPixel(), 1);
    EXPECT_EQ(bmp.Palette(), (std::vector<TColor>{kBlack, kWhite}));
    for (int x = 0; x < 10; ++x) {
      const bool topBlack = x % 2 == 0 || x == 9;
      EXPECT_EQ(bmp.PixelColor(x, 0), topBlack ? kBlack : kWhite) << x;
      EXPECT_EQ(bmp.PixelColor(x, 1), x == 9 ? kBlack : kWhite) << x;
    }
  }
}

class PnmBad : public ::testing::TestWithParam<std::string> {};

TEST_P(PnmBad, IsRefused) {
  EXPECT_THROW(Read(GetParam()), EInvalidGraphic);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PnmBad,
    ::testing::Values("P7 1 1 255 0",                  // unknown form
                      "P6 2 2 255\nabc",               // truncated raw
                      "P3 2 1 255 1 2 3 4 5",          // truncated plain
                      "P2 1 1 10 11",                  // sample above maxval
                      std::string("P6 2 1 100\n\x00\x00\x00\x00\x65\x00", 17),  // raw, above maxval
                      std::string("P5 1 1 300\n\x01\x2D", 13),                  // 16-bit, above maxval
                      "P2 1 1 0 0",                    // maxval zero
                      "P5 1 1 70000\n\x01",            // maxval too large
                      "P1 2 1 1 2",                    // bit that is not 0 or 1
                      "P6 100000 100000 255\n",        // more pixels than allowed
                      "P4 0 5\n",                      // empty picture
                      "P3 1 1 255 1 x 3",              // not a number
                      "P2 99999999999 1 255 0"));      // number out of range

// A raw pixel map read from a file goes a block of rows at a time straight
// into the bitmap; every file must read exactly as the same bytes in memory,
// or fail the same way, whether the pixels start within the first block,
// a row is longer than a block, or the header is too long to stream.
struct TStreamCase {
  std::string Name;
  std::string Header;
  int Width, Height;
  int SampleBytes;    // 2 for a 16-bit map, which is not streamed
  int MissingBytes;   // cut off the end of the file
  friend void PrintTo(const TStreamCase& c, std::ostream* os) { *os << c.Name; }
};

class PnmFromFile : public ::testing::TestWithParam<TStreamCase> {};

TEST_P(PnmFromFile, ReadsAsTheSameBytesInMemory) {
  const TStreamCase& c = GetParam();
  std::string content = c.Header;
  const std::size_t samples = std::size_t(c.Width) * c.Height * 3 * c.SampleBytes;
  for (std::size_t i = 0; i < samples; ++i) content.push_back(char((i * 31 + i / 7) & 0xFF));
  content.resize(content.size() - std::size_t(c.MissingBytes));
  test::TScratchDir dir;
  const auto file = dir / "p.ppm";
  test::WriteAll(file, Bytes(content));
  TIOParamsVals params;
  if (c.MissingBytes > 0) {
    try {
      ReadImageFile(file, params);
      FAIL() << "a truncated file was read";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find("p.ppm: truncated"), std::string::npos) << e.what();
    }
    return;
  }
  EXPECT_EQ(ReadImageFile(file, params), Read(content, "p.ppm"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PnmFromFile,
    ::testing::Values(
        TStreamCase{"SmallWithComment", "P6\n# made here\n5 3\n255\n", 5, 3, 1, 0},
        TStreamCase{"ManyBlocks", "P6 1001 700 255\n", 1001, 700, 1, 0},
        TStreamCase{"RowLongerThanABlock", "P6 90001 2 255\n", 90001, 2, 1, 0},
        TStreamCase{"HeaderLongerThanTheHead", "P6\n#" + std::string(5000, 'c') + "\n7 5 255\n", 7, 5, 1, 0},
        TStreamCase{"SixteenBitSamples", "P6 9 4 65535\n", 9, 4, 2, 0},
        TStreamCase{"TruncatedInTheLastRow", "P6 1001 700 255\n", 1001, 700, 1, 5},
        TStreamCase{"TruncatedWithinTheHead", "P6 5 3 255\n", 5, 3, 1, 7}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace plumvex
