#pragma once
// Reading pictures: the decoder is chosen by the file name's extension
// (case-insensitive) from a table, and each decoder also checks the file's
// magic bytes, refusing a mismatch rather than guessing.
//
// Every failure (missing or unreadable file, wrong format, truncated or corrupt
// data, more than kMaxPixels pixels, an unknown extension) throws
// EInvalidGraphic with a message that names the file and the reason.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "core/platform/bitmap.h"
#include "core/platform/io_params.h"
#include "core/platform/progress.h"

namespace plumvex {

struct TReadOptions {
  // Fill colour for pixels the file leaves uncovered and for transparent pixels.
  TColor Background = kWhite;
  // Optional percent-read callback.
  TPercentProgress OnProgress;
};

// Decodes a picture held in memory. `fileName` chooses the decoder by its
// extension and names the file in messages. The result is 1, 4, 8 or 24 bits
// deep; black-and-white pictures may come back as 1 bit.
// Side effects on `params`, by format:
//  - JPEG: DpiX/DpiY from the JFIF densities; JpegMarkers replaced by the
//    file's COM and APP0..APP15 segments in file order, leaving out an APP0
//    that is the first marker of the file;
//  - PNG (pHYs) and TIFF: DpiX/DpiY from the stored resolution;
//  - JPEG, PNG and TIFF set DpiX/DpiY to 0 when the file holds no absolute
//    resolution (JFIF unit 0, no pHYs or pHYs aspect only, no or unit-less
//    TIFF resolution), so no earlier file's value is carried on;
//  - PNG (iCCP) and TIFF (ICC profile tag): JpegMarkers replaced by the
//    profile's APP2 chunks, or emptied when the file has none;
//  - JPEG in CMYK: the ICC profile's chunks left out (the picture is RGB);
//  - GIF: JpegMarkers emptied;
//  - any other format leaves the record as it was;
//  - a read that fails leaves the record untouched.
// Orientation: the picture comes back upright. A decoder reports the
// orientation its file stored the picture in (Orientation: JPEG, PNG eXIf and
// WebP from their EXIF block, TIFF from its tag, AVIF from its irot/imir
// boxes; HEIF pictures come upright from libheif), and the stored picture is
// turned here, once, for every format; DpiX and DpiY swap with the sides,
// and the EXIF segment left in JpegMarkers says orientation 1.
TBitmap ReadImage(std::span<const std::uint8_t> data, std::string_view fileName,
                  TIOParamsVals& params, const TReadOptions& options = {});

// Reads the file at `path` and decodes it as ReadImage does.
TBitmap ReadImageFile(const std::filesystem::path& path, TIOParamsVals& params,
                      const TReadOptions& options = {});

// Whether the file at `path` decodes to exactly `picture`, size and every
// pixel, found without memory for a second picture or the whole file: it is
// decoded a row at a time and compared as it goes. Only opaque,
// non-interlaced PNG files are compared so; any other file, or one that
// cannot be read, answers false, and the caller reads it whole as usual.
bool FileDecodesTo(const std::filesystem::path& path, const TBitmap& picture,
                   const TReadOptions& options = {});

// True when some decoder is registered for the extension of `fileName`.
bool HasImageReader(std::string_view fileName);

}  // namespace plumvex
