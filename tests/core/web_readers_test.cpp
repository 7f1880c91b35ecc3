// The WebP and AVIF readers: transparency over the background, and clear
// refusals naming the file for what is not a picture of that format.
#include <gtest/gtest.h>

#include <avif/avif.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/image_io.h"
#include "core/platform/image_reader.h"
#include "support/fixture_avif.h"
#include "support/fixture_photo.h"

namespace plumvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// 4x2 blue-green-red-alpha pixels: the left half opaque orange, the right
// half fully transparent.
Bytes HalfTransparentBgra() {
  Bytes bgra;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool opaque = x < 2;
      // The bytes go blue, green, red, alpha, so the opaque colour is red 0xF0, green 0x80 and
      // blue 0x20, as the composite test expects.
      bgra.insert(bgra.end(), {0x20, 0x80, 0xF0, std::uint8_t(opaque ? 255 : 0)});
    }
  return bgra;
}

Bytes LosslessWebpWithAlpha() {
  const Bytes bgra = HalfTransparentBgra();
  std::uint8_t* out = nullptr;
  // A stride of 16 is 4 pixels of 4 bytes each. The encoder allocates the output, which is copied
  // into the vector and then released with WebPFree.
  const std::size_t size = WebPEncodeLosslessBGRA(bgra.data(), 4, 2, 16, &out);
  Bytes file(out, out + size);
  WebPFree(out);
  return file;
}

Bytes AvifWithAlpha() {
  Bytes bgra = HalfTransparentBgra();
  // With 4:4:4 the chroma keeps full resolution, so subsampling does not blend the sharp edge
  // between the opaque and transparent halves.
  avifImage* image = avifImageCreate(4, 2, 8, AVIF_PIXEL_FORMAT_YUV444);
  avifRGBImage rgb;
  avifRGBImageSetDefaults(&rgb, image);
  rgb.format = AVIF_RGB_FORMAT_BGRA;
  rgb.depth = 8;
  rgb.pixels = bgra.data();
  rgb.rowBytes = 16;
  EXPECT_EQ(avifImageRGBToYUV(image, &rgb), AVIF_RESULT_OK);
  return test::WriteLosslessAvif(image);
}

// Make builds the file in memory, and FileName is the name passed to the reader along with the
// bytes.
struct TAlphaCase {
  std::string Name;
  Bytes (*Make)();
  const char* FileName;
};

void PrintTo(const TAlphaCase& c, std::ostream* os) { *os << c.Name; }

class TransparentPicture : public ::testing::TestWithParam<TAlphaCase> {};

// Transparent pixels take the reader's background colour exactly, opaque ones
// keep their own colour.
TEST_P(TransparentPicture, CompositesOverBackground) {
  const Bytes file = GetParam().Make();
  TIOParamsVals params;
  TReadOptions options;
  // A background unlike the orange lets the transparent corner at (3, 1) show that it took exactly
  // this colour and not the pixel's own.
  options.Background = RGB(0x11, 0x22, 0x33);
  const TBitmap b = ReadImage(file, GetParam().FileName, params, options);
  ASSERT_EQ(b.Width(), 4);
  ASSERT_EQ(b.Height(), 2);
  EXPECT_EQ(b.PixelColor(3, 1), RGB(0x11, 0x22, 0x33));
  // Opaque pixels are allowed 3 levels per channel to cover rounding in the format's colour
  // conversion.
  const TColor opaque = b.PixelColor(0, 0);
  EXPECT_NEAR(GetRValue(opaque), 0xF0, 3);
  EXPECT_NEAR(GetGValue(opaque), 0x80, 3);
  EXPECT_NEAR(GetBValue(opaque), 0x20, 3);
}

INSTANTIATE_TEST_SUITE_P(Formats, TransparentPicture,
                         ::testing::Values(TAlphaCase{"Webp", LosslessWebpWithAlpha, "a.webp"},
                                           TAlphaCase{"Avif", AvifWithAlpha, "a.avif"}),
                         [](const auto& info) { return info.param.Name; });

