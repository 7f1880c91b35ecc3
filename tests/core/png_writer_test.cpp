#include "core/writers/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/platform/errors.h"

namespace plumvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct TChunk {
  std::string Type;
  Bytes Data;
};

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         p[3];
}

// Splits a PNG file into its chunks (after checking the signature).
std::vector<TChunk> Chunks(const Bytes& file) {
  static const std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  EXPECT_GE(file.size(), 8u);
  EXPECT_TRUE(std::equal(kSignature, kSignature + 8, file.begin()));
  std::vector<TChunk> chunks;
  std::size_t at = 8;
  while (at + 12 <= file.size()) {
    const std::uint32_t length = BigEndian32(&file[at]);
    TChunk c;
    c.Type.assign(reinterpret_cast<const char*>(&file[at + 4]), 4);
    c.Data.assign(file.begin() + std::ptrdiff_t(at + 8), file.begin() + std::ptrdiff_t(at + 8 + length));
    chunks.push_back(std::move(c));
    at += 12 + length;
  }
  EXPECT_EQ(at, file.size());
  return chunks;
}

Bytes WriteToMemory(const TBitmap& bitmap, const TIOParamsVals& params = {},
                    const TWriteProgress& progress = {}) {
  std::ostringstream out;
  WritePngStream(out, bitmap, params, progress);
  const std::string s = out.str();
  return Bytes(s.begin(), s.end());
}

// The settings every pipeline gives the writer.
TIOParamsVals SystemParams() {
  TIOParamsVals p;
  p.PngFilter = 2;
  p.PngCompression = 7;
  return p;
}

// A 24-bit picture whose every pixel differs from its neighbours.
TBitmap Gradient(int w, int h) {
  TBitmap b(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixelColor(x, y, RGB(std::uint8_t(x * 17), std::uint8_t(y * 29), std::uint8_t(x * y + 5)));
  return b;
}

// A 1-bit black-and-white picture with a checker pattern.
TBitmap Checker(int w, int h) {
  TBitmap b(w, h, 1);
  b.Palette() = {kBlack, kWhite};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixelIndex(x, y, (x + y) & 1);
  return b;
}

// Decodes a PNG with libpng into 24-bit colours, row by row from the top.
std::vector<TColor> DecodeColours(const Bytes& file, int& w, int& h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  w = int(image.width);
  h = int(image.height);
  std::vector<TColor> colours;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) colours.push_back(RGB(rgb[i], rgb[i + 1], rgb[i + 2]));
  return colours;
}

Bytes InflateIdat(const std::vector<TChunk>& chunks) {
  Bytes compressed;
  for (const auto& c : chunks)
    if (c.Type == "IDAT") compressed.insert(compressed.end(), c.Data.begin(), c.Data.end());
  Bytes raw(1 << 20);
  uLongf size = uLongf(raw.size());
  EXPECT_EQ(uncompress(raw.data(), &size, compressed.data(), uLong(compressed.size())), Z_OK);
  raw.resize(size);
  return raw;
}

