#include "core/pipelines/save_by_extension.h"
#include "core/pipelines/save_by_extension.h"

#include <gtest/gtest.h>

#include "core/platform/errors.h"
#include "core/platform/file_extension.h"
#include "core/platform/image_io.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

TBitmap Picture(int w = 8, int h = 8) {
  TBitmap b(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixelColor(x, y, RGB(std::uint8_t(x * 30), 90, std::uint8_t(y * 30)));
  return b;
}

bool IsJpeg(const Bytes& b) { return b.size() > 4 && b[0] == 0xFF && b[1] == 0xD8 && b.back() == 0xD9; }

class JpegNames : public ::testing::TestWithParam<std::string> {};

// The extension is compared in lower case: capitals select the same writer.
TEST_P(JpegNames, DispatchesToJpegWriter) {
  test::TScratchDir dir;
  TBitmap b = Picture();
  TImageEnIO io;
  io.AttachBitmap(&b);
  EXPECT_TRUE(SaveImageFile(io, dir / GetParam()));
  EXPECT_FALSE(io.Aborting);
  EXPECT_TRUE(IsJpeg(test::ReadAll(dir / GetParam())));
}
INSTANTIATE_TEST_SUITE_P(Names, JpegNames,
                         ::testing::Values("a.jpg", "a.JPG", "a.Jpeg", "a.JPEG", "x.y.jpg"));

// ".png" reaches the PNG driver through the same dispatch, whatever the case.
TEST(SaveByExtension, DispatchesPngNames) {
  test::TScratchDir dir;
  TBitmap b = Picture();
  TImageEnIO io;
  io.AttachBitmap(&b);
  EXPECT_TRUE(SaveImageFile(io, dir / "a.PNG"));
  const Bytes f = test::ReadAll(dir / "a.PNG");
  ASSERT_GT(f.size(), 8u);
  EXPECT_EQ(f[1], 'P');
  EXPECT_EQ(f[2], 'N');
  EXPECT_EQ(f[3], 'G');
}

TEST(SaveByExtension, LowerExtensionTakesTextFromLastFullStop) {
  EXPECT_EQ(LowerExtension("dir.d/x.y.BMP"), ".bmp");
  EXPECT_EQ(LowerExtension("dir.d/noext"), "");
  EXPECT_EQ(LowerExtension(".Hidden"), ".hidden");
  EXPECT_EQ(FindStreamWriter("a.bmp"), nullptr);
}

// GIF and TIF results are written by their pipelines' own writers: save by
// extension has none for them and writes nothing.
TEST(SaveByExtension, PipelineWrittenFormatsHaveNoStreamWriter) {
  for (const char* name : {"a.gif", "a.tif", "a.TIFF"}) EXPECT_EQ(FindStreamWriter(name), nullptr) << name;
  EXPECT_NE(FindStreamWriter("a.jpe"), nullptr);
}

// An extension nobody writes must write nothing and tell the caller so.
TEST(SaveByExtension, UnsupportedExtensionWritesNothingAndSetsAborting) {
  test::TScratchDir dir;
  TBitmap b = Picture();
  TImageEnIO io;
  io.AttachBitmap(&b);
  EXPECT_FALSE(SaveImageFile(io, dir / "a.xyz"));
  EXPECT_TRUE(io.Aborting);
  EXPECT_FALSE(std::filesystem::exists(dir / "a.xyz"));
}

TEST(SaveByExtension, NothingHappensWithoutNameOrBitmap) {
  test::TScratchDir dir;
  TImageEnIO io;
  EXPECT_FALSE(SaveImageFile(io, ""));
  EXPECT_FALSE(SaveImageFile(io, dir / "a.jpg"));
  EXPECT_FALSE(std::filesystem::exists(dir / "a.jpg"));
}

// An encoder error must be a reported failure, and the file already on disk
// must stay as it was (no truncated JPEG under the final name).
TEST(SaveByExtension, EncoderErrorThrowsAndKeepsExistingFile) {
  test::TScratchDir dir;
  test::WriteAll(dir / "a.jpg", {'o', 'l', 'd'});
  TBitmap empty(0, 4, 24);
  TImageEnIO io;
  io.AttachBitmap(&empty);
  try {
    SaveImageFile(io, dir / "a.jpg");
    FAIL() << "no error";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find("a.jpg"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(io.Aborting);
  EXPECT_EQ(test::ReadAll(dir / "a.jpg"), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// A write stopped by the progress handler writes nothing.
TEST(SaveByExtension, AbortedWriteLeavesNoFile) {
  test::TScratchDir dir;
  TBitmap b = Picture(8, 20);
  TImageEnIO io;
  io.AttachBitmap(&b);
  io.OnProgress = [&](int) { io.Aborting = true; };
  EXPECT_FALSE(SaveImageFile(io, dir / "a.jpg"));
  EXPECT_FALSE(std::filesystem::exists(dir / "a.jpg"));
}

// A destination that cannot be created is an EFileError naming the file.
TEST(SaveByExtension, UnwritableDestinationNamesTheFile) {
  test::TScratchDir dir;
  test::WriteAll(dir / "notafolder", {1});
  TBitmap b = Picture();
  TImageEnIO io;
  io.AttachBitmap(&b);
  try {
    SaveImageFile(io, dir / "notafolder" / "a.jpg");
    FAIL() << "no error";
  } catch (const EFileError& e) {
    EXPECT_NE(std::string(e.what()).find("a.jpg"), std::string::npos) << e.what();
  }
}

// Depths other than 1 and 24 are converted in place before writing.
TEST(SaveByExtension, ConvertsPaletteBitmapInPlace) {
  test::TScratchDir dir;
  TBitmap b(4, 4, 8);
  b.Palette().assign(256, RGB(10, 200, 30));
  TImageEnIO io;
  io.AttachBitmap(&b);
  EXPECT_TRUE(SaveImageFile(io, dir / "a.jpg"));
  EXPECT_EQ(b.BitsPerPixel(), 24);
  EXPECT_EQ(b.PixelColor(2, 2), RGB(10, 200, 30));
}

}  // namespace
}  // namespace plumvex
