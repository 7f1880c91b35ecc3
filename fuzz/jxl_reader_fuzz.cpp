// Feeds arbitrary bytes to the JPEG XL decoder: it must refuse bad input with
// EInvalidGraphic, never crash, hang or over-allocate. The decoder is called
// directly until the reader table lists the extension; from then on this
// target reads through ReadImage like the others.
#include <cstddef>
#include <cstdint>

#include "core/platform/errors.h"
#include "core/platform/readers/jxl_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plumvex::TIOParamsVals params;
  try {
    plumvex::readers::DecodeJxl({data, size}, params, {});
  } catch (const plumvex::EInvalidGraphic&) {
  }
  return 0;
}
