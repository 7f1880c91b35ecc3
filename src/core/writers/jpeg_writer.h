#pragma once
// The JPEG writer: drives libjpeg with the JPEG fields of TIOParamsVals.
//
// libjpeg calls, in order: jpeg_set_defaults; jpeg_set_colorspace(JpegColorSpace);
// density_unit = 1 with X/Y_density = DpiX/DpiY (16 bits); dct_method;
// optimize_coding; smoothing_factor; jpeg_set_quality(JpegQuality,
// force_baseline TRUE); jpeg_simple_progression when JpegProgressive;
// jpeg_start_compress(TRUE); every JpegMarkers entry in list order (none when
// KeepMetadata is false); then one row per jpeg_write_scanlines call, top row
// first, as R,G,B samples (libjpeg-turbo takes the bitmap's own B,G,R rows
// through JCS_EXT_BGR, with the same result).
//
// Progress: after each row, OnProgress(trunc(RowsDone * D)) with D = 100 / height
// held as a double (the products in extended precision), so a 3-row picture
// reports 33, 66, 100 and a 9-row picture ends at 99.
#include "core/writers/stream_writer.h"

namespace plumvex {

// Encodes `bitmap` (1 or 24 bits per pixel; other depths are first expanded to
// 24 bits) as a JFIF/JPEG stream appended to `stream`. See TStreamWriter for the
// result and the errors: a libjpeg error throws EInvalidGraphic carrying
// libjpeg's message and sets `context.Aborting`; the partial bytes are never a
// result.
bool WriteJpegStream(std::vector<std::uint8_t>& stream, const TBitmap& bitmap,
                     const TIOParamsVals& params, TIOProgressContext& context);

}  // namespace plumvex
