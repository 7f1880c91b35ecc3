// Bad input for every reader: empty files, headers alone, truncation at
// several points, absurd sizes, indexes outside the colour table, RLE that
// runs past the picture or the data, and small files that claim the largest
// picture. Each must be refused with EInvalidGraphic naming the file: no
// crash, no hang, and no allocation for what the file cannot hold.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "support/fixture_avi.h"
#include "support/fixture_bmp.h"
#include "support/fixture_gif.h"
#include "support/fixture_hostile.h"
#include "support/fixture_jpeg.h"
#include "support/fixture_png.h"
#include "support/fixture_metafile.h"
#include "support/fixture_raster.h"

namespace plumvex {
namespace {

using TBytes = std::vector<std::uint8_t>;
// Side of every valid fixture picture. ValidPpm spells 24 into its header text and the ppm entry's
// HeaderSize is that header's length, so changing this also means changing both.
constexpr int kSide = 24;

// Pixel bytes that compress badly, so truncation always cuts picture data.
TBytes Noise(std::size_t count) {
  // The generator starts from a fixed seed, so every run builds the same bytes and a failing case
  // can be reproduced.
  TBytes out(count);
  std::uint32_t state = 12345;
  for (auto& b : out) {
    state = state * 1103515245u + 12345u;
    // Takes bits 16 to 23 of the state, because the lowest bits of this kind of generator repeat
    // with short periods.
    b = std::uint8_t(state >> 16);
  }
  return out;
}

// Writes the low 16 bits of v, high byte first. There is no bounds check, so the caller must make
// sure at + 1 is inside the buffer.
void PutBe16(TBytes& b, std::size_t at, int v) {
  b[at] = std::uint8_t(v >> 8);
  b[at + 1] = std::uint8_t(v);
}
void PutLe16(TBytes& b, std::size_t at, int v) {
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}
void PutLe32(TBytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// One valid file per format, where its header ends, and how to make it
// claim an absurd size.
struct TFormat {
  // Format label used as the prefix of each case name.
  const char* Name;
  const char* FileName;
  std::function<TBytes()> Valid;
  // Bytes kept by the header_only case, and the base from which the truncation cases cut away
  // quarters of the rest.
  std::size_t HeaderSize;
  // Edits a valid file in place so that it claims a picture no reader should allocate.
  std::function<void(TBytes&)> ClaimAbsurdSize;
};

TBytes ValidBmp() {
  test::TBmpFixture f;
  f.Width = kSide, f.Height = kSide, f.Pixels = Noise(kSide * kSide * 3);
  return test::MakeBmp(f);
}
TBytes ValidJpeg() {
  test::TJpegFixture f;
  f.Width = kSide, f.Height = kSide, f.Samples = Noise(kSide * kSide * 3);
  return test::MakeJpeg(f);
}
TBytes ValidPng() {
  test::TPngFixture f;
  f.Width = kSide, f.Height = kSide;
  for (std::uint8_t b : Noise(kSide * kSide * 3)) f.Samples.push_back(b);
  return test::MakePng(f);
}
TBytes ValidGif() {
  std::vector<TColor> palette;
  for (int i = 0; i < 256; ++i) palette.push_back(TColor(i * 0x010203));
  return test::MakeGif({kSide, kSide, palette, {{0, 0, kSide, kSide, false, -1, Noise(kSide * kSide)}}});
}
TBytes ValidPpm() {
  const std::string header = "P6 24 24 255\n";
  TBytes out(header.begin(), header.end());
  const TBytes pixels = Noise(kSide * kSide * 3);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}
TBytes ValidPcx() {
  test::TPcxFixture f;
  f.Planes = 3, f.Width = kSide, f.Height = kSide, f.BytesPerLine = kSide;
  const TBytes pixels = Noise(kSide * kSide * 3);
  for (int y = 0; y < kSide; ++y)
    f.Lines.emplace_back(pixels.begin() + y * kSide * 3, pixels.begin() + (y + 1) * kSide * 3);
  return test::MakePcx(f);
}
TBytes ValidTga() {
  test::TTgaFixture f;
  f.Width = kSide, f.Height = kSide, f.Pixels = Noise(kSide * kSide * 3);
  return test::MakeTga(f);
}
TBytes ValidIco() {
  test::TIconDib d;
  d.Width = kSide, d.Height = kSide, d.Bits = 24;
  const TBytes pixels = Noise(kSide * kSide * 3);
  for (int y = 0; y < kSide; ++y) {
    d.ColourRows.emplace_back(pixels.begin() + y * kSide * 3, pixels.begin() + (y + 1) * kSide * 3);
    // Each mask row is 24 one-bit pixels, which is 3 bytes padded to the 4-byte DIB row boundary.
    // All zero.
    d.MaskRows.emplace_back(4, 0);
  }
  return test::MakeIco({test::MakeIconDib(d)});
}

TBytes ValidAvi() {
  test::TAviFixture f;
  f.Width = kSide, f.Height = kSide, f.Frames = {Noise(kSide * kSide * 3)};
  return test::MakeAvi(f);
}

TBytes ValidWmf() {
  test::TWmfFixture f;
  f.Width = 200, f.Height = 100;
  for (int i = 0; i < 20; ++i) f.Rects.push_back({i * 5, i * 2, i * 5 + 30, i * 2 + 40, TColor(i * 0x0A0B0C)});
  return test::MakeWmf(f);
}

TBytes ValidEmf() {
  test::TEmfBuilder b(0, 0, 99, 49);
  b.NullPen();
  for (int i = 0; i < 20; ++i) b.SolidBrush(1, TColor(i * 0x0A0B0C)).Rectangle(i * 4, i * 2, i * 4 + 20, i * 2 + 20);
  return b.Finish();
}

// Sets the frame size in the video stream's BITMAPINFOHEADER ("strf").
void AviClaimSize(TBytes& b, std::uint32_t width, std::uint32_t height) {
  // Scans for the first "strf" id. The BITMAPINFOHEADER starts after the 4-byte id and the 4-byte
  // size, so biWidth is at i + 12 and biHeight at i + 16. The bound keeps both writes inside the
  // buffer. If no "strf" is found, the file is left unchanged.
  for (std::size_t i = 0; i + 24 < b.size(); ++i)
    if (b[i] == 's' && b[i + 1] == 't' && b[i + 2] == 'r' && b[i + 3] == 'f') {
      PutLe32(b, i + 12, width), PutLe32(b, i + 16, height);
      return;
    }
}

std::vector<TFormat> Formats() {
  return {
      {"bmp", "bad.bmp", ValidBmp, 54, [](TBytes& b) { PutLe32(b, 18, 100000), PutLe32(b, 22, 100000); }},
      {"jpeg", "bad.jpg", ValidJpeg, 200,
       [](TBytes& b) {
         // Every FF C0 (SOF0) marker is followed by a length (2 bytes) and a precision (1 byte),
         // so the height is at i + 5 and the width at i + 7. Every match is rewritten, not just
         // the first.
         for (std::size_t i = 2; i + 9 < b.size(); ++i)
           if (b[i] == 0xFF && b[i + 1] == 0xC0) PutBe16(b, i + 5, 65000), PutBe16(b, i + 7, 65000);
       }},
      {"png", "bad.png", ValidPng, 33, [](TBytes& b) { b[16] = b[20] = 0x7F; }},
      {"gif", "bad.gif", ValidGif, 13 + 768 + 10,
       [](TBytes& b) {
         // Sets the logical screen width and height, which follow the six-byte signature.
         PutLe16(b, 6, 65535), PutLe16(b, 8, 65535);
         // Sets the image descriptor width and height. The descriptor follows the 13-byte header
         // and the 256 × 3 colour table, and has a separator byte and a 4-byte left and top before
         // these fields.
         PutLe16(b, 13 + 768 + 5, 65535), PutLe16(b, 13 + 768 + 7, 65535);
       }},
      {"ppm", "bad.ppm", ValidPpm, 13,
       [](TBytes& b) {
         const std::string h = "P6 99999 99999 255\n";
         // Replaces the 13-byte "P6 24 24 255\n" header with a longer one. The 1728 pixel bytes
         // stay after it.
         b.erase(b.begin(), b.begin() + 13);
         b.insert(b.begin(), h.begin(), h.end());
       }},
      {"pcx", "bad.pcx", ValidPcx, 128, [](TBytes& b) { PutLe16(b, 8, 65535), PutLe16(b, 10, 65535); }},
      {"tga", "bad.tga", ValidTga, 18, [](TBytes& b) { PutLe16(b, 12, 65535), PutLe16(b, 14, 65535); }},
      {"ico", "bad.ico", ValidIco, 6 + 16 + 40,
       [](TBytes& b) { PutLe32(b, 22 + 4, 100000), PutLe32(b, 22 + 8, 200000); }},
      {"avi", "bad.avi", ValidAvi, 12, [](TBytes& b) { AviClaimSize(b, 100000, 100000); }},
      {"emf", "bad.emf", ValidEmf, 108,
       [](TBytes& b) {  // bounds and frame (0.01 mm) of 99999 pixels a side at 96 dpi
         // Right and bottom of the bounds are at 16 and 20, and of the frame at 32 and 36. The
         // frame value is 99999 × 2540 / 96 ≈ 2645806.9, rounded up.
         PutLe32(b, 16, 99999), PutLe32(b, 20, 99999), PutLe32(b, 32, 2645807), PutLe32(b, 36, 2645807);
       }},
      {"wmf", "bad.wmf", ValidWmf, 22 + 18,
       [](TBytes& b) {  // a 10000-unit box at 9 units per inch: over 100000 pixels a side
         // Sets right and bottom of the placeable header's box, plus its units per inch. At 96
         // dpi, 10000 / 9 × 96 ≈ 106667 pixels a side.
         PutLe16(b, 10, 10000), PutLe16(b, 12, 10000), PutLe16(b, 14, 9);
         int checksum = 0;
         // The checksum is the XOR of the first ten 16-bit words. It is recomputed so that the
         // file is refused for its size rather than for a stale checksum.
         for (std::size_t i = 0; i < 20; i += 2) checksum ^= b[i] | (b[i + 1] << 8);
         PutLe16(b, 20, checksum);
       }},
  };
}

struct TBadCase {
  std::string Name;
  std::string FileName;
  std::function<TBytes()> Make;
  // Lets gtest print the case name instead of the bytes of a struct holding a std::function.
  friend void PrintTo(const TBadCase& c, std::ostream* os) { *os << c.Name; }
};

std::vector<TBadCase> Cases() {
  std::vector<TBadCase> cases;
  // Each lambda below captures f by value, because the vector returned by Formats() is gone when
  // gtest later calls Make.
  for (const TFormat& f : Formats()) {
    const std::string n = f.Name;
    cases.push_back({n + "_zero_bytes", f.FileName, [] { return TBytes{}; }});
    cases.push_back({n + "_header_only", f.FileName, [f] {
                       TBytes b = f.Valid();
                       b.resize(f.HeaderSize);
                       return b;
                     }});
    for (int quarter : {1, 2, 3})
      cases.push_back({n + "_truncated_" + std::to_string(quarter) + "_of_4", f.FileName, [f, quarter] {
                         TBytes b = f.Valid();
                         // For example, the PPM file is 13 + 1728 = 1741 bytes, so quarter 1 keeps
                         // 13 + 1728 / 4 = 445 bytes.
                         b.resize(f.HeaderSize + (b.size() - f.HeaderSize) * std::size_t(quarter) / 4);
                         return b;
                       }});
    cases.push_back({n + "_absurd_size", f.FileName, [f] {
                       TBytes b = f.Valid();
                       f.ClaimAbsurdSize(b);
                       return b;
                     }});
  }
  cases.push_back({"bmp_index_outside_palette", "bad.bmp", [] {
                     test::TBmpFixture f;
                     f.Width = 4, f.Height = 1, f.BitCount = 8, f.Palette = {kBlack, kWhite};
                     // With only two colour table entries, index 5 is outside it.
                     f.Pixels = {0, 1, 5, 0};
                     return test::MakeBmp(f);
                   }});
  cases.push_back({"bmp_rle_run_below_last_row", "bad.bmp", [] {
                     test::TBmpFixture f;
                     f.Width = 4, f.Height = 1, f.BitCount = 8, f.Compression = 1, f.Palette = {kBlack, kWhite};
                     // These are RLE8 pairs. A run of 4 of index 1 fills the only row, 0 0 ends
                     // the line, and a second run of 4 would fall below the last row before 0 1
                     // ends the bitmap.
                     f.Pixels = {4, 1, 0, 0, 4, 1, 0, 1};
                     return test::MakeBmp(f);
                   }});
  cases.push_back({"bmp_rle8_ending_at_once", "bad.bmp", [] { return test::MakeRle8BmpEndingAtOnce(16384, 16384); }});
  cases.push_back({"tga_index_outside_map", "bad.tga", [] {
                     test::TTgaFixture f;
                     // Type 1 is colour-mapped. The map starts at index 4 with two entries, so
                     // only indices 4 and 5 are valid and the pixel value 6 lies outside it.
                     f.ImageType = 1, f.Width = 2, f.Height = 1, f.Bits = 8, f.MapBits = 24, f.MapFirst = 4;
                     f.MapEntries = {0x111111, 0x222222};
                     f.Pixels = {4, 6};
                     return test::MakeTga(f);
                   }});
  cases.push_back({"tga_rle_ends_inside_run", "bad.tga", [] {
                     test::TTgaFixture f;
                     // Type 10 is run-length true colour. The packet header asks for (0x7F &
                     // header) + 1 = 128 pixels, which is more than the 64 of an 8 × 8 picture,
                     // and only two value bytes follow it.
                     f.ImageType = 10, f.Width = 8, f.Height = 8, f.Pixels = {0x80 | 127, 1, 2};
                     return test::MakeTga(f);
                   }});
  cases.push_back({"pcx_rle_ends_inside_rows", "bad.pcx", [] {
                     test::TPcxFixture f;
                     f.Planes = 3, f.Width = 8, f.Height = 8, f.BytesPerLine = 8, f.Lines = {TBytes(24, 7)};
                     return test::MakePcx(f);
                   }});
  cases.push_back({"jpeg_arithmetic_claiming_16384_square", "bad.jpg",
                   [] { return test::MakeArithmeticJpegClaiming(16384, 16384); }});
  cases.push_back({"tiff_blank_g4_16384_square", "bad.tif", [] { return test::MakeBlankG4Tiff(16384, 16384); }});
  cases.push_back({"avi_claiming_16384_square", "bad.avi", [] {
                     TBytes b = ValidAvi();
                     AviClaimSize(b, 16384, 16384);
                     return b;
                   }});
  cases.push_back({"avi_without_video_stream", "bad.avi", [] { return test::MakeAvi({}); }});
  cases.push_back({"ico_entry_past_file_end", "bad.ico", [] {
                     TBytes b = ValidIco();
                     // Sets the first directory entry's byte count (entry at 6, count at +8) to
                     // the whole file size, so the entry runs past the end of the file.
                     PutLe32(b, 6 + 8, std::uint32_t(b.size()));
                     return b;
                   }});
  return cases;
}

class BadInput : public ::testing::TestWithParam<TBadCase> {};

TEST_P(BadInput, IsRefusedNamingTheFile) {
  const TBadCase& c = GetParam();
  TIOParamsVals params;
  try {
    ReadImage(c.Make(), c.FileName, params);
    FAIL() << "decoded without an error";
  } catch (const EInvalidGraphic& e) {
    const std::string message = e.what();
    // rfind at position 0 is a starts-with test: the message must begin with the file name and ":
    // ".
    EXPECT_EQ(message.rfind(c.FileName + ": ", 0), 0u) << message;
    // Requires some text after that prefix, so a bare file name does not pass.
    EXPECT_GT(message.size(), c.FileName.size() + 2) << message;
  }
}

// Cases() is evaluated once, when the suite is registered; each file is only built when its test
// runs.
INSTANTIATE_TEST_SUITE_P(Cases, BadInput, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.Name; });

// A huge logical screen around a tiny frame is cut to what the frames cover
// instead of making a picture of background.
TEST(GifScreenBound, HugeScreenAroundOnePixelGivesTheFrame) {
  TIOParamsVals params;
  const TBitmap bmp = ReadImage(test::MakeGifScreenAroundOnePixel(16384, 16384), "screen.gif", params);
  EXPECT_EQ(bmp.Width(), 1);
  EXPECT_EQ(bmp.Height(), 1);
  EXPECT_EQ(bmp.PixelColor(0, 0), kWhite);
}

// A tiny frame far out in a huge screen cannot make the screen count as
// covered: it is shown alone.
TEST(GifScreenBound, FrameInTheFarCornerOfAHugeScreenIsShownAlone) {
  TIOParamsVals params;
  // The frame sits in the last row of the screen, near its right edge, yet the result is still
  // just that one pixel.
  const TBitmap bmp = ReadImage(test::MakeGifScreenAroundOnePixel(16384, 16384, 16000, 16383), "corner.gif", params);
  EXPECT_EQ(bmp.Width(), 1);
  EXPECT_EQ(bmp.Height(), 1);
  EXPECT_EQ(bmp.PixelColor(0, 0), kWhite);
}

// Below the bound the logical screen is kept, background and all, wherever
// the frame lies in it.
TEST(GifScreenBound, FrameOffsetInAnOrdinaryScreenIsKept) {
  TIOParamsVals params;
  const TBitmap bmp = ReadImage(test::MakeGifScreenAroundOnePixel(300, 200, 299, 199), "screen.gif", params);
  ASSERT_EQ(bmp.Width(), 300);
  ASSERT_EQ(bmp.Height(), 200);
  // Top-right and top-left lie outside the frame, so both hold the same background.
  EXPECT_EQ(bmp.PixelColor(299, 0), bmp.PixelColor(0, 0));
  // The frame's pixel lands at its offset in the kept screen.
  EXPECT_EQ(bmp.PixelColor(299, 199), kWhite);
}

// Below the bound the logical screen is kept, background and all.
TEST(GifScreenBound, OrdinaryScreenIsKept) {
  TIOParamsVals params;
  const TBitmap bmp = ReadImage(test::MakeGifScreenAroundOnePixel(300, 200), "screen.gif", params);
  EXPECT_EQ(bmp.Width(), 300);
  EXPECT_EQ(bmp.Height(), 200);
}

}  // namespace
}  // namespace plumvex
