#include "core/platform/readers/decoders.h"
#include "core/platform/readers/reader_support.h"
namespace plumvex::readers {
TBitmap DecodeTiff(std::span<const std::uint8_t>, TIOParamsVals&, const TReadOptions&) { Fail("TIFF reading is not available yet"); }
TBitmap DecodeGif(std::span<const std::uint8_t>, TIOParamsVals&, const TReadOptions&) { Fail("GIF reading is not available yet"); }
}