// Guards the chunk order and IHDR fields every reader of our files relies on:
// 8-bit RGB, no palette, black bKGD, pHYs in metres.
TEST(PngWriter, WritesRgbChunksInOrder) {
  const Bytes file = WriteToMemory(Gradient(5, 4), SystemParams());
  const auto chunks = Chunks(file);
  std::vector<std::string> types;
  for (const auto& c : chunks)
    if (types.empty() || types.back() != c.Type) types.push_back(c.Type);
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "bKGD", "pHYs", "IDAT", "IEND"}));

  const Bytes& ihdr = chunks[0].Data;
  ASSERT_EQ(ihdr.size(), 13u);
  EXPECT_EQ(BigEndian32(&ihdr[0]), 5u);
  EXPECT_EQ(BigEndian32(&ihdr[4]), 4u);
  EXPECT_EQ(ihdr[8], 8);   // bit depth
  EXPECT_EQ(ihdr[9], 2);   // colour type RGB
  EXPECT_EQ(ihdr[10], 0);  // compression
  EXPECT_EQ(ihdr[11], 0);  // filter method
  EXPECT_EQ(ihdr[12], 0);  // no interlace
  EXPECT_EQ(chunks[1].Data, (Bytes{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(chunks[2].Data, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

// A Paeth choice that slipped to libpng's adaptive filtering would change
// filter bytes row by row; every row must start with type 4.
TEST(PngWriter, FiltersEveryRowWithPaeth) {
  const TBitmap picture = Gradient(7, 9);
  const auto raw = InflateIdat(Chunks(WriteToMemory(picture, SystemParams())));
  const std::size_t rowBytes = 1 + 7 * 3;
  ASSERT_EQ(raw.size(), rowBytes * 9);
  for (int y = 0; y < 9; ++y) EXPECT_EQ(raw[y * rowBytes], 4) << "row " << y;
}

// A 1-bit picture must become 8-bit RGB (three bytes per pixel), never a
// palette or 1-bit PNG, and the caller's bitmap must keep its depth.
TEST(PngWriter, TwoColourPictureStaysEightBitRgb) {
  const TBitmap picture = Checker(6, 3);
  const Bytes file = WriteToMemory(picture, SystemParams());
  const auto chunks = Chunks(file);
  EXPECT_EQ(chunks[0].Data[8], 8);
  EXPECT_EQ(chunks[0].Data[9], 2);
  for (const auto& c : chunks) EXPECT_NE(c.Type, "PLTE");
  EXPECT_EQ(InflateIdat(chunks).size(), (1 + 6 * 3) * 3u);
  EXPECT_EQ(picture.BitsPerPixel(), 1);

  int w = 0, h = 0;
  const auto colours = DecodeColours(file, w, h);
  ASSERT_EQ(colours.size(), 18u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(colours[y * 6 + x], picture.PixelColor(x, y));
}

struct TSourceCase { const char* Name; int Bits; };
// Prints a case by its name, so that its test name reads the same in every run.
void PrintTo(const TSourceCase& c, std::ostream* os) { *os << c.Name; }

class PngLossless : public ::testing::TestWithParam<TSourceCase> {};

// Swapped red and blue (the BGR hand-over) or a lost row would show here.
TEST_P(PngLossless, DecodesToTheSourcePixels) {
  TBitmap source = Gradient(13, 11);
  if (GetParam().Bits == 8) {
    TBitmap indexed(13, 11, 8);
    for (int i = 0; i < 256; ++i) indexed.Palette().push_back(RGB(std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)));
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 13; ++x) indexed.SetPixelIndex(x, y, (x * 11 + y * 3) & 255);
    source = indexed;
  }
  int w = 0, h = 0;
  const auto colours = DecodeColours(WriteToMemory(source, SystemParams()), w, h);
  ASSERT_EQ(w, 13);
  ASSERT_EQ(h, 11);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(colours[y * w + x], source.PixelColor(x, y)) << x << "," << y;
}
INSTANTIATE_TEST_SUITE_P(Depths, PngLossless,
                         ::testing::Values(TSourceCase{"TrueColor", 24}, TSourceCase{"Palette", 8}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TPhysCase { int Dpi; unsigned PerMetre; };
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const TPhysCase& c, std::ostream* os) {
  *os << "Dpi=" << ::testing::PrintToString(c.Dpi) << " PerMetre=" << ::testing::PrintToString(c.PerMetre);
}

class PngWriterPhys : public ::testing::TestWithParam<TPhysCase> {};

// Dots per inch become pixels per metre rounded to nearest, halves to even.
TEST_P(PngWriterPhys, ConvertsDotsPerInch) {
  TIOParamsVals params = SystemParams();
  params.DpiX = GetParam().Dpi;
  params.DpiY = 1;
  EXPECT_EQ(PngPixelsPerMetre(GetParam().Dpi), GetParam().PerMetre);
  for (const auto& c : Chunks(WriteToMemory(Gradient(2, 2), params)))
    if (c.Type == "pHYs") {
      EXPECT_EQ(BigEndian32(&c.Data[0]), GetParam().PerMetre);
      EXPECT_EQ(BigEndian32(&c.Data[4]), 39u);
    }
}
INSTANTIATE_TEST_SUITE_P(Resolutions, PngWriterPhys,
                         ::testing::Values(TPhysCase{0, 0}, TPhysCase{1, 39}, TPhysCase{72, 2835},
                                           TPhysCase{96, 3780}, TPhysCase{300, 11811},
                                           TPhysCase{-5, 0}));

// Progress must be RowsDone * (100 / rows) truncated, one report per row.
TEST(PngWriter, ReportsProgressPerRow) {
  std::vector<int> reports;
  TWriteProgress progress;
  progress.OnProgress = [&](int p) { reports.push_back(p); };
  WriteToMemory(Gradient(3, 3), SystemParams(), progress);
  EXPECT_EQ(reports, (std::vector<int>{33, 66, 100}));
}

// Aborting after the first row must stop the rows and leave out IEND.
TEST(PngWriter, StopsWhenAborted) {
  int rows = 0;
  TWriteProgress progress;
  progress.OnProgress = [&](int) { ++rows; };
  progress.Aborting = [] { return true; };
  const Bytes file = WriteToMemory(Gradient(3, 5), SystemParams(), progress);
  EXPECT_EQ(rows, 1);
  const std::string tail(file.end() - 8, file.end());
  EXPECT_NE(tail.substr(0, 4), "IEND");
}

class TFailingBuf : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// A destination that refuses bytes must raise, never look like a success.
TEST(PngWriter, FailsOnRefusingStream) {
  TFailingBuf buf;
  std::ostream out(&buf);
  try {
    WritePngStream(out, Gradient(4, 4), SystemParams());
    FAIL() << "no error";
  } catch (const EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "Error on creating PNG");
  }
}

// The dispatch's form must tell a complete file from a stopped one, and mark
// a libpng failure on the component so the caller does not keep the bytes.
TEST(PngWriter, StreamWriterFormReportsOutcome) {
  std::vector<std::uint8_t> bytes;
  TIOProgressContext context;
  EXPECT_TRUE(WritePngStream(bytes, Gradient(4, 4), SystemParams(), context));
  int w = 0, h = 0;
  EXPECT_EQ(DecodeColours(bytes, w, h).size(), 16u);

  bytes.clear();
  context.OnProgress = [&context](int) { context.Aborting = true; };
  EXPECT_FALSE(WritePngStream(bytes, Gradient(4, 4), SystemParams(), context));

  TIOProgressContext failing;
  EXPECT_THROW(WritePngStream(bytes, TBitmap(), SystemParams(), failing), EInvalidGraphic);
  EXPECT_TRUE(failing.Aborting);
}

// libpng refuses an empty picture; that must come back as our error.
TEST(PngWriter, FailsOnEmptyPicture) {
  std::ostringstream out;
  EXPECT_THROW(WritePngStream(out, TBitmap(), SystemParams()), EInvalidGraphic);
}

}  // namespace
}  // namespace plumvex
