#pragma once
// The AVIF writer: drives libavif (with the AV1 encoder it picks) with the AVIF
// fields of TIOParamsVals.
//
// AvifQuality 0..100 becomes one fixed AV1 quantizer, (100 - quality) * 63 / 100
// rounded, the mapping later libavif releases use for their own quality
// setting; AvifSpeed 0..10 is the encoder's speed; AvifChroma444 chooses 4:4:4
// over 4:2:0. Colour is 8-bit YUV, full range, BT.601 matrix, marked sRGB
// unless an ICC profile travels with the picture. When KeepMetadata is set,
// the EXIF block and ICC profile found in JpegMarkers are stored in the file.
// A picture with an alpha plane gets an AV1 alpha image (full range, straight)
// when KeepAlpha is set.
//
// Progress: the encoder gives none; 100 is reported once the file is complete.
#include "core/writers/stream_writer.h"

namespace plumvex {

// The AV1 quantizer (0 best .. 63 worst) for an AVIF quality of 0..100.
int AvifQuantizerForQuality(int quality);

// Encodes `bitmap` (any depth; below 24 bits through a 24-bit copy) as an AVIF
// file appended to `stream`. See TStreamWriter for the result and the errors:
// an encoder error throws EInvalidGraphic naming libavif's reason, and a
// libavif that cannot be loaded (avif_loader.h) one saying what is missing;
// both set `context.Aborting`, and `stream` then keeps only what it held before.
bool WriteAvifStream(std::vector<std::uint8_t>& stream, const TBitmap& bitmap,
                     const TIOParamsVals& params, TIOProgressContext& context);

}  // namespace plumvex
