#pragma once
// The PNG driver: writes a device bitmap through libpng (and zlib) as an RGB
// PNG with 8 bits per sample, whatever the bitmap's depth or colour count.
//
// File layout for the program's settings: signature, IHDR (8-bit RGB, not
// interlaced; 8-bit RGBA for a picture with an alpha plane when KeepAlpha is
// set), bKGD (black), pHYs (from DpiX/DpiY, unit metre), IDAT with every
// row filtered by Paeth (filter type 4) at zlib level PngCompression, IEND.
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "core/platform/bitmap.h"
#include "core/platform/io_params.h"
#include "core/platform/progress.h"
#include "core/writers/stream_writer.h"

namespace plumvex {

// The message of every libpng failure, raised as EInvalidGraphic.
inline constexpr const char* kPngWriteError = "Error on creating PNG";

// What a writer tells its caller while it writes, and how the caller stops it.
struct TWriteProgress {
  // Raised after each row with RowsDone * (100 / rows) truncated towards zero,
  // so the last report can be 99 for some heights.
  TPercentProgress OnProgress;
  // Polled after each row; true stops the write after that row (the file is
  // then left without its end chunk, as the caller asked).
  std::function<bool()> Aborting;
};

// Pixels per metre of the pHYs chunk for a resolution in dots per inch,
// rounded to nearest with halves to even (72 dpi gives 2835).
unsigned PngPixelsPerMetre(int dpi);

// Writes `bitmap` to `stream` as a PNG. A bitmap of any depth is accepted: one
// that is not 24-bit goes through a temporary 24-bit copy, so a 2-colour
// picture is still stored as colour type 2, bit depth 8, without PLTE.
// `params` supplies PngFilter (0 none, 1 Sub, 2 Paeth, anything else the
// library's own choice), PngCompression (zlib level) and DpiX/DpiY.
// Throws EInvalidGraphic(kPngWriteError) on any libpng error, including an
// empty or over-wide picture and a stream that refuses the bytes.
void WritePngStream(std::ostream& stream, const TBitmap& bitmap, const TIOParamsVals& params,
                    const TWriteProgress& progress = {});

// The same write in the I/O component's stream-writer form (stream_writer.h),
// the one save by extension (core/pipelines/save_by_extension.h) calls for
// ".png": appends the file to `stream`; false when stopped through
// context.Aborting; on a libpng error sets context.Aborting and throws as above.
bool WritePngStream(std::vector<std::uint8_t>& stream, const TBitmap& bitmap,
                    const TIOParamsVals& params, TIOProgressContext& context);

}  // namespace plumvex
