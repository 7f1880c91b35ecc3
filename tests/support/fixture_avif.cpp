/*
 * Encodes a caller's avifImage losslessly to bytes at quantizer 0 for colour and alpha, at the
 * fastest speed. A failed write counts as a gtest expectation failure, not a throw; the image and
 * the encoder are destroyed either way.
 */
#include "support/fixture_avif.h"

#include <gtest/gtest.h>

namespace plumvex::test {

std::vector<std::uint8_t> WriteLosslessAvif(avifImage* image) {
  avifEncoder* encoder = avifEncoderCreate();
  encoder->minQuantizer = encoder->maxQuantizer = 0;
  encoder->minQuantizerAlpha = encoder->maxQuantizerAlpha = 0;
  encoder->speed = AVIF_SPEED_FASTEST;
  avifRWData output = AVIF_DATA_EMPTY;
  EXPECT_EQ(avifEncoderWrite(encoder, image, &output), AVIF_RESULT_OK);
  std::vector<std::uint8_t> file(output.data, output.data + output.size);
  avifRWDataFree(&output);
  avifEncoderDestroy(encoder);
  avifImageDestroy(image);
  return file;
}

}  // namespace plumvex::test
