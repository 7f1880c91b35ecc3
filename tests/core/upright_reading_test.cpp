// Pictures stored turned or mirrored are read upright, in every container
// that records an orientation: JPEG and WebP EXIF, PNG eXIf, the TIFF tag,
// AVIF and HEIF irot/imir boxes. What comes after reading (results, their
// EXIF) must not turn them again.
#include <gtest/gtest.h>

#include <avif/avif.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/pipelines/save_by_extension.h"
#include "core/platform/exif_orientation.h"
#include "core/platform/image_io.h"
#include "core/platform/image_reader.h"
#include "core/writers/jxl_jpeg_recompression.h"
#include "support/fixture_avif.h"
#include "support/fixture_exif.h"
#include "support/fixture_heif.h"
#include "support/fixture_tiff.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Stored 64 x 48: upright it is 48 x 64 for orientations 5..8.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Writes `picture` through the program's own writer for `fileName`'s
// extension, with `markers` in the record.
Bytes WriteWithMarkers(const TBitmap& picture, const std::string& fileName,
                       std::vector<TJpegMarker> markers) {
  test::TScratchDir dir;
  TBitmap copy = picture;
  TImageEnIO io;
  io.AttachBitmap(&copy);
  io.Params.JpegQuality = 95;
  io.Params.WebpLossless = true;
  io.Params.JpegMarkers = std::move(markers);
  EXPECT_TRUE(SaveImageFile(io, dir / fileName));
  return test::ReadAll(dir / fileName);
}

Bytes JpegWithExif(int orientation) {
  return WriteWithMarkers(test::Quadrants(kWidth, kHeight), "f.jpg",
                          {test::ExifSegment(test::ExifBlock(orientation))});
}

Bytes WebpWithExif(int orientation) {
  return WriteWithMarkers(test::Quadrants(kWidth, kHeight), "f.webp",
                          {test::ExifSegment(test::ExifBlock(orientation))});
}

// A PNG with an eXIf chunk right after IHDR, where viewers look for it.
Bytes PngWithExif(int orientation) {
  Bytes png = WriteWithMarkers(test::Quadrants(kWidth, kHeight), "f.png", {});
  const Bytes chunk = test::PngExifChunk(test::ExifBlock(orientation));
  constexpr std::size_t kAfterIhdr = 8 + 8 + 13 + 4;
  png.insert(png.begin() + kAfterIhdr, chunk.begin(), chunk.end());
  return png;
}

// The PNG made by a tool that appends its eXIf chunk after the pixel data,
// just before IEND.
Bytes PngWithExifAfterData(int orientation) {
  Bytes png = WriteWithMarkers(test::Quadrants(kWidth, kHeight), "f.png", {});
  const Bytes chunk = test::PngExifChunk(test::ExifBlock(orientation));
  constexpr std::size_t kIendBytes = 12;
  png.insert(png.end() - kIendBytes, chunk.begin(), chunk.end());
  return png;
}