// Two 6x4 frames, red then blue: an animated file reads as its first frame.
Bytes AnimatedWebp() {
  WebPAnimEncoderOptions options;
  EXPECT_TRUE(WebPAnimEncoderOptionsInit(&options));
  WebPAnimEncoder* encoder = WebPAnimEncoderNew(6, 4, &options);
  WebPConfig config;
  WebPConfigInit(&config);
  config.lossless = 1;
  int timestamp = 0;
  // Each frame is opaque: red first, then blue, each 100 ms after the one before.
  for (const std::uint32_t argb : {0xFFFF0000u, 0xFF0000FFu}) {
    WebPPicture frame;
    WebPPictureInit(&frame);
    frame.use_argb = 1;
    frame.width = 6;
    frame.height = 4;
    WebPPictureAlloc(&frame);
    for (int i = 0; i < 6 * 4; ++i) frame.argb[i] = argb;
    EXPECT_TRUE(WebPAnimEncoderAdd(encoder, &frame, timestamp, &config));
    WebPPictureFree(&frame);
    timestamp += 100;
  }
  // Adding a null frame gives the end timestamp, which sets the last frame's duration before
  // assembly.
  WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
  WebPData data;
  WebPDataInit(&data);
  EXPECT_TRUE(WebPAnimEncoderAssemble(encoder, &data));
  Bytes file(data.bytes, data.bytes + data.size);
  WebPDataClear(&data);
  WebPAnimEncoderDelete(encoder);
  return file;
}

TEST(WebpReader, AnimationReadsAsFirstFrame) {
  TIOParamsVals params;
  const TBitmap b = ReadImage(AnimatedWebp(), "anim.webp", params);
  ASSERT_EQ(b.Width(), 6);
  ASSERT_EQ(b.Height(), 4);
  // Red in opposite corners shows that the whole picture is the first frame and not the blue
  // second one.
  EXPECT_EQ(b.PixelColor(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(b.PixelColor(5, 3), RGB(255, 0, 0));
}

// A VP8X header announcing an animation on a 20000x20000 canvas: more than
// the 2^28 pixels any reader accepts, refused before a canvas is allocated.
Bytes HugeWebpCanvas() {
  // The RIFF size of 22 counts the form type, the VP8X tag, its size field and its 10-byte
  // payload. Three reserved bytes follow the flags byte.
  Bytes b = {'R', 'I', 'F', 'F', 22, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'X', 10, 0, 0, 0,
             0x02, 0, 0, 0};
  // VP8X stores each side as the side minus one in three little-endian bytes, so 20000 is stored
  // as 19999. 20000 squared is 400000000, which is over 2^28 = 268435456.
  const int side = 20000 - 1;
  for (int i = 0; i < 2; ++i)
    b.insert(b.end(), {std::uint8_t(side), std::uint8_t(side >> 8), std::uint8_t(side >> 16)});
  return b;
}

Bytes Truncated(Bytes file) {
  // Keeping half the bytes leaves the header in place but cuts off the picture data.
  file.resize(file.size() / 2);
  return file;
}

struct TBadCase {
  std::string Name;
  std::string FileName;
  Bytes (*Make)();
  std::string Reason;  // what the message must say besides the file name
};

void PrintTo(const TBadCase& c, std::ostream* os) { *os << c.Name; }

Bytes PngSignature() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13}; }
Bytes TruncatedWebp() { return Truncated(LosslessWebpWithAlpha()); }
Bytes TruncatedAvif() { return Truncated(AvifWithAlpha()); }

class BadWebFile : public ::testing::TestWithParam<TBadCase> {};

TEST_P(BadWebFile, RefusedWithMessageNamingFile) {
  const TBadCase& c = GetParam();
  TIOParamsVals params;
  // Seeding a value lets the test see whether a failed read wrote into the record.
  params.DpiX = 96;
  try {
    ReadImage(c.Make(), c.FileName, params);
    FAIL() << "no error";
  } catch (const EInvalidGraphic& e) {
    const std::string message = e.what();
    // rfind at position 0 is a prefix test: the message must begin with the file name followed by
    // a colon.
    EXPECT_EQ(message.rfind(c.FileName + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
  }
  EXPECT_EQ(params.DpiX, 96);  // a failed read leaves the record alone
}

// The mismatched cases show that the reader judges the bytes and not the extension. The truncated
// cases only need the format named in the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadWebFile,
    ::testing::Values(
        TBadCase{"PngNamedWebp", "x.webp", PngSignature, "not a WebP file"},
        TBadCase{"PngNamedAvif", "x.avif", PngSignature, "not an AVIF file"},
        TBadCase{"WebpNamedAvif", "x.avif", LosslessWebpWithAlpha, "not an AVIF file"},
        TBadCase{"AvifNamedWebp", "x.webp", AvifWithAlpha, "not a WebP file"},
        TBadCase{"TruncatedWebp", "cut.webp", TruncatedWebp, "WebP"},
        TBadCase{"TruncatedAvif", "cut.avif", TruncatedAvif, "AVIF"},
        TBadCase{"HugeWebpCanvas", "huge.webp", HugeWebpCanvas, "too large"}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace plumvex
