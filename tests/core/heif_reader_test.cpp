// The HEIF reader (HEIC photos): size, colours, the EXIF block and ICC
// profile carried for the results, and clear refusals naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/exif_orientation.h"
#include "core/platform/image_reader.h"
#include "core/platform/picture_metadata.h"
#include "support/fixture_exif.h"
#include "support/fixture_heif.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each byte is the low eight bits of i * 7, so byte 40 holds 280 - 256 = 24; the pattern can be
// rebuilt byte for byte and compared after a read.
Bytes FakeProfile() {
  Bytes icc(300);
  for (std::size_t i = 0; i < icc.size(); ++i) icc[i] = std::uint8_t(i * 7);
  return icc;
}

// Each call builds the same file: a 96 x 64 quadrant picture carrying ExifBlock(1) and
// FakeProfile(), so the expectations can rebuild both blocks and compare them.
Bytes PhotoHeic() {
  test::THeifFixture f;
  f.Picture = test::Quadrants(96, 64);
  f.Exif = test::ExifBlock(1);
  f.Icc = FakeProfile();
  return test::MakeHeif(f);
}

TEST(HeifReader, ReadsThePrimaryImageWithItsMetadata) {
  // The reader is chosen by extension, in any letter case, including the short ".hif" form.
  for (const char* name : {"photo.heic", "photo.HEIF", "photo.hif"}) {
    SCOPED_TRACE(name);
    TIOParamsVals params;
    // Starts non-zero so that the final check shows a successful read resets the record's
    // resolution.
    params.DpiX = 72;
    const TBitmap picture = ReadImage(PhotoHeic(), name, params);
    ASSERT_EQ(picture.Width(), 96);
    ASSERT_EQ(picture.Height(), 64);
    ASSERT_EQ(picture.BitsPerPixel(), 24);
    const test::TQuadrantColours got = test::QuadrantColoursOf(picture);
    const test::TQuadrantColours want = test::UprightQuadrants(1);
    // Colours are checked within a tolerance rather than exactly; on failure the colour is printed
    // in hex.
    EXPECT_TRUE(test::Near(got.TopLeft, want.TopLeft, 20)) << std::hex << got.TopLeft;
    EXPECT_TRUE(test::Near(got.TopRight, want.TopRight, 20)) << std::hex << got.TopRight;
    EXPECT_TRUE(test::Near(got.BottomLeft, want.BottomLeft, 20)) << std::hex << got.BottomLeft;
    EXPECT_TRUE(test::Near(got.BottomRight, want.BottomRight, 20)) << std::hex << got.BottomRight;
    // The EXIF block and the ICC profile come back through the record's marker list, not the
    // bitmap.
    const TPictureMetadata metadata = MetadataFromMarkers(params.JpegMarkers);
    EXPECT_EQ(metadata.Exif, test::ExifBlock(1));
    EXPECT_EQ(metadata.Icc, FakeProfile());
    EXPECT_EQ(params.DpiX, 0);
  }
}

// Only the first "pitm" is changed, to "xitm"; if none is found the file is left whole and the
// read is expected to succeed.
Bytes WithoutPrimaryImage() {
  Bytes file = PhotoHeic();
  // Renaming the 'pitm' box leaves a file whose meta box names no primary image.
  const char pitm[] = "pitm";
  const auto at = std::search(file.begin(), file.end(), pitm, pitm + 4);
  if (at != file.end()) *at = 'x';
  return file;
}

Bytes Truncated() {
  Bytes file = PhotoHeic();
  // Keeps the first half, rounded down for an odd size.
  file.resize(file.size() / 2);
  return file;
}

// A 24-byte file type box (big-endian size 24, brand "heic", minor version 0, brands "mif1" and
// "heic") and nothing after it.
Bytes FileTypeBoxOnly() {
  return {0, 0, 0, 24, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0,
          'm', 'i', 'f', '1', 'h', 'e', 'i', 'c'};
}

// Says is a substring the error message must contain; Name also names the test instance.
struct TBadHeif {
  std::string Name;
  Bytes (*Make)();
  std::string Says;
};
// Lets gtest print a case by its name instead of its fields.
void PrintTo(const TBadHeif& c, std::ostream* os) { *os << c.Name; }

class BadHeifFile : public ::testing::TestWithParam<TBadHeif> {};

TEST_P(BadHeifFile, RefusedWithMessageNamingFile) {
  TIOParamsVals params;
  params.DpiX = 96;
  try {
    ReadImage(GetParam().Make(), "holiday.heic", params);
    FAIL() << "no error";
  } catch (const EInvalidGraphic& e) {
    const std::string message = e.what();
    // rfind at position 0 succeeds only if the message begins with the file name and ": ".
    EXPECT_EQ(message.rfind("holiday.heic: ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().Says), std::string::npos) << message;
  }
  EXPECT_EQ(params.DpiX, 96);  // a failed read leaves the record alone
}
// The last case is the eight-byte PNG signature plus four zero bytes, under a HEIF name.
INSTANTIATE_TEST_SUITE_P(
    Files, BadHeifFile,
    ::testing::Values(TBadHeif{"WithoutPrimaryImage", WithoutPrimaryImage, "without a primary image"},
                      TBadHeif{"Truncated", Truncated, "HEIF data"},
                      TBadHeif{"FileTypeBoxOnly", FileTypeBoxOnly, "HEIF"},
                      TBadHeif{"PngBytes", [] { return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0}; },
                               "not a HEIF file"}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace plumvex