Bytes TiffWithTag(int orientation) {
  const TBitmap picture = test::Quadrants(kWidth, kHeight);
  test::TTiffFixture f;
  f.Width = kWidth;
  f.Height = kHeight;
  f.Orientation = orientation;
  for (int y = 0; y < kHeight; ++y) {
    std::vector<std::uint8_t> row;
    for (int x = 0; x < kWidth; ++x) {
      const TColor c = picture.PixelColor(x, y);
      row.insert(row.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
    }
    f.Rows.push_back(row);
  }
  return test::MakeTiff(f);
}

// The irot quarter turns (counter-clockwise) and imir mode (0 top-bottom,
// 1 left-right, -1 none) that show a picture as EXIF `orientation` does:
// 6 turns a quarter clockwise, that is three counter-clockwise; 5 (transpose)
// is a quarter counter-clockwise then top-bottom; 7 (transverse) a quarter
// counter-clockwise then left-right.
struct TTransform {
  int Turns;
  int Mirror;
};
TTransform AvifTransformFor(int orientation) {
  static constexpr TTransform kTransforms[] = {{0, -1}, {0, -1}, {0, 1}, {2, -1}, {0, 0},
                                               {1, 0},  {3, -1}, {1, 1}, {1, -1}};
  return kTransforms[orientation];
}

// Written with libavif itself, since our writer never writes these boxes.
// The EXIF block says the same orientation, as in files from phones: the
// boxes decide, and the picture must be turned once only. A `clap` rectangle,
// when given, crops the stored picture first.
Bytes AvifWithBoxes(int orientation, const avifCropRect* clap) {
  const TBitmap picture = test::Quadrants(kWidth, kHeight);
  Bytes bgr;
  for (int y = 0; y < kHeight; ++y)
    bgr.insert(bgr.end(), picture.Row(y), picture.Row(y) + kWidth * 3);
  avifImage* image = avifImageCreate(kWidth, kHeight, 8, AVIF_PIXEL_FORMAT_YUV444);
  avifRGBImage rgb;
  avifRGBImageSetDefaults(&rgb, image);
  rgb.format = AVIF_RGB_FORMAT_BGR;
  rgb.depth = 8;
  rgb.pixels = bgr.data();
  rgb.rowBytes = kWidth * 3;
  EXPECT_EQ(avifImageRGBToYUV(image, &rgb), AVIF_RESULT_OK);
  const Bytes exif = test::ExifBlock(orientation);
  avifImageSetMetadataExif(image, exif.data(), exif.size());
  const TTransform t = AvifTransformFor(orientation);
  image->transformFlags = 0;
  if (t.Turns != 0) {
    image->transformFlags |= AVIF_TRANSFORM_IROT;
    image->irot.angle = std::uint8_t(t.Turns);
  }
  if (t.Mirror >= 0) {
    image->transformFlags |= AVIF_TRANSFORM_IMIR;
    image->imir.mode = std::uint8_t(t.Mirror);
  }
  if (clap) {
    avifDiagnostics diag{};
    EXPECT_TRUE(avifCleanApertureBoxConvertCropRect(&image->clap, clap, kWidth, kHeight,
                                                    AVIF_PIXEL_FORMAT_YUV444, &diag));
    image->transformFlags |= AVIF_TRANSFORM_CLAP;
  }
  return test::WriteLosslessAvif(image);
}

Bytes AvifWithBoxes(int orientation) { return AvifWithBoxes(orientation, nullptr); }

// libheif writes irot/imir for the orientation asked; the EXIF block says
// the same, and again the picture must be turned once only.
Bytes HeifWithBoxes(int orientation) {
  test::THeifFixture f;
  f.Picture = test::Quadrants(kWidth, kHeight);
  f.Orientation = orientation;
  f.Exif = test::ExifBlock(orientation);
  return test::MakeHeif(f);
}

// A phone JPEG recompressed to JPEG XL without loss: the codestream takes
// the EXIF orientation and the EXIF block travels on saying the same, so
// the picture must be turned once only.
Bytes JxlFromJpeg(int orientation) {
  const TJpegRecompression made = RecompressJpeg(JpegWithExif(orientation), 7, 0, true);
  EXPECT_TRUE(made.Done()) << made.Refusal;
  return made.File;
}

struct TContainer {
  std::string Name;
  const char* FileName;
  Bytes (*Make)(int orientation);
  int Tolerance;  // per channel: the lossy codecs move flat colours a little
};

struct TUprightCase {
  TContainer Container;
  int Orientation;
};
void PrintTo(const TUprightCase& c, std::ostream* os) {
  *os << c.Container.Name << c.Orientation;
}

const TContainer kContainers[] = {
    {"Jpeg", "photo.jpg", JpegWithExif, 24},
    {"Webp", "photo.webp", WebpWithExif, 0},
    {"PngExif", "photo.png", PngWithExif, 0},
    {"PngExifAfterData", "photo.png", PngWithExifAfterData, 0},
    {"Tiff", "photo.tif", TiffWithTag, 0},
    {"Avif", "photo.avif", AvifWithBoxes, 24},
    {"Heif", "photo.heic", HeifWithBoxes, 24},
    {"JxlFromJpeg", "photo.jxl", JxlFromJpeg, 24},
};

std::vector<TUprightCase> AllCases() {
  std::vector<TUprightCase> cases;
  for (const TContainer& c : kContainers)
    for (int orientation = 1; orientation <= 8; ++orientation) cases.push_back({c, orientation});
  return cases;
}

class UprightOnReading : public ::testing::TestWithParam<TUprightCase> {};

TEST_P(UprightOnReading, ShowsThePictureAsItsOrientationSays) {
  const TUprightCase& c = GetParam();
  const Bytes file = c.Container.Make(c.Orientation);
  TIOParamsVals params;
  const TBitmap picture = ReadImage(file, c.Container.FileName, params);
  const bool swapped = OrientationSwapsSides(c.Orientation);
  ASSERT_EQ(picture.Width(), swapped ? kHeight : kWidth);
  ASSERT_EQ(picture.Height(), swapped ? kWidth : kHeight);
  const test::TQuadrantColours got = test::QuadrantColoursOf(picture);
  const test::TQuadrantColours want = test::UprightQuadrants(c.Orientation);
  const int t = c.Container.Tolerance;
  EXPECT_TRUE(test::Near(got.TopLeft, want.TopLeft, t)) << std::hex << got.TopLeft;
  EXPECT_TRUE(test::Near(got.TopRight, want.TopRight, t)) << std::hex << got.TopRight;
  EXPECT_TRUE(test::Near(got.BottomLeft, want.BottomLeft, t)) << std::hex << got.BottomLeft;
  EXPECT_TRUE(test::Near(got.BottomRight, want.BottomRight, t)) << std::hex << got.BottomRight;
  // An EXIF block that travels on says the picture is upright now.
  EXPECT_EQ(MarkersOrientation(params.JpegMarkers), 1);
}
INSTANTIATE_TEST_SUITE_P(Containers, UprightOnReading, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) {
                           return info.param.Container.Name + "Orientation" +
                                  std::to_string(info.param.Orientation);
                         });

