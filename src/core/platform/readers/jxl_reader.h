#pragma once
// The JPEG XL decoder (jxl_reader.cpp), in the shape of the decoders of
// decoders.h, and a reading of one .jxl file the way ReadImageFile reads the
// registered formats, for callers that read JPEG XL files before the reader
// table lists the extension.
#include <cstdint>
#include <filesystem>
#include <span>

#include "core/platform/bitmap.h"
#include "core/platform/image_reader.h"
#include "core/platform/io_params.h"

namespace plumvex::readers {

// Decodes the first frame of the JPEG XL file (bare codestream or container)
// in `data`; throws EInvalidGraphic with the bare reason on any failure.
TBitmap DecodeJxl(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);

}  // namespace plumvex::readers

namespace plumvex {

// Reads the JPEG XL file at `path` as ReadImageFile reads any picture:
// only a regular file, the picture turned upright, the EXIF block left in
// JpegMarkers saying orientation 1, the record untouched on failure, and
// every failure an EInvalidGraphic naming the file.
TBitmap ReadJxlFile(const std::filesystem::path& path, TIOParamsVals& params,
                    const TReadOptions& options = {});

}  // namespace plumvex
