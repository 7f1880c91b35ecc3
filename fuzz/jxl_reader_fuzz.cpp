// Feeds arbitrary bytes to the JPEG XL reader: it must refuse bad input with
// EInvalidGraphic, never crash, hang or over-allocate.
#include <cstddef>
#include <cstdint>

#include "core/platform/errors.h"
#include "core/platform/image_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plumvex::TIOParamsVals params;
  try {
    plumvex::ReadImage({data, size}, "fuzz.jxl", params);
  } catch (const plumvex::EInvalidGraphic&) {
  }
  return 0;
}