// A quarter-turned picture's resolution turns with it.
TEST(UprightOnReading, ResolutionFollowsTheSides) {
  test::TTiffFixture f;
  f.Width = 4;
  f.Height = 2;
  f.Orientation = 6;
  f.Rows.assign(2, std::vector<std::uint8_t>(12, 128));
  f.WriteResolution = true;
  f.XResolution = 300;
  f.YResolution = 150;
  TIOParamsVals params;
  const TBitmap picture = ReadImage(test::MakeTiff(f), "turned.tif", params);
  EXPECT_EQ(picture.Width(), 2);
  EXPECT_EQ(params.DpiX, 150);
  EXPECT_EQ(params.DpiY, 300);
  EXPECT_EQ(params.Orientation, 6);
}

// A bilevel TIFF turns and stays 1-bit, as the TIFF pipeline writes it.
TEST(UprightOnReading, BilevelTiffTurnsAndStaysOneBit) {
  test::TTiffFixture f;
  f.Width = 9;
  f.Height = 2;
  f.BitsPerSample = 1;
  f.SamplesPerPixel = 1;
  f.Photometric = 1;  // min-is-black
  f.Orientation = 8;
  f.Rows = {{0x80, 0x00}, {0x00, 0x00}};  // only the top-left pixel white
  TIOParamsVals params;
  const TBitmap picture = ReadImage(test::MakeTiff(f), "page.tif", params);
  ASSERT_EQ(picture.BitsPerPixel(), 1);
  ASSERT_EQ(picture.Width(), 2);
  ASSERT_EQ(picture.Height(), 9);
  // Turned a quarter counter-clockwise: the stored top left lands bottom left.
  EXPECT_EQ(picture.PixelColor(0, 8), kWhite);
  EXPECT_EQ(picture.PixelColor(0, 0), RGB(0, 0, 0));
}

// The clean aperture crops before the turn: the left half of the quadrants
// (red over blue, 32 x 48) turned a quarter counter-clockwise is 48 x 32, red
// on the left and blue on the right. Cropped after the turn it would differ.
TEST(UprightOnReading, AvifCleanApertureCropsBeforeTheTurn) {
  const avifCropRect leftHalf{0, 0, kWidth / 2, kHeight};
  TIOParamsVals params;
  const TBitmap picture = ReadImage(AvifWithBoxes(8, &leftHalf), "cropped.avif", params);
  ASSERT_EQ(picture.Width(), kHeight);
  ASSERT_EQ(picture.Height(), kWidth / 2);
  const test::TQuadrantColours got = test::QuadrantColoursOf(picture);
  const test::TQuadrantColours stored = test::UprightQuadrants(1);
  EXPECT_TRUE(test::Near(got.TopLeft, stored.TopLeft, 24)) << std::hex << got.TopLeft;
  EXPECT_TRUE(test::Near(got.BottomLeft, stored.TopLeft, 24)) << std::hex << got.BottomLeft;
  EXPECT_TRUE(test::Near(got.TopRight, stored.BottomLeft, 24)) << std::hex << got.TopRight;
  EXPECT_TRUE(test::Near(got.BottomRight, stored.BottomLeft, 24)) << std::hex << got.BottomRight;
}

