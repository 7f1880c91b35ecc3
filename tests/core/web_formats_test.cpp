// WebP and AVIF through the I/O component: files written by extension, read
// back by the readers, with the source's EXIF and ICC profile carried or
// stripped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/pipelines/save_by_extension.h"
#include "core/platform/errors.h"
#include "core/platform/image_io.h"
#include "core/platform/image_reader.h"
#include "core/platform/picture_metadata.h"
#include "core/writers/avif_writer.h"
#include "support/fixture_jpeg.h"
#include "support/fixture_photo.h"
#include "support/fixture_colour.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using test::MeanDifference;

using Bytes = std::vector<std::uint8_t>;

struct TWebCase {
  std::string Name;
  std::string Extension;
  void (*Configure)(TIOParamsVals&);
  double MaxMeanDifference;  // 0: the pixels must come back exactly
};

void PrintTo(const TWebCase& c, std::ostream* os) { *os << c.Name; }

const TWebCase kCases[] = {
    {"WebpLossy", ".webp", [](TIOParamsVals&) {}, 6.0},
    {"WebpLossless", ".webp", [](TIOParamsVals& p) { p.WebpLossless = true; }, 0.0},
    {"WebpFastest", ".webp", [](TIOParamsVals& p) { p.WebpMethod = 0; p.WebpQuality = 0; }, 20.0},
    {"Avif420", ".avif", [](TIOParamsVals&) {}, 6.0},
    {"Avif444Best", ".avif",
     [](TIOParamsVals& p) { p.AvifChroma444 = true; p.AvifQuality = 100; }, 1.5},
};

class WebFormatRoundTrip : public ::testing::TestWithParam<TWebCase> {};

// An odd width leaves row padding in the bitmap and an odd height a half
// chroma row: both catch a writer or reader that walks the bottom-up rows
// wrongly (a flipped or sheared picture differs by far more than the codec).
TEST_P(WebFormatRoundTrip, FileReadsBackAsTheSourcePicture) {
  const TWebCase& c = GetParam();
  test::TScratchDir dir;
  TBitmap source = test::MakePhotoLike(61, 37);
  TImageEnIO io;
  c.Configure(io.Params);
  io.AttachBitmap(&source);
  const auto path = dir / ("result" + c.Extension);
  ASSERT_TRUE(SaveImageFile(io, path));
  EXPECT_FALSE(io.Aborting);

  TIOParamsVals readParams;
  const TBitmap back = ReadImageFile(path, readParams);
  ASSERT_EQ(back.Width(), 61);
  ASSERT_EQ(back.Height(), 37);
  ASSERT_EQ(back.BitsPerPixel(), 24);
  if (c.MaxMeanDifference == 0)
    EXPECT_EQ(back, source);
  else
    EXPECT_LE(MeanDifference(back, source), c.MaxMeanDifference);
}

// Writing the same picture twice with the same settings gives the same file.
TEST_P(WebFormatRoundTrip, SameSettingsWriteTheSameBytes) {
  const TWebCase& c = GetParam();
  test::TScratchDir dir;
  TBitmap source = test::MakePhotoLike(40, 30);
  TImageEnIO io;
  c.Configure(io.Params);
  io.AttachBitmap(&source);
  ASSERT_TRUE(SaveImageFile(io, dir / ("a" + c.Extension)));
  ASSERT_TRUE(SaveImageFile(io, dir / ("b" + c.Extension)));
  EXPECT_EQ(test::ReadAll(dir / ("a" + c.Extension)), test::ReadAll(dir / ("b" + c.Extension)));
}

INSTANTIATE_TEST_SUITE_P(Cases, WebFormatRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.Name; });

// Quality maps onto the AV1 quantizer as later libavif releases map their own
// quality setting, so the same number means the same file with either; the
// benchmark's avifenc settings rely on 60 giving 25.
TEST(AvifWriter, QualityMapsOntoTheQuantizer) {
  EXPECT_EQ(AvifQuantizerForQuality(100), 0);
  EXPECT_EQ(AvifQuantizerForQuality(60), 25);
  EXPECT_EQ(AvifQuantizerForQuality(0), 63);
  EXPECT_EQ(AvifQuantizerForQuality(-5), 63);
  EXPECT_EQ(AvifQuantizerForQuality(250), 0);
}

