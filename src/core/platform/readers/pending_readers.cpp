#include "core/platform/readers/decoders.h"
#include "core/platform/readers/reader_support.h"
namespace plumvex::readers {
TBitmap DecodeGif(std::span<const std::uint8_t>, TIOParamsVals&, const TReadOptions&) { Fail("GIF reading is not available yet"); }
}