// A late eXIf chunk whose checksum is wrong is not trusted: the picture is
// read as stored.
TEST(UprightOnReading, PngExifAfterDataWithABadChecksumIsIgnored) {
  Bytes png = PngWithExifAfterData(6);
  constexpr std::size_t kLastChecksumByteBeforeIend = 12 + 1;
  png[png.size() - kLastChecksumByteBeforeIend] ^= 0xFF;
  TIOParamsVals params;
  const TBitmap picture = ReadImage(png, "late-exif.png", params);
  EXPECT_EQ(picture.Width(), kWidth);
  EXPECT_EQ(picture.Height(), kHeight);
  EXPECT_EQ(params.Orientation, 1);
}

struct TBrokenExifCase {
  std::string Name;
  Bytes Exif;
};
void PrintTo(const TBrokenExifCase& c, std::ostream* os) { *os << c.Name; }

Bytes TruncatedExif() {
  Bytes b = test::ExifBlock(6);
  b.resize(20);
  return b;
}

Bytes ExifWithIfdPastTheEnd() {
  Bytes b = test::ExifBlock(6);
  b[4] = 0x7F;
  return b;
}

class BrokenExifOnReading : public ::testing::TestWithParam<TBrokenExifCase> {};

// The picture is sound: it is read as stored, without an error.
TEST_P(BrokenExifOnReading, ReadsThePictureUnturned) {
  const Bytes file = WriteWithMarkers(test::Quadrants(kWidth, kHeight), "f.jpg",
                                      {test::ExifSegment(GetParam().Exif)});
  TIOParamsVals params;
  const TBitmap picture = ReadImage(file, "broken-exif.jpg", params);
  EXPECT_EQ(picture.Width(), kWidth);
  EXPECT_EQ(picture.Height(), kHeight);
  EXPECT_TRUE(test::Near(test::QuadrantColoursOf(picture).TopLeft, test::UprightQuadrants(1).TopLeft, 24));
  EXPECT_EQ(params.Orientation, 1);
}
INSTANTIATE_TEST_SUITE_P(Blocks, BrokenExifOnReading,
                         ::testing::Values(TBrokenExifCase{"Truncated", TruncatedExif()},
                                           TBrokenExifCase{"OrientationNine", test::ExifBlock(9)},
                                           TBrokenExifCase{"OrientationZero", test::ExifBlock(0)},
                                           TBrokenExifCase{"IfdPastTheEnd", ExifWithIfdPastTheEnd()}),
                         [](const auto& info) { return info.param.Name; });

class UprightResult : public ::testing::TestWithParam<const char*> {};

// A phone photo (stored sideways, EXIF 6) read and written again: the result
// carries the EXIF block saying 1 and shows upright when read back, so no
// viewer turns it a second time (an AVIF result gets no irot/imir box).
TEST_P(UprightResult, CarriesOrientationOneAndReadsBackUpright) {
  test::TScratchDir dir;
  test::WriteAll(dir / "phone.jpg", JpegWithExif(6));
  TImageEnIO io;
  io.LoadFromFile(dir / "phone.jpg");
  ASSERT_EQ(io.Bitmap().Width(), kHeight);
  io.Params.WebpLossless = false;
  const std::string name = GetParam();
  ASSERT_TRUE(SaveImageFile(io, dir / name));
  const Bytes result = test::ReadAll(dir / name);
  EXPECT_EQ(test::OrientationInFile(result), 1);
  for (const char* box : {"irot", "imir"})
    EXPECT_EQ(std::search(result.begin(), result.end(), box, box + 4), result.end()) << box;
  TIOParamsVals params;
  const TBitmap back = ReadImage(result, name, params);
  EXPECT_EQ(back.Width(), kHeight);
  EXPECT_EQ(back.Height(), kWidth);
}
INSTANTIATE_TEST_SUITE_P(Types, UprightResult, ::testing::Values("out.jpg", "out.webp", "out.avif", "out.jxl"),
                         [](const auto& info) {
                           const std::string name = info.param;
                           return name.substr(name.find('.') + 1);
                         });

}  // namespace
}  // namespace plumvex