// A 1-bit picture is written through a 24-bit copy and comes back black and
// white, whatever the format.
TEST(WebFormats, BlackAndWhitePictureIsWrittenInColour) {
  test::TScratchDir dir;
  TBitmap bw(16, 9, 1);
  bw.Palette() = {kBlack, kWhite};
  for (int x = 8; x < 16; ++x)
    for (int y = 0; y < 9; ++y) bw.SetPixelIndex(x, y, 1);
  for (const char* name : {"bw.webp", "bw.avif"}) {
    TImageEnIO io;
    io.Params.WebpLossless = true;
    io.Params.AvifQuality = 100;
    io.AttachBitmap(&bw);
    ASSERT_TRUE(SaveImageFile(io, dir / name)) << name;
    TIOParamsVals p;
    const TBitmap back = ReadImageFile(dir / name, p);
    EXPECT_LE(GetRValue(back.PixelColor(2, 4)), 8) << name;
    EXPECT_GE(GetRValue(back.PixelColor(13, 4)), 247) << name;
  }
}

// A progress handler that asks to stop leaves no file behind.
TEST(WebFormats, AbortFromProgressWritesNothing) {
  test::TScratchDir dir;
  TBitmap source = test::MakePhotoLike(64, 64);
  TImageEnIO io;
  io.OnProgress = [&io](int) { io.Aborting = true; };
  io.AttachBitmap(&source);
  EXPECT_FALSE(SaveImageFile(io, dir / "stopped.webp"));
  EXPECT_FALSE(std::filesystem::exists(dir / "stopped.webp"));
}

