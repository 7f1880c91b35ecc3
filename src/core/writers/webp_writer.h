#pragma once
// The WebP writer: drives libwebp with the WebP fields of TIOParamsVals.
//
// WebpLossless chooses VP8L (exact pixels) or VP8 (lossy, WebpQuality 0..100);
// WebpMethod 0..6 trades speed for size; near-lossless stays off. A picture
// with an alpha plane is encoded with its alpha when KeepAlpha is set (lossless
// keeps every visible pixel's colour exact). When
// KeepMetadata is set, the EXIF block and ICC profile found in JpegMarkers go
// into the file's EXIF and ICCP chunks (an extended VP8X file).
//
// Progress: libwebp's own percent reports, passed on as they come.
#include "core/writers/stream_writer.h"

namespace plumvex {

// Encodes `bitmap` (any depth; below 24 bits through a 24-bit copy) as a WebP
// file appended to `stream`. See TStreamWriter for the result and the errors:
// an encoder error throws EInvalidGraphic naming libwebp's reason and sets
// `context.Aborting`; `stream` then keeps only what it held before.
bool WriteWebpStream(std::vector<std::uint8_t>& stream, const TBitmap& bitmap,
                     const TIOParamsVals& params, TIOProgressContext& context);

}  // namespace plumvex
