// The read-back check that compares a file with a picture while decoding it:
// its answer must be exactly "the file reads as this picture", or false where
// it cannot tell (the caller then reads the file whole).
#include <gtest/gtest.h>
#include <png.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/platform/image_reader.h"
#include "support/fixture_exif.h"
#include "support/fixture_png.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using test::TPngFixture;

// An opaque 8-bit RGB picture of 13 x 9 pixels, every pixel different.
TPngFixture Rgb(bool interlaced = false) {
  TPngFixture f;
  f.Width = 13;
  f.Height = 9;
  f.ColorType = PNG_COLOR_TYPE_RGB;
  f.Interlaced = interlaced;
  for (int i = 0; i < f.Width * f.Height; ++i)
    for (int ch = 0; ch < 3; ++ch) f.Samples.push_back(std::uint16_t((i * 7 + ch * 50) % 256));
  return f;
}

TPngFixture Grey() {
  TPngFixture f = Rgb();
  f.ColorType = PNG_COLOR_TYPE_GRAY;
  f.Samples.resize(std::size_t(f.Width) * f.Height);
  return f;
}

TPngFixture WithAlpha() {
  TPngFixture f = Rgb();
  f.ColorType = PNG_COLOR_TYPE_RGB_ALPHA;
  f.Samples.clear();
  for (int i = 0; i < f.Width * f.Height; ++i)
    for (int ch = 0; ch < 4; ++ch) f.Samples.push_back(ch == 3 ? 255 : std::uint16_t((i * 7 + ch * 50) % 256));
  return f;
}

struct TDecodesToCase {
  std::string Name;
  std::function<TPngFixture()> File;
  std::string FileName;
  // Turns the picture the file reads as into the one it is compared with.
  std::function<void(TBitmap&)> Change;
  // Bytes left of the file (all when 0).
  std::size_t KeepBytes;
  bool Expected;
  friend void PrintTo(const TDecodesToCase& c, std::ostream* os) { *os << c.Name; }
};

void Unchanged(TBitmap&) {}

class FileDecodesTo : public ::testing::TestWithParam<TDecodesToCase> {};

TEST_P(FileDecodesTo, AnswersWhetherTheFileReadsAsThePicture) {
  const TDecodesToCase& c = GetParam();
  test::TScratchDir dir;
  const std::vector<std::uint8_t> bytes = test::MakePng(c.File());
  TIOParamsVals params;
  TBitmap picture = ReadImage(bytes, "f.png", params);
  c.Change(picture);
  const auto file = dir / c.FileName;
  std::vector<std::uint8_t> written = bytes;
  if (c.KeepBytes) written.resize(c.KeepBytes);
  test::WriteAll(file, written);
  EXPECT_EQ(plumvex::FileDecodesTo(file, picture), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileDecodesTo,
    ::testing::Values(
        TDecodesToCase{"SamePicture", [] { return Rgb(); }, "f.png", Unchanged, 0, true},
        TDecodesToCase{"GreyFileOfItsPicture", Grey, "f.png", Unchanged, 0, true},
        TDecodesToCase{"OnePixelOff", [] { return Rgb(); }, "f.png",
                       [](TBitmap& b) { b.SetPixelColor(12, 8, b.PixelColor(12, 8) ^ 1); }, 0, false},
        TDecodesToCase{"OtherSize", [] { return Rgb(); }, "f.png",
                       [](TBitmap& b) { b = TBitmap(13, 8, 24); }, 0, false},
        TDecodesToCase{"PaletteBitmap", [] { return Rgb(); }, "f.png",
                       [](TBitmap& b) { b = TBitmap(13, 9, 8); }, 0, false},
        // Cases it leaves to a whole read: interlaced and transparent files.
        TDecodesToCase{"Interlaced", [] { return Rgb(true); }, "f.png", Unchanged, 0, false},
        TDecodesToCase{"AlphaChannel", WithAlpha, "f.png", Unchanged, 0, false},
        TDecodesToCase{"Truncated", [] { return Rgb(); }, "f.png", Unchanged, 60, false},
        TDecodesToCase{"NotNamedPng", [] { return Rgb(); }, "f.tif", Unchanged, 0, false}),
    [](const auto& info) { return info.param.Name; });

TEST(FileDecodesTo, AMissingFileIsNotThePicture) {
  test::TScratchDir dir;
  EXPECT_FALSE(plumvex::FileDecodesTo(dir / "none.png", TBitmap(2, 2, 24)));
}

}  // namespace
}  // namespace plumvex

namespace plumvex {
namespace {

// An eXIf chunk after the pixel data turns the picture on reading, so the
// stored rows alone are not what the file reads as.
TEST(FileDecodesTo, RowsTurnedByAnExifChunkAfterTheDataAreNotThePicture) {
  test::TScratchDir dir;
  std::vector<std::uint8_t> bytes = test::MakePng(Rgb());
  TIOParamsVals params;
  const TBitmap stored = ReadImage(bytes, "f.png", params);
  const std::vector<std::uint8_t> chunk = test::PngExifChunk(test::ExifBlock(3));
  constexpr std::size_t kIendBytes = 12;
  bytes.insert(bytes.end() - kIendBytes, chunk.begin(), chunk.end());
  test::WriteAll(dir / "f.png", bytes);
  EXPECT_FALSE(plumvex::FileDecodesTo(dir / "f.png", stored));
}

}  // namespace
}  // namespace plumvex