// WebP holds at most 16383 pixels a side: a wider picture is refused with a
// reason, and the file already at that name is left as it was.
TEST(WebFormats, TooWideForWebpKeepsTheExistingFile) {
  test::TScratchDir dir;
  const Bytes earlier = {'o', 'l', 'd'};
  test::WriteAll(dir / "wide.webp", earlier);
  TBitmap wide(16384, 1, 24);
  TImageEnIO io;
  io.AttachBitmap(&wide);
  try {
    SaveImageFile(io, dir / "wide.webp");
    FAIL() << "no error";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find("16383"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(io.Aborting);
  EXPECT_EQ(test::ReadAll(dir / "wide.webp"), earlier);
}

// --- Sizes the data cannot hold ---------------------------------------------

Bytes LossyWebp(const TBitmap& picture) {
  test::TScratchDir dir;
  TBitmap copy = picture;
  TImageEnIO io;
  io.Params.WebpQuality = 0;
  io.AttachBitmap(&copy);
  EXPECT_TRUE(SaveImageFile(io, dir / "lossy.webp"));
  return test::ReadAll(dir / "lossy.webp");
}

// A lossy file whose frame header claims 16383 x 16383 pixels over a few
// hundred bytes of data is refused before the picture is allocated.
TEST(WebpReader, LossyHeaderClaimingMoreThanItsDataIsRefused) {
  Bytes file = LossyWebp(test::MakePhotoLike(32, 32));
  static constexpr std::uint8_t kStartCode[] = {0x9D, 0x01, 0x2A};
  const auto at = std::search(file.begin(), file.end(), std::begin(kStartCode), std::end(kStartCode));
  ASSERT_NE(at, file.end());
  const std::size_t size = std::size_t(at - file.begin()) + 3;
  for (std::size_t i : {size, size + 2}) file[i] = 0xFF, file[i + 1] = 0x3F;
  TIOParamsVals params;
  try {
    ReadImage(file, "claims.webp", params);
    FAIL() << "decoded without an error";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(std::string(e.what()).rfind("claims.webp: ", 0), 0u) << e.what();
  }
}

// An extended header announcing a 2818080 x 32 canvas with alpha, and no
// image data after it: refused at once, not after clearing a buffer for it.
TEST(WebpReader, ExtendedHeaderWithoutImageDataIsRefused) {
  const Bytes file = {'R', 'I', 'F', 'F', 0x82, 0x01, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'X',
                      0x0A, 0, 0, 0, 0x10, 0x3A, 0, 0x20, 0x1F, 0x00, 0x2B, 0x1F, 0, 0,
                      'A', 'L', 'P', 'H', 0x7D, 0, 0, 0, 0x98, 0xE5, 0x2D};
  TIOParamsVals params;
  EXPECT_THROW(ReadImage(file, "header.webp", params), EInvalidGraphic);
}

// The flattest lossy picture still spends several bits per 16 x 16 block, so
// the bound leaves every real file alone.
TEST(WebpReader, FlatLossyPictureStillReads) {
  TBitmap flat(1024, 1024, 24);
  for (int y = 0; y < flat.Height(); ++y)
    for (int x = 0; x < flat.Width(); ++x) flat.SetPixelColor(x, y, RGB(128, 128, 128));
  const Bytes file = LossyWebp(flat);
  TIOParamsVals params;
  const TBitmap back = ReadImage(file, "flat.webp", params);
  EXPECT_EQ(back.Width(), 1024);
  EXPECT_EQ(back.Height(), 1024);
}

// --- Metadata -------------------------------------------------------------

// A small EXIF block (little-endian TIFF header, one empty IFD) and a profile
// large enough to need two APP2 chunks in a JPEG.
TPictureMetadata SampleMetadata() {
  TPictureMetadata m;
  m.Exif = {'I', 'I', 0x2A, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  m.Icc.resize(70000);
  for (std::size_t i = 0; i < m.Icc.size(); ++i) m.Icc[i] = std::uint8_t(i * 7 + i / 251);
  return m;
}

TEST(PictureMetadata, ProfileSplitIntoChunksReassembles) {
  const TPictureMetadata m = SampleMetadata();
  const std::vector<TJpegMarker> markers = MarkersFromMetadata(m);
  ASSERT_EQ(markers.size(), 3u);  // APP1 and two APP2 chunks
  EXPECT_EQ(MetadataFromMarkers(markers), m);
  // Chunks may come in any order; a missing chunk drops the whole profile.
  std::vector<TJpegMarker> swapped{markers[0], markers[2], markers[1]};
  EXPECT_EQ(MetadataFromMarkers(swapped), m);
  std::vector<TJpegMarker> partial{markers[0], markers[2]};
  EXPECT_TRUE(MetadataFromMarkers(partial).Icc.empty());
  EXPECT_EQ(MetadataFromMarkers(partial).Exif, m.Exif);
}

struct TMetadataCase {
  std::string Name;
  std::string Extension;
  bool Keep;
};

void PrintTo(const TMetadataCase& c, std::ostream* os) { *os << c.Name; }

class MetadataCarryOver : public ::testing::TestWithParam<TMetadataCase> {};

// A JPEG source's EXIF and ICC profile reach the result when metadata is
// kept, and none of it when it is stripped; the result is read back by our
// own readers, which report what the file holds.
TEST_P(MetadataCarryOver, JpegSourceMetadataKeptOrStripped) {
  const TMetadataCase& c = GetParam();
  test::TScratchDir dir;
  const TPictureMetadata metadata = SampleMetadata();
  test::TJpegFixture fixture;
  fixture.Width = 24;
  fixture.Height = 16;
  fixture.Samples.assign(24 * 16 * 3, 128);
  fixture.Markers = MarkersFromMetadata(metadata);
  fixture.Markers.push_back({0xFE, {'h', 'i'}});
  test::WriteAll(dir / "source.jpg", test::MakeJpeg(fixture));

  TImageEnIO io;
  io.LoadFromFile(dir / "source.jpg");
  io.Params.KeepMetadata = c.Keep;
  const auto out = dir / ("result" + c.Extension);
  ASSERT_TRUE(SaveImageFile(io, out));

  TIOParamsVals readBack;
  ReadImageFile(out, readBack);
  const TPictureMetadata found = MetadataFromMarkers(readBack.JpegMarkers);
  if (c.Keep) {
    EXPECT_EQ(found.Exif, metadata.Exif);
    EXPECT_EQ(found.Icc, metadata.Icc);
  } else {
    EXPECT_TRUE(readBack.JpegMarkers.empty()) << readBack.JpegMarkers.size() << " segments";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MetadataCarryOver,
                         ::testing::Values(TMetadataCase{"WebpKept", ".webp", true},
                                           TMetadataCase{"WebpStripped", ".webp", false},
                                           TMetadataCase{"AvifKept", ".avif", true},
                                           TMetadataCase{"AvifStripped", ".avif", false},
                                           TMetadataCase{"JpegKept", ".jpg", true},
                                           TMetadataCase{"JpegStripped", ".jpg", false}),
                         [](const auto& info) { return info.param.Name; });

// A WebP source without metadata must not pass on the markers of the JPEG
// read before it with the same component.
TEST(WebFormats, ReadingWebpReplacesEarlierMarkers) {
  test::TScratchDir dir;
  TBitmap source = test::MakePhotoLike(8, 8);
  TImageEnIO writer;
  writer.AttachBitmap(&source);
  ASSERT_TRUE(SaveImageFile(writer, dir / "plain.webp"));
  TIOParamsVals params;
  params.JpegMarkers = MarkersFromMetadata(SampleMetadata());
  params.DpiX = params.DpiY = 300;
  ReadImageFile(dir / "plain.webp", params);
  EXPECT_TRUE(params.JpegMarkers.empty());
  EXPECT_EQ(params.DpiX, 0);
}

}  // namespace
}  // namespace plumvex
