/*
 * Asks libjxl to rebuild the original JPEG bytes from a JPEG XL file. The output buffer starts at
 * 64 KiB and doubles whenever the decoder runs out of room. The loop stops on any status it does
 * not handle, including success and error. The result is cut to the bytes written.
 */
#include "support/jpeg_rebuild.h"

#include <jxl/decode.h>

#include <cstddef>

namespace plumvex::test {

std::vector<std::uint8_t> RebuiltJpeg(const std::vector<std::uint8_t>& jxl) {
  JxlDecoder* decoder = JxlDecoderCreate(nullptr);
  JxlDecoderSubscribeEvents(decoder, JXL_DEC_JPEG_RECONSTRUCTION | JXL_DEC_FULL_IMAGE);
  JxlDecoderSetInput(decoder, jxl.data(), jxl.size());
  JxlDecoderCloseInput(decoder);
  std::vector<std::uint8_t> jpeg(1 << 16);
  std::size_t used = 0;
  bool rebuilt = false;
  for (;;) {
    const JxlDecoderStatus status = JxlDecoderProcessInput(decoder);
    // The decoder reports this event only for files that hold JPEG reconstruction data; otherwise
    // `rebuilt` stays false and the result is empty.
    if (status == JXL_DEC_JPEG_RECONSTRUCTION) {
      rebuilt = true;
      JxlDecoderSetJPEGBuffer(decoder, jpeg.data(), jpeg.size());
    } else if (status == JXL_DEC_JPEG_NEED_MORE_OUTPUT) {
      // Releasing the buffer returns how many bytes stay unused, so `used` is what was written so
      // far; writing then goes on right after those bytes in the larger buffer.
      used = jpeg.size() - JxlDecoderReleaseJPEGBuffer(decoder);
      jpeg.resize(jpeg.size() * 2);
      JxlDecoderSetJPEGBuffer(decoder, jpeg.data() + used, jpeg.size() - used);
    } else if (status == JXL_DEC_FULL_IMAGE) {
      used = jpeg.size() - JxlDecoderReleaseJPEGBuffer(decoder);
    } else {
      break;
    }
  }
  JxlDecoderDestroy(decoder);
  if (!rebuilt) return {};
  jpeg.resize(used);
  return jpeg;
}

}  // namespace plumvex::test
