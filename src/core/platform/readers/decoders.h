#pragma once
// The decoders behind ReadImage, one driver file per format. Each checks the
// format's magic bytes, decodes `data` and throws EInvalidGraphic with the
// bare reason on any failure (ReadImage adds the file name).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>

#include "core/platform/bitmap.h"
#include "core/platform/image_reader.h"
#include "core/platform/io_params.h"

namespace plumvex::readers {

using TDecodeFunction = TBitmap (*)(std::span<const std::uint8_t> data, TIOParamsVals& params,
                                    const TReadOptions& options);

TBitmap DecodeJpeg(std::span<const std::uint8_t> data, TIOParamsVals& params,
                   const TReadOptions& options);
TBitmap DecodePng(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);
TBitmap DecodeTiff(std::span<const std::uint8_t> data, TIOParamsVals& params,
                   const TReadOptions& options);
TBitmap DecodeGif(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);
TBitmap DecodeBmp(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);
TBitmap DecodePnm(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);
TBitmap DecodeTga(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);
TBitmap DecodeIco(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);
TBitmap DecodeAvi(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);
TBitmap DecodeWmf(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);
TBitmap DecodeEmf(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);
TBitmap DecodePcx(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);
TBitmap DecodeWebp(std::span<const std::uint8_t> data, TIOParamsVals& params,
                   const TReadOptions& options);
TBitmap DecodeAvif(std::span<const std::uint8_t> data, TIOParamsVals& params,
                   const TReadOptions& options);
TBitmap DecodeHeif(std::span<const std::uint8_t> data, TIOParamsVals& params,
                   const TReadOptions& options);
TBitmap DecodeJxl(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options);

// Reads up to `size` bytes into `out` from where the last call ended; 0 at
// the end of the file. Throws EInvalidGraphic when reading fails.
using TByteSource = std::function<std::size_t(std::uint8_t* out, std::size_t size)>;

// A raw 8-bit pixel map (P6, maxval 255), the common large uncompressed
// source, read from a file a block of rows at a time straight into the
// bitmap, instead of the whole file into memory first. `head` is the start of
// the file (up to a few kilobytes), `read` gives the bytes after it, and
// `fileSize` is the file's size. The picture is the one DecodePnm makes of
// the whole file. Any other file, or one too short for its header, gives
// nothing, and the caller decodes the whole file as usual (which then says
// what is wrong).
std::optional<TBitmap> StreamRawPpm(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                    const TByteSource& read, const TReadOptions& options);

// Whether the PNG file at `file` decodes to exactly `picture` (see
// FileDecodesTo), checked a row at a time as the file is read.
bool PngFileDecodesTo(const std::filesystem::path& file, const TBitmap& picture,
                      const TReadOptions& options);

}  // namespace plumvex::readers
