#pragma once
// The PNG driver: writes a device bitmap through libpng (and zlib) as an RGB
// PNG with 8 bits per sample, whatever the bitmap's depth or colour count.
//
// File layout for the program's settings: signature, IHDR (8-bit RGB, not
// interlaced), bKGD (black), pHYs (from DpiX/DpiY, unit metre), IDAT with every
// row filtered by Paeth (filter type 4) at zlib level PngCompression, IEND.
#include <functional>
#include <ostream>

#include "core/platform/bitmap.h"
#include "core/platform/io_params.h"
#include "core/platform/progress.h"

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

}  // namespace plumvex
