// Command-line driver for avif_speed_table.sh.
//   avif_codec_driver IN CODEC SPEED [QUALITY [THREADS]]
// reads IN and encodes it as the AVIF writer does (8-bit 4:2:0, full range,
// BT.601, one quantizer from the quality) with libavif's encoder CODEC (aom,
// rav1e, svt) at SPEED, and prints "bytes seconds" of the encode alone, or
// "unavailable" when this libavif has no such encoder.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/avif_loader.h"
#include "core/platform/image_reader.h"
#include "core/writers/avif_writer.h"

using namespace plumvex;

namespace {

// Any name other than "aom", "rav1e" or "svt", including a misspelt one, falls back to
// AVIF_CODEC_CHOICE_AUTO, so libavif picks the encoder itself.
avifCodecChoice CodecNamed(const std::string& name) {
  if (name == "aom") return AVIF_CODEC_CHOICE_AOM;
  if (name == "rav1e") return AVIF_CODEC_CHOICE_RAV1E;
  if (name == "svt") return AVIF_CODEC_CHOICE_SVT;
  return AVIF_CODEC_CHOICE_AUTO;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: avif_codec_driver IN CODEC SPEED [QUALITY [THREADS]]\n");
    return 2;
  }
  // std::atoi returns 0 for text that is not a number, so a malformed SPEED, QUALITY or THREADS
  // becomes 0 instead of an error.
  const int speed = std::atoi(argv[3]);
  const int quality = argc > 4 ? std::atoi(argv[4]) : 60;
  const int threads = argc > 5 ? std::atoi(argv[5]) : 2;
  try {
    TIOParamsVals params;
    TBitmap picture = ReadImageFile(argv[1], params);
    // The row copy below takes three bytes per pixel, so any other depth is first expanded to 24
    // bits.
    if (picture.BitsPerPixel() != 24) picture = ToTrueColor(picture);
    const TAvif& avif = Avif();
    avifImage* image = avif.avifImageCreate(std::uint32_t(picture.Width()),
                                            std::uint32_t(picture.Height()), 8,
                                            AVIF_PIXEL_FORMAT_YUV420);
    image->yuvRange = AVIF_RANGE_FULL;
    image->matrixCoefficients = AVIF_MATRIX_COEFFICIENTS_BT601;
    image->colorPrimaries = AVIF_COLOR_PRIMARIES_BT709;
    image->transferCharacteristics = AVIF_TRANSFER_CHARACTERISTICS_SRGB;
    // The pixels are packed into one contiguous buffer with a stride of exactly width * 3 bytes;
    // for a 4000-pixel-wide picture that is 12000 bytes per row. Each row is fetched through
    // Row(y), so no assumption is made about how the bitmap lays out its own rows.
    const std::size_t rowBytes = std::size_t(picture.Width()) * 3;
    std::vector<std::uint8_t> rows(rowBytes * std::size_t(picture.Height()));
    for (int y = 0; y < picture.Height(); ++y)
      std::memcpy(rows.data() + rowBytes * std::size_t(y), picture.Row(y), rowBytes);
    avifRGBImage rgb;
    avif.avifRGBImageSetDefaults(&rgb, image);
    // The bitmap rows hold blue, green, red in that order, the same order the PPM writers swap
    // when they write red first.
    rgb.format = AVIF_RGB_FORMAT_BGR;
    rgb.depth = 8;
    rgb.pixels = rows.data();
    rgb.rowBytes = std::uint32_t(rowBytes);
    // The RGB-to-YUV conversion happens before the clock starts, so the printed seconds leave it
    // out.
    if (avif.avifImageRGBToYUV(image, &rgb) != AVIF_RESULT_OK) return 1;

    avifEncoder* encoder = avif.avifEncoderCreate();
    encoder->codecChoice = CodecNamed(argv[2]);
    encoder->maxThreads = threads;
    encoder->speed = speed;
    // Setting the minimum and maximum to the same value pins the encoder to one quantizer, as the
    // writer does.
    encoder->minQuantizer = encoder->maxQuantizer = AvifQuantizerForQuality(quality);
    avifRWData output = AVIF_DATA_EMPTY;
    // Only avifEncoderWrite lies between the two clock readings, so the timing covers the encode
    // alone.
    const auto start = std::chrono::steady_clock::now();
    const avifResult result = avif.avifEncoderWrite(encoder, image, &output);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A missing encoder is reported on stdout with exit status 0, so a calling script can record
    // it and go on to the next codec.
    if (result == AVIF_RESULT_NO_CODEC_AVAILABLE) {
      std::printf("unavailable\n");
    } else if (result != AVIF_RESULT_OK) {
      std::fprintf(stderr, "%s: %s\n", argv[1], avif.avifResultToString(result));
      return 1;
    } else {
      std::printf("%zu %.3f\n", output.size, seconds);
    }
    avif.avifRWDataFree(&output);
    avif.avifEncoderDestroy(encoder);
    avif.avifImageDestroy(image);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
